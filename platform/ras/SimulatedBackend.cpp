// The simulated dial-up service: a timer queue on the service's thread walks each dial through its
// states; the counters of a connected link grow with the time since it came up.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <utility>

#include "ras/SimulatedRas.h"
#include "ras/detail/Backend.h"
#include "ras/detail/ServiceThread.h"
#include "win32/Setting.h"

namespace tovisk::ras::detail {

namespace {

using Clock = std::chrono::steady_clock;

// A timer further away than this is waited for in several passes, so each pass stays short.
constexpr auto kLongestWait = std::chrono::milliseconds(200);

// In the order of the walk: SimConnection::Step uses the position here as its index, and m_delays
// has one delay for each position. RASCS_Connected has to stay last, because the link is told as
// up after the last state.
const std::vector<RASCONNSTATE> kDialStates{
    RASCS_OpenPort,        RASCS_PortOpened,          RASCS_ConnectDevice,
    RASCS_DeviceConnected, RASCS_AllDevicesConnected, RASCS_Authenticate,
    RASCS_AuthAck,         RASCS_Authenticated,       RASCS_Connected,
};

// What the sim:: functions change, read and written under the service's lock. An error of 0 means
// that the call or state in question does not fail.
struct Settings {
    std::vector<std::wstring> entries;
    DWORD defaultDelay = 200;
    // Delays for single states; a state missing here takes defaultDelay.
    std::map<RASCONNSTATE, DWORD> delays;
    RASCONNSTATE failState = RASCS_OpenPort;
    DWORD failError = 0;
    DWORD refuseError = 0;
    DWORD hangUpError = 0;
    DWORD sentPerSecond = 4 * 1024;
    DWORD receivedPerSecond = 24 * 1024;
    std::deque<sim::Sample> script;
    sim::LinkObserver linkObserver;
};

// Kept outside Settings, so that Reset, which replaces the settings as a whole, comes back to the
// names given to SetDefaultEntries.
win32::Setting<std::vector<std::wstring>>& DefaultEntries() {
    static win32::Setting<std::vector<std::wstring>> entries{{L"Demo Internet"}};
    return entries;
}

Settings Defaults() {
    Settings settings;
    settings.entries = DefaultEntries().Get();
    return settings;
}

class SimService;

// One simulated dial. Its delays and its failure are copied in when it is prepared, so later
// changes of those settings leave a dial under way alone. It must be owned by a shared_ptr, as
// Prepare makes it, because its timers find it again through weak_from_this.
class SimConnection : public Connection, public std::enable_shared_from_this<SimConnection> {
public:
    SimConnection(SimService& service, RasDialFunc notifier, std::vector<DWORD> delays,
                  RASCONNSTATE failState, DWORD failError)
        : Connection(notifier),
          m_service(service),
          m_delays(std::move(delays)),
          m_failState(failState),
          m_failError(failError) {}

    // Even the first state goes through the timer queue, so the notifier is not called on the
    // thread that dials.
    void Start() override { ScheduleStep(0); }
    DWORD GetStatistics(RAS_STATS& statistics) override;

    bool IsUp() const {
        Clock::time_point since;
        return !m_ended && ConnectedSince(since);
    }
    // The exchange lets only the first end count: a drop that was queued before a hang-up but runs
    // after it reports nothing.
    void Drop(DWORD error) {
        if (!m_ended.exchange(true)) {
            ReportEnd(error);
            TellLinkDown();
        }
    }

protected:
    DWORD RefuseHangUp() override;
    // The flag is set before the observer is told. If TellLinkUp gets the link's lock first, the
    // observer hears up and then down; if it comes second, it sees the flag and stays silent.
    void EndLink() override {
        m_ended = true;
        TellLinkDown();
    }

private:
    void ScheduleStep(std::size_t index);
    void Step(std::size_t index) {
        // A step already queued when the link ended stops here, and with it the chain, since each
        // step schedules the next.
        if (m_ended) {
            return;
        }
        const RASCONNSTATE state = kDialStates[index];
        // The failing state is reported once, with the error, and nothing further is scheduled.
        // With a failure of 691 at RASCS_Authenticate, the notifier hears five states with 0 and
        // then RASCS_Authenticate with 691.
        if (m_failError != 0 && state == m_failState) {
            Notify(state, m_failError);
            return;
        }
        Notify(state, 0);
        if (index + 1 < kDialStates.size()) {
            ScheduleStep(index + 1);
        } else {
            TellLinkUp();
        }
    }
    void TellLinkUp();
    void TellLinkDown();

    SimService& m_service;
    const std::vector<DWORD> m_delays;
    const RASCONNSTATE m_failState;
    const DWORD m_failError;
    std::atomic<bool> m_ended = false;
    // A hang-up on another thread may end the link while its start is being told: the lock keeps
    // the two in order, and the observer hears of an end only after it heard of the start.
    std::mutex m_linkLock;
    bool m_toldUp = false;
};

// Holds the settings, the timer queue and the list of connections under one lock. Timer actions
// run on the service's thread with that lock released, because they call notifiers and observers
// and come back for the settings or to schedule the next step.
class SimService : public Backend {
public:
    SimService() : m_settings(Defaults()), m_thread([this] { return Pass(); }) {}

    DWORD EnumEntries(std::vector<std::wstring>& names) override {
        std::lock_guard lock(m_lock);
        names = m_settings.entries;
        return 0;
    }

    DWORD Prepare(const DialRequest& request, RasDialFunc notifier,
                  std::shared_ptr<Connection>& connection) override {
        std::lock_guard lock(m_lock);
        // A set refusal wins over the entry lookup, so it is returned for an unknown name too.
        if (m_settings.refuseError != 0) {
            return m_settings.refuseError;
        }
        const auto& entries = m_settings.entries;
        if (std::find(entries.begin(), entries.end(), request.entry) == entries.end()) {
            return ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
        }
        std::vector<DWORD> delays;
        // Each state's delay is settled now. With the default of 200 ms and no others set, the
        // nine states take at least 1800 ms to reach RASCS_Connected.
        for (const RASCONNSTATE state : kDialStates) {
            const auto found = m_settings.delays.find(state);
            delays.push_back(found == m_settings.delays.end() ? m_settings.defaultDelay : found->second);
        }
        auto made = std::make_shared<SimConnection>(*this, notifier, std::move(delays), m_settings.failState,
                                                    m_settings.failError);
        // Drops connections that no longer exist, so the list does not grow with every dial.
        std::erase_if(m_connections, [](const auto& known) { return known.expired(); });
        m_connections.push_back(made);
        connection = std::move(made);
        return 0;
    }

    // A copy, taken under the service's lock and called without it.
    sim::LinkObserver CurrentLinkObserver();

    // Runs `change` under the lock and returns its result by value. `change` must not call back
    // into the service: the mutex is not recursive.
    template <class Change>
    auto WithSettings(Change change) {
        std::lock_guard lock(m_lock);
        return change(m_settings);
    }

    // The notification ends a wait for a later timer, so that the pass looks at the queue again;
    // Wake starts the thread anew if it ended on an empty queue. Timers due at the same moment run
    // in the order they were added.
    void Schedule(Clock::duration delay, std::function<void()> action) {
        {
            std::lock_guard lock(m_lock);
            m_timers.emplace(Clock::now() + delay, std::move(action));
        }
        m_changed.notify_all();
        m_thread.Wake();
    }

    void DropConnected(DWORD error) {
        std::lock_guard lock(m_lock);
        for (const auto& known : m_connections) {
            if (const auto connection = known.lock(); connection != nullptr && connection->IsUp()) {
                // Queued rather than called here: Drop asks the service for the observer and would
                // block on the lock held by this function. The action holds the connection itself,
                // not a weak reference, so it lives until its end is reported.
                m_timers.emplace(Clock::now(), [connection, error] { connection->Drop(error); });
            }
        }
        m_changed.notify_all();
        m_thread.Wake();
    }

    // The flag has to be set before the wait is cut short and the thread joined, or the pass would
    // find nothing changed and wait again.
    void Stop() {
        {
            std::lock_guard lock(m_lock);
            m_stopping = true;
        }
        // Cuts short the wait for the next timer.
        m_changed.notify_all();
        m_thread.Stop();
    }

    DWORD Statistics(bool up, Clock::time_point since, RAS_STATS& statistics) {
        std::lock_guard lock(m_lock);
        auto& script = m_settings.script;
        // A script takes the place of the growing counters. Each call uses up one sample, but the
        // last one stays: samples A and B answer three calls with A, B and B. A sample with an
        // error leaves the record untouched.
        if (!script.empty()) {
            const sim::Sample sample = script.front();
            if (script.size() > 1) {
                script.pop_front();
            }
            if (sample.error != 0) {
                return sample.error;
            }
            statistics.dwBytesXmited = sample.bytesSent;
            statistics.dwBytesRcved = sample.bytesReceived;
            statistics.dwConnectDuration = sample.connectDurationMs;
            return 0;
        }
        const auto elapsed =
            up ? std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count()
               : std::int64_t{0};
        // Worked out in 64 bits, as milliseconds times a rate soon exceed 32. After 1500 ms at
        // 4096 bytes per second the count is 6144.
        const auto grown = [elapsed](DWORD perSecond) {
            return static_cast<ULONGLONG>(elapsed) * perSecond / 1000;
        };
        statistics.dwBytesXmited = grown(m_settings.sentPerSecond);
        statistics.dwBytesRcved = grown(m_settings.receivedPerSecond);
        statistics.dwConnectDuration = static_cast<DWORD>(elapsed);
        return 0;
    }

private:
    // One turn of the service's thread: runs at most one timer. True asks for another turn; false
    // lets the thread end until the next Wake.
    bool Pass() {
        std::function<void()> action;
        {
            std::unique_lock lock(m_lock);
            // Timers left when the service stops are never run: their dials stay where they were.
            if (m_stopping || m_timers.empty()) {
                return false;
            }
            const auto due = m_timers.begin()->first;
            if (due > Clock::now()) {
                // Returns after the wait without running anything, because meanwhile an earlier
                // timer may have been added or the service stopped. A timer 500 ms away is
                // normally waited for in passes of about 200, 200 and 100 ms.
                m_changed.wait_until(lock, std::min(due, Clock::now() + kLongestWait));
                return true;
            }
            // Taken out of the queue before the lock is released, since the action may itself add
            // timers.
            action = std::move(m_timers.begin()->second);
            m_timers.erase(m_timers.begin());
        }
        action();
        return true;
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    Settings m_settings;
    std::multimap<Clock::time_point, std::function<void()>> m_timers;
    // Weak, so that the service does not keep alive a connection that its other owners have let
    // go.
    std::vector<std::weak_ptr<SimConnection>> m_connections;
    bool m_stopping = false;
    // Last, so that it starts after everything its passes use.
    ServiceThread m_thread;
};

// Set once the service exists, so that a shutdown can stop it without creating it first.
std::atomic<SimService*> g_madeSimService{nullptr};

SimService& TheSimService() {
    // Never destroyed, so that no call made while the process exits finds it gone; its thread is
    // ended by the layer's shutdown.
    static auto* const service = [] {
        auto* made = new SimService;
        g_madeSimService = made;
        return made;
    }();
    return *service;
}

DWORD SimConnection::GetStatistics(RAS_STATS& statistics) {
    Clock::time_point since;
    const bool up = !m_ended && ConnectedSince(since);
    return m_service.Statistics(up, since, statistics);
}

sim::LinkObserver SimService::CurrentLinkObserver() {
    return WithSettings([](const Settings& settings) { return settings.linkObserver; });
}

void SimConnection::TellLinkUp() {
    std::lock_guard hold(m_linkLock);
    if (m_ended) {
        return;
    }
    // Only a start an observer heard of is followed by its end: one set later (by the next test)
    // must not hear of the end of a link it never saw.
    if (const sim::LinkObserver observer = m_service.CurrentLinkObserver()) {
        m_toldUp = true;
        observer(true);
    }
}

void SimConnection::TellLinkDown() {
    std::lock_guard hold(m_linkLock);
    // Clears the mark as it reads it, so the end is told once even when both a drop and a hang-up
    // come here.
    if (!std::exchange(m_toldUp, false)) {
        return;
    }
    if (const sim::LinkObserver observer = m_service.CurrentLinkObserver()) {
        observer(false);
    }
}

// Read anew at each call, so FailHangUp also affects connections that are already up.
DWORD SimConnection::RefuseHangUp() {
    return m_service.WithSettings([](const Settings& settings) { return settings.hangUpError; });
}

void SimConnection::ScheduleStep(std::size_t index) {
    // The timer holds only a weak reference: if the connection is gone when the delay has passed,
    // the step does nothing and the chain ends.
    m_service.Schedule(std::chrono::milliseconds(m_delays[index]), [weak = weak_from_this(), index] {
        if (const auto connection = weak.lock()) {
            connection->Step(index);
        }
    });
}

}  // namespace

Backend& SimulatedBackend() {
    return TheSimService();
}

void StopSimulatedBackend() {
    if (SimService* service = g_madeSimService) {
        service->Stop();
    }
}

}  // namespace tovisk::ras::detail

namespace tovisk::ras::sim {

using detail::Settings;
using detail::TheSimService;

// Resets the settings alone: connections and queued timers stay, and so do the default entries.
void Reset() {
    TheSimService().WithSettings([](Settings& settings) { settings = detail::Defaults(); });
}

void SetEntries(std::vector<std::wstring> names) {
    TheSimService().WithSettings([&names](Settings& settings) { settings.entries = std::move(names); });
}

void SetDefaultEntries(std::vector<std::wstring> names) {
    // Copied here first, because the next line moves the names away.
    detail::DefaultEntries().Set(names);
    SetEntries(std::move(names));
}

const std::vector<RASCONNSTATE>& DialStates() {
    return detail::kDialStates;
}

// Also forgets the delays of single states, so a caller that wants both sets this one first.
void SetStateDelay(DWORD milliseconds) {
    TheSimService().WithSettings([milliseconds](Settings& settings) {
        settings.defaultDelay = milliseconds;
        settings.delays.clear();
    });
}

void SetStateDelay(RASCONNSTATE state, DWORD milliseconds) {
    TheSimService().WithSettings(
        [state, milliseconds](Settings& settings) { settings.delays[state] = milliseconds; });
}

// False, with nothing changed, for a state the walk does not pass, such as RASCS_AuthNotify. An
// error of 0 switches the failure off again.
bool FailAt(RASCONNSTATE state, DWORD error) {
    const auto& states = detail::kDialStates;
    if (std::find(states.begin(), states.end(), state) == states.end()) {
        return false;
    }
    TheSimService().WithSettings([state, error](Settings& settings) {
        settings.failState = state;
        settings.failError = error;
    });
    return true;
}

void RefuseDial(DWORD error) {
    TheSimService().WithSettings([error](Settings& settings) { settings.refuseError = error; });
}

void FailHangUp(DWORD error) {
    TheSimService().WithSettings([error](Settings& settings) { settings.hangUpError = error; });
}

void SetByteRates(DWORD sentPerSecond, DWORD receivedPerSecond) {
    TheSimService().WithSettings([=](Settings& settings) {
        settings.sentPerSecond = sentPerSecond;
        settings.receivedPerSecond = receivedPerSecond;
    });
}

// Replaces what is left of an earlier script; an empty list brings back the counters that grow
// with time.
void ScriptStatistics(std::vector<Sample> samples) {
    TheSimService().WithSettings(
        [&samples](Settings& settings) { settings.script.assign(samples.begin(), samples.end()); });
}

// Only queues the ends: they are reported on the service's thread, possibly after this call has
// returned.
void DropConnections(DWORD error) {
    TheSimService().DropConnected(error);
}

// An empty observer turns the reports off.
void SetLinkObserver(LinkObserver observer) {
    TheSimService().WithSettings(
        [&observer](Settings& settings) { settings.linkObserver = std::move(observer); });
}

}  // namespace tovisk::ras::sim
