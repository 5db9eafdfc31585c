/*
 * Runs a list of script steps one after the other from the event loop. Start queues the first
 * step; Begin marks it and Run carries it out, and Next then queues the following one on a
 * single-shot timer, so that steps do not nest in each other's calls. The timer holds one
 * continuation at a time in m_then. A posted command instead comes back through a relay window,
 * whose handler calls Next. The end of the list or a failure sets m_over, after which Begin does
 * nothing.
 */
#include "automation/AutomationRunner.h"

#include <unistd.h>

#include <QMetaObject>

#include "automation/AutomationBoxes.h"
#include "res/resource.h"
#include "ui/CustomStatic.h"
#include "ui/MyToviskDlg.h"
#include "ui/TrafficDlg.h"
#include "user32/testing/FrameworkTesting.h"
#include "user32/testing/WindowDriving.h"
#include "win32/Text.h"

namespace {

// How long a wait step waits for its text.
constexpr auto kWaitBound = std::chrono::seconds(30);
// How often a waiting step looks again.
constexpr int kPollMs = 20;
// The relay's one message: the command posted before it has been dispatched.
constexpr UINT kCommandDispatched = WM_USER + 1;

// The most columns a list shows.
constexpr int kListColumns = 8;
// The windows of the tray menu that a script drives besides the main window.
constexpr UINT kDrivenDialogs[] = {IDD_USSD, IDD_MESSAGES};

std::string Quoted(const std::wstring& text) {
    return "\"" + tovisk::win32::ToUtf8(text) + "\"";
}

// Other kinds of control do not count, so a click step on one fails.
bool IsButton(HWND control) {
    using tovisk::mfc::ControlKind;
    const ControlKind kind = tovisk::user32::testing::KindOf(control);
    return kind == ControlKind::PushButton || kind == ControlKind::DefPushButton;
}

// A thread stuck in a system call, as a driver stuck in a device's read leaves one: the read end of
// a pipe whose write end stays open and silent. Only the stop's watchdog ends the program then.
[[noreturn]] void StallInRead() {
    int ends[2] = {-1, -1};
    // The write end is never closed, so read meets neither data nor end of file. If the pipe
    // cannot be made, the loop below blocks the thread instead.
    if (pipe(ends) == 0) {
        char byte = 0;
        for (;;) {
            [[maybe_unused]] const ssize_t got = read(ends[0], &byte, 1);
        }
    }
    for (;;) {
        pause();
    }
}

}  // namespace

CAutomationRunner::CAutomationRunner(std::vector<AutomationStep> steps, CAutomationMarks& marks,
                                     std::function<void()> failed)
    : m_steps(std::move(steps)), m_marks(marks), m_failed(std::move(failed)) {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
        // Taken out first: what it runs may set the next one.
        const std::function<void()> then = std::exchange(m_then, nullptr);
        if (then) {
            then();
        }
    });
    m_relay = tovisk::win32::CreateMessageWindow([this](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
        if (message == kCommandDispatched) {
            Next();
        }
        return 0;
    });
}

// The relay's handler holds this, so its window must go with the runner.
CAutomationRunner::~CAutomationRunner() {
    DestroyWindow(m_relay);
}

// The pointer is kept, and Begin reads its m_hWnd before each step, so the CWnd object has to
// outlive the script even when its window does not.
void CAutomationRunner::Start(CWnd& main) {
    m_main = &main;
    Later(0, [this] { Begin(0); });
}

// A second call before the timer fires replaces the first continuation, so a step may ask for one
// only.
void CAutomationRunner::Later(int milliseconds, std::function<void()> then) {
    m_then = std::move(then);
    m_timer.start(milliseconds);
}

void CAutomationRunner::Next() {
    Later(0, [this] { Begin(m_index + 1); });
}

void CAutomationRunner::Begin(std::size_t index) {
    if (m_over) {
        return;
    }
    // Set before anything can fail, since Fail names the step by m_index.
    m_index = index;
    // An empty list gets here at once and is marked done.
    if (index == m_steps.size()) {
        m_over = true;
        m_marks.Write("done");
        return;
    }
    const AutomationStep& step = m_steps[index];
    m_marks.Write("step " + std::to_string(index + 1) + " " + step.written);
    if (m_main->m_hWnd == nullptr) {
        Fail("the main window is gone");
        return;
    }
    Run(step);
}

// Each step has to end in Next, Later, Fail or a message to the relay, or the script stands still;
// only Stall does so on purpose.
void CAutomationRunner::Run(const AutomationStep& step) {
    switch (step.action) {
        case AutomationAction::WaitFor:
        case AutomationAction::WaitOtherThan:
            // Set here and not in Wait, which runs again at every poll and would move its own
            // deadline.
            m_waitEnds = Clock::now() + kWaitBound;
            Wait(step);
            return;
        case AutomationAction::Click:
            Click(step);
            return;
        case AutomationAction::Command:
            Command(step);
            return;
        case AutomationAction::Type:
            Type(step);
            return;
        case AutomationAction::Answer:
            AnswerBoxes(step.answer);
            Next();
            return;
        case AutomationAction::Pause:
            Later(step.milliseconds, [this] { Next(); });
            return;
        case AutomationAction::Shot:
            Shot(step);
            return;
        case AutomationAction::Stall:
            StallInRead();
            return;
        case AutomationAction::Mark:
            m_marks.Write("mark " + step.label);
            Next();
            return;
        case AutomationAction::Select:
            Select(step);
            return;
    }
}

void CAutomationRunner::Fail(const std::string& why) {
    // Set before the callback, so that a continuation still pending begins no further step.
    m_over = true;
    m_marks.Write("failed: " + m_steps[m_index].written + ": " + why);
    m_failed();
}

// The main window comes first, so an id used there hides the same id in an open dialog.
CWnd* CAutomationRunner::Control(int id) const {
    if (CWnd* control = m_main->GetDlgItem(id)) {
        return control;
    }
    for (const UINT dialog : kDrivenDialogs) {
        if (CDialog* open = tovisk::user32::testing::OpenModalDialog(dialog)) {
            if (CWnd* control = open->GetDlgItem(id)) {
                return control;
            }
        }
    }
    return nullptr;
}

std::wstring CAutomationRunner::Shown(CWnd& control) const {
    if (const auto* label = dynamic_cast<const CCustomStatic*>(&control)) {
        return label->m_text;
    }
    // A list: its rows, one a line, the columns apart by " | " up to the last one with text.
    if (const auto* list = dynamic_cast<const CListCtrl*>(&control)) {
        std::wstring rows;
        for (int row = 0; row < list->GetItemCount(); ++row) {
            rows += row == 0 ? L"" : L"\n";
            std::wstring line;
            std::wstring gap;
            // The gap grows with each empty column and is written only before the next text: "a",
            // "", "c" gives "a |  | c", while empty columns at the end leave nothing behind.
            for (int column = 0; column < kListColumns; ++column) {
                const std::wstring text = list->GetItemText(row, column);
                gap += column == 0 ? L"" : L" | ";
                if (!text.empty()) {
                    line += std::exchange(gap, L"") + text;
                }
            }
            rows += line;
        }
        return rows;
    }
    std::wstring text;
    control.GetWindowText(text);
    return text;
}

void CAutomationRunner::Wait(const AutomationStep& step) {
    // Looked up anew at each poll, since a dialog may close in between. A missing control fails
    // the step at once, without waiting.
    CWnd* control = Control(step.id);
    if (control == nullptr) {
        Fail("no window open has a control " + std::to_string(step.id));
        return;
    }
    const std::wstring shown = Shown(*control);
    // True when match and action agree. With the text "NA", WaitOtherThan goes on waiting while
    // "NA" shows (true against false) and is through once "5" shows (false against false). This
    // comes before the deadline, so a text that arrives at the last poll still counts.
    if ((shown == step.text) == (step.action == AutomationAction::WaitFor)) {
        Next();
        return;
    }
    if (Clock::now() >= m_waitEnds) {
        Fail("it still shows " + Quoted(shown) + " after 30 s");
        return;
    }
    // The reference points into m_steps, which must not change while the script runs.
    Later(kPollMs, [this, &step] { Wait(step); });
}

void CAutomationRunner::Click(const AutomationStep& step) {
    CWnd* control = Control(step.id);
    if (control == nullptr || !IsButton(control->m_hWnd)) {
        Fail("no window open has a button " + std::to_string(step.id));
        return;
    }
    if (!control->IsWindowEnabled()) {
        Fail("button " + std::to_string(step.id) + " is disabled");
        return;
    }
    // From the loop, not from this timer: the click may open a modal dialog, whose loop must go on
    // running the steps that follow.
    const HWND button = control->m_hWnd;
    QMetaObject::invokeMethod(
        this,
        [this, button] {
            // Before the click, which may not return until the dialog it opens is closed. Next
            // only starts the timer, so the following step runs from that dialog's loop.
            Next();
            tovisk::user32::testing::Click(button);
        },
        Qt::QueuedConnection);
}

void CAutomationRunner::Command(const AutomationStep& step) {
    // Both go through the window's queue, so the relay hears of it once the command was dispatched:
    // a command that opens a modal dialog has its dialog showing by then.
    PostMessageW(m_main->m_hWnd, WM_COMMAND, static_cast<WPARAM>(step.id), 0);
    // No Next here: the relay's handler calls it when this message arrives.
    PostMessageW(m_relay, kCommandDispatched, 0, 0);
}

void CAutomationRunner::Type(const AutomationStep& step) {
    CWnd* control = Control(step.id);
    if (control == nullptr || !tovisk::user32::testing::TypeText(control->m_hWnd, step.text)) {
        Fail("no window open has an edit box " + std::to_string(step.id));
        return;
    }
    Next();
}

void CAutomationRunner::Select(const AutomationStep& step) {
    auto* list = dynamic_cast<CListCtrl*>(Control(step.id));
    // Rows count from 0, so row 3 needs at least four items. A missing control and one that is no
    // list both end as null here.
    if (list == nullptr || step.row >= list->GetItemCount()) {
        Fail("no window open has a list " + std::to_string(step.id) + " with a row " +
             std::to_string(step.row));
        return;
    }
    list->SetSelectionMark(step.row);
    Next();
}

// Null stands for a window that is not open. The traffic window is reached through the main
// dialog's own pointer, the others by their resource ids among the open modal dialogs.
HWND CAutomationRunner::ShotWindow(AutomationWindow window) const {
    switch (window) {
        case AutomationWindow::Main:
            return m_main->m_hWnd;
        case AutomationWindow::Traffic: {
            const auto* dialog = dynamic_cast<const CMyToviskDlg*>(m_main);
            return dialog != nullptr && dialog->m_pTrafficDlg != nullptr ? dialog->m_pTrafficDlg->m_hWnd
                                                                         : nullptr;
        }
        case AutomationWindow::History: {
            const CDialog* history = tovisk::user32::testing::OpenModalDialog(IDD_HISTORY);
            return history != nullptr ? history->m_hWnd : nullptr;
        }
        case AutomationWindow::Ussd:
        case AutomationWindow::Messages: {
            const CDialog* open = tovisk::user32::testing::OpenModalDialog(
                window == AutomationWindow::Ussd ? IDD_USSD : IDD_MESSAGES);
            return open != nullptr ? open->m_hWnd : nullptr;
        }
    }
    return nullptr;
}

void CAutomationRunner::Shot(const AutomationStep& step) {
    const HWND window = ShotWindow(step.window);
    if (window == nullptr) {
        Fail("that window is not open");
        return;
    }
    if (!tovisk::user32::testing::SaveWindowImage(window, step.path)) {
        Fail("cannot save " + step.path);
        return;
    }
    Next();
}
