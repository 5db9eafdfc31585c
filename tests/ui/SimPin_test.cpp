// A SIM card that wants its PIN: what the window asks and shows for each answer of the stick, what
// it sends, and that the PIN goes nowhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "modem/Modem.h"
#include "res/resource.h"
#include "support/DesktopTestSupport.h"
#include "ui/SimPinDlg.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;

// Runs the main window once for each row of a table, with a simulated stick whose SIM may want a
// PIN, and compares what was shown and sent with the row. AnswerDialogs installs a handler that
// types the row's entries one after another and notes what each dialog says. An accepted entry
// closes the dialog, and a wrong PIN opens another that carries on with the remaining entries; a
// refused entry stays in the same dialog. The rows share one fixture, so the collected results are
// cleared or counted as a difference for each row.
constexpr wchar_t kCancel[] = L"";
constexpr wchar_t kRefused[] = L"The PIN must be 4 to 8 digits.";

// The lists differ in length on purpose. A wrong PIN adds an entry to sent and may lead to a
// further dialog, while a refused one adds to refusals alone. In the last row five entries meet a
// single dialog: four are refused, the fifth cancels, and nothing is sent.
struct PinRow {
    const char* name;
    modemsim::Dialect dialect;
    const char* simPin;  // empty: the SIM is ready
    modemsim::WrongPinAnswer wrongAnswer;
    // What the user types and then presses OK on, in order across the dialogs; kCancel presses Cancel.
    std::vector<std::wstring> typed;
    // Each dialog as it opened: its note line, then its attempts line.
    std::vector<std::wstring> dialogs;
    // The note after each OK that the dialog refused.
    std::vector<std::wstring> refusals;
    std::vector<std::string> sent;  // the PIN commands the stick received
    bool registers;                 // the stick reaches its network
    bool blocked;                   // the box for a SIM that wants its PUK
};

const modemsim::Dialect kHuawei = modemsim::Dialect::HuaweiE;
const modemsim::WrongPinAnswer kError = modemsim::WrongPinAnswer::Error;

const PinRow kRows[] = {
    {"a ready SIM asks nothing", kHuawei, "", kError, {}, {}, {}, {}, true, false},
    {"the right PIN unlocks the SIM",
     kHuawei,
     "2580",
     kError,
     {L"2580"},
     {L"|3 attempts left"},
     {},
     {"AT+CPIN=\"2580\""},
     true,
     false},
    {"a wrong PIN is told with the attempts left, and Cancel sends nothing more",
     kHuawei,
     "2580",
     kError,
     {L"4711", kCancel},
     {L"|3 attempts left", L"The PIN was wrong.|2 attempts left"},
     {},
     {"AT+CPIN=\"4711\""},
     false,
     false},
    {"a ZTE stick's CME error counts as wrong too, and the right PIN follows",
     modemsim::Dialect::Zte,
     "2580",
     modemsim::WrongPinAnswer::CmeError,
     {L"4711", L"2580"},
     {L"|3 attempts left", L"The PIN was wrong.|2 attempts left"},
     {},
     {"AT+CPIN=\"4711\"", "AT+CPIN=\"2580\""},
     true,
     false},
    {"three wrong PINs block the SIM, which is told in words",
     kHuawei,
     "2580",
     kError,
     {L"4711", L"8642", L"9753"},
     {L"|3 attempts left", L"The PIN was wrong.|2 attempts left", L"The PIN was wrong.|1 attempt left"},
     {},
     {"AT+CPIN=\"4711\"", "AT+CPIN=\"8642\"", "AT+CPIN=\"9753\""},
     false,
     true},
    {"a quote, a line end or too few digits is refused before it is sent",
     kHuawei,
     "2580",
     kError,
     {L"25\"0", L"25\r\n80", L"258", L"2580\"", kCancel},
     {L"|3 attempts left"},
     {kRefused, kRefused, kRefused, kRefused},
     {},
     false,
     false},
};

std::string FileText(const char* path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class SimPin : public DesktopTest {
protected:
    // Answers each PIN dialog with the row's typing, noting what it showed.
    void AnswerDialogs(const PinRow& row) {
        // The entries are copied into the fixture because the handler runs later, while the window
        // is up, and takes them off one by one.
        m_typed.assign(row.typed.begin(), row.typed.end());
        m_otherDialog = [this](CDialog& dialog) {
            // The cast gives null for a dialog of another class, and the row then fails here
            // instead of typing into the wrong window.
            auto* pin = dynamic_cast<CSimPinDlg*>(&dialog);
            ASSERT_NE(pin, nullptr);
            // Noted before anything is typed, so the texts are those the dialog opened with.
            m_dialogs.push_back(TextOf(pin->m_note) + L"|" + TextOf(pin->m_attempts));
            while (!m_typed.empty()) {
                const std::wstring entry = m_typed.front();
                // The entry is taken off before the click that uses it. m_typed thus holds what is
                // still to be answered, and the next dialog goes on from there.
                m_typed.pop_front();
                if (entry == kCancel) {
                    seams::Click(pin->GetDlgItem(IDCANCEL)->m_hWnd);
                    return;
                }
                pin->m_pin.SetWindowText(entry.c_str());
                SaveFirstWrongPinDialog(*pin);
                seams::Click(pin->GetDlgItem(IDOK)->m_hWnd);
                // The field is emptied by OK whether the entry was accepted or refused.
                EXPECT_EQ(TextOf(pin->m_pin), L"");
                // A dialog that is gone accepted the entry. One still visible refused it: its note
                // is recorded and the loop types the next entry into the same dialog.
                if (pin->IsWindowVisible() == FALSE) {
                    return;
                }
                m_refusals.push_back(TextOf(pin->m_note));
            }
            // Reached when the entries run out while a dialog is still open. Cancel closes it so
            // that the window can go on and the test can report the failure.
            ADD_FAILURE() << "a dialog more than the row answers";
            seams::Click(pin->GetDlgItem(IDCANCEL)->m_hWnd);
        };
    }

    void SaveFirstWrongPinDialog(CSimPinDlg& dialog) {
        // m_saved is not reset between rows, so one image is taken for the whole table, with the
        // next PIN already typed.
        if (!m_saved && TextOf(dialog.m_note) == L"The PIN was wrong.") {
            m_saved = true;
            EXPECT_TRUE(
                seams::SaveWindowImage(dialog.m_hWnd, std::string(TOVISK_BUILD_DIR) + "/sim-pin-dialog.png"));
        }
    }

    std::vector<std::string> PinCommands() const {
        std::vector<std::string> sent;
        for (const std::string& command : m_stick->ReceivedCommands()) {
            // The equals sign keeps the commands that carry a PIN and leaves out the query
            // AT+CPIN?, which asks for the SIM's state.
            if (command.starts_with("AT+CPIN=")) {
                sent.push_back(command);
            }
        }
        return sent;
    }

    std::deque<std::wstring> m_typed;
    std::vector<std::wstring> m_dialogs;
    std::vector<std::wstring> m_refusals;
    bool m_saved = false;
};

TEST_F(SimPin, EachAnswerOfTheStickIsShownAndAnsweredAsTheUserChooses) {
    for (const PinRow& row : kRows) {
        SCOPED_TRACE(row.name);
        m_dialogs.clear();
        m_refusals.clear();
        modemsim::Options options;
        options.dialect = row.dialect;
        options.simPin = row.simPin;
        options.wrongPinAnswer = row.wrongAnswer;
        PlugStick(options);
        // The handler must be installed before Run, during which the dialogs open.
        AnswerDialogs(row);
        // The boxes of earlier rows are still in the list, so a row is judged by how many it adds.
        const std::size_t boxesBefore = Boxes().size();
        // The network name depends on which dialect the simulated stick speaks.
        const std::wstring network = row.dialect == modemsim::Dialect::Zte ? L"3 IRL" : L"vodafone ES";
        CWatchedWindow window;
        // The handle is copied while the window is up, because the owner of the box is compared
        // after Run has returned.
        HWND handle = nullptr;
        Run(window, [&] {
            handle = window.m_hWnd;
            ASSERT_NE(window.m_pModem, nullptr);
            // Waits for all that the row expects together, so the window is not closed halfway. A
            // row that does not register has no network name to wait for.
            const auto done = [&] {
                return m_dialogs.size() == row.dialogs.size() && m_typed.empty() &&
                       PinCommands() == row.sent && Boxes().size() == boxesBefore + (row.blocked ? 1 : 0) &&
                       (!row.registers || window.m_operator.m_text == network);
            };
            EXPECT_TRUE(seams::RunUntil(done, 30000));
        });
        // The wait above tells just that something is missing; these comparisons show which list
        // differs, and catch additions made after it ended.
        EXPECT_EQ(m_dialogs, row.dialogs);
        EXPECT_EQ(m_refusals, row.refusals);
        EXPECT_EQ(PinCommands(), row.sent);
        // Compares two truth values, so a network name shown for a SIM that stayed locked fails as
        // well.
        EXPECT_EQ(window.m_operator.m_text == network, row.registers) << window.m_operator.m_text;
        const std::vector<ShownBox> boxes = Boxes();
        ASSERT_EQ(boxes.size(), boxesBefore + (row.blocked ? 1 : 0));
        if (row.blocked) {
            EXPECT_EQ(boxes.back().text, kSimBlockedText);
            EXPECT_EQ(boxes.back().caption, L"Error");
            EXPECT_EQ(boxes.back().owner, handle);
        }
        // What was typed is neither logged nor kept in the log's copy of the commands.
        const std::string log = FileText("Log.txt");
        for (const std::wstring& entry : row.typed) {
            const std::string digits(entry.begin(), entry.end());
            // Shorter entries are skipped, since a few digits such as "258" could turn up in the
            // log by chance.
            if (digits.size() >= 4) {
                EXPECT_EQ(log.find(digits), std::string::npos) << digits;
            }
        }
    }
}

}  // namespace
}  // namespace ui_test
