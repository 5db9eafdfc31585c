// Whole reads and writes on a file descriptor: again after a signal and after a short count.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tovisk::win32 {

// Writes all of `text`, in one call where the system takes it whole, so that lines of different
// writers to one file never mix. False with errno set when the descriptor takes no more (ENOSPC
// where a write took nothing without saying why).
bool WriteAll(int fd, std::string_view text);

// Reads into `buffer` from `length` on, until it is full or the input ends; `length` counts what it
// holds. False with errno set on an error, `length` then counting what was read before it.
bool ReadFill(int fd, std::string& buffer, std::size_t& length);

}  // namespace tovisk::win32
