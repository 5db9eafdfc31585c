/*
 * Builds the AT commands that list, delete and send messages, and follows the modem's reports to
 * keep the inbox current. Nothing waits here: a select's final result sets m_selected, OnListed
 * gathers messages in m_listing, and the final result of the list command lets FinishListing put
 * them in their store and rebuild the inbox. Reports must therefore come in the order of the
 * commands, and each final result must bring its command's text as it was queued. Sending keeps
 * its own count of parts and a notice for the window.
 */
#include "messages/SmsStores.h"

#include <algorithm>
#include <utility>

#include "messages/SmsAddress.h"
#include "win32/Text.h"

namespace {

constexpr const char* kStores[] = {"SM", "ME"};
// OnFinalResult knows a select by this prefix and reads the store's name right after it, so it
// must stay equal to the start of what SelectCommand builds.
constexpr std::string_view kSelectPrefix = "AT+CPMS=\"";
// In PDU mode, 4 lists all messages, read or unread. OnFinalResult compares the whole string, line
// end included.
constexpr std::string_view kListCommand = "AT+CMGL=4\r\n";
constexpr std::string_view kSendPrefix = "AT+CMGS=";
// The stick's answer when the store is full; it then takes no more messages.
constexpr std::string_view kStoreFull = "+CMS ERROR: 322";

std::string SelectCommand(const std::string& store) {
    // The three places are the stores for reading and deleting, for writing and sending, and for
    // new messages; all are set to the same one.
    return "AT+CPMS=\"" + store + "\",\"" + store + "\",\"" + store + "\"\r\n";
}

std::wstring StoreName(const std::string& store) {
    return store == "SM" ? L"The SIM's" : L"The stick's";
}

// The numbers of an answer such as "+CPMS: 3,10,3,10,3,10", quoted names skipped.
std::vector<long> Numbers(std::string_view line) {
    std::vector<long> numbers;
    const std::size_t colon = line.find(':');
    std::string_view rest = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        std::string_view field = rest.substr(0, comma);
        while (!field.empty() && field.front() == ' ') {
            field.remove_prefix(1);
        }
        if (!field.empty() && field.front() >= '0' && field.front() <= '9') {
            long value = 0;
            // The limit stops a long run of digits from overflowing: reading ends once the value
            // has reached 100000, so it has six digits at most.
            for (std::size_t i = 0; i < field.size() && field[i] >= '0' && field[i] <= '9' && value < 100000;
                 ++i) {
                value = value * 10 + (field[i] - '0');
            }
            numbers.push_back(value);
        }
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return numbers;
}

// The number inside the quotes of +CSCA: "+919422099997",145, if it is one.
std::wstring QuotedNumber(std::string_view line) {
    const std::size_t open = line.find('"');
    const std::size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
    if (close == std::string_view::npos) {
        return {};
    }
    const std::wstring number = tovisk::win32::FromUtf8(line.substr(open + 1, close - open - 1));
    return IsDialableNumber(number) ? number : std::wstring();
}

}  // namespace

std::vector<StoreCommand> CSmsStores::Refresh() {
    // PDU mode comes first because OnListed can only decode PDUs. The answer to AT+CSCA? arrives
    // in OnAnswer.
    std::vector<StoreCommand> commands = {
        {"AT+CMGF=0\r\n", ""}, {"AT+CNMI=2,1,0,0,0\r\n", ""}, {"AT+CSCA?\r\n", ""}};
    for (const char* store : kStores) {
        commands.push_back({SelectCommand(store), ""});
        commands.push_back({std::string(kListCommand), ""});
    }
    return commands;
}

std::vector<StoreCommand> CSmsStores::Delete(const InboxMessage& message) {
    std::vector<StoreCommand> commands;
    // The parts of one message may lie in both stores. AT+CMGD deletes by index in the selected
    // store, so the places are grouped by store, with one select before the first deletion in
    // each.
    for (const char* store : kStores) {
        bool selected = false;
        for (const StorePlace& place : message.places) {
            if (place.store != store) {
                continue;
            }
            if (!selected) {
                commands.push_back({SelectCommand(store), ""});
                selected = true;
            }
            commands.push_back({"AT+CMGD=" + std::to_string(place.index) + "\r\n", ""});
        }
    }
    // The lists held here still show the deleted messages until both stores have been read again.
    const std::vector<StoreCommand> list = Refresh();
    commands.insert(commands.end(), list.begin(), list.end());
    return commands;
}

std::vector<StoreCommand> CSmsStores::Send(SubmitRequest request, SubmitFault& fault) {
    // Replaces whatever reference the caller set. The counter moves on only when the request could
    // be encoded, and wraps from 255 to 0.
    request.reference = m_nextReference;
    const std::vector<SubmitPdu> pdus = EncodeSubmit(request, fault);
    if (pdus.empty()) {
        return {};
    }
    ++m_nextReference;
    m_partsLeft = static_cast<unsigned>(pdus.size());
    m_sendNotice = L"Sending…";
    std::vector<StoreCommand> commands;
    commands.reserve(pdus.size());
    for (const SubmitPdu& pdu : pdus) {
        // The length counts the TPDU alone; the PDU ends with Ctrl-Z.
        commands.push_back(
            {std::string(kSendPrefix) + std::to_string(pdu.tpduOctets) + "\r", pdu.hex + "\x1A"});
    }
    return commands;
}

void CSmsStores::OnListed(int index, const std::string& pdu) {
    // An index means something only within its store, so the place is the selected store together
    // with the index.
    StoredMessage stored{{m_selected, index}, {}};
    if (DecodeDeliver(pdu, stored.message) != PduFault::None) {
        ++m_listingUnreadable;
        return;
    }
    m_listing.push_back(std::move(stored));
}

void CSmsStores::OnAnswer(std::string_view line) {
    if (line.find("+CPMS:") != std::string_view::npos) {
        const std::vector<long> numbers = Numbers(line);
        // The first two numbers are used and total: "+CPMS: 10,10,..." is full, "3,10,..." is not.
        // The flag waits here because the store is chosen only when the final result comes.
        m_selectedFull = numbers.size() >= 2 && numbers[0] >= numbers[1];
    } else if (line.find("+CSCA:") != std::string_view::npos) {
        m_serviceCentre = QuotedNumber(line);
    } else if (line.find("+CMGS:") != std::string_view::npos) {
        m_partSent = true;
    }
}

void CSmsStores::OnFinalResult(std::string_view command, bool ok, std::string_view line) {
    if (command.starts_with(kSelectPrefix)) {
        const std::size_t close = command.find('"', kSelectPrefix.size());
        // A failed select leaves no store chosen, so the listing queued after it is dropped
        // instead of being filed under the wrong store.
        m_selected =
            ok ? std::string(command.substr(kSelectPrefix.size(), close - kSelectPrefix.size())) : "";
        if (m_stores.count(m_selected) != 0) {
            m_stores[m_selected].full = std::exchange(m_selectedFull, false);
        }
        // Each listing starts from nothing, so leftovers of one that failed cannot slip into the
        // next store.
        m_listing.clear();
        m_listingUnreadable = 0;
    } else if (command == kListCommand) {
        // When the listing fails, the store keeps the messages it had before.
        if (ok && !m_selected.empty()) {
            FinishListing(m_selected);
        }
    } else if (command.starts_with(kSendPrefix)) {
        // A part that drew OK without its reference was cancelled, not sent.
        const bool sent = ok && std::exchange(m_partSent, false);
        // Held at 0, because the results of the parts still queued keep coming after one part has
        // failed.
        m_partsLeft = m_partsLeft > 0 ? m_partsLeft - 1 : 0;
        if (!sent) {
            m_sendNotice = L"The message could not be sent (" + tovisk::win32::FromUtf8(line) + L").";
            m_partsLeft = 0;
        } else if (m_partsLeft == 0 && m_sendNotice == L"Sending…") {
            // The notice still says "Sending…" only when no part has failed, so a later part that
            // goes through cannot hide an earlier failure.
            m_sendNotice = L"The message has been sent.";
        }
    }
    // Looked for after every command, since the error tells of a full store whichever command drew
    // it.
    if (line.find(kStoreFull) != std::string_view::npos && m_stores.count(m_selected) != 0) {
        m_stores[m_selected].full = true;
    }
}

void CSmsStores::FinishListing(const std::string& store) {
    // The new listing replaces the store's old one whole; the inbox is then built from both
    // stores, as a message's parts may be spread over them.
    m_stores[store].messages = std::move(m_listing);
    m_stores[store].unreadable = std::exchange(m_listingUnreadable, 0);
    m_listing.clear();
    std::vector<StoredMessage> all;
    for (const auto& [name, held] : m_stores) {
        all.insert(all.end(), held.messages.begin(), held.messages.end());
    }
    m_inbox = AssembleInbox(all);
    for (auto announced = m_announced.begin(); announced != m_announced.end();) {
        const auto found = std::find_if(m_inbox.begin(), m_inbox.end(), [&](const InboxMessage& message) {
            return std::find(message.places.begin(), message.places.end(), *announced) !=
                   message.places.end();
        });
        // The place is not in the inbox yet, perhaps because its store is still to be listed. It
        // stays for the next listing.
        if (found == m_inbox.end()) {
            ++announced;
            continue;
        }
        if (onNewMessage) {
            // The handler gets a reference into m_inbox while m_announced is being walked, so it
            // must not change either. Two announced places within one message call it twice.
            onNewMessage(*found);
        }
        announced = m_announced.erase(announced);
    }
}

std::vector<StoreCommand> CSmsStores::OnNewMessage(const std::string& store, int index) {
    // Noted before the commands go out, so that the listing they lead to finds it.
    m_announced.push_back({store, index});
    return Refresh();
}

std::wstring CSmsStores::Notice() const {
    std::wstring notice;
    unsigned unreadable = 0;
    for (const auto& [name, store] : m_stores) {
        if (store.full) {
            notice += StoreName(name) +
                      L" message store is full: the stick takes no more messages until some "
                      L"are deleted. ";
        }
        unreadable += store.unreadable;
    }
    if (unreadable > 0) {
        notice += std::to_wstring(unreadable) + L" stored message(s) could not be read. ";
    }
    notice += m_sendNotice;
    while (!notice.empty() && notice.back() == L' ') {
        notice.pop_back();
    }
    return notice;
}
