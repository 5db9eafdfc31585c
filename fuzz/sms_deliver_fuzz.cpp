// A received message's PDU, as hexadecimal the stick lists: the input's bytes are the octets, and
// the input itself is tried as the listed text too. Any input gives a message or a fault, and the
// messages decoded join into an inbox that keeps every place they were stored at.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "messages/Hex.h"
#include "messages/Inbox.h"
#include "messages/SmsDeliver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<StoredMessage> stored;
    for (const std::string& hex :
         {HexFromOctets(std::span(data, size)), std::string(reinterpret_cast<const char*>(data), size)}) {
        SmsDeliver message;
        const PduFault fault = DecodeDeliver(hex, message);
        Require(fault == PduFault::None || !PduFaultText(fault).empty(), "every fault has its words");
        if (fault == PduFault::None) {
            // At most 255 septets, octets or UCS2 units of text.
            Require(message.text.size() <= 255, "the text is no longer than its length field allows");
            stored.push_back({{"SM", static_cast<int>(stored.size())}, message});
            stored.push_back({{"ME", static_cast<int>(stored.size())}, message});
        }
    }
    std::size_t places = 0;
    for (const InboxMessage& message : AssembleInbox(stored)) {
        Require(!message.places.empty(), "an inbox message lies somewhere");
        places += message.places.size();
    }
    Require(places == stored.size(), "every stored part belongs to one inbox message");
    return 0;
}
