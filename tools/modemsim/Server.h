// The serving loop: reads commands from the pseudo-terminal, answers them, sends the unsolicited
// reports on time, and waits in poll() between events, never longer than a bound and never spinning.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "modemsim/ClientWatch.h"
#include "modemsim/CommandReader.h"
#include "modemsim/Controls.h"
#include "modemsim/FlowReport.h"
#include "modemsim/OutputQueue.h"
#include "modemsim/PseudoTerminal.h"
#include "modemsim/Responder.h"
#include "modemsim/Unsolicited.h"

namespace modemsim {

class Server {
public:
    Server(const Options& options, Controls& controls, PseudoTerminal& pty, ClientWatch& clients);

    // Serves until the controls ask it to stop.
    void Run();

private:
    using Clock = std::chrono::steady_clock;

    void Step(Clock::time_point now, const Settings& settings);
    void Wait(Clock::time_point now);
    void ReadCommands(const Settings& settings);
    void Answer(const ReceivedLine& line, const Settings& settings);
    // The answer to text typed after the prompt.
    Reply AnswerPromptText(const ReceivedLine& line);
    void TakeDeliveries(Clock::time_point now, const Settings& settings);
    void FollowDataCall(Clock::time_point now, const Settings& settings);
    void QueueReports(const std::vector<std::string>& reports, Clock::time_point now,
                      const Settings& settings);
    static void AppendBlock(std::vector<std::string>& pieces, const std::vector<std::string>& lines,
                            std::string_view end);
    void Queue(const std::vector<std::string>& lines, Clock::time_point due, const Settings& settings);

    const Options m_options;
    Controls& m_controls;
    PseudoTerminal& m_pty;
    ClientWatch& m_clients;
    Responder m_responder;
    UnsolicitedReports m_reports;
    FlowReport m_flow;
    CommandReader m_reader;
    OutputQueue m_output;
    bool m_outputBlocked = false;
    bool m_portHungUp = false;
    bool m_callUp = false;
    // When the final result of the last command answered is written: a command that comes before
    // then was sent without waiting for it.
    Clock::time_point m_answeredAt;
    Clock::time_point m_nextReports;
    Clock::time_point m_nextFlow;
};

}  // namespace modemsim
