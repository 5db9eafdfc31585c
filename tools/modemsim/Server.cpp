#include "modemsim/Server.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace modemsim {

namespace {

using std::chrono::milliseconds;

// The longest poll: the stop request wakes the loop at once, this bounds the wait should a wake-up
// ever be lost.
constexpr milliseconds kLongestWait{500};

// At least 1 ms, so that a zero or negative setting cannot make the loop spin.
milliseconds Period(int ms) {
    return milliseconds(std::max(ms, 1));
}

}  // namespace

Server::Server(const Options& options, Controls& controls, PseudoTerminal& pty, ClientWatch& clients)
    : m_options(options),
      m_controls(controls),
      m_pty(pty),
      m_clients(clients),
      m_responder(ProfileFor(options.dialect), InsertedSim(options)),
      m_reports(m_responder.GetProfile(), options.signalWander) {
    const auto now = Clock::now();
    m_nextReports = now + Period(options.unsolicitedIntervalMs);
    m_nextFlow = now + Period(options.reportIntervalMs);
    m_responder.State().messages.storeSize = options.messageStoreSize;
    m_responder.State().messages.charset = options.charset;
    m_responder.State().messages.charsetFixed = options.charsetFixed;
    for (const StoredSms& stored : options.storedMessages) {
        if (const std::optional<int> index = m_responder.Receive(stored.store, stored.pdu)) {
            m_responder.State().messages.stores[stored.store][*index].read = stored.read;
        }
    }
}

void Server::Run() {
    while (!m_controls.StopRequested()) {
        const auto now = Clock::now();
        Step(now, m_controls.Current());
        Wait(now);
    }
}

void Server::Step(Clock::time_point now, const Settings& settings) {
    if (std::string injected = m_controls.TakeInjected(); !injected.empty()) {
        m_output.Push(std::move(injected), now);
    }
    FollowDataCall(now, settings);
    TakeDeliveries(now, settings);
    if (m_options.unsolicitedIntervalMs > 0 && now >= m_nextReports) {
        m_nextReports = now + Period(m_options.unsolicitedIntervalMs);
        QueueReports(m_reports.Next(m_responder.State()), now, settings);
    }
    if (m_callUp && m_responder.GetProfile().flowReports && now >= m_nextFlow) {
        m_nextFlow = now + Period(m_options.reportIntervalMs);
        QueueReports({m_flow.Next(now)}, now, settings);
    }
    if (!m_portHungUp) {
        m_outputBlocked = !m_output.WriteDue(m_pty.Master(), now);
    }
}

void Server::TakeDeliveries(Clock::time_point now, const Settings& settings) {
    for (const Delivery& delivery : m_controls.TakeDeliveries()) {
        if (const std::optional<int> index = m_responder.Receive(delivery.store, delivery.pdu)) {
            QueueReports({"+CMTI: \"" + delivery.store + "\"," + std::to_string(*index)}, now, settings);
        }
    }
}

void Server::FollowDataCall(Clock::time_point now, const Settings& settings) {
    if (settings.dataCallUp == m_callUp) {
        return;
    }
    m_callUp = settings.dataCallUp;
    m_responder.State().dataCall = m_callUp;
    if (m_callUp) {
        m_flow.Start(now);
        m_nextFlow = now + Period(m_options.reportIntervalMs);
    }
    // On 3G the stick moves between WCDMA and HSDPA as data starts and stops flowing.
    if (NetworkOf(m_responder.State()) == Network::ThreeG) {
        QueueReports(m_reports.NetworkChange(m_responder.State()), now, settings);
    }
}

void Server::Wait(Clock::time_point now) {
    auto wakeAt = now + kLongestWait;
    if (m_options.unsolicitedIntervalMs > 0) {
        wakeAt = std::min(wakeAt, m_nextReports);
    }
    if (m_callUp) {
        wakeAt = std::min(wakeAt, m_nextFlow);
    }
    if (const auto due = m_output.NextDue(); due && !m_outputBlocked && !m_portHungUp) {
        wakeAt = std::min(wakeAt, *due);
    }
    const auto timeout = std::chrono::ceil<milliseconds>(std::max(wakeAt - Clock::now(), Clock::duration{}));

    pollfd fds[3] = {
        {m_controls.WakeupDescriptor(), POLLIN, 0}, {m_clients.Descriptor(), POLLIN, 0}, {-1, 0, 0}};
    if (!m_portHungUp) {
        fds[2] = {m_pty.Master(), static_cast<short>(POLLIN | (m_outputBlocked ? POLLOUT : 0)), 0};
    }
    if (poll(fds, 3, static_cast<int>(timeout.count())) <= 0) {
        return;
    }
    if (fds[0].revents != 0) {
        m_controls.ClearWakeup();
    }
    if (fds[1].revents != 0) {
        // A client that is gone takes its unread answers and its half-typed line with it. Reading
        // these events before the port's data keeps a new client's first command from being lost.
        m_portHungUp = false;
        if (m_clients.Update()) {
            m_output.Clear();
            m_pty.DiscardUnreadOutput();
            m_reader.Clear();
        }
        // Only with nobody left: a client that has opened meanwhile holds its own exclusive use.
        if (!m_clients.ClientPresent()) {
            m_pty.ReleaseExclusiveUse();
        }
    }
    if (fds[2].revents & POLLIN) {
        ReadCommands(m_controls.Current());
    } else if (fds[2].revents & (POLLHUP | POLLERR)) {
        // Cannot happen while the simulator holds the port side open; should it, wait for the next
        // client instead of polling a hung-up descriptor in a loop.
        m_portHungUp = true;
    }
}

void Server::ReadCommands(const Settings& settings) {
    char buffer[1024];
    const ssize_t length = read(m_pty.Master(), buffer, sizeof buffer);
    if (length < 0 && errno == EIO) {
        m_portHungUp = true;
        return;
    }
    if (length <= 0) {
        return;
    }
    for (const ReceivedLine& line :
         m_reader.Feed(std::string_view(buffer, static_cast<std::size_t>(length)))) {
        m_controls.Record(line.text, Clock::now() < m_answeredAt);
        // A client that wrote and closed at once is gone already: its answer would only wait in the
        // port for the next client.
        if (!settings.silent && m_clients.ClientPresent()) {
            Answer(line, settings);
        }
    }
}

void Server::Answer(const ReceivedLine& line, const Settings& settings) {
    const auto now = Clock::now();
    std::optional<Reply> reply;
    if (line.kind != LineKind::Command) {
        reply = AnswerPromptText(line);
    } else {
        // The echo comes as the characters arrive, before the command runs, so ATE0 is itself echoed.
        if (m_responder.State().echo) {
            m_output.Push(line.text + "\r", now);
        }
        if (line.tooLong) {
            reply = Reply{};
            reply->final = "ERROR";
        } else {
            reply = m_responder.Answer(line.text);
        }
    }
    if (!reply) {
        return;
    }
    const auto due = now + milliseconds(std::max(settings.answerDelayMs, 0));
    if (reply->prompt && reply->final == "OK") {
        // The prompt has no line end: the stick waits on the same line for the text.
        m_output.Push("\r\n> ", due);
        m_answeredAt = due;
        m_reader.ExpectPromptText();
        return;
    }
    std::vector<std::string> pieces;
    for (const std::vector<std::string>& text : reply->texts) {
        AppendBlock(pieces, text, "\r\n");
    }
    AppendBlock(pieces, {reply->final}, "\r\n");
    m_answeredAt = due;
    if (reply->networkChanged) {
        for (const std::string& report : m_reports.NetworkChange(m_responder.State())) {
            AppendBlock(pieces, {report}, m_responder.GetProfile().urcEnd);
        }
    }
    Queue(pieces, due, settings);
    if (!reply->later.empty() && !settings.ussdSilent) {
        std::vector<std::string> later;
        for (const std::string& report : reply->later) {
            AppendBlock(later, {report}, m_responder.GetProfile().urcEnd);
        }
        Queue(later, due + milliseconds(std::max(m_options.ussdAnswerDelayMs, 0)), settings);
    }
}

Reply Server::AnswerPromptText(const ReceivedLine& line) {
    Reply reply =
        m_responder.AnswerPromptText(line.text, line.kind == LineKind::PromptCancelled || line.tooLong);
    if (line.kind == LineKind::PromptText && !reply.texts.empty()) {
        m_controls.RecordSent(line.text);
    }
    return reply;
}

void Server::QueueReports(const std::vector<std::string>& reports, Clock::time_point now,
                          const Settings& settings) {
    // A stick's reports for a closed port are lost, and a hung stick sends none.
    if (!settings.silent && m_clients.ClientPresent()) {
        std::vector<std::string> pieces;
        for (const std::string& report : reports) {
            AppendBlock(pieces, {report}, m_responder.GetProfile().urcEnd);
        }
        Queue(pieces, now, settings);
    }
}

void Server::AppendBlock(std::vector<std::string>& pieces, const std::vector<std::string>& lines,
                         std::string_view end) {
    // One block is CR LF, then its lines each ended: "\r\nManufacturer: huawei\r\nModel: E1552\r\n".
    for (std::size_t i = 0; i < lines.size(); ++i) {
        pieces.push_back((i == 0 ? "\r\n" : "") + lines[i] + std::string(end));
    }
}

void Server::Queue(const std::vector<std::string>& lines, Clock::time_point due, const Settings& settings) {
    if (!settings.splitLines) {
        std::string all;
        for (const std::string& line : lines) {
            all += line;
        }
        m_output.Push(std::move(all), due);
        return;
    }
    // Each line in two writes, cut in the middle of its text, so that neither piece is a whole line.
    const milliseconds pause(m_options.splitPauseMs);
    for (const std::string& line : lines) {
        const std::size_t cut = line.size() / 2;
        m_output.Push(line.substr(0, cut), due, pause);
        m_output.Push(line.substr(cut), due, pause);
    }
}

}  // namespace modemsim
