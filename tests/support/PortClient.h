// A test client of the simulated port: plain termios, the way any program opens a serial port.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace modemsim_test {

class PortClient {
public:
    explicit PortClient(const std::string& path);
    ~PortClient();
    PortClient(const PortClient&) = delete;
    PortClient& operator=(const PortClient&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // TIOCEXCL, as the system's serial layer sets it, and whether the port is in that mode.
    bool SetExclusive();
    bool IsExclusive() const;
    void Write(std::string_view bytes);

    // Sends the command with CR LF, as the system's drivers do, and reads up to its final result.
    std::string Ask(std::string_view command, int timeoutMs = 2000);
    // Reads until `text` has arrived; returns what was read up to and including it, or everything
    // read when the time ran out first. Bytes after it stay for the next read.
    std::string ReadUntil(std::string_view text, int timeoutMs = 2000);
    // The chunks of the single reads until `text` has arrived, as the port delivered them.
    std::vector<std::string> ReadChunksUntil(std::string_view text, int timeoutMs = 2000);
    // Everything that arrives within `ms`.
    std::string ReadFor(int ms);
    // True when a read ends in end-of-file or EIO within the time: the device has gone.
    bool WaitForHangUp(int timeoutMs);

private:
    // One read of what is there within `timeoutMs`: data, "" on time-out; false on hang-up.
    bool ReadChunk(int timeoutMs, std::string& chunk);

    int m_fd = -1;
    std::string m_pending;
};

// The text of a fixture file of tests/fixtures/modemsim.
std::string ReadFixture(const std::string& name);

}  // namespace modemsim_test
