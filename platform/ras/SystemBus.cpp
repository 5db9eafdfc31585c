// The few bytes of the message bus's protocol that one question needs: the EXTERNAL login, Hello,
// then NameHasOwner, read until its reply (little-endian messages of protocol version 1).
#include "ras/SystemBus.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>

#include "ras/detail/PppdProcess.h"

namespace tovisk::ras {

namespace {

using Clock = std::chrono::steady_clock;
using detail::UniqueFd;

// One budget for all the reads of a question, counted from the moment the Link is made, so many
// small replies cannot stretch it.
constexpr auto kBound = std::chrono::seconds(1);
// A reply is small; anything larger is not the one we wait for.
constexpr std::uint32_t kLongestMessage = 1 << 16;

// Guards g_socket alone. The path is copied out under it, so the lock is not held while the bus is
// being asked.
std::mutex g_lock;
std::string g_socket = "/run/dbus/system_bus_socket";

std::string SocketPath() {
    std::lock_guard hold(g_lock);
    return g_socket;
}

// A method call built front to back in one buffer. Both lengths are written as 0 first and patched
// by SetAt once known, at offsets 4 (body) and 12 (header fields).
class Message {
public:
    Message(std::uint32_t serial, std::string_view member, std::string_view argument) {
        // Little-endian, method call, no flags, protocol version 1.
        m_bytes = {'l', 1, 0, 1};
        Put32(0);  // body length, below
        Put32(serial);
        Put32(0);  // header fields' length, below
        const std::size_t fieldsStart = m_bytes.size();
        Field(1, 'o', "/org/freedesktop/DBus");
        Field(2, 's', "org.freedesktop.DBus");
        Field(3, 's', member);
        Field(6, 's', "org.freedesktop.DBus");
        // The signature field announces a body of one string. A call without an argument must have
        // neither the field nor a body.
        if (!argument.empty()) {
            Align(8);
            m_bytes.insert(m_bytes.end(), {8, 1, 'g', 0, 1, 's', 0});
        }
        // Taken before the padding, which the length must not count. For Hello the fields end at
        // byte 125, so 109 is stored and the body would start at 128.
        SetAt(12, static_cast<std::uint32_t>(m_bytes.size() - fieldsStart));
        Align(8);
        const std::size_t bodyStart = m_bytes.size();
        if (!argument.empty()) {
            String(argument);
        }
        SetAt(4, static_cast<std::uint32_t>(m_bytes.size() - bodyStart));
    }

    const std::string& Bytes() const { return m_bytes; }

private:
    // Counts from the start of the message, which is also the start of m_bytes; nothing may be put
    // in front of it.
    void Align(std::size_t to) {
        while (m_bytes.size() % to != 0) {
            m_bytes.push_back('\0');
        }
    }
    void Put32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            m_bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    }
    void SetAt(std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            m_bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    }
    // The length leaves out the closing zero byte, though that byte is always sent.
    void String(std::string_view text) {
        Align(4);
        Put32(static_cast<std::uint32_t>(text.size()));
        m_bytes.append(text);
        m_bytes.push_back('\0');
    }
    void Field(char code, char type, std::string_view value) {
        Align(8);
        m_bytes.insert(m_bytes.end(), {code, 1, type, 0});
        String(value);
    }

    std::string m_bytes;
};

// The socket with its deadline and the bytes read but not yet used. Callers take what they need
// from the front, and the rest stays for the next step.
class Link {
public:
    explicit Link(UniqueFd socket) : m_socket(std::move(socket)), m_until(Clock::now() + kBound) {}

    // A short write counts as failure, with no retry. MSG_NOSIGNAL turns a closed bus into an
    // error instead of a SIGPIPE that could end the program.
    bool Send(std::string_view bytes) {
        return send(m_socket.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // Reads until `m_received` holds `count` bytes; false at the bound, an error or the end.
    bool Fill(std::size_t count) {
        // The count is the total held, not the number of bytes to add; bytes already there satisfy
        // it without a read.
        while (m_received.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_until - Clock::now());
            pollfd watched{m_socket.Get(), POLLIN, 0};
            if (left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) <= 0) {
                return false;
            }
            char buffer[4096];
            const ssize_t got = recv(m_socket.Get(), buffer, sizeof buffer, 0);
            if (got <= 0) {
                return false;
            }
            m_received.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }
    // The login's answer: one line.
    bool ReadLine(std::string& line) {
        std::size_t end;
        while ((end = m_received.find("\r\n")) == std::string::npos) {
            // Asking for one byte more than is held forces a read each time round. An answer that
            // passes 512 bytes without a line end is given up.
            if (m_received.size() > 512 || !Fill(m_received.size() + 1)) {
                return false;
            }
        }
        line = m_received.substr(0, end);
        m_received.erase(0, end + 2);
        return true;
    }
    std::string& Received() { return m_received; }

private:
    UniqueFd m_socket;
    Clock::time_point m_until;
    std::string m_received;
};

// The caller makes sure that four bytes exist at this offset. The unsigned cast keeps bytes from
// 0x80 up from spreading their sign over the result.
std::uint32_t Read32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// The REPLY_SERIAL field (code 5) of a message's header fields, each of them a code, a one-type
// signature and the value, starting at a multiple of 8.
std::optional<std::uint32_t> ReplySerial(std::string_view fields) {
    std::size_t at = 0;
    // Eight bytes cover the code, the signature and the first four of the value, so the reads
    // below stay inside the fields.
    while (at + 8 <= fields.size()) {
        if (fields[at + 1] != 1) {
            return std::nullopt;
        }
        const char code = fields[at];
        const char type = fields[at + 2];
        const std::size_t value = at + 4;
        std::size_t end = 0;
        if (type == 'u') {
            if (code == 5) {
                return Read32(fields, value);
            }
            end = value + 4;
        } else if (type == 's' || type == 'o') {
            end = value + 4 + Read32(fields, value) + 1;
        } else if (type == 'g') {
            end = value + 1 + static_cast<unsigned char>(fields[value]) + 1;
        } else {
            return std::nullopt;
        }
        // The next field starts at the next multiple of 8: an end at 21 gives 24.
        at = (end + 7) / 8 * 8;
    }
    return std::nullopt;
}

// The reply to `serial` among the messages that come: its boolean, or none for an error reply.
std::optional<bool> AwaitReply(Link& link, std::uint32_t serial) {
    for (;;) {
        if (!link.Fill(16) || link.Received()[0] != 'l') {
            return std::nullopt;
        }
        const std::string& bytes = link.Received();
        const std::uint32_t bodyLength = Read32(bytes, 4);
        const std::uint32_t fieldsLength = Read32(bytes, 12);
        if (bodyLength > kLongestMessage || fieldsLength > kLongestMessage) {
            return std::nullopt;
        }
        // The body starts at a multiple of 8 after the 16 fixed bytes and the fields: a fields
        // length of 61 gives 80.
        const std::size_t bodyStart = (16 + fieldsLength + 7) / 8 * 8;
        if (!link.Fill(bodyStart + bodyLength)) {
            return std::nullopt;
        }
        const auto type = static_cast<unsigned char>(bytes[1]);
        const std::optional<std::uint32_t> replyTo =
            ReplySerial(std::string_view(bytes.data() + 16, fieldsLength));
        const bool answer = bodyLength >= 4 && Read32(bytes, bodyStart) != 0;
        link.Received().erase(0, bodyStart + bodyLength);
        // Other messages, such as the reply to Hello, have been erased by now and the loop goes
        // on. A message without a reply serial never matches.
        if (replyTo == serial) {
            if (type == 2) {
                return answer;
            }
            return std::nullopt;
        }
    }
}

}  // namespace

void SetSystemBusSocket(std::string path) {
    std::lock_guard hold(g_lock);
    g_socket = std::move(path);
}

bool SystemBusHasOwner(std::string_view name) {
    const std::string path = SocketPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, since the closing zero needs a place.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    UniqueFd socketFd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // A local socket connects at once or not at all.
    if (socketFd.Get() < 0 ||
        connect(socketFd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return false;
    }
    Link link(std::move(socketFd));
    std::string uid;
    // The login wants the user id's decimal digits as hex of their characters: 1000 becomes
    // 31303030.
    for (const char digit : std::to_string(getuid())) {
        static constexpr char kHex[] = "0123456789abcdef";
        uid += kHex[(digit >> 4) & 0xF];
        uid += kHex[digit & 0xF];
    }
    std::string line;
    // The protocol starts with a single zero byte, made as its own string because a literal would
    // end at it. After BEGIN the stream carries messages instead of lines.
    if (!link.Send(std::string(1, '\0') + "AUTH EXTERNAL " + uid + "\r\n") || !link.ReadLine(line) ||
        !line.starts_with("OK ") || !link.Send("BEGIN\r\n")) {
        return false;
    }
    // Hello has to be the first message on the connection. Its reply is not awaited here;
    // AwaitReply passes over it on the way to serial 2.
    if (!link.Send(Message(1, "Hello", "").Bytes()) || !link.Send(Message(2, "NameHasOwner", name).Bytes())) {
        return false;
    }
    return AwaitReply(link, 2).value_or(false);
}

}  // namespace tovisk::ras
