// The main of the UI test programs: the framework's GUI on the offscreen platform (no display
// needed), with message boxes left to each test's recorder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "user32/Session.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tovisk::user32::CFrameworkSession session(argc, argv,
                                              tovisk::user32::CFrameworkSession::Boxes::LeftAsTheyAre);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
