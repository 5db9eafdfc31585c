// What a build may add to the program's run: one hook, asked before the application runs and once
// it has ended. The test build's automation seam (tests/automation) is such a hook; a user's build
// has none, and its program holds no code of one.
#pragma once

#include <functional>
#include <optional>

class IProgramHook {
public:
    virtual ~IProgramHook() = default;
    // Before the application runs; `lookup` reads the environment, as main does. An exit status
    // ends the program at once with it.
    virtual std::optional<int> Start(const std::function<const char*(const char*)>& lookup) = 0;
    // The program's exit status, given the application's.
    virtual int Finish(int status) = 0;
};

// The build's hook, or null. Exactly one source the program links defines it: NoProgramHook.cpp in
// a user's build, the automation seam in the test build.
IProgramHook* ProgramHook();
