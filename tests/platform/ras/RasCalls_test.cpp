// The Ras* calls' own rules: record sizes, the two-call enumeration, error texts, bad handles.
#include <gtest/gtest.h>

#include "ras/RasBackend.h"
#include "ras/SimulatedRas.h"
#include "support/RasTestSupport.h"

namespace tovisk::ras {
namespace {

using test::DialEntry;

// The backend choice and the simulation's settings are shared by the whole process, so each test
// sets them anew and clears the simulation afterwards.
class RasCallsTest : public testing::Test {
protected:
    void SetUp() override {
        SelectBackend(BackendKind::Simulated);
        // Comes before the two setters so that it cannot undo them.
        sim::Reset();
        sim::SetStateDelay(0);
        sim::SetEntries({L"Home Internet", L"Mobile Broadband", L"Work APN"});
    }
    void TearDown() override { sim::Reset(); }
};

// Walks through the two-call pattern: the first call, without a buffer, fails on purpose and
// reports the size, and the second passes that same size back with a buffer to match.
TEST_F(RasCallsTest, SizeQueryReportsWhatTheSecondCallNeeds) {
    DWORD bytes = 0;
    DWORD count = 0;
    EXPECT_EQ(RasEnumEntriesW(nullptr, nullptr, nullptr, &bytes, &count), ERROR_BUFFER_TOO_SMALL);
    EXPECT_EQ(bytes, 3 * sizeof(RASENTRYNAMEW));
    EXPECT_EQ(count, 3u);

    std::vector<RASENTRYNAMEW> records(count);
    // The caller marks only the first record; its dwSize tells the call which record layout the
    // caller was built with.
    records[0].dwSize = sizeof(RASENTRYNAMEW);
    ASSERT_EQ(RasEnumEntriesW(nullptr, nullptr, records.data(), &bytes, &count), 0u);
    EXPECT_EQ(count, 3u);
    EXPECT_STREQ(records[0].szEntryName, L"Home Internet");
    EXPECT_STREQ(records[1].szEntryName, L"Mobile Broadband");
    EXPECT_STREQ(records[2].szEntryName, L"Work APN");
    // The vector zeroed this record, so the size found here was written by the call.
    EXPECT_EQ(records[2].dwSize, sizeof(RASENTRYNAMEW));
}

TEST_F(RasCallsTest, BufferOfOneRecordIsTooSmallForThree) {
    RASENTRYNAMEW record{};
    record.dwSize = sizeof(RASENTRYNAMEW);
    // Goes in as the room available and comes back as the room needed: one record in, three out.
    // The count is likewise the total number of entries, not how many would have fitted.
    DWORD bytes = sizeof(RASENTRYNAMEW);
    DWORD count = 0;
    EXPECT_EQ(RasEnumEntriesW(nullptr, nullptr, &record, &bytes, &count), ERROR_BUFFER_TOO_SMALL);
    EXPECT_EQ(bytes, 3 * sizeof(RASENTRYNAMEW));
    EXPECT_EQ(count, 3u);
}

TEST_F(RasCallsTest, EmptyPhonebookAnswersZeroWithNoEntries) {
    sim::SetEntries({});
    // Starting from 99 shows that the zeros below were written by the call and not left over.
    DWORD bytes = 99;
    DWORD count = 99;
    EXPECT_EQ(RasEnumEntriesW(nullptr, nullptr, nullptr, &bytes, &count), 0u);
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(count, 0u);
}

// Each record carries a dwSize that differs from its real size, and each call must refuse it
// before looking at anything else.
TEST_F(RasCallsTest, RecordsWithAnotherSizeAreRefused) {
    RASENTRYNAMEW record{};
    record.dwSize = 1048;
    // Room for one record is also too little for the three entries, so ERROR_INVALID_SIZE shows
    // that the record size is checked before the fit.
    DWORD bytes = sizeof(record);
    DWORD count = 0;
    EXPECT_EQ(RasEnumEntriesW(nullptr, nullptr, &record, &bytes, &count), ERROR_INVALID_SIZE);

    RASDIALPARAMSW parameters{};
    parameters.dwSize = 2104;
    HRASCONN connection = nullptr;
    EXPECT_EQ(RasDialW(nullptr, nullptr, &parameters, 0, reinterpret_cast<LPVOID>(&test::Reports::Notifier),
                       &connection),
              ERROR_INVALID_SIZE);

    RASCONNSTATUSW status{};
    status.dwSize = 564;
    // The handle is null as well. The wrong size is reported first; with a correct size the same
    // handle gives ERROR_INVALID_HANDLE, as BadHandlesAreRefused expects.
    EXPECT_EQ(RasGetConnectStatusW(nullptr, &status), ERROR_INVALID_SIZE);
    RAS_STATS statistics{};
    statistics.dwSize = 60;
    EXPECT_EQ(RasGetConnectionStatistics(nullptr, &statistics), ERROR_INVALID_SIZE);
}

// A null phonebook stands for the default one. Each call here breaks one rule on its arguments,
// and the dials are refused without a handle being given out.
TEST_F(RasCallsTest, OnlyTheDefaultPhonebookAndNotifierTypeZero) {
    DWORD bytes = 0;
    DWORD count = 0;
    EXPECT_EQ(RasEnumEntriesW(nullptr, L"/tmp/other.pbk", nullptr, &bytes, &count),
              ERROR_CANNOT_OPEN_PHONEBOOK);
    EXPECT_EQ(RasEnumEntriesW(nullptr, nullptr, nullptr, nullptr, &count), ERROR_INVALID_PARAMETER);

    RASDIALPARAMSW parameters{};
    parameters.dwSize = sizeof(parameters);
    HRASCONN connection = nullptr;
    const auto notifier = reinterpret_cast<LPVOID>(&test::Reports::Notifier);
    // The notifier itself is valid here, so only its type, 1, can be the cause; the next call
    // turns this round with type 0 and no notifier.
    EXPECT_EQ(RasDialW(nullptr, nullptr, &parameters, 1, notifier, &connection), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RasDialW(nullptr, nullptr, &parameters, 0, nullptr, &connection), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RasDialW(nullptr, nullptr, &parameters, 0, notifier, static_cast<HRASCONN*>(nullptr)),
              ERROR_INVALID_PARAMETER);
    // Still null after the refused dials, so a caller has nothing to hang up.
    EXPECT_EQ(connection, nullptr);
}

TEST_F(RasCallsTest, UnknownEntryIsNotDialled) {
    HRASCONN connection = nullptr;
    EXPECT_EQ(DialEntry(L"Nowhere", L"web", L"web", connection), ERROR_CANNOT_FIND_PHONEBOOK_ENTRY);
    EXPECT_EQ(connection, nullptr);
}

TEST_F(RasCallsTest, BadHandlesAreRefused) {
    RASCONNSTATUSW status{};
    status.dwSize = sizeof(status);
    RAS_STATS statistics{};
    statistics.dwSize = sizeof(statistics);
    // No dial is made in this test, so this value was never handed out as a handle.
    const auto never = reinterpret_cast<HRASCONN>(std::uintptr_t{0xDEAD});
    // The cast gives both list items the type HRASCONN; a bare nullptr beside it would not
    // compile.
    for (const HRASCONN handle : {static_cast<HRASCONN>(nullptr), never}) {
        EXPECT_EQ(RasHangUpW(handle), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RasGetConnectStatusW(handle, &status), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RasGetConnectionStatistics(handle, &statistics), ERROR_INVALID_HANDLE);
    }
    // A failed call leaves the zeroed record, which reads as not connected.
    EXPECT_EQ(status.rasconnstate, RASCS_OpenPort);
}

struct TextCase {
    DWORD code;
    const wchar_t* text;
};

class ErrorStringTest : public testing::TestWithParam<TextCase> {};

TEST_P(ErrorStringTest, GivesPlainWords) {
    WCHAR buffer[256];
    // The size counts characters, not bytes. ASSERT stops the test on failure, before the
    // uninitialised buffer is compared.
    ASSERT_EQ(RasGetErrorStringW(GetParam().code, buffer, 256), 0u);
    EXPECT_STREQ(buffer, GetParam().text);
}

// The rows go from specific to general. Exit status 8 has words of its own, 42 falls back to a
// text with just the number, signals have their own form, and an unknown code such as 12345 gets
// the generic text.
INSTANTIATE_TEST_SUITE_P(
    Codes, ErrorStringTest,
    testing::Values(
        TextCase{ERROR_AUTHENTICATION_FAILURE, L"Authentication failed"},
        TextCase{ERROR_DISCONNECTION, L"The modem hung up"},
        TextCase{ERROR_NO_CARRIER, L"The modem found no carrier"},
        TextCase{ERROR_NO_KERNEL_PPP, L"This computer has no kernel support for PPP (pppd exit status 4)"},
        TextCase{ERROR_PPPD_EXIT_BASE + 8, L"The modem's connect script failed (pppd exit status 8)"},
        TextCase{ERROR_PPPD_EXIT_BASE + 42, L"pppd stopped (pppd exit status 42)"},
        TextCase{ERROR_PPPD_SIGNAL_BASE + 9, L"pppd was stopped by signal 9"},
        TextCase{12345, L"Dial-up error 12345"}));

// Every code the layer can return or report has a text of its own, not the generic one.
TEST(ErrorStrings, EveryCodeOfTheLayerHasItsText) {
    // Kept by hand: a new error code is covered only once it is added here.
    const DWORD codes[] = {ERROR_INVALID_HANDLE,
                           ERROR_INVALID_PARAMETER,
                           ERROR_BUFFER_TOO_SMALL,
                           ERROR_DEVICE_DOES_NOT_EXIST,
                           ERROR_CANNOT_OPEN_PHONEBOOK,
                           ERROR_CANNOT_FIND_PHONEBOOK_ENTRY,
                           ERROR_DISCONNECTION,
                           ERROR_REMOTE_DISCONNECTION,
                           ERROR_USER_DISCONNECTION,
                           ERROR_INVALID_SIZE,
                           ERROR_PORT_NOT_AVAILABLE,
                           ERROR_FROM_DEVICE,
                           ERROR_LINE_BUSY,
                           ERROR_NO_ANSWER,
                           ERROR_NO_CARRIER,
                           ERROR_NO_DIALTONE,
                           ERROR_AUTHENTICATION_FAILURE,
                           ERROR_PPP_TIMEOUT,
                           ERROR_IDLE_DISCONNECTED,
                           ERROR_PPPD_NOT_STARTED,
                           ERROR_PASSWORD_TOO_LONG,
                           ERROR_STATISTICS_UNAVAILABLE,
                           ERROR_PLUGIN_NEEDS_PEER_FILE,
                           ERROR_PPPD_STATUS_LOST,
                           ERROR_PEER_HAS_DEMAND,
                           ERROR_PEERS_FOLDER_NEEDS_ROOT,
                           ERROR_PPPD_NOT_PERMITTED};
    for (const DWORD code : codes) {
        WCHAR buffer[256];
        ASSERT_EQ(RasGetErrorStringW(code, buffer, 256), 0u) << code;
        // Rebuilds the generic text for this code, so its wording must stay in step with the 12345
        // row above; otherwise this comparison would pass for any code.
        EXPECT_NE(std::wstring(buffer), L"Dial-up error " + std::to_wstring(code)) << code;
    }
}

TEST(ErrorStrings, TextThatDoesNotFitIsRefused) {
    // "Authentication failed" needs 22 characters with its terminator, far more than 8. The
    // earlier content shows that a refused call neither cuts the text short nor touches the
    // buffer.
    WCHAR buffer[8] = L"kept";
    EXPECT_EQ(RasGetErrorStringW(ERROR_AUTHENTICATION_FAILURE, buffer, 8), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_STREQ(buffer, L"kept");
    EXPECT_EQ(RasGetErrorStringW(ERROR_AUTHENTICATION_FAILURE, nullptr, 256), ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace tovisk::ras
