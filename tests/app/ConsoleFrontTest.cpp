/*
 * Checks the console's texts for modem statuses and dial progress. The formatting functions are
 * called directly, while OnMessage runs on a front that writes to a string stream, so the tests
 * see which lines are printed, which are held back and which byte totals are kept.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/ConsoleFront.h"
#include "dialup/Dialup.h"
#include "modem/status_codes.h"

namespace {

// The string statuses carry a pointer in their LPARAM, so the text must outlive the call; string
// literals do.
LPARAM Text(const char* text) {
    return reinterpret_cast<LPARAM>(text);
}

struct StatusRow {
    UINT code;
    LPARAM value;
    const wchar_t* shown;
};

TEST(ConsoleFront, ShowsEachStatusAsTheWindowWould) {
    // Units here are powers of 1024, so 2048 reads 2.00 kb/s. A negative rate reads 0, but a
    // negative total gives no text. The operator loses its blanks and quotes, while the
    // manufacturer keeps its quotes.
    const StatusRow rows[] = {
        {MS_DURATION, 3725, L"Duration: 01:02:05"},
        {MS_UPLOAD_RATE, 2048, L"Upload: 2.00 kb/s"},
        {MS_DOWNLOAD_RATE, -5, L"Download: 0 kb/s"},
        {MS_DOWNLOADED, 1048576, L"Downloaded: 1.00 MB"},
        {MS_UPLOADED, -5, L""},
        {MS_NETWORK_TYPE, 3, L"Network: EDEG"},
        {MS_NETWORK_TYPE, 8, L"Network: NA"},
        {MS_SIGNAL, 31, L"Signal: 100%"},
        {MS_SIGNAL, 99, L"Signal: No Signal"},
        {MS_OPERATOR, Text(" \"vodafone ES\" "), L"Operator: vodafone ES"},
        {MS_APN, 0, L"APN: "},
        {MS_MANUFACTURER, Text(" \"huawei\" "), L"Manufacturer: \"huawei\""},
        {MS_MODE_PREF, 5, L""},
        {MS_BAND_PREF, 6, L"Band: Any"},
        {17, 0, L""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(CConsoleFront::FormatStatus(row.code, row.value), row.shown) << "code " << row.code;
    }
}

TEST(ConsoleFront, KeepsTheLastNonNegativeTotals) {
    std::wostringstream out;
    CConsoleFront front(out);
    front.OnMessage(WM_MODEM_STATUS, MS_DOWNLOADED, 5000);
    // The -1 must neither print a line nor replace the 5000 before it.
    front.OnMessage(WM_MODEM_STATUS, MS_DOWNLOADED, -1);
    front.OnMessage(WM_MODEM_STATUS, MS_UPLOADED, 700);
    EXPECT_EQ(front.BytesReceived(), 5000);
    EXPECT_EQ(front.BytesSent(), 700);
    EXPECT_EQ(out.str(), L"Downloaded: 0.00 MB\nUploaded: 0.00 MB\n");
}

TEST(ConsoleFront, LeavesOutAStatusThatRepeatsItself) {
    std::wostringstream out;
    CConsoleFront front(out);
    front.OnMessage(WM_MODEM_STATUS, MS_NETWORK_TYPE, NT_WCDMA);
    front.OnMessage(WM_MODEM_STATUS, MS_NETWORK_TYPE, NT_WCDMA);
    front.OnMessage(WM_MODEM_STATUS, MS_SIGNAL, 31);
    // A changed value for the same status is printed again, unlike the second WCDMA above.
    front.OnMessage(WM_MODEM_STATUS, MS_NETWORK_TYPE, NT_HSDPA);
    EXPECT_EQ(out.str(), L"Network: WCDMA\nSignal: 100%\nNetwork: HSDPA\n");
}

TEST(ConsoleFront, NamesDialProgressAndItsError) {
    EXPECT_EQ(CConsoleFront::FormatDialProgress(RASCS_Connected, 0), L"Dial: Connected");
    const std::wstring failed = CConsoleFront::FormatDialProgress(RASCS_Authenticate, 691);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // error's own wording is not fixed; the next check asks only that some text follows.
    EXPECT_EQ(failed.rfind(L"Dial: Authenticating: ", 0), 0u) << failed;
    EXPECT_GT(failed.size(), std::wstring(L"Dial: Authenticating: ").size());
}

}  // namespace
