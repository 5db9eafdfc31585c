// Reading what a driver makes of a line as short texts, so that table rows and failures read like
// the notifications: "posted MS_SIGNAL 25", "sent MS_OPERATOR [\"elisa\"]" (codes by name, texts in
// brackets, blanks visible), "sent MS_APN null", "completes".
#pragma once

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "atlines/LineDispatch.h"
#include "atlines/MakerLines.h"

enum class Driver { Huawei, HuaweiCdma, Zte };

inline LineRules RulesOf(Driver driver) {
    switch (driver) {
        case Driver::HuaweiCdma:
            return kHuaweiCdmaLines;
        case Driver::Zte:
            return kZteLines;
        case Driver::Huawei:
            break;
    }
    return kHuaweiLines;
}

inline bool IsTextCode(UINT code) {
    return code >= MS_OPERATOR && code <= MS_HARDWARE;
}

// A WM_MODEM_STATUS code by its name, so that a table row says which item it carries.
inline std::string StatusCodeName(UINT code) {
    static const char* const kNames[] = {
        "MS_DURATION",     "MS_UPLOAD_RATE", "MS_DOWNLOAD_RATE", "MS_DOWNLOADED", "MS_UPLOADED",  //
        "MS_NETWORK_TYPE", "MS_SIGNAL",      "MS_OPERATOR",      "MS_APN",        "MS_MANUFACTURER",
        "MS_PORT",  //
        "MS_MODEL",        "MS_IMEI",        "MS_FIRMWARE",      "MS_HARDWARE",   "MS_MODE_PREF",
        "MS_BAND_PREF",
    };
    return code < std::size(kNames) ? kNames[code] : std::to_string(code);
}

inline std::string Describe(const StatusNotice& notice) {
    std::string text = notice.delivery == Delivery::Posted ? "posted " : "sent ";
    text += StatusCodeName(notice.code) + " ";
    if (!IsTextCode(notice.code)) {
        return text + std::to_string(notice.payload);
    }
    const auto* payload = reinterpret_cast<const char*>(notice.payload);
    return text + (payload == nullptr ? std::string("null") : "[" + std::string(payload) + "]");
}

inline std::vector<std::string> Describe(const LineOutcome& outcome) {
    std::vector<std::string> lines;
    if (outcome.completesCommand) {
        lines.push_back("completes");
    }
    for (const StatusNotice& notice : outcome.notices) {
        lines.push_back(Describe(notice));
    }
    return lines;
}

inline std::vector<std::string> Interpret(Driver driver, const std::string& line) {
    LineOutcome outcome;
    InterpretLine(line.c_str(), RulesOf(driver), outcome);
    return Describe(outcome);
}

// One row of a line table: the stick the line came from (or the case it shows), the driver that
// reads it, the line, and what must come of it.
struct LineCase {
    const char* name;
    Driver driver;
    std::string line;
    std::vector<std::string> expected;
};

inline std::string LineCaseName(const LineCase& row) {
    return row.name;
}

inline void PrintTo(const LineCase& row, std::ostream* out) {
    *out << row.name << ": " << row.line;
}

// The tables of each kind of line instantiate this one test (DriverLines_test.cpp).
class DriverLine : public testing::TestWithParam<LineCase> {};

#define TOVISK_LINE_TABLE(kind, rows)              \
    INSTANTIATE_TEST_SUITE_P(                      \
        kind, DriverLine, testing::ValuesIn(rows), \
        [](const testing::TestParamInfo<LineCase>& info) { return LineCaseName(info.param); })
