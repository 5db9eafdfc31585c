/*
 * Writes lines to a stdio stream and flushes each; until Open has succeeded, Write does nothing.
 */
#include "automation/AutomationMarks.h"

#include <cerrno>
#include <cstring>

CAutomationMarks::~CAutomationMarks() {
    // Only a file that Open opened is closed; stderr belongs to the process.
    if (m_file != nullptr && m_file != stderr) {
        std::fclose(m_file);
    }
}

bool CAutomationMarks::Open(const std::string& path, std::string& why) {
    if (path.empty()) {
        m_file = stderr;
        return true;
    }
    m_file = std::fopen(path.c_str(), "ae");
    if (m_file == nullptr) {
        why = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void CAutomationMarks::Write(const std::string& line) {
    if (m_file == nullptr) {
        return;
    }
    std::fputs((line + "\n").c_str(), m_file);
    std::fflush(m_file);
}
