// The messages of the stores as a person reads them: parts of one message joined in order, newest
// first.
#pragma once

#include <string>
#include <vector>

#include "messages/SmsDeliver.h"

// Where a message lies: "SM" (the SIM) or "ME" (the stick), and its index there.
struct StorePlace {
    std::string store;
    int index = 0;

    bool operator==(const StorePlace&) const = default;
};

struct StoredMessage {
    StorePlace place;
    SmsDeliver message;
};

struct InboxMessage {
    std::wstring sender;
    SmsTime sent;  // of the earliest part
    std::wstring text;
    std::vector<StorePlace> places;  // every part, to delete them together
    bool complete = true;            // false while parts are missing; their places show kMissingPart
};

inline constexpr std::wstring_view kMissingPart = L"[…]";

std::vector<InboxMessage> AssembleInbox(const std::vector<StoredMessage>& stored);
