// The SIM's PIN state: +CPIN, Huawei's ^CPIN and ZTE's +ZPINPUK, which tell the attempts left.
#include <string>

#include "modemsim/Responder.h"

namespace modemsim {

namespace {

// The PIN2 of these SIMs is never asked for, so its counters stay full.
constexpr int kPin2Tries = 3;
constexpr int kPuk2Tries = 10;

const char* StateName(SimState state) {
    switch (state) {
        case SimState::PinRequired:
            return "SIM PIN";
        case SimState::PukRequired:
            return "SIM PUK";
        case SimState::Ready:
            break;
    }
    return "READY";
}

}  // namespace

bool Responder::SimPin(const Command& command, Lines& lines) {
    SimCard& sim = m_state.sim;
    switch (command.form) {
        case Form::Read:
            lines.push_back(std::string("+CPIN: ") + StateName(sim.state));
            return true;
        case Form::Test:
            return true;
        case Form::Set:
            break;
        case Form::Action:
            return false;
    }
    const auto pin = command.args.size() == 1 ? Unquote(command.args[0]) : std::nullopt;
    if (!pin) {
        return false;
    }
    const bool numeric = sim.wrongPinAnswer == WrongPinAnswer::CmeError;
    switch (sim.state) {
        case SimState::Ready:
            // Nothing waits for a PIN, so there is nothing to check it against.
            return true;
        case SimState::PukRequired:
            return FailWith(numeric ? "+CME ERROR: 12" : "ERROR");
        case SimState::PinRequired:
            break;
    }
    if (*pin == sim.pin) {
        sim.state = SimState::Ready;
        sim.pinTriesLeft = SimCard::kPinTries;
        return true;
    }
    if (--sim.pinTriesLeft == 0) {
        sim.state = SimState::PukRequired;
    }
    return FailWith(numeric ? "+CME ERROR: 16" : "ERROR");
}

bool Responder::HuaweiSimPin(const Command& command, Lines& lines) {
    if (command.form != Form::Read) {
        return command.form == Form::Test;
    }
    // ^CPIN: <code>,[<times>],<puk_times>,<pin_times>,<puk2_times>,<pin2_times>, where <times> is
    // what the code being asked for has left and stays empty when nothing is asked. Firmware that
    // writes its other ^ answers without a blank after the colon writes one here.
    const SimCard& sim = m_state.sim;
    std::string times;
    if (sim.state == SimState::PinRequired) {
        times = std::to_string(sim.pinTriesLeft);
    } else if (sim.state == SimState::PukRequired) {
        times = std::to_string(sim.pukTriesLeft);
    }
    lines.push_back(std::string("^CPIN: ") + StateName(sim.state) + "," + times + "," +
                    std::to_string(sim.pukTriesLeft) + "," + std::to_string(sim.pinTriesLeft) + "," +
                    std::to_string(kPuk2Tries) + "," + std::to_string(kPin2Tries));
    return true;
}

bool Responder::ZtePinAttempts(const Command& command, Lines& lines) {
    if (command.form != Form::Test) {
        return false;
    }
    lines.push_back("+ZPINPUK: " + std::to_string(m_state.sim.pinTriesLeft) + "," +
                    std::to_string(m_state.sim.pukTriesLeft));
    return true;
}

}  // namespace modemsim
