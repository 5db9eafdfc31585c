// The store of finished dial-up connections: one process-wide object holding every record in memory,
// mirrored in the file "History" of the current directory, which is read once when the store is
// created and afterwards only appended to. Used on the GUI thread only, so it takes no lock.
#pragma once

#include <string>
#include <vector>

#include "win32/SysTime.h"

// The byte counts are 64 bits wide: a session can pass 2 GiB.
struct HistoryRecord {
    FILETIME startTime;
    FILETIME endTime;
    LONGLONG bytesReceived;
    LONGLONG bytesSent;
};

// The time stamps that bound a range of days: fromDate 00:00:00.000 and toDate 23:59:59.999 UTC,
// whatever time of day the two dates hold. False when either is no calendar date.
bool DayRangeBounds(const SYSTEMTIME& fromDate, const SYSTEMTIME& toDate, FILETIME& from, FILETIME& to);
// Whether the record started from `from` to `to`, both included.
bool StartsWithin(const HistoryRecord& record, const FILETIME& from, const FILETIME& to);

class CHistory {
public:
    CHistory(const CHistory&) = delete;
    CHistory& operator=(const CHistory&) = delete;

    // Creates and loads the store on the first call.
    static CHistory* Instance();
    // Discards the store and its records; a later Instance loads the file afresh. Records the file
    // could not take are tried once more, and those it still refuses go to standard error in the
    // file's own line form, so that nothing is lost.
    static void Shutdown();

    // The record is kept in memory for the rest of the run even when the file cannot take it, and
    // written with the next record the file takes. The first failure of a run is told in a box
    // (caption "Error"), or on standard error once the program is stopping. A time that is no valid
    // calendar time is stored as time stamp 0.
    void AddRecord(LONGLONG bytesReceived, LONGLONG bytesSent, const SYSTEMTIME& start,
                   const SYSTEMTIME& end);
    // first and last are the indexes of the first and the last record that started from fromDate
    // 00:00:00.000 to toDate 23:59:59.999 UTC, both -1 when none did. Records between them are not
    // tested, so in a list out of start order they need not be in the range.
    void FindRange(const SYSTEMTIME& fromDate, const SYSTEMTIME& toDate, int& first, int& last) const;

    // In file order, then in the order added; never changed once added.
    const std::vector<HistoryRecord>& GetRecords() const { return m_records; }

private:
    CHistory() = default;

    ~CHistory();

    void LoadFile();
    void WriteUnwritten();
    void FindInStartOrder(const FILETIME& from, const FILETIME& to, int& first, int& last) const;
    void FindByScan(const FILETIME& from, const FILETIME& to, int& first, int& last) const;

    std::vector<HistoryRecord> m_records;
    // True while no record started before the one ahead of it, as when every record came from the
    // clock; range queries then need no walk through the list.
    bool m_inStartOrder = true;
    // The lines of records the file has not taken yet, oldest first.
    std::string m_unwritten;
    bool m_failureTold = false;

    static CHistory* s_pInstance;
};
