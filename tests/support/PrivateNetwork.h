// A test program's own network namespace, made before any test starts a thread, so that the
// interfaces a test adds (standing in for pppd's) are seen by every thread of the program and
// touch nothing of the machine's. Needs root; without it the tests that need it skip.
#pragma once

#include <gtest/gtest.h>
#include <sched.h>

#include <cstdlib>
#include <string>

namespace tovisk::test {

class PrivateNetwork : public testing::Environment {
public:
    void SetUp() override { s_made = unshare(CLONE_NEWNET) == 0; }
    static bool Made() { return s_made; }

private:
    static inline bool s_made = false;
};

// Runs `ip` with the words of `command`; true when it succeeded.
inline bool Ip(const std::string& command) {
    return std::system(("ip " + command + " >/dev/null 2>&1").c_str()) == 0;
}

// An interface standing in for pppd's, down: a dummy one, or one end of a veth pair where the
// kernel has no dummy interfaces.
inline bool AddInterface(const std::string& name) {
    return Ip("link add " + name + " type dummy") ||
           Ip("link add " + name + " type veth peer name " + name + "peer");
}

// The same, up with `address`.
inline bool AddUpInterface(const std::string& name, const std::string& address) {
    return AddInterface(name) && Ip("link set " + name + " up") && Ip("addr add " + address + " dev " + name);
}

}  // namespace tovisk::test
