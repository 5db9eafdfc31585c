// Windows stay inside the work area, frame included, as far as they fit; one that cannot fit keeps
// its top-left corner (its title bar) in the work area.
#include <gtest/gtest.h>

#include "user32/detail/FrameHints.h"
#include "user32/testing/FrameworkTesting.h"

namespace framework_test {
namespace {

namespace seams = tovisk::user32::testing;

TEST(Placement, AWindowIsKeptInsideTheWorkAreaOrKeepsItsTitleBarThere) {
    // A panel of 30 pixels at the top and one of 40 at the bottom.
    const seams::ScreenOverride screen({0, 0, 1280, 800}, {0, 30, 1280, 760});
    struct Row {
        const char* name;
        QRect frame;
        QPoint kept;
    };
    const Row rows[] = {
        {"inside stays", {100, 100, 335, 475}, {100, 100}},
        {"over the bottom panel", {940, 290, 335, 500}, {940, 260}},
        {"over the right edge", {1100, 400, 217, 123}, {1063, 400}},
        {"above the top panel", {10, 0, 100, 100}, {10, 30}},
        {"too tall: its top in the work area", {940, -170, 670, 950}, {610, 30}},
        {"too wide and too tall", {-50, 500, 1400, 900}, {0, 30}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(tovisk::user32::detail::KeptInWorkArea(row.frame), row.kept) << row.name;
    }
}

}  // namespace
}  // namespace framework_test
