#include "history/HistoryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "history/HistoryFormat.h"
#include "win32/FdIo.h"
#include "win32/UniqueFd.h"

namespace {

// Non-blocking so that a pipe named History cannot hold the caller until a writer or reader comes;
// the regular-file check then turns it away. Reads and writes of a regular file ignore the flag.
constexpr int kOpenFlags = O_CLOEXEC | O_NONBLOCK;

bool IsRegularFile(int fd, struct stat& status) {
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// A file that someone edited or that was cut short may end inside a line; appending to it would
// merge the new record into that line.
bool EndsInsideLine(int fd, off_t size) {
    char last = '\n';
    return size > 0 && pread(fd, &last, 1, size - 1) == 1 && !IsHistorySeparator(last);
}

int OpenForAppend(const char* path) {
    const int flags = O_APPEND | O_CREAT | kOpenFlags;
    const mode_t mode = 0666;
    const int fd = open(path, O_RDWR | flags, mode);
    // Reading is only needed to check the last character; a file that may only be written still takes
    // the line.
    return fd >= 0 || errno != EACCES ? fd : open(path, O_WRONLY | flags, mode);
}

}  // namespace

bool ReadHistoryFile(const char* path, std::string& text) {
    const tovisk::win32::UniqueFd file(open(path, O_RDONLY | kOpenFlags));
    struct stat status {};
    if (file.Get() < 0 || !IsRegularFile(file.Get(), status)) {
        return false;
    }
    ReadHistoryText(file.Get(), static_cast<std::size_t>(status.st_size), text);
    return true;
}

void ReadHistoryText(int fd, std::size_t expected, std::string& text) {
    // One byte more than expected, so that a file that has not grown is read without resizing.
    std::string buffer(expected + 1, '\0');
    std::size_t length = 0;
    for (;;) {
        if (length == buffer.size()) {
            buffer.resize(buffer.size() * 2);
        }
        if (!tovisk::win32::ReadFill(fd, buffer, length)) {
            // The record the error cut short would load with wrong figures; those before it are whole.
            while (length > 0 && !IsHistorySeparator(buffer[length - 1])) {
                --length;
            }
            break;
        }
        if (length < buffer.size()) {
            break;
        }
    }
    buffer.resize(length);
    text = std::move(buffer);
}

std::string AppendHistoryLines(const char* path, std::string_view lines) {
    const tovisk::win32::UniqueFd file(OpenForAppend(path));
    struct stat status {};
    if (file.Get() < 0) {
        return std::strerror(errno);
    }
    if (!IsRegularFile(file.Get(), status)) {
        return "not a regular file";
    }
    std::string text;
    if (EndsInsideLine(file.Get(), status.st_size)) {
        text.push_back('\n');
    }
    text += lines;
    if (tovisk::win32::WriteAll(file.Get(), text)) {
        return {};
    }
    std::string why = std::strerror(errno != 0 ? errno : ENOSPC);
    // A partial line would load as a record of its own, so the file goes back to its old size. Should
    // that fail too, the next line still starts on a line of its own.
    const bool restored = ftruncate(file.Get(), status.st_size) == 0;
    static_cast<void>(restored);
    return why;
}
