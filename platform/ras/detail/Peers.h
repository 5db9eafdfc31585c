// For implementers inside the layer: pppd's peer files as the phonebook, and how a dial runs pppd.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win32/Types.h"

namespace tovisk::ras::detail {

// A name that can only mean a file directly inside the peers folder and cannot read to pppd as an
// option: not empty, no '/', no "..", not starting with '-' or '.', no control characters.
bool IsPlainEntryName(std::string_view name);
// A plain name that is not an editor's or the package manager's leftover (name~, .swp, .bak ...).
bool IsPhonebookEntryName(std::string_view name);

// The folder of peer files: the one set (SetPeersFolder), or /etc/ppp/peers; always absolute, since
// pppd runs in the root folder.
std::string PeersFolder();
// The phonebook entries of `folder`: regular files with phonebook entry names, sorted by byte
// value. 0, or ERROR_CANNOT_OPEN_PHONEBOOK when the folder cannot be read.
DWORD ListPeers(const std::string& folder, std::vector<std::string>& names);

struct PppdDial {
    std::string program;
    std::string peersFolder;
    std::string entry;
    std::string user;
    int passwordFd = 3;
};
// The whole argument list, program first. pppd's `call` reads only /etc/ppp/peers, so a peer file
// in another folder is named by its path with `file`.
std::vector<std::string> PppdArguments(const PppdDial& dial);

}  // namespace tovisk::ras::detail
