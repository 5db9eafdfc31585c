// The texts the helper writes for a profile: the peer file, its chat script, and the secrets
// files with the profile's block added or removed. Pure: the profile has passed CheckProfile.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ProfileRules.h"

namespace tovisk::peerwriter {

// The first line of every file the assistant writes; only such files may be replaced or removed.
inline constexpr std::string_view kWrittenMark = "# Written by the Tovisk new-profile assistant";

std::string PeerFileText(const Profile& profile);
std::string ChatScriptText(const Profile& profile);

// Whether `text` begins with kWrittenMark on a line of its own.
bool IsWrittenByAssistant(std::string_view text);

// The device, user and APN of a profile the assistant wrote, read back from its peer file and chat
// script; nothing when either was not written by it.
std::optional<Profile> ReadWrittenProfile(std::string_view peerText, std::string_view chatText);

// A pap-secrets or chap-secrets file's text without the block of profile `name`, and with the
// profile's block appended when it has a plan password. Every other line is kept as it was.
std::string SecretsText(std::string_view existing, std::string_view name, const Profile* profile);

}  // namespace tovisk::peerwriter
