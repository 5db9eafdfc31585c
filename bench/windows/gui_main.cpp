// The windows' benchmarks run on the framework's GUI thread, offscreen unless a platform is set,
// with the program's resources; the dial-up layer's threads are joined before the statics go.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "ras/RasBackend.h"
#include "res/Resources.h"
#include "user32/Session.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tovisk::user32::CFrameworkSession session(argc, argv,
                                              tovisk::user32::CFrameworkSession::Boxes::LeftAsTheyAre);
    tovisk::mfc::SetResourceModule(ToviskResources());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tovisk::ras::Shutdown();
    return 0;
}
