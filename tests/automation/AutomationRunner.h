// Runs an automation script on the GUI thread against the main window, one step after another,
// without ever blocking the event loop: each step is started by a timer or by the loop, and a step
// that waits polls on a timer until its condition holds or its bound passes.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "automation/AutomationMarks.h"
#include "automation/AutomationScript.h"
#include "mfc/AfxWin.h"

class CAutomationRunner : public QObject {
public:
    // `failed` is called once when a step fails, after its mark is written.
    CAutomationRunner(std::vector<AutomationStep> steps, CAutomationMarks& marks,
                      std::function<void()> failed);
    ~CAutomationRunner() override;
    CAutomationRunner(const CAutomationRunner&) = delete;
    CAutomationRunner& operator=(const CAutomationRunner&) = delete;

    // Starts the first step, with `main` the main window, whose initialisation is over.
    void Start(CWnd& main);

private:
    using Clock = std::chrono::steady_clock;

    void Begin(std::size_t index);
    void Run(const AutomationStep& step);
    // The next step, from the event loop.
    void Next();
    void Fail(const std::string& why);
    void Later(int milliseconds, std::function<void()> then);

    void Wait(const AutomationStep& step);
    void Click(const AutomationStep& step);
    void Command(const AutomationStep& step);
    void Type(const AutomationStep& step);
    void Shot(const AutomationStep& step);
    void Select(const AutomationStep& step);

    // The control `id` of the main window, else of the USSD or Messages window open; null if none.
    CWnd* Control(int id) const;

    // The control's text as shown: a custom label's painted text, else its window text.
    std::wstring Shown(CWnd& control) const;
    HWND ShotWindow(AutomationWindow window) const;

    const std::vector<AutomationStep> m_steps;
    CAutomationMarks& m_marks;
    const std::function<void()> m_failed;
    CWnd* m_main = nullptr;
    std::size_t m_index = 0;
    bool m_over = false;
    QTimer m_timer;
    std::function<void()> m_then;
    Clock::time_point m_waitEnds;
    // Told, through the window's own queue, when a posted command has been dispatched.
    HWND m_relay = nullptr;
};
