// Reading what a driver makes of a line as short texts, so that table rows and failures read like
// the notifications: "posted 6 25", "sent 7 [\"elisa\"]" (texts in brackets, blanks visible),
// "sent 8 null", "completes".
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modem/DriverTables.h"
#include "modem/LineDispatch.h"

enum class Driver { Huawei, HuaweiCdma, Zte };

inline LineRules RulesOf(Driver driver) {
    switch (driver) {
        case Driver::HuaweiCdma:
            return kHuaweiCdmaDriver.lines;
        case Driver::Zte:
            return kZteDriver.lines;
        case Driver::Huawei:
            break;
    }
    return kHuaweiDriver.lines;
}

inline bool IsTextCode(UINT code) {
    return code >= MS_OPERATOR && code <= MS_HARDWARE;
}

inline std::string Describe(const StatusNotice& notice) {
    std::string text = notice.delivery == Delivery::Posted ? "posted " : "sent ";
    text += std::to_string(notice.code) + " ";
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
