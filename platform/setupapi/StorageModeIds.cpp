#include "setupapi/StorageModeIds.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <utility>

#include "win32/Setting.h"

namespace tovisk::setupapi {
namespace {

// Ids sticks of the supported makers take in storage mode (each is in the data package too).
constexpr std::string_view kBuiltInIds[] = {
    "12d1:1446", "12d1:1449", "12d1:14d1", "12d1:14fe", "12d1:1520", "12d1:1521",
    "12d1:1c0b", "12d1:1da1", "12d1:1f01", "12d1:1f1c", "19d2:0053", "19d2:0101",
    "19d2:0103", "19d2:0166", "19d2:1201", "19d2:1225", "19d2:2000", "19d2:fff5",
};

// The package's pack is some 18 KB, unpacked under 600 KB with about 500 files.
constexpr std::size_t kMaxUnpackedBytes = 8u << 20;
constexpr std::size_t kMaxEntries = 20000;
constexpr std::size_t kBlock = 512;

win32::Setting<std::string>& PackSetting() {
    static win32::Setting<std::string> path(std::string("/usr/share/usb_modeswitch/configPack.tar.gz"));
    return path;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string LowerId(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return lower;
}

// A tar header's size field: octal digits, padded with spaces or nulls.
std::optional<std::size_t> EntrySize(const std::array<char, kBlock>& header) {
    std::string_view field(header.data() + 124, 12);
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    field.remove_prefix(first);
    std::size_t size = 0;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), size, 8);
    const bool padded = end == field.data() + field.size() || *end == ' ' || *end == '\0';
    if (error != std::errc{} || !padded) {
        return std::nullopt;
    }
    return size;
}

// Reads exactly one block; false at the end of the data or on an error.
bool ReadBlock(gzFile file, std::array<char, kBlock>& block) {
    return gzread(file, block.data(), static_cast<unsigned>(block.size())) == static_cast<int>(block.size());
}

struct GzCloser {
    void operator()(gzFile_s* file) const { gzclose(file); }
};

}  // namespace

std::optional<std::string> StorageModeIdFromName(std::string_view name) {
    // "./" is how some tar writers start each name.
    if (name.starts_with("./")) {
        name.remove_prefix(2);
    }
    constexpr std::size_t kIdLength = 9;  // vvvv:pppp
    if (name.size() < kIdLength || name[4] != ':' || (name.size() > kIdLength && name[kIdLength] != ':')) {
        return std::nullopt;
    }
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 7u, 8u}) {
        if (!IsHexDigit(name[i])) {
            return std::nullopt;
        }
    }
    return LowerId(name.substr(0, kIdLength));
}

StorageModeIds ReadStorageModePack(const std::string& path) {
    StorageModeIds ids;
    // Not blocking on open, and only a regular file is read: a FIFO or a device in its place would
    // hold discovery.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return ids;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return ids;
    }
    // gzclose closes the descriptor from here on.
    std::unique_ptr<gzFile_s, GzCloser> file(gzdopen(fd, "rb"));
    if (!file) {
        ::close(fd);
        return ids;
    }
    std::array<char, kBlock> header{};
    std::size_t unpacked = 0;
    for (std::size_t entry = 0; entry < kMaxEntries && unpacked < kMaxUnpackedBytes; ++entry) {
        if (!ReadBlock(file.get(), header) || header[0] == '\0') {
            break;  // the end, or the two empty blocks that close an archive
        }
        unpacked += kBlock;
        const std::optional<std::size_t> size = EntrySize(header);
        if (!size || *size > kMaxUnpackedBytes - std::min(unpacked, kMaxUnpackedBytes)) {
            break;
        }
        const char type = header[156];
        if (type == '0' || type == '\0') {
            const std::string_view field(header.data(), 100);
            if (std::optional<std::string> id = StorageModeIdFromName(field.substr(0, field.find('\0')))) {
                ids.insert(std::move(*id));
            }
        }
        // The entry's data is skipped block by block, so the bound above holds for it too.
        std::array<char, kBlock> data{};
        for (std::size_t left = (*size + kBlock - 1) / kBlock; left > 0; --left) {
            if (!ReadBlock(file.get(), data)) {
                return ids;
            }
            unpacked += kBlock;
        }
    }
    return ids;
}

StorageModeIds KnownStorageModeIds() {
    StorageModeIds ids(std::begin(kBuiltInIds), std::end(kBuiltInIds));
    if (const std::string path = StorageModePackPath(); !path.empty()) {
        ids.merge(ReadStorageModePack(path));
    }
    return ids;
}

void SetStorageModePackPath(std::string path) {
    PackSetting().Set(std::move(path));
}

std::string StorageModePackPath() {
    return PackSetting().Get();
}

}  // namespace tovisk::setupapi
