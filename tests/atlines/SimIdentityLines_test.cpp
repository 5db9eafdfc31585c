// The SIM's identity as its answers give it: the IMSI line, and the MNC length in EF_AD.
#include "atlines/SimIdentityLines.h"

#include <gtest/gtest.h>

namespace {

TEST(SimIdentityLines, ImsiLines) {
    struct Row {
        const char* line;
        std::optional<std::string> imsi;
    };
    const Row rows[] = {
        {"234201234567890", "234201234567890"},
        {" 310260123456789\t", "310260123456789"},
        {"214071234", "214071234"},
        {"OK", std::nullopt},
        {"ERROR", std::nullopt},
        {"+CME ERROR: 10", std::nullopt},
        {"^RSSI:25", std::nullopt},
        {"23420", std::nullopt},             // too short for a network and a subscriber
        {"2342012345678901", std::nullopt},  // 16 digits
        {"23420123456789A", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ImsiFromLine(row.line), row.imsi) << row.line;
    }
}

TEST(SimIdentityLines, MncLengthFromEfAd) {
    struct Row {
        const char* line;
        std::optional<int> length;
    };
    const Row rows[] = {
        {"+CRSM: 144,0,\"00000002\"", 2},
        {"+CRSM: 144,0,\"00000003\"", 3},
        {"+CRSM: 144,0,\"01000003\"", 3},
        {"+CRSM:144,0,\"00FFFF02\"", 2},
        {"+CRSM: 144,0,\"000000\"", std::nullopt},    // three bytes: the length is not there
        {"+CRSM: 144,0,\"0000000F\"", std::nullopt},  // neither 2 nor 3
        {"+CRSM: 148,4,\"\"", std::nullopt},          // the SIM refused the read
        {"+CRSM: 106,130", std::nullopt},
        {"+CME ERROR: 3", std::nullopt},
        {"ERROR", std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(MncLengthFromEfAd(row.line), row.length) << row.line;
    }
}

}  // namespace
