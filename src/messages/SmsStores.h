// The messages on the SIM ("SM") and in the stick ("ME") as the Messages window shows them, and the
// commands that keep them: the set-up (PDU mode, new-message reports, the service centre), listing
// each store, deleting, sending in parts on the prompt, and a new message announced by +CMTI.
// Plain logic over commands and report lines; its owner queues the commands in order and hands
// over the reports.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messages/Inbox.h"
#include "messages/SmsSubmit.h"

// A command for the modem's queue; `afterPrompt` not empty: written on the "> " prompt.
struct StoreCommand {
    std::string command;
    std::string afterPrompt;

    bool operator==(const StoreCommand&) const = default;
};

class CSmsStores {
public:
    // Set up and list both stores; also what refreshes the list.
    std::vector<StoreCommand> Refresh();
    std::vector<StoreCommand> Delete(const InboxMessage& message);
    // Nothing, with `fault`, when the request cannot be sent.
    std::vector<StoreCommand> Send(SubmitRequest request, SubmitFault& fault);

    void OnListed(int index, const std::string& pdu);
    // +CPMS (how full the store is), +CSCA (the service centre), +CMGS (a part sent).
    void OnAnswer(std::string_view line);
    void OnFinalResult(std::string_view command, bool ok, std::string_view line);
    // +CMTI: the list is read again, and the message is told to `onNewMessage` once it is in it.
    std::vector<StoreCommand> OnNewMessage(const std::string& store, int index);

    const std::vector<InboxMessage>& Inbox() const { return m_inbox; }
    const std::wstring& ServiceCentre() const { return m_serviceCentre; }
    // What the window says below the list: a full store, a send that failed or went through,
    // messages that could not be read. Empty when all is well.
    std::wstring Notice() const;
    // Called for a message announced by +CMTI once it has been read from its store.
    std::function<void(const InboxMessage&)> onNewMessage;

private:
    struct Store {
        std::vector<StoredMessage> messages;
        bool full = false;
        unsigned unreadable = 0;  // listed PDUs that could not be decoded
    };

    void FinishListing(const std::string& store);

    std::map<std::string, Store> m_stores{{"SM", {}}, {"ME", {}}};
    std::string m_selected;                // the store +CPMS last chose
    bool m_selectedFull = false;           // its answer, which comes before its final result
    std::vector<StoredMessage> m_listing;  // read so far by the +CMGL in flight
    std::vector<InboxMessage> m_inbox;
    std::wstring m_serviceCentre;
    std::vector<StorePlace> m_announced;  // +CMTI places not yet read
    unsigned m_listingUnreadable = 0;
    std::wstring m_sendNotice;
    bool m_partSent = false;  // a +CMGS reference came for the part in flight
    unsigned m_partsLeft = 0;
    std::uint8_t m_nextReference = 0;
};
