// What each driver makes of the lines every stick sends: final results, echoes, signal, network
// type, traffic, operator, access point name and identity. Lines are real ones, rows named after
// the stick (or the trace) they came from.
#include <gtest/gtest.h>

#include "support/LineTestSupport.h"

namespace {

using D = Driver;

// Each row runs alone as one line through one driver, with no earlier line to lean on, so an
// expectation depends on nothing but the driver and the text.
TEST_P(DriverLine, GivesItsNotifications) {
    // The whole list is compared, so an extra notification, a missing one or a changed order fails
    // the row.
    EXPECT_EQ(Interpret(GetParam().driver, GetParam().line), GetParam().expected);
}

// "completes" stands for a line that ends the running command, and an empty list for a line the
// driver passes over. Echoes need their own rows because some hold the name of an answer:
// "AT^SYSCFG?" must not be read as a ^SYSCFG answer. CONNECT gives nothing, so it doesn't end a
// command. The garbage and empty rows show that a line without a usable token is simply dropped.
const LineCase kFinalResultsAndEchoes[] = {
    {"E1552_ok", D::Huawei, "OK", {"completes"}},
    {"MF110_error", D::Zte, "ERROR", {"completes"}},
    {"E1552_cme_text", D::Huawei, "+CME ERROR: SIM PIN required", {"completes"}},
    {"MF710_cme_number", D::Zte, "+CME ERROR: 100", {"completes"}},
    {"E1552_cms", D::HuaweiCdma, "+CMS ERROR: 500", {"completes"}},
    {"E171_command_not_support", D::Huawei, "COMMAND NOT SUPPORT", {"completes"}},
    {"AC2726_no_carrier", D::Zte, "NO CARRIER", {"completes"}},
    {"ok_with_blanks", D::HuaweiCdma, " OK\t", {"completes"}},
    {"E220_connect_is_no_final_result", D::Huawei, "CONNECT", {}},
    {"E1752_bare_echo", D::Huawei, "AT", {}},
    {"E1552_command_echo", D::Huawei, "AT+CSQ", {}},
    {"echo_of_a_query_with_an_answer_prefix", D::Huawei, "AT^SYSCFG?", {}},
    {"E171_echo_with_blank", D::HuaweiCdma, "ATE0 +CMEE=1", {}},
    {"MF190_lower_case_echo", D::Zte, "ati", {}},
    {"AC2726_lower_case_echo", D::Zte, "AT+crm=1", {}},
    {"E1552_boot", D::Huawei, "^BOOT:38645652,0,0,0,87", {}},
    {"E1552_service_state", D::HuaweiCdma, "^SRVST:1", {}},
    {"E303_service_state_blank", D::Zte, "^SRVST: 2", {}},
    {"E171_capabilities", D::Huawei, "+GCAP: +CGSM,+DS,+ES", {}},
    {"E303_cell_quality", D::Huawei, "^HCSQ:\"WCDMA\",37,29,49", {}},
    {"garbage", D::Zte, "\x01\xff\x7f::,,", {}},
    {"empty", D::Huawei, "", {}},
};
TOVISK_LINE_TABLE(FinalResultsAndEchoes, kFinalResultsAndEchoes);

// The first number after the colon is the signal, and the second one of +CSQ is not reported:
// "+CSQ: 17,99" posts 17. The value goes out as the stick gave it, so 99 is posted as 99 and
// whoever receives it has to deal with it. "^RSSILVL:60" must not pass for ^RSSI, whose name it
// begins with. An answer without a value posts nothing, since a posted 0 would look like a real
// reading.
const LineCase kSignal[] = {
    {"E1552_csq", D::Huawei, "+CSQ: 3,99", {"posted MS_SIGNAL 3"}},
    {"E303_csq", D::HuaweiCdma, "+CSQ: 10,99", {"posted MS_SIGNAL 10"}},
    {"MF636_csq", D::Zte, "+CSQ: 8,99", {"posted MS_SIGNAL 8"}},
    {"csq_17", D::Huawei, "+CSQ: 17,99", {"posted MS_SIGNAL 17"}},
    {"csq_not_detectable", D::Huawei, "+CSQ: 99,99", {"posted MS_SIGNAL 99"}},
    {"E1552_rssi", D::Huawei, "^RSSI:25", {"posted MS_SIGNAL 25"}},
    {"E1552_rssi_31", D::HuaweiCdma, "^RSSI:31", {"posted MS_SIGNAL 31"}},
    {"E171_rssi_unknown", D::Huawei, "^RSSI:99", {"posted MS_SIGNAL 99"}},
    {"E303_rssi_blank", D::HuaweiCdma, "^RSSI: 10", {"posted MS_SIGNAL 10"}},
    {"ZTE_rssi", D::Zte, "^RSSI:14", {"posted MS_SIGNAL 14"}},
    {"EC168C_rssi_level_is_another_report", D::HuaweiCdma, "^RSSILVL:60", {}},
    {"csq_without_value", D::Huawei, "+CSQ:", {}},
};
TOVISK_LINE_TABLE(Signal, kSignal);

// The second number is the one posted: "^MODE:5,4" gives 4, and the 5 is left out. With the second
// number missing, as in "^MODE:5", nothing is posted rather than the first number in its place.
// The Zte driver ignores the report altogether, though it does read ^RSSI and ^DSFLOWRPT.
const LineCase kNetworkType[] = {
    {"E1552_mode_hsdpa", D::Huawei, "^MODE:5,4", {"posted MS_NETWORK_TYPE 4"}},
    {"E303_mode_blank", D::HuaweiCdma, "^MODE: 5,4", {"posted MS_NETWORK_TYPE 4"}},
    {"E171_mode_no_service", D::Huawei, "^MODE:0,0", {"posted MS_NETWORK_TYPE 0"}},
    {"mode_hspa", D::Huawei, "^MODE:5,7", {"posted MS_NETWORK_TYPE 7"}},
    {"mode_without_sub_mode", D::Huawei, "^MODE:5", {}},
    {"EC168C_cdma_mode", D::HuaweiCdma, "^MODE: 2", {}},
    {"zte_reads_no_mode_report", D::Zte, "^MODE:5,4", {}},
};
TOVISK_LINE_TABLE(NetworkType, kNetworkType);

// The fields are hexadecimal and taken by position: duration, upload rate, download rate,
// uploaded, downloaded. In the first row 0000240E is 9230, 2E5C is 11868 and A8C8 is 43208; the
// two fields after them give nothing. A shorter line posts just the fields it has, so two values
// give two notifications. The first three are held to 32 bits, where 0000000100000000 becomes
// 2147483647, while the two totals are held to 64 bits, so 0000000140000000 arrives whole as
// 5368709120. The HuaweiCdma driver takes no part in this report.
const LineCase kFlowReport[] = {
    {"E1552_flow_report",
     D::Huawei,
     "^DSFLOWRPT:0000240E,00000000,00000000,0000000000002E5C,000000000000A8C8,0003E800,0003E800",
     {"posted MS_DURATION 9230", "posted MS_UPLOAD_RATE 0", "posted MS_DOWNLOAD_RATE 0",
      "posted MS_UPLOADED 11868", "posted MS_DOWNLOADED 43208"}},
    {"K3565_flow_report",
     D::Huawei,
     "^DSFLOWRPT:00000008,00000045,00000084,0000000000003839,000000000000475F,0003E800,102C0243",
     {"posted MS_DURATION 8", "posted MS_UPLOAD_RATE 69", "posted MS_DOWNLOAD_RATE 132",
      "posted MS_UPLOADED 14393", "posted MS_DOWNLOADED 18271"}},
    {"E3272_flow_report",
     D::Zte,
     "^DSFLOWRPT:0000008C,00000000,00000000,0000000000000B36,0000000000000000,00000000,00000000",
     {"posted MS_DURATION 140", "posted MS_UPLOAD_RATE 0", "posted MS_DOWNLOAD_RATE 0",
      "posted MS_UPLOADED 2870", "posted MS_DOWNLOADED 0"}},
    {"two_values_only",
     D::Huawei,
     "^DSFLOWRPT:0000000E,00000001",
     {"posted MS_DURATION 14", "posted MS_UPLOAD_RATE 1"}},
    {"sixteen_digit_totals_come_whole",
     D::Huawei,
     "^DSFLOWRPT:00000010,00000000,00000000,00000000FFFFFFFF,0000000140000000",
     {"posted MS_DURATION 16", "posted MS_UPLOAD_RATE 0", "posted MS_DOWNLOAD_RATE 0",
      "posted MS_UPLOADED 4294967295", "posted MS_DOWNLOADED 5368709120"}},
    {"totals_beyond_64_bits_held_at_the_largest",
     D::Zte,
     "^DSFLOWRPT:00000010,00000000,00000000,FFFFFFFFFFFFFFFF,10000000000000000",
     {"posted MS_DURATION 16", "posted MS_UPLOAD_RATE 0", "posted MS_DOWNLOAD_RATE 0",
      "posted MS_UPLOADED 9223372036854775807", "posted MS_DOWNLOADED 9223372036854775807"}},
    {"duration_and_rates_held_to_32_bits",
     D::Huawei,
     "^DSFLOWRPT:80000000,0000000100000000,-5,0000000000000000,0000000000000000",
     {"posted MS_DURATION 2147483647", "posted MS_UPLOAD_RATE 2147483647", "posted MS_DOWNLOAD_RATE -5",
      "posted MS_UPLOADED 0", "posted MS_DOWNLOADED 0"}},
    {"EC169_reads_no_flow_report",
     D::HuaweiCdma,
     "^DSFLOWRPT:0000240E,00000000,00000000,0000000000002E5C,000000000000A8C8,0003E800,0003E800",
     {}},
    {"flow_query_is_another_answer",
     D::Huawei,
     "^DSFLOWQRY:00000E8E,0000000000333ACC,000000000A93E9AD,007B3514,000000007C0E5F69,00000007AD1AE9C6",
     {}},
};
TOVISK_LINE_TABLE(FlowReport, kFlowReport);

// The name is the third value after the colon and is sent with its quotes, so the receiver has to
// strip them if it doesn't want them. In "+COPS: 0,0,\"3 IRL\",2" that is "3 IRL", blank included.
// A numeric operator such as "24405" travels the same way, as text. "+COPS: 0" has no third value
// and sends nothing. The OKTEL and CORPORATION rows guard the order of tests: a result or an echo
// merely contained in a name must not swallow the answer.
const LineCase kOperator[] = {
    {"E1552_operator", D::Huawei, "+COPS: 0,0,\"elisa\",2", {"sent MS_OPERATOR [\"elisa\"]"}},
    {"E303_operator_with_blank", D::HuaweiCdma, "+COPS: 0,0,\"3 IRL\",2", {"sent MS_OPERATOR [\"3 IRL\"]"}},
    {"E173_manual_selection", D::Huawei, "+COPS: 1,0,\"disco\",2", {"sent MS_OPERATOR [\"disco\"]"}},
    {"without_access_technology",
     D::HuaweiCdma,
     "+COPS: 0,0,\"Intertelecom\"",
     {"sent MS_OPERATOR [\"Intertelecom\"]"}},
    {"MF190_operator", D::Zte, "+COPS: 0,0,\"3 IRL\",2", {"sent MS_OPERATOR [\"3 IRL\"]"}},
    {"E1552_numeric_operator", D::Huawei, "+COPS: 0,2,\"24405\",2", {"sent MS_OPERATOR [\"24405\"]"}},
    {"operator_named_ok_is_no_final_result",
     D::Huawei,
     "+COPS: 0,0,\"OKTEL\",2",
     {"sent MS_OPERATOR [\"OKTEL\"]"}},
    {"operator_with_corporation_is_no_echo",
     D::Zte,
     "+COPS: 0,0,\"ZTE CORPORATION\",2",
     {"sent MS_OPERATOR [\"ZTE CORPORATION\"]"}},
    {"no_operator", D::Huawei, "+COPS: 0", {}},
    {"operator_list", D::Huawei, "+COPN: \"24405\",\"elisa\"", {}},
};
TOVISK_LINE_TABLE(Operator, kOperator);

// Only context 1 counts, and its number is compared as a whole: 11 begins with the same digit but
// sends nothing, and neither does the range "(1-16)" of the supported contexts. The name is the
// third value, quotes kept, with or without a blank after the colon. The drivers differ when the
// name is missing: Huawei stays silent while Zte sends MS_APN with a null text, so a receiver of
// MS_APN has to accept null.
const LineCase kAccessPoint[] = {
    {"swisscom_context_1",
     D::Huawei,
     "+CGDCONT: 1,\"IP\",\"gprs.swisscom.ch\",\"\",0,0",
     {"sent MS_APN [\"gprs.swisscom.ch\"]"}},
    {"MF636_context_1",
     D::Zte,
     "+CGDCONT: 1,\"IP\",\"gint.b-online.gr\",\"0.0.0.0\",0,0",
     {"sent MS_APN [\"gint.b-online.gr\"]"}},
    {"EC169_context_1",
     D::HuaweiCdma,
     "+CGDCONT: 1,\"IP\",\"3g.itc\",\"\",0,0",
     {"sent MS_APN [\"3g.itc\"]"}},
    {"name_with_a_blank", D::Huawei, "+CGDCONT: 1,\"IP\",\"my apn\",\"\",0,0", {"sent MS_APN [\"my apn\"]"}},
    {"without_blank_after_colon",
     D::Huawei,
     "+CGDCONT:1,\"IP\",\"internet\"",
     {"sent MS_APN [\"internet\"]"}},
    {"context_11_is_not_context_1", D::Huawei, "+CGDCONT: 11,\"IP\",\"other\",\"\",0,0", {}},
    {"context_2", D::Zte, "+CGDCONT: 2,\"IP\",\"other\",\"\",0,0", {}},
    {"E171_supported_contexts", D::Huawei, "+CGDCONT: (1-16),\"IP\",,,(0-2),(0-3)", {}},
    {"context_1_without_name", D::Huawei, "+CGDCONT: 1,\"IP\"", {}},
    {"zte_context_1_without_name_is_an_empty_name", D::Zte, "+CGDCONT: 1,\"IP\"", {"sent MS_APN null"}},
};
TOVISK_LINE_TABLE(AccessPoint, kAccessPoint);

// Texts are sent as the stick wrote them, leading blank and trailing blank or tab included. Since
// lines are cut at commas and colons, "Huawei Technologies Co.,Ltd." loses its "Ltd.". Some CDMA
// sticks put the command's name before the value: for "Manufacturer: +GMI:HUAWEI INCORPORATED" the
// HuaweiCdma driver skips +GMI and sends the text after it, and sends nothing if none follows. The
// Huawei driver makes no such exception and sends " +GMI".
const LineCase kIdentity[] = {
    {"E171_manufacturer", D::Huawei, "Manufacturer: huawei", {"sent MS_MANUFACTURER [ huawei]"}},
    {"E171_model", D::Huawei, "Model: E171", {"sent MS_MODEL [ E171]"}},
    {"E171_revision", D::Huawei, "Revision: 11.126.85.01.143", {"sent MS_FIRMWARE [ 11.126.85.01.143]"}},
    {"E171_imei", D::Huawei, "IMEI: 356356045386477", {"sent MS_IMEI [ 356356045386477]"}},
    {"E3372h_manufacturer_cut_at_comma",
     D::Huawei,
     "Manufacturer: Huawei Technologies Co.,Ltd.",
     {"sent MS_MANUFACTURER [ Huawei Technologies Co.]"}},
    {"E3372h_revision",
     D::Huawei,
     "Revision: 10.0.5.1(H195SP3C983)",
     {"sent MS_FIRMWARE [ 10.0.5.1(H195SP3C983)]"}},
    {"manufacturer_without_value", D::Huawei, "Manufacturer:", {}},
    {"hardware_version", D::Huawei, "^HWVER:\"CD96TCPU\"", {"sent MS_HARDWARE [\"CD96TCPU\"]"}},
    {"EC121_manufacturer",
     D::HuaweiCdma,
     "Manufacturer: HUAWEI INCORPORATED",
     {"sent MS_MANUFACTURER [ HUAWEI INCORPORATED]"}},
    {"EC169_manufacturer_after_command_name",
     D::HuaweiCdma,
     "Manufacturer: +GMI:HUAWEI INCORPORATED",
     {"sent MS_MANUFACTURER [HUAWEI INCORPORATED]"}},
    {"EC169_revision_after_command_name",
     D::HuaweiCdma,
     "Revision: +CGMR:11.100.21.00.358",
     {"sent MS_FIRMWARE [11.100.21.00.358]"}},
    {"EC169_revision_with_command_name_only", D::HuaweiCdma, "Revision: +CGMR:", {}},
    {"gsm_driver_keeps_the_command_name",
     D::Huawei,
     "Manufacturer: +GMI:HUAWEI INCORPORATED",
     {"sent MS_MANUFACTURER [ +GMI]"}},
    {"EC169_hardware_version", D::HuaweiCdma, "^HWVER: \"CD25TCPU\"", {"sent MS_HARDWARE [ \"CD25TCPU\"]"}},
    {"MF190_manufacturer_with_ati_inside",
     D::Zte,
     "Manufacturer: ZTE CORPORATION",
     {"sent MS_MANUFACTURER [ ZTE CORPORATION]"}},
    {"MF626_manufacturer_trailing_blank",
     D::Zte,
     "Manufacturer: ZTE INCORPORATED ",
     {"sent MS_MANUFACTURER [ ZTE INCORPORATED ]"}},
    {"MF190_model", D::Zte, "Model: MF190", {"sent MS_MODEL [ MF190]"}},
    {"MF190_revision", D::Zte, "Revision: BD_MF190V1.0.0B02", {"sent MS_FIRMWARE [ BD_MF190V1.0.0B02]"}},
    {"MF100_imei_trailing_tab", D::Zte, "IMEI: 12345678901234\t", {"sent MS_IMEI [ 12345678901234\t]"}},
    {"MF286D_svn_line", D::Zte, "SVN: 01", {}},
    {"zte_reads_no_hardware_version", D::Zte, "^HWVER:\"CD96TCPU\"", {}},
};
TOVISK_LINE_TABLE(Identity, kIdentity);

}  // namespace
