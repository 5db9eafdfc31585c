// What the knob callers and the serving thread share: the knob settings, bytes to inject, the record
// of received commands and the stop request. Every change wakes the serving thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "modemsim/Fd.h"
#include "modemsim/Simulator.h"

namespace modemsim {

struct Settings {
    int answerDelayMs = 0;
    bool splitLines = false;
    bool silent = false;
    bool dataCallUp = false;
    bool ussdSilent = false;
};

struct Delivery {
    std::string store;
    std::string pdu;
};

class Controls {
public:
    explicit Controls(const Options& options);

    // False with `error` when the wake-up descriptor could not be made.
    bool Ready(std::string& error) const;
    int WakeupDescriptor() const { return m_wakeup.Get(); }
    void ClearWakeup() const;

    template <class Fn>
    void Change(Fn change) {
        {
            std::lock_guard lock(m_mutex);
            change(m_settings);
        }
        Wake();
    }
    Settings Current() const;

    void Inject(const std::string& bytes);
    std::string TakeInjected();

    void Deliver(Delivery delivery);
    std::vector<Delivery> TakeDeliveries();
    void RecordSent(std::string pdu);
    std::vector<std::string> Sent() const;

    // `early`: it came before the answer to the command before it had been written.
    void Record(std::string command, bool early = false);
    std::size_t EarlyCount() const;
    std::vector<std::string> Received() const;
    bool WaitForReceived(std::size_t count, int timeoutMs) const;

    void RequestStop();
    bool StopRequested() const;

private:
    void Wake() const;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_received;
    Settings m_settings;
    std::string m_injected;
    std::vector<std::string> m_commands;
    std::vector<Delivery> m_deliveries;
    std::vector<std::string> m_sent;
    std::size_t m_early = 0;
    bool m_stop = false;
    // Made once by the constructor, so that knobs called before or during Start() race with nothing.
    const Fd m_wakeup;
    const int m_wakeupError;
};

}  // namespace modemsim
