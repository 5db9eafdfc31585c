// The settings and conditions a stick keeps between commands. Owned by the serving thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "modemsim/Simulator.h"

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

enum class SimState { Ready, PinRequired, PukRequired };

// A SIM with its PIN check on waits for the PIN after power-on; the third wrong one in a row blocks
// it until the PUK is given, which this stick does not take.
struct SimCard {
    static constexpr int kPinTries = 3;
    static constexpr int kPukTries = 10;

    SimState state = SimState::Ready;
    std::string pin;  // the PIN it accepts
    int pinTriesLeft = kPinTries;
    int pukTriesLeft = kPukTries;
    WrongPinAnswer wrongPinAnswer = WrongPinAnswer::Error;
};

// The SIM a stick started with these options holds.
SimCard InsertedSim(const Options& options);

// The stores for text messages and the settings of the message commands.
struct MessageState {
    struct Stored {
        std::string pdu;
        bool read = false;
    };
    std::map<std::string, std::map<int, Stored>> stores{{"SM", {}}, {"ME", {}}};
    int storeSize = 10;
    std::string readStore = "SM";  // +CPMS <mem1>: what +CMGL, +CMGR and +CMGD work on
    std::string writeStore = "SM";
    std::string receiveStore = "SM";
    int format = 0;  // +CMGF: 0 PDU, 1 text (not simulated)
    std::string serviceCentre = "+4915200000000";
    std::string charset = "IRA";  // +CSCS
    bool charsetFixed = false;    // AT+CSCS= is refused
    int nextReference = 0;        // of the messages sent
    int sendLength = 0;           // the TPDU length AT+CMGS announced, while its text is awaited
    bool ussdMenuOpen = false;    // the network waits for a reply to its menu
    std::vector<std::string> sent;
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
    SimCard sim;
    MessageState messages;
};

// Whether the stick's mode preferences put it on a 2G rather than a 3G cell.
bool OnTwoG(const ModemState& state);

// The network the stick is registered on: none while its SIM is locked.
enum class Network { None, TwoG, ThreeG };
Network NetworkOf(const ModemState& state);

// The network state as ZTE's +ZPAS names it.
const char* ZteBearer(const ModemState& state);

}  // namespace modemsim
