// The thread that carries on writes nobody may be waiting for.
#include "win32/detail/BackgroundIo.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "win32/detail/Poll.h"

namespace tovisk::win32::detail {

namespace {

class BackgroundIo {
public:
    BackgroundIo() : m_wake(NewWakeFd()) {}

    void Add(const std::shared_ptr<IoSource>& source, IoDirection direction) {
        const std::lock_guard lock(m_mutex);
        // Without a wake-up descriptor or a thread the writes are still carried on by their
        // waiters and by the next write on the port, only not while nobody waits.
        if (!m_wake || !StartOnce()) {
            return;
        }
        // One entry per request, never merged: the thread drops an entry only when its source has
        // nothing pending, so a request added meanwhile keeps an entry of its own.
        m_entries.push_back({m_nextId++, source, direction});
        Ring();
    }

    void Ring() const { RingWakeFd(m_wake); }

private:
    struct Entry {
        std::uint64_t id;
        std::weak_ptr<IoSource> source;
        IoDirection direction;
    };

    // Under m_mutex.
    bool StartOnce() {
        if (!m_started) {
            try {
                std::thread([this] { Run(); }).detach();
                m_started = true;
            } catch (const std::system_error&) {
            }
        }
        return m_started;
    }

    void Run() {
        for (;;) {
            std::vector<Entry> entries;
            {
                const std::lock_guard lock(m_mutex);
                // Nothing left to carry: the thread ends, and the next such write starts another.
                if (m_entries.empty()) {
                    m_started = false;
                    return;
                }
                entries = m_entries;
            }
            std::vector<ActiveIo> active;
            std::vector<pollfd> fds{{m_wake.Get(), POLLIN, 0}};
            std::vector<std::optional<PollClock::time_point>> due;
            std::optional<PollClock::duration> timeout;
            const auto now = PollClock::now();
            std::vector<std::uint64_t> finished;
            for (const Entry& entry : entries) {
                auto source = entry.source.lock();
                const IoWatch watch = source ? source->Watch(entry.direction) : IoWatch{};
                if (watch.fd < 0) {
                    finished.push_back(entry.id);
                    continue;
                }
                active.push_back({std::move(source), entry.direction});
                fds.push_back({watch.fd, watch.events, 0});
                due.push_back(watch.due);
                timeout = Sooner(timeout, watch.due, now);
            }
            Forget(finished);
            if (active.empty()) {
                continue;
            }
            PollFor(fds, timeout);
            if ((fds[0].revents & POLLIN) != 0) {
                DrainWakeFd(m_wake);
            }
            const auto woke = PollClock::now();
            for (std::size_t i = 0; i < active.size(); ++i) {
                const short revents = fds[i + 1].revents;
                if (revents != 0 || (due[i] && woke >= *due[i])) {
                    active[i].source->Drive(active[i].direction, revents);
                }
            }
        }
    }

    void Forget(const std::vector<std::uint64_t>& ids) {
        if (ids.empty()) {
            return;
        }
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_entries, [&](const Entry& entry) {
            return std::find(ids.begin(), ids.end(), entry.id) != ids.end();
        });
    }

    std::mutex m_mutex;
    const UniqueFd m_wake;
    bool m_started = false;
    std::uint64_t m_nextId = 0;
    std::vector<Entry> m_entries;
};

// Left alive at exit: its thread may still be asleep in poll() while statics are destroyed.
BackgroundIo& Instance() {
    static auto* instance = new BackgroundIo;
    return *instance;
}

}  // namespace

void CarryOnInBackground(const std::shared_ptr<IoSource>& source, IoDirection direction) {
    Instance().Add(source, direction);
}

void NoteBackgroundRequestEnded() {
    Instance().Ring();
}

}  // namespace tovisk::win32::detail
