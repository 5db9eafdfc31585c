// What the drivers read from a stick's answers about its SIM, and which typed PINs may be sent.
#include "atlines/SimLines.h"

#include <gtest/gtest.h>

#include <string>

#include "atlines/MakerLines.h"

namespace {

// "state SIM PIN", "attempts 3", "nothing": what a line means, as a short text.
std::string Read(const std::string& line, const PinAttemptsDialect& dialect) {
    // A line that says nothing about the SIM gives no value at all, which differs from a value
    // with an unreadable count.
    const std::optional<SimLine> sim = ReadSimLine(line, dialect);
    if (!sim) {
        return "nothing";
    }
    // A SimLine without a state counts as an attempts line. So "+CPIN: SIM PIN" reads as "state
    // pin", while "^CPIN: SIM PIN,3,10,3,10,3" reads as "attempts 3" although it names SIM PIN
    // too.
    if (!sim->state) {
        return "attempts " + std::to_string(sim->attempts);
    }
    switch (*sim->state) {
        case SimState::Ready:
            return "state ready";
        case SimState::Pin:
            return "state pin";
        case SimState::Puk:
            return "state puk";
        // Listed without a default label, so a compiler can warn here when SimState gains a value.
        case SimState::Other:
            break;
    }
    return "state other";
}

// One row: a line, the dialect it is read with, and the text Read must give. The name becomes part
// of the test's name, so it must be unique and hold only letters, digits and underscores.
struct SimLineCase {
    const char* name;
    // A reference, so the dialect has to outlive the table.
    const PinAttemptsDialect& dialect;
    std::string line;
    std::string meaning;
};

// In the ^CPIN rows the expected count stands third from the end: "READY,,10,3,10,3" and the
// shorter "READY,10,3,10,3" both give 3, and "SIM PUK,10,10,0,10,3" gives 0. Where that field is
// absent or no number, the line still counts as an attempts line, with -1. The prefix for attempts
// belongs to the dialect, so the other maker's line gives "nothing".
const SimLineCase kSimLines[] = {
    {"E303_ready", kHuaweiPinAttempts, "+CPIN: READY", "state ready"},
    {"MF190_ready", kZtePinAttempts, "+CPIN: READY", "state ready"},
    {"E1552_sim_pin", kHuaweiPinAttempts, "+CPIN: SIM PIN", "state pin"},
    {"ZTE_sim_pin", kZtePinAttempts, "+CPIN: SIM PIN", "state pin"},
    {"sim_puk", kHuaweiPinAttempts, "+CPIN: SIM PUK", "state puk"},
    {"without_blank_after_colon", kZtePinAttempts, "+CPIN:SIM PIN", "state pin"},
    {"trailing_blank", kHuaweiPinAttempts, "+CPIN: SIM PIN ", "state pin"},
    {"pin2_is_not_the_pin", kHuaweiPinAttempts, "+CPIN: SIM PIN2", "state other"},
    {"puk2_is_not_the_puk", kZtePinAttempts, "+CPIN: SIM PUK2", "state other"},
    {"phone_lock_is_not_the_sim", kHuaweiPinAttempts, "+CPIN: PH-SIM PIN", "state other"},
    {"lower_case_is_another_text", kHuaweiPinAttempts, "+CPIN: sim pin", "state other"},
    {"E1552_attempts_asked", kHuaweiPinAttempts, "^CPIN: SIM PIN,3,10,3,10,3", "attempts 3"},
    {"E303_attempts_nothing_asked", kHuaweiPinAttempts, "^CPIN: READY,,10,3,10,3", "attempts 3"},
    {"attempts_after_a_wrong_pin", kHuaweiPinAttempts, "^CPIN: SIM PIN,2,10,2,10,3", "attempts 2"},
    {"attempts_blocked", kHuaweiPinAttempts, "^CPIN: SIM PUK,10,10,0,10,3", "attempts 0"},
    {"attempts_no_blank", kHuaweiPinAttempts, "^CPIN:SIM PIN,1,10,1,10,3", "attempts 1"},
    {"attempts_with_empty_times_dropped", kHuaweiPinAttempts, "^CPIN: READY,10,3,10,3", "attempts 3"},
    {"attempts_too_few_fields", kHuaweiPinAttempts, "^CPIN: SIM PIN,3", "attempts -1"},
    {"attempts_not_a_number", kHuaweiPinAttempts, "^CPIN: SIM PIN,3,10,x,10,3", "attempts -1"},
    {"ZTE_attempts", kZtePinAttempts, "+ZPINPUK: 3,10", "attempts 3"},
    {"ZTE_attempts_no_blank", kZtePinAttempts, "+ZPINPUK:1,10", "attempts 1"},
    {"ZTE_attempts_one_field", kZtePinAttempts, "+ZPINPUK: 3", "attempts -1"},
    {"ZTE_reads_no_huawei_attempts", kZtePinAttempts, "^CPIN: SIM PIN,3,10,3,10,3", "nothing"},
    {"huawei_reads_no_zte_attempts", kHuaweiPinAttempts, "+ZPINPUK: 3,10", "nothing"},
    {"echo_of_the_query", kHuaweiPinAttempts, "AT+CPIN?", "nothing"},
    {"echo_of_the_attempts_query", kHuaweiPinAttempts, "AT^CPIN?", "nothing"},
    {"E1552_pin_required_error", kHuaweiPinAttempts, "+CME ERROR: SIM PIN required", "nothing"},
    {"E1552_sim_status_report", kHuaweiPinAttempts, "^SIMST:1", "nothing"},
};

class SimLineTable : public testing::TestWithParam<SimLineCase> {};

TEST_P(SimLineTable, ReadsAsTheStickMeantIt) {
    EXPECT_EQ(Read(GetParam().line, GetParam().dialect), GetParam().meaning) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(Sticks, SimLineTable, testing::ValuesIn(kSimLines),
                         [](const testing::TestParamInfo<SimLineCase>& info) { return info.param.name; });

TEST(Pin, IsFourToEightAsciiDigits) {
    // Both ends of the range, 4 and 8 digits, and "0000", since a PIN is a text whose leading
    // zeros count.
    for (const wchar_t* pin : {L"1234", L"0000", L"12345678"}) {
        EXPECT_TRUE(IsValidPin(pin)) << pin;
    }
    // 3 and 9 digits lie just outside the range. A quote or a carriage return could end the quoted
    // PIN or the command early. The last two are Arabic-Indic and fullwidth digits, which are
    // digits to Unicode but not ASCII.
    for (const wchar_t* pin : {L"", L"123", L"123456789", L"12\"4", L"1234\r", L"1234\r\nATD", L"12 4",
                               L"12a4", L"+123", L"\x0661\x0662\x0663\x0664", L"\xFF11\xFF12\xFF13\xFF14"}) {
        EXPECT_FALSE(IsValidPin(pin));
    }
}

}  // namespace
