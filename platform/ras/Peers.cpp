#include "ras/detail/Peers.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

#include "ras/Ras.h"
#include "ras/RasBackend.h"
#include "win32/Setting.h"

namespace tovisk::ras::detail {

namespace {

constexpr std::string_view kSystemPeers = "/etc/ppp/peers";

constexpr std::array<std::string_view, 9> kLeftoverEndings{
    "~", ".swp", ".swo", ".bak", ".orig", ".dpkg-old", ".dpkg-new", ".dpkg-dist", ".dpkg-bak",
};

win32::Setting<std::string>& PeersSetting() {
    static win32::Setting<std::string> folder{std::string()};
    return folder;
}

}  // namespace

bool IsSystemPeers(const std::string& folder) {
    std::error_code error;
    return std::filesystem::equivalent(folder, kSystemPeers, error);
}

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

std::string DeviceInPlaceOf(const std::optional<PeerFacts>& facts, const std::string& modemPort,
                            std::string& note) {
    std::error_code error;
    if (!facts || facts->device.empty() || modemPort.empty() ||
        std::filesystem::exists(facts->device, error) ||
        std::filesystem::equivalent(facts->device, modemPort, error)) {
        return {};
    }
    note = "Dialing on " + modemPort + ", the stick's modem port: the peer file's " + facts->device +
           " does not exist";
    return modemPort;
}

DWORD RefuseDial(const PppdDial& dial, const std::optional<PeerFacts>& facts, bool callerIsRoot,
                 std::string& detail) {
    const std::string file = dial.peersFolder + "/" + dial.entry;
    detail.clear();
    // Options in a file named with `file` are not privileged: pppd would refuse the device and
    // most of what a peer file holds from anyone but root.
    if (!callerIsRoot && !IsSystemPeers(dial.peersFolder)) {
        detail = dial.peersFolder;
        return ERROR_PEERS_FOLDER_NEEDS_ROOT;
    }
    if (!facts) {
        return 0;
    }
    // With demand the interface is up before any dial and pppd redials on traffic: the window
    // would show a link that may not be there.
    if (facts->demandLine > 0) {
        detail = file + ", line " + std::to_string(facts->demandLine);
        return ERROR_PEER_HAS_DEMAND;
    }
    // `plugin` is privileged: only the peer file can load the plugin that takes `passwordfd`.
    if (dial.password && !facts->loadsPasswordFd) {
        detail = file;
        return ERROR_PLUGIN_NEEDS_PEER_FILE;
    }
    return 0;
}

std::vector<std::string> PppdArguments(const PppdDial& dial, const std::optional<PeerFacts>& facts) {
    std::vector<std::string> arguments{dial.program};
    if (IsSystemPeers(dial.peersFolder)) {
        arguments.insert(arguments.end(), {"call", dial.entry});
    } else {
        arguments.insert(arguments.end(), {"file", dial.peersFolder + "/" + dial.entry});
    }
    // nopersist: a redial would keep the window on "Connected" with the link gone. The mark lets a
    // later run find this pppd.
    // logfd 1 after `call` wins over the peer file's `logfile` or `nolog` (pppd 2.4.9 as root: the
    // messages came on standard output and the peer's log file stayed empty), so the progress
    // texts still come.
    arguments.insert(arguments.end(),
                     {"nodetach", "nopersist", "logfd", "1", "ipparam", std::string(kPppdMark)});
    // A link that stops carrying anything is ended by pppd, and so seen as a drop.
    if (!facts || !facts->setsEchoInterval) {
        arguments.insert(arguments.end(), {"lcp-echo-interval", "30"});
    }
    if (!facts || !facts->setsEchoFailure) {
        arguments.insert(arguments.end(), {"lcp-echo-failure", "4"});
    }
    // `user` on the command line wins over the peer file's even when empty, so it is given only
    // when typed.
    if (!dial.user.empty()) {
        arguments.insert(arguments.end(), {"user", dial.user});
    }
    if (dial.password) {
        arguments.insert(arguments.end(), {"passwordfd", std::to_string(dial.passwordFd)});
    }
    // pppd opens a device from the command line with the caller's rights (dialout).
    if (!dial.device.empty()) {
        arguments.push_back(dial.device);
    }
    return arguments;
}

}  // namespace tovisk::ras::detail

namespace tovisk::ras {

void SetPeersFolder(std::string folder) {
    detail::PeersSetting().Set(std::move(folder));
}

}  // namespace tovisk::ras
