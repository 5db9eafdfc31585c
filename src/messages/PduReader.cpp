/*
 * Hands out octets from a position that moves only when a read succeeds, so a failed read leaves
 * the rest untouched.
 */
#include "messages/PduReader.h"

std::optional<std::uint8_t> CPduReader::Octet() {
    if (m_at >= m_octets.size()) {
        return std::nullopt;
    }
    return m_octets[m_at++];
}

std::optional<std::span<const std::uint8_t>> CPduReader::Take(std::size_t count) {
    // Written as a subtraction because m_at never passes the size, whereas m_at + count could
    // overflow.
    if (count > m_octets.size() - m_at) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> taken = m_octets.subspan(m_at, count);
    m_at += count;
    return taken;
}
