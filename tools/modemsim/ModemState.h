// The settings and conditions a stick keeps between commands. Owned by the serving thread.
#pragma once

#include <map>
#include <string>

namespace modemsim {

struct PdpContext {
    std::string type;  // "IP", "PPP", "IPV6"
    std::string apn;
};

// ^SYSCFG: <mode>,<acqorder>,<band>,<roam>,<srvdomain>
struct SystemConfig {
    int mode = 2;              // 2 automatic, 13 GSM only, 14 WCDMA only
    int acquisitionOrder = 2;  // 0 automatic, 1 GSM first, 2 WCDMA first
    unsigned long band = 0x3FFFFFFF;
    int roaming = 1;
    int serviceDomain = 2;
};

// +ZSNT: <cm_mode>,<net_sel_mode>,<pref_acq>
struct ZteNetworkSelection {
    int mode = 0;  // 0 automatic, 1 GSM only, 2 WCDMA only
    int selection = 0;
    int preference = 0;  // 0 automatic, 1 GSM first, 2 WCDMA first
};

struct ModemState {
    bool echo = true;
    int rssi = 17;
    int operatorMode = 0;    // +COPS <mode>
    int operatorFormat = 0;  // +COPS <format>: 0 long, 1 short, 2 numeric
    std::map<int, PdpContext> contexts;
    SystemConfig systemConfig;
    ZteNetworkSelection zteSelection;
    int zteOperatingMode = 0;  // +ZOPRT
    bool dataCall = false;
};

// Whether the stick is camped on a 2G or a 3G cell, as its mode preferences make it.
bool OnTwoG(const ModemState& state);

}  // namespace modemsim
