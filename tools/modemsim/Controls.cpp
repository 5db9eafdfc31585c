/*
 * Passes work between threads through one mutex and one eventfd. Inject, Deliver and RequestStop
 * change state under the lock and then signal the descriptor, while the Take methods empty a queue
 * in one step. Record and RecordSent only add to logs that callers read back as copies; Record
 * also notifies the condition variable that WaitForReceived sleeps on.
 */
#include "modemsim/Controls.h"

#include <string.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <utility>

namespace modemsim {

// The error is read from errno straight after eventfd() because m_wakeup is declared before
// m_wakeupError; swapping the two members would break this.
Controls::Controls(const Options& options)
    : m_wakeup(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), m_wakeupError(m_wakeup.Valid() ? 0 : errno) {
    m_settings.answerDelayMs = options.answerDelayMs;
    m_settings.splitLines = options.splitLines;
}

bool Controls::Ready(std::string& error) const {
    if (!m_wakeup.Valid()) {
        error = std::string("eventfd failed: ") + strerror(m_wakeupError);
        return false;
    }
    return true;
}

void Controls::Wake() const {
    if (m_wakeup.Valid()) {
        const std::uint64_t one = 1;
        // A full counter already means "wake up", so a failed write loses nothing.
        [[maybe_unused]] const ssize_t ignored = write(m_wakeup.Get(), &one, sizeof one);
    }
}

// One read resets the counter to zero, so many wake-ups collapse into one. Clear before taking the
// queues: clearing afterwards could swallow the signal for work queued in between.
void Controls::ClearWakeup() const {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t ignored = read(m_wakeup.Get(), &count, sizeof count);
}

Settings Controls::Current() const {
    std::lock_guard lock(m_mutex);
    return m_settings;
}

void Controls::Inject(const std::string& bytes) {
    {
        std::lock_guard lock(m_mutex);
        m_injected += bytes;
    }
    Wake();
}

std::string Controls::TakeInjected() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_injected, {});
}

void Controls::Deliver(Delivery delivery) {
    {
        std::lock_guard lock(m_mutex);
        m_deliveries.push_back(std::move(delivery));
    }
    Wake();
}

std::vector<Delivery> Controls::TakeDeliveries() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_deliveries, {});
}

void Controls::RecordSent(std::string pdu) {
    std::lock_guard lock(m_mutex);
    m_sent.push_back(std::move(pdu));
}

std::vector<std::string> Controls::Sent() const {
    std::lock_guard lock(m_mutex);
    return m_sent;
}

void Controls::Record(std::string command, bool early) {
    {
        std::lock_guard lock(m_mutex);
        m_early += early ? 1 : 0;
        m_commands.push_back(std::move(command));
    }
    // Notified after unlocking, so a woken waiter does not run straight into a held mutex.
    m_received.notify_all();
}

std::size_t Controls::EarlyCount() const {
    std::lock_guard lock(m_mutex);
    return m_early;
}

std::vector<std::string> Controls::Received() const {
    std::lock_guard lock(m_mutex);
    return m_commands;
}

// `count` is the total since construction, not the number of new commands: with 3 already
// recorded, waiting for 2 more takes 5. Returns false on timeout.
bool Controls::WaitForReceived(std::size_t count, int timeoutMs) const {
    std::unique_lock lock(m_mutex);
    return m_received.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [&] { return m_commands.size() >= count; });
}

void Controls::RequestStop() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    Wake();
}

bool Controls::StopRequested() const {
    std::lock_guard lock(m_mutex);
    return m_stop;
}

}  // namespace modemsim
