/*
 * Turns the stored messages into the list a person reads. Messages without part information go
 * straight in; the others are first grouped by sender, reference and count, then each group is
 * joined into one message. The groups hold pointers into the caller's list, which has to stay
 * unchanged until the joining is done. A final sort puts the newest first.
 */
#include "messages/Inbox.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

// Parts belong together by sender, reference and count.
using PartKey = std::tuple<std::wstring, unsigned, unsigned>;

InboxMessage Alone(const StoredMessage& stored) {
    return {stored.message.sender, stored.message.sent, stored.message.text, {stored.place}, true};
}

// Walks the parts by sequence, with `expected` as the next number wanted. With a total of 3 and
// parts 1 and 3 stored, the text is part 1, the marker, part 3, and the message is incomplete.
// `parts` must not be empty, and each must have its `part` set.
InboxMessage Joined(std::vector<const StoredMessage*> parts) {
    std::stable_sort(parts.begin(), parts.end(), [](const StoredMessage* a, const StoredMessage* b) {
        return a->message.part->sequence < b->message.part->sequence;
    });
    InboxMessage joined = Alone(*parts.front());
    joined.text.clear();
    joined.places.clear();
    const unsigned total = parts.front()->message.part->total;
    unsigned expected = 1;
    bool missing = false;
    for (const StoredMessage* part : parts) {
        const unsigned sequence = part->message.part->sequence;
        if (sequence < expected) {  // the same part stored twice
            joined.places.push_back(part->place);
            continue;
        }
        // One marker stands for a gap of whatever length: parts 1 and 4 give a single marker
        // between them.
        if (sequence > expected) {
            joined.text += kMissingPart;
            missing = true;
        }
        joined.text += part->message.text;
        joined.places.push_back(part->place);
        // Compared in UTC, since parts may carry different zones.
        if (part->message.sent.UtcSeconds() < joined.sent.UtcSeconds()) {
            joined.sent = part->message.sent;
        }
        expected = sequence + 1;
    }
    // The loop sees only gaps before a stored part; this finds those after the last one.
    if (expected <= total) {
        joined.text += kMissingPart;
        missing = true;
    }
    joined.complete = !missing;
    return joined;
}

}  // namespace

std::vector<InboxMessage> AssembleInbox(const std::vector<StoredMessage>& stored) {
    std::vector<InboxMessage> inbox;
    std::map<PartKey, std::vector<const StoredMessage*>> parts;
    for (const StoredMessage& message : stored) {
        if (const std::optional<MessagePart>& part = message.message.part) {
            parts[{message.message.sender, part->reference, part->total}].push_back(&message);
        } else {
            inbox.push_back(Alone(message));
        }
    }
    // A group exists only because a message was put in it, so Joined always gets at least one
    // part.
    for (const auto& [key, group] : parts) {
        inbox.push_back(Joined(group));
    }
    std::stable_sort(inbox.begin(), inbox.end(), [](const InboxMessage& a, const InboxMessage& b) {
        return a.sent.UtcSeconds() > b.sent.UtcSeconds();
    });
    return inbox;
}
