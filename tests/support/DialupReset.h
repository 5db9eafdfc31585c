// What every test program that dials shares: the reset of the dial-up globals between tests, and
// the layer's shutdown before the program's statics go, as the program itself ends the layer.
#pragma once

#include <gtest/gtest.h>

#include "dialup/Dialup.h"
#include "ras/RasBackend.h"

namespace tovisk::dialup::test {

// Hangs up what a test left connected and clears the four dial-up globals.
inline void ResetDialupState() {
    if (const HRASCONN connection = g_hRasConn) {
        RasHangUpW(connection);
    }
    g_hRasConn = nullptr;
    ReleaseDialOwner(g_pDialOwner);
    g_bConnected = FALSE;
    g_bDialing = FALSE;
}

// Registered once per test program with testing::AddGlobalTestEnvironment.
class DialupLayerShutdown : public testing::Environment {
public:
    void TearDown() override { tovisk::ras::Shutdown(); }
};

}  // namespace tovisk::dialup::test
