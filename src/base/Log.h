// The process-wide event log: appends complete message lines to "Log.txt" in the current folder.
#pragma once

#include <fstream>
#include <string>

#include "win32/CriticalSection.h"

class CLog {
public:
    static CLog* Instance();
    // Closes the file (flushing it) and destroys the instance; a later Write starts a new one.
    static void Shutdown();

    // Appends the text as UTF-8 and flushes it to the file.
    void Write(std::wstring text);

private:
    CLog();

    std::ofstream m_file;
    CCriticalSection m_lock;

    static CLog* s_pInstance;
    static CCriticalSection s_instanceLock;
};
