#include "modemsim/ModemState.h"

namespace modemsim {

SimCard InsertedSim(const Options& options) {
    SimCard sim;
    sim.pin = options.simPin;
    sim.state = sim.pin.empty() ? SimState::Ready : SimState::PinRequired;
    sim.wrongPinAnswer = options.wrongPinAnswer;
    return sim;
}

bool OnTwoG(const ModemState& state) {
    const SystemConfig& huawei = state.systemConfig;
    const ZteNetworkSelection& zte = state.zteSelection;
    // Each stick only knows one of the two preference commands; the other keeps its automatic
    // default and never asks for 2G.
    const bool huaweiTwoG = huawei.mode == 13 || (huawei.mode == 2 && huawei.acquisitionOrder == 1);
    const bool zteTwoG = zte.mode == 1 || (zte.mode == 0 && zte.preference == 1);
    return huaweiTwoG || zteTwoG;
}

Network NetworkOf(const ModemState& state) {
    if (state.sim.state != SimState::Ready) {
        return Network::None;
    }
    return OnTwoG(state) ? Network::TwoG : Network::ThreeG;
}

const char* ZteBearer(const ModemState& state) {
    // Older ZTE firmware names the bearer (GPRS, EDGE, UMTS, HSDPA) rather than the generation.
    switch (NetworkOf(state)) {
        case Network::None:
            return "LIMITED SERVICE";
        case Network::TwoG:
            return "EDGE";
        case Network::ThreeG:
            break;
    }
    return state.dataCall ? "HSDPA" : "UMTS";
}

}  // namespace modemsim
