// The process-wide event log: appends complete message lines to "Log.txt" in the current folder
// (the program's data folder). The file only grows.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "win32/CriticalSection.h"

class CLog {
public:
    static CLog* Instance();
    // Closes the file and destroys the instance; a later Write starts a new one.
    static void Shutdown();

    // Appends the text as UTF-8, straight through to the file. The first write that fails is told
    // on standard error, once per run.
    void Write(std::wstring text);

    // Empty while the file is open; else which file could not be opened and the system's reason.
    const std::string& OpenFailure() const { return m_openFailure; }

    // For a stop that cannot wait for the program's threads: the text goes to the file with one
    // write(2), after trying the log's locks for at most `bound`; a lock held by a stuck thread
    // delays it by that much and no more.
    static void WriteAtOnce(std::string_view text, std::chrono::milliseconds bound);

private:
    CLog();
    ~CLog();

    void Append(std::string_view text);

    int m_fd = -1;
    std::string m_path;
    std::string m_openFailure;
    CCriticalSection m_lock;

    static CLog* s_pInstance;
    static CCriticalSection s_instanceLock;
};
