// A received message as the stick lists it in PDU mode (+CMGL, +CMGR): the service centre's
// address, then an SMS-DELIVER.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "messages/UserData.h"

// The service centre's time stamp, as the sender's local time and its zone.
struct SmsTime {
    int year = 0;  // four digits
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int zoneQuarters = 0;  // quarters of an hour east of UTC

    // Seconds since 1970 in UTC, for ordering messages from different zones.
    long long UtcSeconds() const;
};

struct SmsDeliver {
    std::wstring serviceCentre;
    std::wstring sender;
    SmsTime sent;
    std::wstring text;
    std::optional<MessagePart> part;
};

enum class PduFault { None, NotHex, Short, LengthPastEnd, NotDeliver, BadCoding };

// The fault in words, for the log and the window.
std::wstring PduFaultText(PduFault fault);

// `hex` as the stick writes it; blanks at either end are no fault.
PduFault DecodeDeliver(std::string_view hex, SmsDeliver& out);
