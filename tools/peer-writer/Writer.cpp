/*
 * Carries out a parsed request on pppd's folders: it writes a profile's chat script, secrets lines
 * and peer file, or removes them. Carry opens the folders once, and the later file calls work
 * relative to those descriptors, so they stay in the same folders even if a path is renamed
 * meanwhile. Write and Remove make all their checks and read the secrets files before the first
 * change; up to there a problem is reported through Refused, afterwards through Failed. Helpers
 * return an empty text for success, or a variant that holds either the result or the reason.
 */
#include "Writer.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "PeerFiles.h"

namespace tovisk::peerwriter {
namespace {

// The files read back (a peer file to replace, the secrets files) are small; a larger one is not
// what it should be.
constexpr off_t kMaxReadBytes = 1024 * 1024;

constexpr mode_t kProfileMode = 0640;  // root:dip, as Debian keeps the peers and chat scripts
constexpr mode_t kSecretsMode = 0600;  // pppd warns about anything wider

// Sole owner of a descriptor, with -1 for none. A move leaves -1 behind, so the descriptor is
// closed once; assignment is deleted, so an open one cannot be overwritten and leaked.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(Fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd& operator=(Fd&&) = delete;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// The text comes from errno as it stands at the call, so take the reason before any cleanup call
// that may change errno.
std::string Reason(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// A folder the helper writes in, opened without following a link in its last step.
struct Folder {
    std::string path;  // as shown in messages, without the test root
    Fd fd;
};

// The root is put in front only for the open call; the Folder keeps the plain path for messages.
std::variant<Folder, std::string> OpenFolder(const WriterPaths& paths, const std::string& path) {
    Fd fd(open((paths.root + path).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        return Reason(path);
    }
    return Folder{path, std::move(fd)};
}

enum class Target { Absent, Regular };

// Refuses a link or anything but a plain file at the target.
std::variant<Target, std::string> LookAt(const Folder& folder, const std::string& name) {
    struct stat info {};
    // AT_SYMLINK_NOFOLLOW describes the link itself, so a link that points nowhere is refused
    // below instead of passing for absent.
    if (fstatat(folder.fd.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) {
            return Target::Absent;
        }
        return Reason(folder.path + "/" + name);
    }
    if (S_ISLNK(info.st_mode)) {
        return folder.path + "/" + name + " is a symbolic link";
    }
    if (!S_ISREG(info.st_mode)) {
        return folder.path + "/" + name + " is not a plain file";
    }
    return Target::Regular;
}

// The file's text into `text`; false with the reason in `text` when it cannot be read.
bool ReadWhole(const Folder& folder, const std::string& name, std::string& text) {
    const std::string shown = folder.path + "/" + name;
    // The target may have changed since LookAt, so the type is tested again on the open
    // descriptor. O_NONBLOCK keeps the open from waiting for a writer should the name now be a
    // FIFO.
    Fd fd(openat(folder.fd.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (fd.get() < 0 || fstat(fd.get(), &info) != 0) {
        text = Reason(shown);
        return false;
    }
    if (!S_ISREG(info.st_mode) || info.st_size > kMaxReadBytes) {
        text = shown + " is not a small plain file";
        return false;
    }
    // The size limit above bounds this allocation. Bytes appended after the fstat are not read.
    text.assign(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        // read may return less than asked for, so each pass continues at done: after 100 of 300
        // bytes it asks for the remaining 200.
        const ssize_t got = read(fd.get(), text.data() + done, text.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            text = Reason(shown);
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// A write may take only part of the text, so the loop goes on from what was accepted. An empty
// text succeeds without a write, which happens when a removal empties a secrets file.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// The whole text into a new file beside the target, then renamed over it; a reader sees the old
// file or the new one, never half of either. `replace` false keeps an existing target.
std::string WriteFile(const Folder& folder, const std::string& name, const std::string& text, mode_t mode,
                      bool replace) {
    // The temporary file shares the target's folder because a rename cannot cross file systems.
    // For the profile "web" it is ".web.tovisk-new".
    const std::string temporary = "." + name + ".tovisk-new";
    const std::string shown = folder.path + "/" + name;
    // A leftover of an interrupted run; unlinkat removes a link itself, never what it names.
    unlinkat(folder.fd.get(), temporary.c_str(), 0);
    // O_EXCL makes the open fail if something has taken the name again since the unlinkat, so the
    // text goes only into a file created here.
    Fd fd(openat(folder.fd.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                 mode));
    if (fd.get() < 0) {
        return Reason(shown);
    }
    // The mode given to openat is cut by the umask: with 077, 0640 would become 0600. fchmod sets
    // it exactly. The fsync comes before the rename so that the target's name never points to data
    // not yet flushed.
    const bool written = fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), text) && fsync(fd.get()) == 0;
    // Closed by hand because close can report a write error; release keeps the destructor from
    // closing the number a second time.
    const int closed = close(fd.release());
    // The tests run left to right, so the rename happens only after a complete write and a good
    // close. RENAME_NOREPLACE makes the kernel refuse a target that appeared after CheckOwnFile
    // looked.
    if (!written || closed != 0 ||
        renameat2(folder.fd.get(), temporary.c_str(), folder.fd.get(), name.c_str(),
                  replace ? 0 : RENAME_NOREPLACE) != 0) {
        // The reason is built before the unlinkat, which could overwrite errno.
        std::string reason = Reason(shown);
        unlinkat(folder.fd.get(), temporary.c_str(), 0);
        return reason;
    }
    return {};
}

struct Folders {
    Folder peers;
    Folder chat;
    Folder ppp;
};

std::variant<Folders, std::string> OpenFolders(const WriterPaths& paths) {
    auto peers = OpenFolder(paths, "/etc/ppp/peers");
    auto chat = OpenFolder(paths, "/etc/chatscripts");
    auto ppp = OpenFolder(paths, "/etc/ppp");
    // The first folder that failed gives the reason; descriptors already opened are closed as the
    // variants go out of scope.
    for (auto* folder : {&peers, &chat, &ppp}) {
        if (auto* reason = std::get_if<std::string>(folder)) {
            return std::move(*reason);
        }
    }
    return Folders{std::get<Folder>(std::move(peers)), std::get<Folder>(std::move(chat)),
                   std::get<Folder>(std::move(ppp))};
}

// A profile file may be replaced or removed only when the assistant wrote it.
std::string CheckOwnFile(const Folder& folder, const std::string& name, bool mayExist) {
    auto target = LookAt(folder, name);
    if (auto* reason = std::get_if<std::string>(&target)) {
        return *reason;
    }
    // An absent file is fine for both callers: a write creates it, and a removal has nothing to do
    // for it.
    if (std::get<Target>(target) == Target::Absent) {
        return {};
    }
    if (!mayExist) {
        return folder.path + "/" + name + " exists already";
    }
    // On failure ReadWhole leaves the reason in the same string that would have held the file's
    // text.
    std::string text;
    if (!ReadWhole(folder, name, text)) {
        return text;
    }
    if (!IsWrittenByAssistant(text)) {
        return folder.path + "/" + name + " was not written by this assistant";
    }
    return {};
}

// The secrets files' current texts, or the reason one cannot be rewritten.
std::variant<std::pair<std::string, std::string>, std::string> ReadSecrets(const Folder& ppp) {
    std::string texts[2];
    const char* names[2] = {"pap-secrets", "chap-secrets"};
    for (int i = 0; i < 2; ++i) {
        auto target = LookAt(ppp, names[i]);
        if (auto* reason = std::get_if<std::string>(&target)) {
            return std::move(*reason);
        }
        // A missing secrets file is left as an empty text. WriteSecrets then creates it only if
        // there is a line to add.
        if (std::get<Target>(target) == Target::Regular) {
            if (!ReadWhole(ppp, names[i], texts[i])) {
                return std::move(texts[i]);
            }
        }
    }
    return std::pair{std::move(texts[0]), std::move(texts[1])};
}

std::string CheckDevice(const WriterPaths& paths, const std::string& device) {
    struct stat info {};
    // stat follows links, unlike LookAt, because udev's by-id entries are symbolic links to the
    // real device.
    if (stat((paths.root + device).c_str(), &info) != 0) {
        return "the modem port " + device + " does not exist";
    }
    if (!S_ISCHR(info.st_mode)) {
        return "the modem port " + device + " is not a character device";
    }
    return {};
}

std::string WriteSecrets(const Folder& ppp, const std::pair<std::string, std::string>& existing,
                         const std::string& name, const Profile* profile) {
    for (const auto& [file, text] :
         {std::pair{"pap-secrets", &existing.first}, std::pair{"chap-secrets", &existing.second}}) {
        // SecretsText drops the profile's old block first, so overwriting a profile with one that
        // has no plan password also removes the old password.
        std::string updated = SecretsText(*text, name, profile);
        // An unchanged file is not touched: a missing file with nothing to add compares "" with ""
        // and is not created.
        if (updated == *text) {
            continue;
        }
        if (std::string reason = WriteFile(ppp, file, updated, kSecretsMode, true); !reason.empty()) {
            return reason;
        }
    }
    return {};
}

WriteOutcome Refused(const std::string& reason) {
    return {false, "refused: " + reason + "; nothing was written"};
}

// Unlike Refused, this makes no promise that nothing was written, since earlier steps may already
// have gone through.
WriteOutcome Failed(const std::string& reason) {
    return {false, "failed: " + reason};
}

WriteOutcome Write(const Request& request, const WriterPaths& paths, Folders& folders) {
    const Profile& profile = request.profile;
    // All three checks run while the list is built, which is harmless as they only read; the first
    // reason in this order is reported.
    for (const std::string& reason :
         {CheckDevice(paths, profile.device), CheckOwnFile(folders.peers, profile.name, request.overwrite),
          CheckOwnFile(folders.chat, profile.name, request.overwrite)}) {
        if (!reason.empty()) {
            return Refused(reason);
        }
    }
    // Read before the first write, so that a secrets file that cannot be read refuses the request
    // while the disk is still unchanged.
    auto secrets = ReadSecrets(folders.ppp);
    if (auto* reason = std::get_if<std::string>(&secrets)) {
        return Refused(*reason);
    }
    const auto& existing = std::get<0>(secrets);
    // The peer file comes last: until it is there, the profile does not exist.
    if (std::string reason =
            WriteFile(folders.chat, profile.name, ChatScriptText(profile), kProfileMode, request.overwrite);
        !reason.empty()) {
        return Failed(reason);
    }
    if (std::string reason = WriteSecrets(folders.ppp, existing, profile.name, &profile); !reason.empty()) {
        return Failed(reason);
    }
    if (std::string reason =
            WriteFile(folders.peers, profile.name, PeerFileText(profile), kProfileMode, request.overwrite);
        !reason.empty()) {
        return Failed(reason);
    }
    return {true, "wrote /etc/ppp/peers/" + profile.name + " and /etc/chatscripts/" + profile.name};
}

WriteOutcome Remove(const Request& request, Folders& folders) {
    const std::string& name = request.profile.name;
    // Looked at separately because CheckOwnFile accepts an absent file, while a removal needs the
    // peer file to exist. A missing chat script is tolerated.
    auto target = LookAt(folders.peers, name);
    if (auto* reason = std::get_if<std::string>(&target)) {
        return Refused(*reason);
    }
    if (std::get<Target>(target) == Target::Absent) {
        return Refused("/etc/ppp/peers/" + name + " does not exist");
    }
    for (const std::string& reason :
         {CheckOwnFile(folders.peers, name, true), CheckOwnFile(folders.chat, name, true)}) {
        if (!reason.empty()) {
            return Refused(reason);
        }
    }
    auto secrets = ReadSecrets(folders.ppp);
    if (auto* reason = std::get_if<std::string>(&secrets)) {
        return Refused(*reason);
    }
    // The peer file goes first: once it is gone the profile is gone, whatever follows.
    for (const Folder* folder : {&folders.peers, &folders.chat}) {
        // ENOENT counts as done: the file is gone, which is the aim, and the chat script may never
        // have been there.
        if (unlinkat(folder->fd.get(), name.c_str(), 0) != 0 && errno != ENOENT) {
            return Failed(Reason(folder->path + "/" + name));
        }
    }
    // A null profile makes SecretsText drop the block without appending a new one.
    if (std::string reason = WriteSecrets(folders.ppp, std::get<0>(secrets), name, nullptr);
        !reason.empty()) {
        return Failed(reason);
    }
    return {true, "removed /etc/ppp/peers/" + name};
}

}  // namespace

// Expects a request from ParseRequest, because the name goes into file names here without being
// checked again. The folders stay open until the chosen action has returned.
WriteOutcome Carry(const Request& request, const WriterPaths& paths) {
    auto folders = OpenFolders(paths);
    if (auto* reason = std::get_if<std::string>(&folders)) {
        return Refused(*reason);
    }
    if (request.action == Action::Remove) {
        return Remove(request, std::get<Folders>(folders));
    }
    return Write(request, paths, std::get<Folders>(folders));
}

}  // namespace tovisk::peerwriter
