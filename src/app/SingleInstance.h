// One running program per data folder. The first start holds a lock on a file in the folder (the
// kernel lets go of it when the process ends, however it ends, so a killed instance never blocks
// the next start) and listens on a local socket; a second start finds the lock taken, asks the
// first over the socket to show its main window, and ends.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

class CSingleInstance {
public:
    // `runtimeDir` is XDG_RUNTIME_DIR (empty when unset): the socket lies there when it can,
    // else in the data folder.
    CSingleInstance(const std::filesystem::path& folder, const std::string& runtimeDir);
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // True when this process holds the folder's lock (or the lock cannot be had at all, which must
    // not stop the program); false when another process holds it.
    bool IsFirst() const { return m_first; }

    // First: listens; each request of a later start calls `show` on the listening thread.
    void Listen(std::function<void()> show);
    // Later starts: asks the first to show its window; false when it did not answer in time.
    bool AskFirstToShow() const;

private:
    void Serve();

    std::string m_socketPath;
    int m_lock = -1;
    int m_listener = -1;
    int m_end = -1;
    bool m_first = true;
    std::function<void()> m_show;
    std::thread m_thread;
};
