// The strict forms a profile must have before anything is written as root. The assistant checks
// the same rules, so that it offers only what the helper will write.
#pragma once

#include <string>
#include <string_view>

namespace tovisk::peerwriter {

// What the helper writes: the peer file's name, the stick's modem port, the access point, and the
// plan's public user name and password (a password typed by the user never comes here).
struct Profile {
    std::string name;
    std::string device;
    std::string apn;
    std::string user;
    std::string password;
    bool hasPassword = false;  // a plan password is given (it may be empty): secrets are written
};

// Each check gives the reason for a refusal in words, or an empty text for a value it accepts.

// Letters, digits, '.', '_', '-', at most 32, not "." or "..", not starting with '-' (pppd would
// take it for an option; a slash would leave the folder).
std::string CheckName(std::string_view name);
// Labels of letters, digits and '-' separated by single dots, at most 100 characters.
std::string CheckApn(std::string_view apn);
// Printable text without quotes, backslashes or line ends: it goes between quotes in pppd's files.
std::string CheckCredential(std::string_view what, std::string_view value);
// /dev/ttyUSB<n>, /dev/ttyACM<n> or /dev/serial/by-id/<entry>: the form only, not the device.
std::string CheckDeviceForm(std::string_view device);
// Every rule above, for a whole profile.
std::string CheckProfile(const Profile& profile);

}  // namespace tovisk::peerwriter
