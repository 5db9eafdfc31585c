// Settings of the pppd backend that tests need. The peer files' folder and the program are set
// through ras/RasBackend.h (SetPeersFolder, SetPppdProgram) and read at each call.
#pragma once

#include <atomic>
#include <string>

#include "ras/Ras.h"
#include "win32/SysTime.h"

namespace tovisk::ras::pppd {

// The folder of network interfaces whose <name>/statistics/{tx_bytes,rx_bytes} give a link's byte
// counts (default /sys/class/net).
void SetInterfaceFolder(std::string folder);

// The folder where pppd writes pppN.pid (default /var/run): with the interface's state it tells
// that a link is up whatever the peer file does with pppd's messages.
void SetRunFolder(std::string folder);

// Takes on a pppd that this program started in an earlier run (the window closed with the link
// left up, or the program killed), still running for this user with its link up: its handle is
// stored in `connection`, works with RasHangUpW, RasGetConnectStatusW and
// RasGetConnectionStatistics, and `notifier` hears RASCS_Connected at once and the link's end
// later. `started` receives when that pppd started (UTC). False when there is no such pppd.
bool AdoptEarlierLink(RasDialFunc notifier, std::atomic<HRASCONN>* connection, SYSTEMTIME* started);

// What the last RasDialW on this thread has to add to its result: when refused, the peer file (and
// its line) or the peers folder to mend; when started, the modem port that was dialled in place of
// the peer file's missing device. Empty when there is nothing to add.
std::wstring LastDialNote();

// The stick's modem port now (a /dev path), dialled when the peer file's device does not exist
// (the stick came up under other numbers); empty when it is not known.
void SetModemPort(std::string path);

}  // namespace tovisk::ras::pppd
