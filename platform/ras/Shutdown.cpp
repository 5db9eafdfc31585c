/*
 * Stops both backends, pppd's first, whichever one is selected.
 */
#include "ras/RasBackend.h"
#include "ras/detail/Backend.h"

namespace tovisk::ras {

void Shutdown() {
    detail::StopPppdBackend();
    detail::StopSimulatedBackend();
}

}  // namespace tovisk::ras
