// Reads a PDU's octets in order and says when one is wanted past the end, so that a short or
// damaged PDU is refused rather than read beyond its last octet.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

class CPduReader {
public:
    explicit CPduReader(std::span<const std::uint8_t> octets) : m_octets(octets) {}

    std::optional<std::uint8_t> Octet();
    // The next `count` octets, or nothing when fewer are left (none are taken then).
    std::optional<std::span<const std::uint8_t>> Take(std::size_t count);
    std::span<const std::uint8_t> Rest() const { return m_octets.subspan(m_at); }

private:
    std::span<const std::uint8_t> m_octets;
    std::size_t m_at = 0;
};
