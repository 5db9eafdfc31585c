// Cutting what the link reads into the lines a modem sent, however the reads cut them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The longest unterminated text kept waiting for its line end. A read brings at most 1024 bytes,
// and no modem line comes near that; a tail that grows past it is noise and is passed on as it is,
// so that nothing grows without bound.
inline constexpr std::size_t kMaxPendingLine = 1024;

// Cuts `chunk` at CR and LF, continuing the line left open in `pending` by the chunk before. A run
// of CR and LF is one separator, so empty lines never come out. A modem sends no NUL in its answers:
// one is line noise and is dropped, and the line it fell into goes on around it. What follows the
// last separator waits in `pending` for the next chunk. One pass over the chunk finds every byte
// that matters, so a read costs one scan however many lines it holds.
std::vector<std::string> TakeLines(std::string& pending, std::string_view chunk);
