// The settings dialog's fields as text and choices, and their reading back into settings: every
// number is checked, and the first that is not one the setting takes is named, nothing applied.
#pragma once

#include <string>

#include "settings/Settings.h"

struct SettingsForm {
    bool rememberPassword = false;
    bool connectAtStart = false;
    bool reconnect = false;
    std::wstring reconnectTries;
    std::wstring dataLimitMb;
    int period = 0;  // the UsagePeriodKind's index
    // The billing day of a month, or the days of a cycle.
    std::wstring periodLength;
    // The operator's own figure of this period's megabytes; empty for none.
    std::wstring operatorFigureMb;
    std::wstring timeLimitHours;
    int action = 0;  // the LimitAction's index
};

// `usedMb` is the period's use as this program counts it, without a correction: the operator's
// figure shows as that plus the correction.
SettingsForm FormOf(const ToviskSettings& settings, long long usedMb);

// Reads the form into `settings` (which keeps what the form does not hold). The operator's figure
// becomes a correction of the period that starts at `periodStart`, against `usedMb`. False, with
// the field's complaint in `why` and `settings` unchanged, when a field holds no number it takes.
bool ReadForm(const SettingsForm& form, long long usedMb, long long periodStart, ToviskSettings& settings,
              std::wstring& why);
