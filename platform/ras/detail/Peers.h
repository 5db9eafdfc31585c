// For implementers inside the layer: pppd's peer files as the phonebook, and how a dial runs pppd.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ras/PeerFile.h"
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
    // Empty: the peer file's `user` and pppd's secrets files stay in force.
    std::string user;
    // A password was typed; it reaches pppd on this descriptor.
    bool password = false;
    int passwordFd = 3;
    // Dialled in place of the peer file's device; empty: the peer file's.
    std::string device = {};
};

// pppd's own folder of peer files, the only one `call` reads.
bool IsSystemPeers(const std::string& folder);

// Why pppd would refuse this dial or dial what the window cannot follow, found before it runs: 0,
// or the error code with `detail` naming the peer file (and its line). `facts` are those of the
// entry's peer file, or none when it could not be read (pppd, running as root, may still read it).
DWORD RefuseDial(const PppdDial& dial, const std::optional<PeerFacts>& facts, bool callerIsRoot,
                 std::string& detail);

// The whole argument list, program first: the peer file, then only options that pppd accepts from
// a caller who is not root, so that they win over the peer file's own. A peer file outside
// /etc/ppp/peers is named by its path with `file` (pppd's `call` reads only /etc/ppp/peers).
std::vector<std::string> PppdArguments(const PppdDial& dial, const std::optional<PeerFacts>& facts);

// The stick's modem port to dial when the peer file's device does not exist (the stick came up
// under other numbers): `modemPort`, or empty to leave the peer file's device, with the note to log.
std::string DeviceInPlaceOf(const std::optional<PeerFacts>& facts, const std::string& modemPort,
                            std::string& note);

// The `ipparam` value that marks a pppd as one this program started.
inline constexpr std::string_view kPppdMark = "tovisk";

}  // namespace tovisk::ras::detail
