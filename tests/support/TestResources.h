// A small resource module for the framework's tests: one dialog with a control of every kind, a
// tool window, a menu, strings and an icon.
#pragma once

#include "mfc/ResourceData.h"

namespace framework_test {

inline constexpr int kDialog = 1;
inline constexpr int kToolWindow = 2;
inline constexpr int kMenu = 3;
inline constexpr int kIcon = 4;
inline constexpr int kString = 5;

inline constexpr int kLabel = 10;
inline constexpr int kButton = 11;
inline constexpr int kEdit = 12;
inline constexpr int kCombo = 13;
inline constexpr int kDate = 14;
inline constexpr int kList = 15;
inline constexpr int kPainted = 16;
inline constexpr int kHidden = 17;
inline constexpr int kPassword = 18;
inline constexpr int kGroup = 19;

inline constexpr unsigned kCommandA = 500;
inline constexpr unsigned kCommandB = 501;

// Makes the module the current one for the object's lifetime.
class TestResources {
public:
    TestResources();
    ~TestResources();
    TestResources(const TestResources&) = delete;
    TestResources& operator=(const TestResources&) = delete;

private:
    const tovisk::mfc::ResourceModule* m_previous;
};

}  // namespace framework_test
