// Settings of the pppd backend that tests need. The rest comes from the environment at each call:
// TOVISK_PPP_PEERS (the peer files, default /etc/ppp/peers) and TOVISK_PPPD (the program, default
// /usr/sbin/pppd).
#pragma once

#include <string>

namespace tovisk::ras::pppd {

// The folder of network interfaces whose <name>/statistics/{tx_bytes,rx_bytes} give a link's byte
// counts (default /sys/class/net).
void SetInterfaceFolder(std::string folder);

// The folder where pppd writes pppN.pid (default /var/run): with the interface's state it tells
// that a link is up whatever the peer file does with pppd's messages.
void SetRunFolder(std::string folder);

// What the last RasDialW on this thread was refused over, beyond its code's text: the peer file
// (and its line) or the peers folder to mend; empty when there is nothing to add.
std::wstring LastRefusalDetail();

}  // namespace tovisk::ras::pppd
