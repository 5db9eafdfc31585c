// A simulated USB modem on a pseudo-terminal: it answers AT commands in the dialect of a Huawei
// E-series stick, a Huawei EC169 or a ZTE stick, and sends unsolicited reports the way they do.
// Tests, discovery and the demo open PortPath() like any serial port.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace modemsim {

enum class Dialect { HuaweiE, HuaweiEC169, Zte };

// How the stick answers a PIN it rejects: firmware differs, and the driver must read both.
enum class WrongPinAnswer {
    Error,     // a bare "ERROR"
    CmeError,  // "+CME ERROR: 16", incorrect password
};

// A received message in one of the stick's stores ("SM" the SIM, "ME" the stick), as its PDU.
struct StoredSms {
    std::string store;
    std::string pdu;
    bool read = false;
};

struct Options {
    Dialect dialect = Dialect::HuaweiE;
    int answerDelayMs = 0;             // pause before each answer
    bool splitLines = false;           // write every answer line in two pieces, a few ms apart
    int reportIntervalMs = 2000;       // period of ^DSFLOWRPT while a data call is marked up
    int unsolicitedIntervalMs = 3000;  // period of the signal, mode and boot reports; 0: none
    // The signal level takes a random step of up to 2 with each report, between 8 and 30, so that
    // its word and bars change now and then; off, it moves a little around its start value.
    bool signalWander = false;
    int splitPauseMs = 10;  // pause between the two pieces of a split line
    // Not empty: the SIM asks for this PIN at power-on, and the stick registers only once it has it.
    std::string simPin{};
    WrongPinAnswer wrongPinAnswer = WrongPinAnswer::Error;
    std::vector<StoredSms> storedMessages{};  // in the stores at power-on, at indexes from 0
    int messageStoreSize = 10;                // messages each store holds
    int ussdAnswerDelayMs = 200;              // from a USSD request's OK to the network's answer
    std::string charset = "IRA";              // +CSCS at power-on: "IRA", "GSM" or "UCS2"
    bool charsetFixed = false;                // AT+CSCS= is refused: the set stays as it is
};

class Simulator {
public:
    explicit Simulator(Options options);
    ~Simulator();  // stops the simulator and closes the pseudo-terminal
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Opens the pseudo-terminal and starts answering; false (with a message on stderr) on failure.
    bool Start();
    // The port to open, an absolute path such as /dev/pts/7.
    std::string PortPath() const;

    // Knobs for tests and the demo; all may be called from any thread at any time.
    void SetAnswerDelay(int milliseconds);
    void SetSplitLines(bool split);
    void SetSilent(bool silent);                    // stops answering and reporting, as a hung stick does
    void SetDataCallUp(bool up);                    // ^DSFLOWRPT reports while up (not in the EC169 dialect)
    void SendUnsolicited(const std::string& line);  // CR LF are added around the line
    void SendRaw(const std::string& bytes);         // garbage, partial lines ...
    void Unplug();                                  // closes the pseudo-terminal: the port sees a hang-up
    // A message arrives: stored at the store's first free index and announced with +CMTI; a full
    // store takes nothing, as a stick stops receiving.
    void DeliverMessage(const std::string& store, const std::string& pdu);
    void SetUssdSilent(bool silent);  // USSD requests are taken, but the network never answers
    // The PDUs that AT+CMGS took, in order.
    std::vector<std::string> SentMessages() const;

    // Commands received so far, in order, without their CR/LF.
    std::vector<std::string> ReceivedCommands() const;
    // Commands that came before the answer to the command before them had been written: a client
    // that waits for each final result sends none.
    std::size_t EarlyCommands() const;
    // Waits until at least `count` commands have been received; false on time-out.
    bool WaitForCommands(std::size_t count, int timeoutMs) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace modemsim
