// For implementers inside the layer: the network interface of a pppd, found where no peer file
// can hide it. pppd writes its process id to <run folder>/pppN.pid once it has its unit; the
// interface is up when the kernel says so over rtnetlink.
#pragma once

#include <sys/types.h>

#include <string>

namespace tovisk::ras::detail {

// The interface (pppN) whose pid file in the run folder (tovisk::ras::pppd::SetRunFolder) holds
// `pid`; empty when there is none yet.
std::string FindPppdInterface(pid_t pid);

// The interface is up and has an IPv4 address: its network protocol is up. False when it does not
// exist, or the kernel does not answer within a short bound.
bool InterfaceIsUpWithAddress(const std::string& name);

}  // namespace tovisk::ras::detail
