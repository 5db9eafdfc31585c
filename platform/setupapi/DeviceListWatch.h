// Tells when the device-list file is written, replaced, renamed or deleted, so that its devices
// count as gone and come again. The watch is on the file's folder: a file replaced by a rename
// takes a watch on the file itself away with the old file.
#pragma once

#include <string>

#include "win32/detail/CommFd.h"

namespace tovisk::setupapi {

class DeviceListWatch {
public:
    // An empty path watches nothing; a folder that cannot be watched is noted on stderr.
    explicit DeviceListWatch(const std::string& path);

    // Readable while events wait; -1 when nothing is watched.
    int Descriptor() const { return m_inotify.Get(); }
    // Reads every waiting event without blocking; true when one of them concerns the file.
    bool TakeChanges();

private:
    win32::UniqueFd m_inotify;
    std::string m_name;  // the file's name within the watched folder
};

}  // namespace tovisk::setupapi
