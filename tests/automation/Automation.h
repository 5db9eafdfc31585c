// The test build's automation seam, the program's hook there (app/ProgramHook.h). With
// TOVISK_TEST_SCRIPT set, its steps run on the GUI thread once the main window's initialisation is
// over, and each is marked in the file TOVISK_TEST_MARKS names ("step <n> <step>", then "done", or
// "failed: <step>: <why>"). A failed step closes the program as a stop request does, and the
// program's exit status is then kAutomationFailed.
#pragma once

#include "app/ProgramHook.h"

inline constexpr int kAutomationFailed = 3;

class CAutomationHook : public IProgramHook {
public:
    // Reads the script and opens the marks file; nothing to do without a script. kAutomationFailed,
    // with the failure marked, when the script or the file cannot be used: the program then runs
    // nothing.
    std::optional<int> Start(const std::function<const char*(const char*)>& lookup) override;
    // kAutomationFailed when a step failed.
    int Finish(int status) override;
};
