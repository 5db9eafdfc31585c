// The Ras* calls: argument and record checks, then the current backend or the connection itself.
#include <algorithm>
#include <string>

#include "ras/PppdRas.h"
#include "ras/Ras.h"
#include "ras/detail/Backend.h"
#include "ras/detail/ConnectionTable.h"
#include "ras/detail/DialNote.h"

using tovisk::ras::detail::Connections;
using tovisk::ras::detail::CurrentBackend;

namespace {

// A record's text up to its terminator; a field that lacks one ends at the field's end.
template <std::size_t N>
std::wstring ReadField(const WCHAR (&field)[N]) {
    return std::wstring(field, std::find(field, field + N, L'\0'));
}

// Cuts the text to N - 1 characters so the terminator fits: a 300-character name in a
// 257-character field keeps its first 256. What lies behind the terminator is left as it was.
template <std::size_t N>
void WriteField(const std::wstring& text, WCHAR (&field)[N]) {
    const std::size_t length = std::min(text.size(), N - 1);
    std::copy_n(text.data(), length, field);
    field[length] = L'\0';
}

// The common body of both RasDialW overloads, which differ only in how `publish` stores the
// handle: plainly or atomically. On every error return `publish` has not run, so the caller's
// handle variable keeps its old value.
template <class Publish>
DWORD Dial(RASDIALEXTENSIONS* extensions, LPCWSTR phonebook, RASDIALPARAMSW* parameters, DWORD notifierType,
           LPVOID notifier, Publish publish) {
    if (extensions != nullptr || parameters == nullptr || notifierType != 0 || notifier == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    if (phonebook != nullptr) {
        return ERROR_CANNOT_OPEN_PHONEBOOK;
    }
    // The size is checked before any other field is read, since a record of another layout would
    // have its texts at other offsets.
    if (parameters->dwSize != sizeof(RASDIALPARAMSW)) {
        return ERROR_INVALID_SIZE;
    }
    // Only the entry, user and password are taken from the record; the phone number, callback
    // number, domain and the last two fields have no effect on the dial.
    tovisk::ras::detail::DialRequest request;
    request.entry = ReadField(parameters->szEntryName);
    request.user = ReadField(parameters->szUserName);
    request.password.value = ReadField(parameters->szPassword);

    std::shared_ptr<tovisk::ras::detail::Connection> connection;
    // Emptied before Prepare, so that a note left by an earlier dial on this thread is not taken
    // for one about this dial.
    tovisk::ras::detail::SetDialNote({});
    const auto notify = reinterpret_cast<RasDialFunc>(notifier);
    if (const DWORD error = CurrentBackend().Prepare(request, notify, connection)) {
        return error;
    }
    // The handle is stored before Start, because the first notification may run on the service's
    // thread as soon as the connection is started and may read that handle.
    publish(Connections().Add(connection));
    connection->Start();
    return 0;
}

}  // namespace

DWORD RasEnumEntriesW(LPCWSTR reserved, LPCWSTR phonebook, RASENTRYNAMEW* entries, DWORD* byteSize,
                      DWORD* entryCount) {
    if (reserved != nullptr || byteSize == nullptr || entryCount == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    if (phonebook != nullptr) {
        return ERROR_CANNOT_OPEN_PHONEBOOK;
    }
    // Only the first record's dwSize has to be set by the caller; the loop below fills it in for
    // each record it writes.
    if (entries != nullptr && entries->dwSize != sizeof(RASENTRYNAMEW)) {
        return ERROR_INVALID_SIZE;
    }
    std::vector<std::wstring> names;
    if (const DWORD error = CurrentBackend().EnumEntries(names)) {
        return error;
    }
    const auto needed = static_cast<DWORD>(names.size() * sizeof(RASENTRYNAMEW));
    // The caller's size is saved before the same variable is overwritten with the size needed.
    // Both outputs are therefore set on success as well as on ERROR_BUFFER_TOO_SMALL: with three
    // entries and room for two, the caller reads back three records' worth of bytes and a count of
    // 3.
    const DWORD available = *byteSize;
    *byteSize = needed;
    *entryCount = static_cast<DWORD>(names.size());
    // Tested before the buffer, so that an empty phonebook gives 0 even to a caller that passed
    // null to ask for the size.
    if (names.empty()) {
        return 0;
    }
    if (entries == nullptr || available < needed) {
        return ERROR_BUFFER_TOO_SMALL;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        entries[i].dwSize = sizeof(RASENTRYNAMEW);
        WriteField(names[i], entries[i].szEntryName);
    }
    return 0;
}

DWORD RasDialW(RASDIALEXTENSIONS* extensions, LPCWSTR phonebook, RASDIALPARAMSW* parameters,
               DWORD notifierType, LPVOID notifier, HRASCONN* connection) {
    if (connection == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    return Dial(extensions, phonebook, parameters, notifierType, notifier,
                [connection](HRASCONN handle) { *connection = handle; });
}

DWORD RasDialW(RASDIALEXTENSIONS* extensions, LPCWSTR phonebook, RASDIALPARAMSW* parameters,
               DWORD notifierType, LPVOID notifier, std::atomic<HRASCONN>* connection) {
    if (connection == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    return Dial(extensions, phonebook, parameters, notifierType, notifier,
                [connection](HRASCONN handle) { connection->store(handle); });
}

DWORD RasHangUpW(HRASCONN connection) {
    const auto found = Connections().Find(connection);
    return found == nullptr ? ERROR_INVALID_HANDLE : found->HangUp();
}

DWORD RasGetConnectStatusW(HRASCONN connection, RASCONNSTATUSW* status) {
    if (status == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    if (status->dwSize != sizeof(RASCONNSTATUSW)) {
        return ERROR_INVALID_SIZE;
    }
    // The record is checked before the handle, so a call with both wrong gets ERROR_INVALID_SIZE.
    const auto found = Connections().Find(connection);
    if (found == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    found->GetStatus(status->rasconnstate, status->dwError);
    return 0;
}

DWORD RasGetConnectionStatistics(HRASCONN connection, RAS_STATS* statistics) {
    if (statistics == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    if (statistics->dwSize != sizeof(RAS_STATS)) {
        return ERROR_INVALID_SIZE;
    }
    const auto found = Connections().Find(connection);
    return found == nullptr ? ERROR_INVALID_HANDLE : found->GetStatistics(*statistics);
}

namespace tovisk::ras::pppd {

// Returns false without touching `connection` or `started`. On success both are filled before
// Start, since the notifier may run at once and look at them.
bool AdoptEarlierLink(RasDialFunc notifier, std::atomic<HRASCONN>* connection, SYSTEMTIME* started) {
    if (notifier == nullptr || connection == nullptr || started == nullptr) {
        return false;
    }
    std::shared_ptr<detail::Connection> adopted;
    std::chrono::system_clock::time_point since;
    if (!CurrentBackend().AdoptEarlier(notifier, adopted, since)) {
        return false;
    }
    // FILETIME counts 100 ns from 1601; the system clock counts from 1970.
    constexpr std::uint64_t kFrom1601To1970 = 116444736000000000ULL;
    // Microseconds times 10 give units of 100 ns. One second after the start of 1970 is 10,000,000
    // ticks, which makes the stamp 116444736010000000.
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(since.time_since_epoch()).count() * 10);
    const std::uint64_t stamp = kFrom1601To1970 + ticks;
    // FILETIME holds the 64-bit stamp as two halves, the low one first.
    const FILETIME time{static_cast<DWORD>(stamp & 0xFFFFFFFFU), static_cast<DWORD>(stamp >> 32)};
    FileTimeToSystemTime(&time, started);
    *connection = Connections().Add(adopted);
    // Started only after the handle is stored, for the same reason as in Dial.
    adopted->Start();
    return true;
}

}  // namespace tovisk::ras::pppd
