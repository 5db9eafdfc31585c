/*
 * Keeps the finished connections of a run in one list and copies each new one to a file. Instance
 * creates the store and loads the file into it. AddRecord then puts a record in the list and its
 * line in a backlog, which WriteUnwritten tries to append whole, so a refused line waits for the
 * next record or for the destructor. FindRange turns two dates into time stamps and searches by
 * halving while the list is in start order, or by walking it otherwise.
 */
#include "history/History.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "base/StopRequest.h"
#include "history/HistoryFile.h"
#include "history/HistoryFormat.h"
#include "win32/Messages.h"
#include "win32/Text.h"

namespace {

// Relative on purpose: the file lives in whatever the current directory is at each access.
constexpr char kFileName[] = "History";

// The record comes first here and the time stamp first in StartsAfter, because lower_bound and
// upper_bound pass their arguments in these opposite orders.
bool StartsBefore(const HistoryRecord& record, const FILETIME& time) {
    return CompareFileTime(&record.startTime, &time) < 0;
}

bool StartsAfter(const FILETIME& time, const HistoryRecord& record) {
    return CompareFileTime(&time, &record.startTime) < 0;
}

bool StartsEarlier(const HistoryRecord& a, const HistoryRecord& b) {
    return StartsBefore(a, b.startTime);
}

// A failed conversion gives stamp 0, which sorts ahead of every real start time; adding such a
// record after a real one therefore ends the start order.
FILETIME ToStamp(const SYSTEMTIME& time) {
    FILETIME stamp{};
    return SystemTimeToFileTime(&time, &stamp) ? stamp : FILETIME{};
}

std::string FilePath() {
    std::error_code ignored;
    const std::filesystem::path path = std::filesystem::absolute(kFileName, ignored);
    return path.empty() ? kFileName : path.string();
}

// The full path is shown because the bare name would not tell which directory was current when the
// write failed.
void TellWriteFailure(const std::string& why) {
    const std::string text = "Cannot write " + FilePath() + ": " + why +
                             ".\nConnections are not being recorded. Those of this run are kept and "
                             "written as soon as the file can take them.";
    // A box would hold up a program that was asked to stop; standard error waits for nobody.
    if (IsStopRequested()) {
        std::cerr << "tovisk: " << text << "\n";
        return;
    }
    ::MessageBoxW(nullptr, tovisk::win32::FromUtf8(text).c_str(), L"Error", MB_OK);
}

SYSTEMTIME WithTimeOfDay(SYSTEMTIME date, WORD hour, WORD minute, WORD second, WORD milliseconds) {
    date.wHour = hour;
    date.wMinute = minute;
    date.wSecond = second;
    date.wMilliseconds = milliseconds;
    return date;
}

}  // namespace

bool DayRangeBounds(const SYSTEMTIME& fromDate, const SYSTEMTIME& toDate, FILETIME& from, FILETIME& to) {
    const SYSTEMTIME dayStart = WithTimeOfDay(fromDate, 0, 0, 0, 0);
    const SYSTEMTIME dayEnd = WithTimeOfDay(toDate, 23, 59, 59, 999);
    return SystemTimeToFileTime(&dayStart, &from) && SystemTimeToFileTime(&dayEnd, &to);
}

bool StartsWithin(const HistoryRecord& record, const FILETIME& from, const FILETIME& to) {
    return !StartsBefore(record, from) && !StartsAfter(to, record);
}

CHistory* CHistory::s_pInstance = nullptr;

CHistory* CHistory::Instance() {
    if (s_pInstance == nullptr) {
        s_pInstance = new CHistory;
        s_pInstance->LoadFile();
    }
    return s_pInstance;
}

void CHistory::Shutdown() {
    delete s_pInstance;
    s_pInstance = nullptr;
}

CHistory::~CHistory() {
    // An empty backlog ends the test before the file is opened; an empty reason from the append
    // means the lines were taken.
    if (m_unwritten.empty() || AppendHistoryLines(kFileName, m_unwritten).empty()) {
        return;
    }
    std::cerr << "tovisk: these connections could not be written to " << FilePath() << ":\n" << m_unwritten;
}

void CHistory::LoadFile() {
    std::string text;
    if (!ReadHistoryFile(kFileName, text)) {
        return;
    }
    // Only a new, empty store loads, so the file's records are the whole list.
    m_records = ParseHistoryText(text);
    // Equal start times still count as in order, since the comparison is strict.
    m_inStartOrder = std::is_sorted(m_records.begin(), m_records.end(), StartsEarlier);
}

void CHistory::AddRecord(LONGLONG bytesReceived, LONGLONG bytesSent, const SYSTEMTIME& start,
                         const SYSTEMTIME& end) {
    const HistoryRecord record{ToStamp(start), ToStamp(end), bytesReceived, bytesSent};
    // Comparing with the last record is enough while the order holds. Starts of 10, 30 and 20
    // clear the flag at 20, and a later 40 does not set it again.
    if (!m_records.empty() && StartsEarlier(record, m_records.back())) {
        m_inStartOrder = false;
    }
    // In memory first: whatever becomes of the file, the record is there for the rest of the run.
    m_records.push_back(record);
    m_unwritten += FormatHistoryLine(record);
    WriteUnwritten();
}

void CHistory::WriteUnwritten() {
    const std::string why = AppendHistoryLines(kFileName, m_unwritten);
    if (why.empty()) {
        m_unwritten.clear();
    } else if (!m_failureTold) {
        // Once a run: a disk that stays full would otherwise ask after every connection.
        m_failureTold = true;
        // The flag is already set here, so a record added while the box is open cannot bring up a
        // second one.
        TellWriteFailure(why);
    }
}

void CHistory::FindRange(const SYSTEMTIME& fromDate, const SYSTEMTIME& toDate, int& first, int& last) const {
    first = -1;
    last = -1;
    FILETIME from{};
    FILETIME to{};
    // A date that is no calendar date bounds nothing.
    if (!DayRangeBounds(fromDate, toDate, from, to)) {
        return;
    }
    if (m_inStartOrder) {
        FindInStartOrder(from, to, first, last);
    } else {
        FindByScan(from, to, first, last);
    }
}

// With starts on days 1, 2, 2 and 5, a range of days 2 to 3 gives lower 1 and upper 3, hence first
// 1 and last 2. If from lies after to, both searches stop at the same place and the caller's -1
// values stand.
void CHistory::FindInStartOrder(const FILETIME& from, const FILETIME& to, int& first, int& last) const {
    const auto begin = m_records.begin();
    const auto lower = std::lower_bound(begin, m_records.end(), from, StartsBefore);
    const auto upper = std::upper_bound(lower, m_records.end(), to, StartsAfter);
    if (lower < upper) {
        first = static_cast<int>(lower - begin);
        last = static_cast<int>(upper - begin) - 1;
    }
}

void CHistory::FindByScan(const FILETIME& from, const FILETIME& to, int& first, int& last) const {
    const auto inRange = [&](const HistoryRecord& record) { return StartsWithin(record, from, to); };
    const auto firstMatch = std::find_if(m_records.begin(), m_records.end(), inRange);
    if (firstMatch == m_records.end()) {
        return;
    }
    // The reverse search must succeed, as a match is known to exist. base() points one past the
    // match, hence the - 1 below. Starts on days 5, 2, 9 and 3 with a range of days 2 to 3 give
    // first 1 and last 3, with day 9 in between.
    const auto lastMatch = std::find_if(m_records.rbegin(), m_records.rend(), inRange);
    first = static_cast<int>(firstMatch - m_records.begin());
    last = static_cast<int>(lastMatch.base() - m_records.begin()) - 1;
}
