// What the new-profile dialog offers and preselects: countries, providers and plans from the
// providers' database, the SIM's network or the operator's name to start from, a name for the
// profile, and the request the helper is given. Pure: no window, no file, no process.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "profiles/ProviderDatabase.h"

namespace tovisk::profiles {

// What the stick has told the main window. Any of it may be missing.
struct SimFacts {
    std::string imsi;          // never logged, never shown
    int mncLength = 0;         // 2 or 3 from the SIM's EF_AD; 0 when it did not say
    std::string operatorName;  // the window's operator label
    std::string reportedApn;   // the +CGDCONT? answer shown in the APN field
};

struct Preselection {
    int country = -1;   // index into the database's countries; -1: none
    int provider = -1;  // index into that country's providers
    // Every provider the SIM's network or name matched (an MVNO shares its host's code), as
    // "country/provider" index pairs, for the dialog to say there is a choice.
    std::vector<std::pair<int, int>> candidates;
    std::string note;  // the words for a miss, or for a choice among several; empty otherwise
};

Preselection Preselect(const ProviderDatabase& database, const SimFacts& facts);

// A profile name the helper accepts, made of the provider's name ("Three UK" -> "three-uk");
// "mobile" when nothing of the name is left.
std::string ProfileNameFor(const std::string& providerName);

// What the user has in the dialog's fields when pressing the button.
struct ProfileFields {
    std::string name;
    std::string device;
    std::string apn;
    std::string user;
    std::string password;
};

// The helper's request for the fields. The password goes in only when it is the chosen plan's own
// public one; a password the user typed is never written anywhere.
std::string WriteRequest(const ProfileFields& fields, const Plan* plan, bool overwrite);
std::string RemoveRequest(const std::string& name);

// Whether the password field holds the plan's own public password, which is written.
bool SendsPlanPassword(const ProfileFields& fields, const Plan* plan);

// The reason the helper would refuse the fields (and the plan's password, when it is sent), in
// words, or empty.
std::string CheckFields(const ProfileFields& fields, const Plan* plan);

}  // namespace tovisk::profiles
