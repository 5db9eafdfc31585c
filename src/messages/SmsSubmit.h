// A message to send, as SMS-SUBMIT PDUs for AT+CMGS in PDU mode: 7-bit where every character is
// in the default alphabet or its extension, else UCS2; split into parts beyond one message's room.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SubmitPdu {
    std::string hex;         // the service centre's address and the TPDU
    std::size_t tpduOctets;  // what AT+CMGS is told: the TPDU without the service centre
};

enum class SubmitFault { None, BadRecipient, BadServiceCentre, Empty, TooLong };

std::wstring SubmitFaultText(SubmitFault fault);

struct SubmitRequest {
    std::wstring recipient;
    std::wstring text;
    std::wstring serviceCentre;  // empty: the one the stick has
    std::uint8_t reference = 0;  // shared by the parts of one message
};

// The parts in order; empty with the fault when the request cannot be sent.
std::vector<SubmitPdu> EncodeSubmit(const SubmitRequest& request, SubmitFault& fault);
