// The band masks of Huawei's ^SYSCFG, by band preference index: what "AT^SYSCFG=" sets and what a
// "^SYSCFG:" answer is read back as.
#pragma once

#include "atlines/status_codes.h"

inline constexpr DWORD kSysCfgBandMasks[] = {
    0x00080000,  // GSM 850
    0x00000100,  // EGSM 900
    0x00000200,  // PGSM 900
    0x00000080,  // DCS 1800
    0x00200000,  // PCS 1900
    0x00400000,  // WCDMA 2100
    0x3FFFFFFF,  // any band
};

static_assert(std::size(kSysCfgBandMasks) == std::size(kBandPreferenceNames));
