// The test build's automation script: steps separated by ';', read apart from running them.
//
//   wait:<id>=<text>    wait:<id>!=<text>    click:<id>    type:<id>=<text>    command:<id>
//   answer:yes|no|ok    pause:<ms>           shot:main|traffic|history|ussd|messages=<path>
//   mark:<text>         select:<id>=<row>    (a list's row, from 0, chosen as a click on it does)
//   stall:read          (the GUI thread blocks for good in a read that nothing answers)
// A control is looked for in the main window, then in the USSD or Messages window when one is open.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class AutomationAction {
    WaitFor,
    WaitOtherThan,
    Click,
    Type,
    Command,
    Answer,
    Pause,
    Shot,
    Mark,
    Select,
    Stall
};
enum class AutomationAnswer { Yes, No, Ok };
enum class AutomationWindow { Main, Traffic, History, Ussd, Messages };

struct AutomationStep {
    AutomationAction action;
    std::string written;  // the step as the script has it, for its mark
    int id = 0;           // control or command
    std::wstring text;    // what to wait for or type
    AutomationAnswer answer = AutomationAnswer::Ok;
    int milliseconds = 0;
    AutomationWindow window = AutomationWindow::Main;
    std::string path;   // where a shot goes
    std::string label;  // a mark's text
    int row = 0;        // the list row a selection chooses
};

// The steps in order (blanks around a step and empty steps are dropped); false with the step at
// fault and why when any step is not one of the kinds above, so that a bad script runs nothing.
bool ParseAutomationScript(std::string_view script, std::vector<AutomationStep>& steps, std::string& badStep,
                           std::string& why);
