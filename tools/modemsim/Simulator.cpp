/*
 * Runs a Server on its own thread and hands it the caller's requests. Start opens the
 * pseudo-terminal and the client watch before the thread begins; settings, injected bytes and
 * deliveries then reach the serving loop through the shared Controls. Unplug ends the thread
 * before it closes what the thread uses.
 */
#include "modemsim/Simulator.h"

#include <cstdio>
#include <thread>

#include "modemsim/ClientWatch.h"
#include "modemsim/Controls.h"
#include "modemsim/PseudoTerminal.h"
#include "modemsim/Server.h"

namespace modemsim {

struct Simulator::Impl {
    explicit Impl(const Options& options) : options(options), controls(options) {}

    // Ends the serving thread; the pseudo-terminal stays open.
    void StopServing() {
        // Not joinable before Start or after an earlier stop, so Unplug followed by the destructor
        // joins just once.
        if (thread.joinable()) {
            controls.RequestStop();
            thread.join();
        }
    }

    const Options options;
    Controls controls;
    PseudoTerminal pty;
    ClientWatch clients;
    std::thread thread;
    // Stays true after Unplug, so a simulator cannot be started a second time.
    bool started = false;
};

Simulator::Simulator(Options options) : m_impl(std::make_unique<Impl>(options)) {}

Simulator::~Simulator() {
    Unplug();
}

bool Simulator::Start() {
    Impl& impl = *m_impl;
    if (impl.started) {
        std::fprintf(stderr, "modemsim: the simulator was started already\n");
        return false;
    }
    std::string error;
    if (!impl.controls.Ready(error) || !impl.pty.Open(error) || !impl.clients.Start(impl.pty.Path(), error)) {
        std::fprintf(stderr, "modemsim: %s\n", error.c_str());
        impl.clients.Stop();
        impl.pty.Close();
        return false;
    }
    impl.started = true;
    // The Server holds references into Impl, so Impl must outlive the thread; the destructor joins
    // it through Unplug.
    impl.thread = std::thread([&impl] { Server(impl.options, impl.controls, impl.pty, impl.clients).Run(); });
    return true;
}

std::string Simulator::PortPath() const {
    return m_impl->pty.Path();
}

void Simulator::SetAnswerDelay(int milliseconds) {
    m_impl->controls.Change([milliseconds](Settings& s) { s.answerDelayMs = milliseconds; });
}

void Simulator::SetSplitLines(bool split) {
    m_impl->controls.Change([split](Settings& s) { s.splitLines = split; });
}

void Simulator::SetSilent(bool silent) {
    m_impl->controls.Change([silent](Settings& s) { s.silent = silent; });
}

void Simulator::SetDataCallUp(bool up) {
    m_impl->controls.Change([up](Settings& s) { s.dataCallUp = up; });
}

void Simulator::SendUnsolicited(const std::string& line) {
    // Injected text skips the silent setting, so it is queued even while commands go unanswered.
    m_impl->controls.Inject("\r\n" + line + "\r\n");
}

void Simulator::SendRaw(const std::string& bytes) {
    m_impl->controls.Inject(bytes);
}

void Simulator::Unplug() {
    // The loop polls descriptors of both members below, so it must have ended before they close.
    m_impl->StopServing();
    m_impl->clients.Stop();
    m_impl->pty.Close();
}

void Simulator::DeliverMessage(const std::string& store, const std::string& pdu) {
    // While silent or without a client the message is still stored if there is room, but its +CMTI
    // is dropped.
    m_impl->controls.Deliver({store, pdu});
}

void Simulator::SetUssdSilent(bool silent) {
    m_impl->controls.Change([silent](Settings& s) { s.ussdSilent = silent; });
}

std::vector<std::string> Simulator::SentMessages() const {
    return m_impl->controls.Sent();
}

std::vector<std::string> Simulator::ReceivedCommands() const {
    return m_impl->controls.Received();
}

std::size_t Simulator::EarlyCommands() const {
    return m_impl->controls.EarlyCount();
}

bool Simulator::WaitForCommands(std::size_t count, int timeoutMs) const {
    return m_impl->controls.WaitForReceived(count, timeoutMs);
}

}  // namespace modemsim
