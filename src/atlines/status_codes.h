// How the drivers and the connection monitor report to the owner window: one private message whose
// first parameter names the item and whose second carries its value, and the value tables the
// window shows them with.
#pragma once

#include <iterator>

#include "win32/Types.h"

inline constexpr UINT WM_MODEM_STATUS = 10025;

// First parameter of WM_MODEM_STATUS. Codes 0..6 are posted integers; 7..14 are sent narrow texts
// that are valid only until SendMessageW returns; 15 and 16 are sent integers. The byte totals
// (MS_DOWNLOADED, MS_UPLOADED) travel as whole signed 64-bit numbers, since a session can pass
// 2 GiB; every other integer is a signed 32-bit value, posted as (LPARAM)(LONG)v and read back as
// (LONG)lParam.
enum ModemStatus : UINT {
    MS_DURATION = 0,       // seconds connected
    MS_UPLOAD_RATE = 1,    // bytes sent per second
    MS_DOWNLOAD_RATE = 2,  // bytes received per second
    MS_DOWNLOADED = 3,     // bytes received since the connection began
    MS_UPLOADED = 4,       // bytes sent since the connection began
    MS_NETWORK_TYPE = 5,   // a NetworkType value
    MS_SIGNAL = 6,         // 0..31, 99 when not detectable
    MS_OPERATOR = 7,
    MS_APN = 8,  // may be a null pointer: an empty access point name
    MS_MANUFACTURER = 9,
    MS_PORT = 10,  // reserved: the window fills the port itself, no driver sends it
    MS_MODEL = 11,
    MS_IMEI = 12,
    MS_FIRMWARE = 13,
    MS_HARDWARE = 14,
    MS_MODE_PREF = 15,  // a ModePreference index
    MS_BAND_PREF = 16,  // a BandPreference index
};

static_assert(sizeof(LPARAM) >= sizeof(LONGLONG), "byte totals travel whole in the second parameter");

constexpr bool IsByteTotal(UINT code) {
    return code == MS_DOWNLOADED || code == MS_UPLOADED;
}

// Payload of MS_NETWORK_TYPE: the sub-mode numbers of Huawei's ^MODE report, onto which the ZTE
// driver maps its +ZPAS texts.
enum NetworkType : int {
    NT_NONE = 0,
    NT_GSM = 1,
    NT_GPRS = 2,
    NT_EDGE = 3,
    NT_WCDMA = 4,
    NT_HSDPA = 5,
    NT_HSUPA = 6,
    NT_HSPA = 7,
};

// The names shown for the network types, by value. "EDEG" is the text the window has always shown.
inline constexpr const wchar_t* kNetworkTypeNames[] = {
    L"NA", L"GSM", L"GPRS", L"EDEG", L"WCDMA", L"HSDPA", L"HSUPA", L"HSPA",
};

// The shown name of any network type value; values outside the table read "NA".
constexpr const wchar_t* NetworkTypeName(int value) {
    return value >= NT_NONE && value <= NT_HSPA ? kNetworkTypeNames[value] : kNetworkTypeNames[NT_NONE];
}

// Payload of MS_MODE_PREF: positions in the window's mode list.
enum ModePreference : int {
    MODE_2G_ONLY = 0,
    MODE_2G_PREFERRED = 1,
    MODE_3G_ONLY = 2,
    MODE_3G_PREFERRED = 3,
    MODE_ANY = 4,
};

inline constexpr const wchar_t* kModePreferenceNames[] = {
    L"2G Only", L"2G Preferred", L"3G Only", L"3G Preferred", L"Any",
};

// Payload of MS_BAND_PREF: positions in the window's band list.
enum BandPreference : int {
    BAND_GSM_850 = 0,
    BAND_EGSM_900 = 1,
    BAND_PGSM_900 = 2,
    BAND_DCS_1800 = 3,
    BAND_PCS_1900 = 4,
    BAND_WCDMA_2100 = 5,
    BAND_ANY = 6,
};

inline constexpr const wchar_t* kBandPreferenceNames[] = {
    L"GSM(850MHz)",  L"EGSM(900MHz)",   L"PGSM(900MHz)", L"DCS(1800MHz)",
    L"PCS(1900MHz)", L"WCDMA(2100MHz)", L"Any",
};

static_assert(std::size(kNetworkTypeNames) == NT_HSPA + 1);
static_assert(std::size(kModePreferenceNames) == MODE_ANY + 1);
static_assert(std::size(kBandPreferenceNames) == BAND_ANY + 1);
