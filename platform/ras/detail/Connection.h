// For implementers inside the layer: one dial and the link it brings up, as the Ras* calls see it.
// The base class owns what both backends share: the notifier and the rule that nothing is reported
// after a successful hang-up, the last reported state, and the hang-up sequence.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ras/Ras.h"

namespace tovisk::ras::detail {

class Connection {
public:
    explicit Connection(RasDialFunc notifier);
    virtual ~Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Sets the dial going; called once, after the caller has the handle.
    virtual void Start() = 0;
    virtual DWORD GetStatistics(RAS_STATS& statistics) = 0;

    DWORD HangUp();
    void GetStatus(RASCONNSTATE& state, DWORD& error) const;

    void SetHandle(HRASCONN handle) { m_handle = handle; }
    HRASCONN Handle() const { return m_handle; }

protected:
    using Clock = std::chrono::steady_clock;

    // A refusal of the hang-up (0 lets it go ahead); a refused hang-up changes nothing.
    virtual DWORD RefuseHangUp() { return 0; }
    // Takes the link down after a successful hang-up.
    virtual void EndLink() = 0;

    // Reports a progress state (error 0) or the failure of the dial, unless the dialler has hung up.
    void Notify(RASCONNSTATE state, DWORD error);
    // The link came up and then ended by itself: the handle is forgotten and RASCS_Disconnected
    // reported, with the reason's code or 0.
    void ReportEnd(DWORD error);
    // When RASCS_Connected was reported; false before.
    bool ConnectedSince(Clock::time_point& since) const;

private:
    // Ends notification for good, after one that may be under way on the service's thread; false
    // when the link's end was reported already or it was stopped before (nothing left to hang up).
    bool StopNotifications();
    void Deliver(RASCONNSTATE state, DWORD error, bool ends);

    const RasDialFunc m_notifier;
    HRASCONN m_handle = nullptr;

    // The thread that is in the notifier, if any: a hang-up from another thread waits for it to
    // return; the notifier itself may hang up.
    std::mutex m_notifyLock;
    std::condition_variable m_notifierReturned;
    std::thread::id m_notifyingThread;
    bool m_stopped = false;
    bool m_endReported = false;

    mutable std::mutex m_stateLock;
    RASCONNSTATE m_state = RASCS_OpenPort;
    DWORD m_error = 0;
    bool m_connected = false;
    Clock::time_point m_connectedAt;
};

}  // namespace tovisk::ras::detail
