/*
 * Reads an interface's traffic from its statistics files, below a folder that can be replaced and
 * is copied under its lock.
 */
#include "ras/detail/InterfaceCounters.h"

#include <fstream>
#include <mutex>

#include "ras/PppdRas.h"

namespace tovisk::ras::detail {

namespace {

std::mutex g_folderLock;
std::string g_folder = "/sys/class/net";

std::string Folder() {
    std::lock_guard lock(g_folderLock);
    return g_folder;
}

bool ReadCounter(const std::string& path, std::uint64_t& value) {
    std::ifstream file(path);
    // False both when the file cannot be opened and when it does not begin with a number.
    return static_cast<bool>(file >> value);
}

}  // namespace

bool ReadInterfaceCounters(const std::string& interfaceName, InterfaceCounters& counters) {
    const std::string statistics = Folder() + "/" + interfaceName + "/statistics/";
    // Stops at the first failure, so counters.sent may already be changed when the result is
    // false.
    return ReadCounter(statistics + "tx_bytes", counters.sent) &&
           ReadCounter(statistics + "rx_bytes", counters.received);
}

}  // namespace tovisk::ras::detail

namespace tovisk::ras::pppd {

void SetInterfaceFolder(std::string folder) {
    std::lock_guard lock(detail::g_folderLock);
    detail::g_folder = std::move(folder);
}

}  // namespace tovisk::ras::pppd
