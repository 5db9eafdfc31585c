#include "ras/detail/Peers.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

#include "ras/RasBackend.h"
#include "ras/ras.h"
#include "win32/Setting.h"

namespace tovisk::ras::detail {

namespace {

constexpr std::string_view kSystemPeers = "/etc/ppp/peers";

constexpr std::array<std::string_view, 9> kLeftoverEndings{
    "~", ".swp", ".swo", ".bak", ".orig", ".dpkg-old", ".dpkg-new", ".dpkg-dist", ".dpkg-bak",
};

bool IsSystemPeers(const std::string& folder) {
    std::error_code error;
    return std::filesystem::equivalent(folder, kSystemPeers, error);
}

win32::Setting<std::string>& PeersSetting() {
    static win32::Setting<std::string> folder{std::string()};
    return folder;
}

}  // namespace

bool IsPlainEntryName(std::string_view name) {
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
    return !name.empty() && name.find('/') == name.npos && name.find("..") == name.npos &&
           name.front() != '-' && name.front() != '.' && std::none_of(name.begin(), name.end(), control);
}

bool IsPhonebookEntryName(std::string_view name) {
    return IsPlainEntryName(name) &&
           std::none_of(kLeftoverEndings.begin(), kLeftoverEndings.end(),
                        [name](std::string_view ending) { return name.ends_with(ending); });
}

std::string PeersFolder() {
    const std::string chosen = PeersSetting().Get();
    if (chosen.empty()) {
        return std::string(kSystemPeers);
    }
    std::error_code error;
    const auto absolute = std::filesystem::absolute(chosen, error);
    return error ? std::string(chosen) : absolute.string();
}

DWORD ListPeers(const std::string& folder, std::vector<std::string>& names) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return ERROR_CANNOT_OPEN_PHONEBOOK;
    }
    names.clear();
    while (entries != std::filesystem::directory_iterator()) {
        std::string name = entries->path().filename().string();
        std::error_code kind;
        if (IsPhonebookEntryName(name) && entries->is_regular_file(kind)) {
            names.push_back(std::move(name));
        }
        if (entries.increment(error); error) {
            return ERROR_CANNOT_OPEN_PHONEBOOK;
        }
    }
    std::sort(names.begin(), names.end());
    return 0;
}

std::vector<std::string> PppdArguments(const PppdDial& dial) {
    std::vector<std::string> arguments{dial.program};
    if (IsSystemPeers(dial.peersFolder)) {
        arguments.insert(arguments.end(), {"call", dial.entry});
    } else {
        arguments.insert(arguments.end(), {"file", dial.peersFolder + "/" + dial.entry});
    }
    arguments.insert(arguments.end(), {"nodetach", "user", dial.user, "plugin", "passwordfd.so", "passwordfd",
                                       std::to_string(dial.passwordFd)});
    return arguments;
}

}  // namespace tovisk::ras::detail

namespace tovisk::ras {

void SetPeersFolder(std::string folder) {
    detail::PeersSetting().Set(std::move(folder));
}

}  // namespace tovisk::ras
