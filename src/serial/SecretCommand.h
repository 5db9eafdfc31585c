// Commands whose argument is a secret (the SIM PIN): how they may be shown, and how a copy of one
// is wiped once it is no longer needed, so that no freed buffer keeps the PIN.
#pragma once

#include <string>
#include <string_view>

// Whether `command` carries a secret in its argument, in any letter case ("at+cpin=" too: firmware
// takes commands in either case).
bool CarriesSecret(std::string_view command);

// A secret command becomes its name and a fixed mask ("AT+CPIN=****"), whatever the secret's length,
// followed by the line end it had; the bytes that held the secret are wiped. Other commands stay as
// they are.
void MaskSecret(std::string& command);

// Overwrites every byte the text has held, then empties it.
void WipeText(std::string& text);
