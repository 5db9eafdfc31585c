// Where the automation tells how far its script has come: one line per event, appended and flushed
// at once, so a test reading the file never waits for a buffer.
#pragma once

#include <cstdio>
#include <string>

class CAutomationMarks {
public:
    CAutomationMarks() = default;
    ~CAutomationMarks();
    CAutomationMarks(const CAutomationMarks&) = delete;
    CAutomationMarks& operator=(const CAutomationMarks&) = delete;

    // Appends to the file at `path`; an empty path writes to standard error instead. False, with
    // the reason, when the file cannot be opened.
    bool Open(const std::string& path, std::string& why);
    void Write(const std::string& line);

private:
    std::FILE* m_file = nullptr;
};
