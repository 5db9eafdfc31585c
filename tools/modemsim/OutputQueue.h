// What the stick has still to write, in order, each piece not before its time: answers wait out the
// answer delay, and the second half of a split line follows the first only after a pause.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>

namespace modemsim {

class OutputQueue {
public:
    using Clock = std::chrono::steady_clock;

    // Queues `bytes` to go out at `due` and no sooner than `pause` after the piece before it.
    // Beyond a bound (a client that never reads) new pieces are dropped, as a stick's buffer overflows.
    void Push(std::string bytes, Clock::time_point due, std::chrono::milliseconds pause = {});
    void Clear();

    // When the head piece is due; nullopt when nothing is queued.
    std::optional<Clock::time_point> NextDue() const;

    // Writes every piece that is due. False when the descriptor would block (poll it for output).
    bool WriteDue(int fd, Clock::time_point now);

private:
    struct Piece {
        std::string bytes;
        Clock::time_point due;
        std::chrono::milliseconds pause;
    };
    std::deque<Piece> m_pieces;
    std::size_t m_bytes = 0;
};

}  // namespace modemsim
