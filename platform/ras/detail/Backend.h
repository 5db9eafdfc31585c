// For implementers inside the layer: what a backend provides to the Ras* calls.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ras/detail/Connection.h"
#include "ras/detail/Secret.h"

namespace tovisk::ras::detail {

struct DialRequest {
    std::wstring entry;
    std::wstring user;
    Secret<wchar_t> password;
};

class Backend {
public:
    virtual ~Backend() = default;

    // The phonebook's entry names in order, or an error code.
    virtual DWORD EnumEntries(std::vector<std::wstring>& names) = 0;
    // Checks the request and does the part of the dial that can fail, leaving a connection that its
    // Start sets going; or returns the error code that refuses the dial.
    virtual DWORD Prepare(const DialRequest& request, RasDialFunc notifier,
                          std::shared_ptr<Connection>& connection) = 0;
    // A link up from an earlier run of the program, taken on as a connection that its Start sets
    // going, with when it started; false when there is none.
    virtual bool AdoptEarlier(RasDialFunc /*notifier*/, std::shared_ptr<Connection>& /*connection*/,
                              std::chrono::system_clock::time_point& /*started*/) {
        return false;
    }
};

Backend& CurrentBackend();
Backend& PppdBackend();
Backend& SimulatedBackend();

// End the backend's thread for good, after the pass under way, if the backend has been made.
void StopPppdBackend();
void StopSimulatedBackend();

}  // namespace tovisk::ras::detail
