// The USB ids ("vvvv:pppp", lower case) under which sticks show up in their storage ("CD-ROM")
// mode, before a mode switch makes them modems: a built-in table of the Huawei and ZTE ids that
// matter, and the ids of the mode-switch data package where it is installed.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tovisk::setupapi {

using StorageModeIds = std::set<std::string, std::less<>>;

// The id a file of the mode-switch data is named for: "12d1:1446", or "05c6:1000:sVe=GT" for a
// variant told apart by its strings; none for any other name.
std::optional<std::string> StorageModeIdFromName(std::string_view name);

// The built-in table, and the package's ids when its pack can be read. Never fails: a missing or
// damaged pack leaves the table alone.
StorageModeIds KnownStorageModeIds();

// The ids named in a gzip'ed tar of mode-switch files; none when it cannot be read. The reading is
// bounded (in bytes and entries), so a damaged or endless file cannot hold the caller.
StorageModeIds ReadStorageModePack(const std::string& path);

// Where KnownStorageModeIds finds the pack (by default the data package's); "" for none.
void SetStorageModePackPath(std::string path);
std::string StorageModePackPath();

}  // namespace tovisk::setupapi
