#include "modemsim/CommandReader.h"

namespace modemsim {

std::vector<ReceivedLine> CommandReader::Feed(std::string_view bytes) {
    std::vector<ReceivedLine> lines;
    for (char c : bytes) {
        if (c == '\r') {
            if (!m_line.text.empty()) {
                lines.push_back(std::move(m_line));
            }
            m_line = ReceivedLine{};
        } else if (c == '\n') {
            continue;
        } else if (m_line.text.size() < kMaxLine) {
            m_line.text.push_back(c);
        } else {
            m_line.tooLong = true;
        }
    }
    return lines;
}

}  // namespace modemsim
