// The remembered password, in the desktop's keyring through the Secret Service (libsecret), one
// item per profile and user name. The password is never written anywhere else: not the settings
// file, not the log, not History. Every call is bounded: a keyring that does not answer within
// kKeyringTimeoutMs counts as none.
#pragma once

#include <string>

inline constexpr int kKeyringTimeoutMs = 5000;

// Whether a Secret Service runs on the session bus; when not, `why` says so in a line the
// settings dialog shows beside the greyed-out option.
bool KeyringAvailable(std::wstring& why);
bool StorePassword(const std::wstring& profile, const std::wstring& userName, const std::wstring& password,
                   std::wstring& why);
// False when the keyring holds no password for the two, or cannot be asked (`why` then says so).
bool LookUpPassword(const std::wstring& profile, const std::wstring& userName, std::wstring& password,
                    std::wstring& why);
// Removes the password of the two; true also when there was none.
bool ForgetPassword(const std::wstring& profile, const std::wstring& userName, std::wstring& why);
