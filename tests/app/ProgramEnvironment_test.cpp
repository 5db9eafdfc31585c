/*
 * Checks how environment variables become the program's settings without touching the real
 * environment of the test process. ReadFrom gives ReadProgramEnvironment a lookup over a map and a
 * stream for its remarks, then returns the settings and remarks together as a Read. The tests
 * compare both, and empty notes mean that no value was objected to.
 */
#include "app/ProgramEnvironment.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace {

using tovisk::ras::BackendKind;

struct Read {
    ProgramEnvironment environment;
    std::string notes;
};

Read ReadFrom(const std::map<std::string, std::string>& variables) {
    std::ostringstream notes;
    // As with getenv, an unset name gives a null pointer and a name set to nothing gives an empty
    // string, so the tests can tell the two apart. The pointers lead into `variables`, which
    // outlives the call.
    const auto lookup = [&variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found != variables.end() ? found->second.c_str() : nullptr;
    };
    // The notes are complete only after the reading has run, so the field starts empty and is
    // filled afterwards.
    Read read{ReadProgramEnvironment(lookup, notes), ""};
    read.notes = notes.str();
    return read;
}

TEST(ProgramEnvironment, NothingSetKeepsTheDefaults) {
    const Read read = ReadFrom({});
    EXPECT_EQ(read.environment.dialup, BackendKind::Pppd);
    EXPECT_EQ(read.environment.peersFolder, "");
    EXPECT_EQ(read.environment.pppdProgram, "");
    // Without the variable there is no list at all, which differs from a list without entries.
    EXPECT_FALSE(read.environment.simulatedEntries.has_value());
    EXPECT_EQ(read.environment.deviceList, "");
    EXPECT_TRUE(read.environment.udevDevices);
    EXPECT_EQ(read.environment.pkexecProgram, "");
    EXPECT_EQ(read.notes, "");
}

TEST(ProgramEnvironment, EveryVariableReachesItsSetting) {
    const Read read = ReadFrom({{"TOVISK_DIALUP", "sim"},
                                {"TOVISK_PPP_PEERS", "/tmp/peers"},
                                {"TOVISK_PPPD", "/opt/pppd"},
                                {"TOVISK_SIM_ENTRIES", "Home;;Work \xC3\xBC;"},
                                {"TOVISK_SERIAL_DEVICES", "/tmp/devices.list"},
                                {"TOVISK_SERIAL_UDEV", "0"},
                                {"TOVISK_PKEXEC", "/tmp/pkexec"}});
    EXPECT_EQ(read.environment.dialup, BackendKind::Simulated);
    EXPECT_EQ(read.environment.peersFolder, "/tmp/peers");
    EXPECT_EQ(read.environment.pppdProgram, "/opt/pppd");
    // This check must stop the test on failure, because the next line dereferences the optional.
    ASSERT_TRUE(read.environment.simulatedEntries.has_value());
    // Empty pieces between and after the semicolons are dropped, so four pieces leave two names.
    // The bytes C3 BC are UTF-8 and become the single character U+00FC.
    EXPECT_EQ(*read.environment.simulatedEntries, (std::vector<std::wstring>{L"Home", L"Work \u00FC"}));
    EXPECT_EQ(read.environment.deviceList, "/tmp/devices.list");
    EXPECT_FALSE(read.environment.udevDevices);
    EXPECT_EQ(read.environment.pkexecProgram, "/tmp/pkexec");
    EXPECT_EQ(read.notes, "");
}

TEST(ProgramEnvironment, DialupValues) {
    struct Case {
        const char* value;
        BackendKind kind;
        const char* notes;
    };
    // An empty value acts like an unset one. Matching is case-sensitive, so "SIM" falls back to
    // pppd and leaves a note, where "sim" is taken silently.
    for (const Case& c : {Case{"", BackendKind::Pppd, ""}, Case{"pppd", BackendKind::Pppd, ""},
                          Case{"sim", BackendKind::Simulated, ""},
                          Case{"SIM", BackendKind::Pppd,
                               "TOVISK_DIALUP: unknown value 'SIM' (use pppd or sim); using pppd\n"}}) {
        const Read read = ReadFrom({{"TOVISK_DIALUP", c.value}});
        EXPECT_EQ(read.environment.dialup, c.kind) << c.value;
        EXPECT_EQ(read.notes, c.notes) << c.value;
    }
}

// Only "0" leaves the machine's own ports out; an empty list of entries is a list all the same.
TEST(ProgramEnvironment, UdevAndEntriesEdges) {
    EXPECT_TRUE(ReadFrom({{"TOVISK_SERIAL_UDEV", "1"}}).environment.udevDevices);
    EXPECT_TRUE(ReadFrom({{"TOVISK_SERIAL_UDEV", ""}}).environment.udevDevices);
    const Read empty = ReadFrom({{"TOVISK_SIM_ENTRIES", ""}});
    ASSERT_TRUE(empty.environment.simulatedEntries.has_value());
    EXPECT_TRUE(empty.environment.simulatedEntries->empty());
}

}  // namespace
