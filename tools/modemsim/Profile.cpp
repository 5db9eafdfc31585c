#include "modemsim/Profile.h"

namespace modemsim {

namespace {

// An E1552-like stick on 11.x firmware: no blank after the colon of its own reports, standard
// answers with one, a full ATI with +GCAP.
constexpr Profile kHuaweiE{
    .dialect = Dialect::HuaweiE,
    .atiManufacturer = "huawei",
    .atiRevision = "11.608.13.02.00",
    .manufacturer = "huawei",
    .revision = "11.608.13.02.00",
    .model = "E1552",
    .imei = "353143031864565",
    .imsi = "214011234567890",
    .capabilities = "+GCAP: +CGSM,+DS,+ES",
    .hardware = "\"CD96TCPU\"",
    .network = {"vodafone ES", "voda ES", "21401"},
    .apn = "internet",
    .pdpAddress = "\"\"",
    .huaweiCommands = true,
    .zteCommands = false,
    .flowReports = true,
    .accessTechnology = true,
    .caretColon = "",
    .urcEnd = "\r\n",
    .ussdPacked = true,
};

// The EV-DO stick: Huawei's CDMA firmware puts the command name inside some ATI values and sends a
// capability line without its prefix (as the EC121 does), ends its reports with CR CR LF followed by
// an empty CR CR LF line (as the EC168C does), writes a blank after the colon, knows no flow report
// and no access technology in +COPS?.
constexpr Profile kHuaweiEC169{
    .dialect = Dialect::HuaweiEC169,
    .atiManufacturer = "+GMI:HUAWEI INCORPORATED",
    .atiRevision = "+CGMR:11.100.21.00.358",
    .manufacturer = "HUAWEI INCORPORATED",
    .revision = "11.100.21.00.358",
    .model = "EC169",
    .imei = "357369030217385",
    .imsi = "255041234567890",
    .capabilities = "+CIS707-A, +MS, +ES, +DS, +FCLASS",
    .hardware = "\"CD25TCPU\"",
    .network = {"Intertelecom", "ITC", "25504"},
    .apn = "3g.itc",
    .pdpAddress = "\"\"",
    .huaweiCommands = true,
    .zteCommands = false,
    .flowReports = false,
    .accessTechnology = false,
    .caretColon = " ",
    .urcEnd = "\r\r\n\r\r\n",
    .ussdPacked = false,
};

// An MF190-like stick: "ZTE CORPORATION", its own +Z commands instead of Huawei's ^ set, and the
// PDP address written as 0.0.0.0.
constexpr Profile kZte{
    .dialect = Dialect::Zte,
    .atiManufacturer = "ZTE CORPORATION",
    .atiRevision = "BD_MF190V1.0.0B02",
    .manufacturer = "ZTE CORPORATION",
    .revision = "BD_MF190V1.0.0B02",
    .model = "MF190",
    .imei = "359728031736590",
    .imsi = "272051234567890",
    .capabilities = "+GCAP: +CGSM,+DS,+ES",
    .hardware = "",
    .network = {"3 IRL", "3", "27205"},
    .apn = "3ireland.ie",
    .pdpAddress = "\"0.0.0.0\"",
    .huaweiCommands = false,
    .zteCommands = true,
    .flowReports = true,
    .accessTechnology = true,
    .caretColon = " ",
    .urcEnd = "\r\n",
    .ussdPacked = false,
};

}  // namespace

const Profile& ProfileFor(Dialect dialect) {
    switch (dialect) {
        case Dialect::HuaweiEC169:
            return kHuaweiEC169;
        case Dialect::Zte:
            return kZte;
        case Dialect::HuaweiE:
            break;
    }
    return kHuaweiE;
}

}  // namespace modemsim
