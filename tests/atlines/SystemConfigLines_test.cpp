// Mode and band preferences as the sticks report them (^SYSCFG on Huawei, +ZSNT on ZTE) and the
// ZTE network state (+ZPAS).
#include <gtest/gtest.h>

#include "support/LineTestSupport.h"

namespace {

using D = Driver;

// The first two fields give the mode: 14 means 2 and 13 means 0 whatever the second says, while 2
// leaves it to the second, where 0, 1 and 2 give 4, 1 and 3. The third is a hexadecimal band mask
// compared as a whole number: 00080000 equals 80000, and 400380 gives 6 although it contains
// 400000, which alone gives 5. "80x" also gives 6, not the 3 of 80. Empty fields still send both
// notices, mode before band.
const LineCase kSysCfg[] = {
    {"E173_auto_3g_first_any_band",
     D::Huawei,
     "^SYSCFG:2,2,3FFFFFFF,1,2",
     {"sent MS_MODE_PREF 3", "sent MS_BAND_PREF 6"}},
    {"wcdma_only_2100", D::Huawei, "^SYSCFG:14,2,400000,1,2", {"sent MS_MODE_PREF 2", "sent MS_BAND_PREF 5"}},
    {"gsm_only_1800", D::HuaweiCdma, "^SYSCFG:13,1,80,1,2", {"sent MS_MODE_PREF 0", "sent MS_BAND_PREF 3"}},
    {"auto_850", D::Huawei, "^SYSCFG:2,0,80000,1,2", {"sent MS_MODE_PREF 4", "sent MS_BAND_PREF 0"}},
    {"auto_2g_first_egsm", D::Huawei, "^SYSCFG:2,1,100,1,2", {"sent MS_MODE_PREF 1", "sent MS_BAND_PREF 1"}},
    {"pgsm", D::Huawei, "^SYSCFG:2,0,200,1,2", {"sent MS_MODE_PREF 4", "sent MS_BAND_PREF 2"}},
    {"pcs", D::Huawei, "^SYSCFG:2,0,200000,1,2", {"sent MS_MODE_PREF 4", "sent MS_BAND_PREF 4"}},
    {"MM_logged_band_combination",
     D::Huawei,
     "^SYSCFG:14,2,400380,1,2",
     {"sent MS_MODE_PREF 2", "sent MS_BAND_PREF 6"}},
    {"blank_after_colon",
     D::Huawei,
     "^SYSCFG: 2,0,400000,0,3",
     {"sent MS_MODE_PREF 4", "sent MS_BAND_PREF 5"}},
    {"blank_after_colon_gsm_only",
     D::HuaweiCdma,
     "^SYSCFG: 13,0,400000,0,3",
     {"sent MS_MODE_PREF 0", "sent MS_BAND_PREF 5"}},
    {"blank_after_colon_2g_first",
     D::Huawei,
     "^SYSCFG: 2,1,400000,0,3",
     {"sent MS_MODE_PREF 1", "sent MS_BAND_PREF 5"}},
    {"band_with_leading_zeros",
     D::Huawei,
     "^SYSCFG:2,1,00080000,2,4",
     {"sent MS_MODE_PREF 1", "sent MS_BAND_PREF 0"}},
    {"band_in_lower_case",
     D::Huawei,
     "^SYSCFG:2,0,3fffffff,2,4",
     {"sent MS_MODE_PREF 4", "sent MS_BAND_PREF 6"}},
    {"band_with_blanks",
     D::Huawei,
     "^SYSCFG: 2 , 2 , 00400000 ,1,2",
     {"sent MS_MODE_PREF 3", "sent MS_BAND_PREF 5"}},
    {"band_wider_than_32_bits",
     D::Huawei,
     "^SYSCFG:2,2,2000000400380,1,2",
     {"sent MS_MODE_PREF 3", "sent MS_BAND_PREF 6"}},
    {"band_not_a_number", D::Huawei, "^SYSCFG:2,2,80x,1,2", {"sent MS_MODE_PREF 3", "sent MS_BAND_PREF 6"}},
    {"missing_fields_give_defaults", D::Huawei, "^SYSCFG:", {"sent MS_MODE_PREF 4", "sent MS_BAND_PREF 6"}},
    {"zte_reads_no_sysCfg", D::Zte, "^SYSCFG:2,2,3FFFFFFF,1,2", {}},
};
TOVISK_LINE_TABLE(SysCfg, kSysCfg);

// The third field is looked at first: 1 gives mode 1 and 2 gives mode 3, so "1,0,2" sends 3
// although its first field alone would mean 0. With 0 or nothing there, the first field decides:
// 0, 1 and 2 give 4, 0 and 2. The mode numbers are those of the ^SYSCFG rows, but no band notice
// goes with them.
const LineCase kZsnt[] = {
    {"MF636_automatic", D::Zte, "+ZSNT: 0,0,0", {"sent MS_MODE_PREF 4"}},
    {"automatic", D::Zte, "+ZSNT:0,0,0", {"sent MS_MODE_PREF 4"}},
    {"gsm_only", D::Zte, "+ZSNT:1,0,0", {"sent MS_MODE_PREF 0"}},
    {"wcdma_only", D::Zte, "+ZSNT:2,0,0", {"sent MS_MODE_PREF 2"}},
    {"3g_preferred", D::Zte, "+ZSNT:0,0,2", {"sent MS_MODE_PREF 3"}},
    {"2g_preferred", D::Zte, "+ZSNT:0,0,1", {"sent MS_MODE_PREF 1"}},
    {"preference_wins_over_mode", D::Zte, "+ZSNT:1,0,2", {"sent MS_MODE_PREF 3"}},
    {"gsm_only_blank_after_colon", D::Zte, "+ZSNT: 1,0,0", {"sent MS_MODE_PREF 0"}},
    {"wcdma_only_blank_after_colon", D::Zte, "+ZSNT: 2,0,0", {"sent MS_MODE_PREF 2"}},
    {"missing_fields_give_any", D::Zte, "+ZSNT:", {"sent MS_MODE_PREF 4"}},
    {"huawei_reads_no_zsnt", D::Huawei, "+ZSNT: 1,0,0", {}},
};
TOVISK_LINE_TABLE(Zsnt, kZsnt);

// The first quoted word decides, in upper or lower case; the second changes nothing in these rows.
// "GPRS/EDGE" gives 2 as GPRS does, not the 3 of EDGE. A word that is not listed, such as "3G", or
// no word at all still posts 0, so the owner hears of the change. Another prefix, or another
// maker's driver, posts nothing.
const LineCase kZpas[] = {
    {"gprs", D::Zte, "+ZPAS: \"GPRS\",\"CS_PS\"", {"posted MS_NETWORK_TYPE 2"}},
    {"MF626_gprs_edge", D::Zte, "+ZPAS: \"GPRS/EDGE\",\"CS_ONLY\"", {"posted MS_NETWORK_TYPE 2"}},
    {"MF190_3g_is_no_listed_word", D::Zte, "+ZPAS: \"3G\",\"CS_PS\"", {"posted MS_NETWORK_TYPE 0"}},
    {"MF820D_4g", D::Zte, "+ZPAS: \"4G\",\"PS_ONLY\"", {"posted MS_NETWORK_TYPE 0"}},
    {"gsm", D::Zte, "+ZPAS: \"GSM\",\"CS_PS\"", {"posted MS_NETWORK_TYPE 1"}},
    {"umts", D::Zte, "+ZPAS: \"UMTS\",\"CS_PS\"", {"posted MS_NETWORK_TYPE 4"}},
    {"edge", D::Zte, "+ZPAS: \"EDGE\",\"CS_PS\"", {"posted MS_NETWORK_TYPE 3"}},
    {"hsdpa", D::Zte, "+ZPAS: \"HSDPA\",\"CS_PS\"", {"posted MS_NETWORK_TYPE 5"}},
    {"hsdpa_lower_case", D::Zte, "+ZPAS: \"hsdpa\",\"CS_PS\"", {"posted MS_NETWORK_TYPE 5"}},
    {"umts_mixed_case", D::Zte, "+ZPAS: \"Umts\",\"CS_PS\"", {"posted MS_NETWORK_TYPE 4"}},
    {"limited_service_mixed_case", D::Zte, "+ZPAS: \"Limited Service\"", {"posted MS_NETWORK_TYPE 0"}},
    {"no_service", D::Zte, "+ZPAS: \"NO SERVICE\"", {"posted MS_NETWORK_TYPE 0"}},
    {"without_state", D::Zte, "+ZPAS:", {"posted MS_NETWORK_TYPE 0"}},
    {"K3565_bearer_type_prefix", D::Zte, "+BEARTYPE: \"UMTS\",\"CS_PS\"", {}},
    {"huawei_reads_no_zpas", D::Huawei, "+ZPAS: \"UMTS\",\"CS_PS\"", {}},
};
TOVISK_LINE_TABLE(Zpas, kZpas);

}  // namespace
