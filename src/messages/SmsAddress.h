// Phone numbers in PDUs: the service centre's address and a sender's or recipient's address.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "messages/Hex.h"
#include "messages/PduReader.h"

// The service centre's address at the head of a PDU: its length in octets, the type, the digits.
// Empty when the length is 0 (the stick's own number is used). Nothing when it runs past the end.
std::optional<std::wstring> ReadServiceCentre(CPduReader& reader);

// An originating address: its length in digits, the type, the digits; alphanumeric senders
// ("Vodafone") are 7-bit text. An international number gets its "+".
std::optional<std::wstring> ReadAddress(CPduReader& reader);

// A number that may be sent to or through: an optional "+" and 1 to 20 digits. Anything else
// could not be written as semi-octets, or would reach the AT line.
bool IsDialableNumber(std::wstring_view number);

// The address fields for a dialable number: service centre form (length in octets) or
// destination form (length in digits). An empty service centre is the single length octet 0.
Octets ServiceCentreField(std::wstring_view number);
Octets DestinationField(std::wstring_view number);
