// What tells one simulated stick from another: its identity texts, the command families its firmware
// knows and the small differences in how it writes its lines. Everything else is shared code.
#pragma once

#include "modemsim/Simulator.h"

namespace modemsim {

struct Operator {
    const char* longName;
    const char* shortName;
    const char* numeric;
};

struct Profile {
    Dialect dialect;
    // Values of the ATI lines, written after "Manufacturer: " and so on. The CDMA firmware writes the
    // command name in front of some values ("+GMI:HUAWEI INCORPORATED"), as its ESN line does.
    const char* atiManufacturer;
    const char* atiRevision;
    // Bare answers of +CGMI / +CGMR.
    const char* manufacturer;
    const char* revision;
    const char* model;
    const char* imei;
    const char* imsi;
    const char* capabilities;  // the ATI capability line, with or without its "+GCAP: " prefix
    const char* hardware;      // ^HWVER value as the stick writes it, quotes included
    Operator network;
    const char* apn;         // access point name of context 1 at power-on
    const char* pdpAddress;  // the address field of a +CGDCONT: line, quotes included
    bool huaweiCommands;     // ^SYSCFG, ^HWVER, ^DSFLOWQRY ...
    bool zteCommands;        // +ZSNT, +ZPAS, +ZOPRT
    bool flowReports;        // ^DSFLOWRPT while a data call is up (the CDMA stick has none)
    bool accessTechnology;   // +COPS? ends with the radio access technology
    const char* caretColon;  // what follows the colon of its own ^ lines: "" or " " (firmware 22.x)
    const char* urcEnd;      // line end of unsolicited reports
    // USSD strings as 7-bit text packed into hexadecimal both ways (many Huawei firmwares), rather
    // than plain text in the +CSCS character set.
    bool ussdPacked;
};

const Profile& ProfileFor(Dialect dialect);

}  // namespace modemsim
