// The test build's automation seam. With TOVISK_TEST_SCRIPT set, its steps run on the GUI thread once
// the main window's initialisation is over, and each is marked in the file TOVISK_TEST_MARKS names
// ("step <n> <step>", then "done", or "failed: <step>: <why>"). A failed step closes the program as
// a stop request does, and the program's exit status is then kAutomationFailed.
#pragma once

inline constexpr int kAutomationFailed = 3;

// Reads the script and opens the marks file; nothing to do without a script. False, with the
// failure marked, when the script or the file cannot be used: the program then runs nothing.
bool StartAutomation();

// Whether a step failed.
bool AutomationFailed();
