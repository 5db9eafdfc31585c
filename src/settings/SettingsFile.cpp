#include "settings/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "win32/FdIo.h"
#include "win32/Text.h"
#include "win32/UniqueFd.h"

namespace {

// A settings file is a few hundred bytes; one far larger is no settings file of ours.
constexpr off_t kMaxSize = 1 << 20;

std::wstring ErrnoText(int error) {
    return tovisk::win32::FromUtf8(std::strerror(error));
}

}  // namespace

FileRead ReadSmallFile(const std::filesystem::path& path, std::string& text, std::wstring& why) {
    // Non-blocking, so that a pipe in the file's place cannot hold the start-up.
    const tovisk::win32::UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) {
        if (errno == ENOENT) {
            return FileRead::Missing;
        }
        why = ErrnoText(errno);
        return FileRead::Failed;
    }
    struct stat status {};
    if (fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        why = L"not a regular file";
        return FileRead::Failed;
    }
    if (status.st_size > kMaxSize) {
        why = L"larger than a settings file can be";
        return FileRead::Failed;
    }
    text.assign(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t done = 0;
    if (!tovisk::win32::ReadFill(file.Get(), text, done)) {
        why = ErrnoText(errno);
        return FileRead::Failed;
    }
    text.resize(done);
    return FileRead::Read;
}

bool ReplaceFile(const std::filesystem::path& path, const std::string& text, std::wstring& why) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        why = tovisk::win32::FromUtf8(error.message());
        return false;
    }
    std::string temporary = path.string() + ".XXXXXX";
    tovisk::win32::UniqueFd file(mkostemp(temporary.data(), O_CLOEXEC));
    if (file.Get() < 0) {
        why = ErrnoText(errno);
        return false;
    }
    // The file names the user's profiles and logins: only the user reads it (mkostemp gives 0600).
    const bool written = tovisk::win32::WriteAll(file.Get(), text) && fsync(file.Get()) == 0;
    const int writeError = errno;
    if (file.Close() != 0 || !written) {
        why = ErrnoText(written ? errno : writeError);
        unlink(temporary.c_str());
        return false;
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        why = ErrnoText(errno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
