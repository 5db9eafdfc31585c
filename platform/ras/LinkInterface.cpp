/*
 * Finds the network interface that belongs to a pppd process and tells whether it is ready for
 * use. The name comes from the pid files in the run folder; the state comes from the kernel
 * through Ask, which opens a netlink socket for each question and hands every data message to a
 * callback. The link flag is asked first, and addresses only when the link is up. Failures look
 * like "not found" or "not ready" to the caller.
 */
#include "ras/detail/LinkInterface.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "ras/PppdRas.h"
#include "ras/detail/PppdProcess.h"

namespace tovisk::ras::detail {

namespace {

// The kernel answers a local question at once; this only keeps a pass from waiting long.
constexpr int kAnswerWaitMs = 200;

std::mutex g_runFolderLock;
std::string g_runFolder = "/var/run";

std::string RunFolder() {
    std::lock_guard lock(g_runFolderLock);
    return g_runFolder;
}

// pppN.pid, the only name pppd gives a pid file without the privileged `linkname`.
bool IsUnitPidFile(const std::string& name) {
    // "ppp" and ".pid" make 7 characters, so a longer name has at least one character for the
    // unit: "ppp0.pid" has 8 and leaves "0".
    if (!name.starts_with("ppp") || !name.ends_with(".pid") || name.size() <= 7) {
        return false;
    }
    const std::string unit = name.substr(3, name.size() - 7);
    return unit.size() <= 5 && unit.find_first_not_of("0123456789") == std::string::npos;
}

struct Request {
    nlmsghdr header;
    union {
        ifinfomsg link;
        ifaddrmsg address;
    };
};

// Sends one request and calls `take` with each answer message until the kernel is done.
template <class Take>
bool Ask(int type, int flags, int index, Take take) {
    UniqueFd socketFd(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
    if (socketFd.Get() < 0) {
        return false;
    }
    Request request{};
    request.header.nlmsg_type = static_cast<__u16>(type);
    request.header.nlmsg_flags = static_cast<__u16>(NLM_F_REQUEST | flags);
    request.header.nlmsg_seq = 1;
    // The two questions have bodies of different sizes in the same union, so the length must
    // follow the type. The index is used for a link only.
    if (type == RTM_GETLINK) {
        request.header.nlmsg_len = NLMSG_LENGTH(sizeof(ifinfomsg));
        request.link.ifi_family = AF_UNSPEC;
        request.link.ifi_index = index;
    } else {
        request.header.nlmsg_len = NLMSG_LENGTH(sizeof(ifaddrmsg));
        request.address.ifa_family = AF_INET;
    }
    if (send(socketFd.Get(), &request, request.header.nlmsg_len, 0) < 0) {
        return false;
    }
    alignas(nlmsghdr) char buffer[16384];
    for (;;) {
        pollfd watched{socketFd.Get(), POLLIN, 0};
        // The limit applies to each wait, not to the whole exchange; a timeout (0) and an error
        // (-1) both end it.
        if (poll(&watched, 1, kAnswerWaitMs) <= 0) {
            return false;
        }
        const ssize_t got = recv(socketFd.Get(), buffer, sizeof buffer, 0);
        if (got <= 0) {
            return false;
        }
        auto length = static_cast<unsigned>(got);
        // One read can hold several messages, and a long dump takes several reads, hence the two
        // loops.
        for (auto* message = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(message, length);
             message = NLMSG_NEXT(message, length)) {
            if (message->nlmsg_type == NLMSG_DONE) {
                return true;
            }
            if (message->nlmsg_type == NLMSG_ERROR) {
                return false;
            }
            take(*message);
            // A single answer is not followed by NLMSG_DONE, so waiting for more would run into
            // the timeout and turn a good answer into a failure.
            if ((message->nlmsg_flags & NLM_F_MULTI) == 0) {
                return true;
            }
        }
    }
}

}  // namespace

std::string FindPppdInterface(pid_t pid) {
    std::error_code error;
    // The error_code forms do not throw: a missing or unreadable folder ends the loop and gives an
    // empty name.
    for (std::filesystem::directory_iterator entries(RunFolder(), error), end; !error && entries != end;
         entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        if (!IsUnitPidFile(name)) {
            continue;
        }
        std::ifstream file(entries->path());
        pid_t written = -1;
        // The name alone proves nothing, since another pppd may own the file; the number inside
        // must match.
        if (file >> written && written == pid) {
            return name.substr(0, name.size() - 4);
        }
    }
    return {};
}

bool InterfaceIsUpWithAddress(const std::string& name) {
    // 0 means that no interface has this name, for instance because the link has already gone.
    const unsigned index = if_nametoindex(name.c_str());
    if (index == 0) {
        return false;
    }
    bool up = false;
    const bool asked = Ask(RTM_GETLINK, 0, static_cast<int>(index), [&up](const nlmsghdr& message) {
        if (message.nlmsg_type == RTM_NEWLINK) {
            up = (static_cast<const ifinfomsg*>(NLMSG_DATA(&message))->ifi_flags & IFF_UP) != 0;
        }
    });
    if (!asked || !up) {
        return false;
    }
    bool addressed = false;
    // The dump lists the IPv4 addresses of all interfaces, so the callback filters by index. The
    // result of Ask is not needed: an address seen before a failure still counts.
    Ask(RTM_GETADDR, NLM_F_DUMP, 0, [&addressed, index](const nlmsghdr& message) {
        if (message.nlmsg_type == RTM_NEWADDR &&
            static_cast<const ifaddrmsg*>(NLMSG_DATA(&message))->ifa_index == index) {
            addressed = true;
        }
    });
    return addressed;
}

}  // namespace tovisk::ras::detail

namespace tovisk::ras::pppd {

void SetRunFolder(std::string folder) {
    std::lock_guard lock(detail::g_runFolderLock);
    detail::g_runFolder = std::move(folder);
}

}  // namespace tovisk::ras::pppd
