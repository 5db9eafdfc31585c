#include "modemsim/ModemState.h"

namespace modemsim {

bool OnTwoG(const ModemState& state) {
    const SystemConfig& huawei = state.systemConfig;
    const ZteNetworkSelection& zte = state.zteSelection;
    // Each stick only knows one of the two preference commands; the other keeps its automatic
    // default and never asks for 2G.
    const bool huaweiTwoG = huawei.mode == 13 || (huawei.mode == 2 && huawei.acquisitionOrder == 1);
    const bool zteTwoG = zte.mode == 1 || (zte.mode == 0 && zte.preference == 1);
    return huaweiTwoG || zteTwoG;
}

}  // namespace modemsim
