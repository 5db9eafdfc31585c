#include "modem/SimIdentity.h"

#include <gtest/gtest.h>

namespace {

// Only a ready SIM is asked, once; the IMSI counts only while it was asked for, and a refused
// EF_AD read leaves the length unknown.
TEST(SimIdentity, CollectsTheAnswersOnceTheSimIsReady) {
    CSimIdentity identity;
    EXPECT_FALSE(identity.OnLine("234201234567890", true));
    EXPECT_TRUE(identity.OnSimReady());
    EXPECT_FALSE(identity.OnSimReady());
    EXPECT_FALSE(identity.OnLine("234201234567890", false));
    EXPECT_EQ(identity.Get().imsi, "");
    EXPECT_TRUE(identity.OnLine("234201234567890", true));
    EXPECT_TRUE(identity.OnLine("+CRSM: 144,0,\"00000002\"", false));
    EXPECT_EQ(identity.Get().imsi, "234201234567890");
    EXPECT_EQ(identity.Get().mncLength, 2);
    EXPECT_TRUE(identity.OnLine("+CRSM: 148,4,\"\"", false));
    EXPECT_EQ(identity.Get().mncLength, 0);
    EXPECT_FALSE(identity.OnLine("OK", true));
}

}  // namespace
