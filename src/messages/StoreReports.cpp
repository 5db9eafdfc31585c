/*
 * Passes store commands to the modem and the modem's reports to the stores. Of the reports, only a
 * new message leads to further commands, which the caller must queue.
 */
#include "messages/StoreReports.h"

#include "modem/Modem.h"

void QueueStoreCommands(CModem* modem, const std::vector<StoreCommand>& commands) {
    if (modem == nullptr) {
        return;
    }
    for (const StoreCommand& command : commands) {
        // Text for the prompt must wait until the modem asks for it, so it is handed over together
        // with its command.
        if (command.afterPrompt.empty()) {
            modem->SendCommand(command.command);
        } else {
            modem->SendPromptedCommand(command.command, command.afterPrompt);
        }
    }
}

std::vector<StoreCommand> TakeStoreReport(CSmsStores& stores, const MessageReport& report) {
    switch (report.kind) {
        case MessageReport::Kind::Listed:
            stores.OnListed(report.index, report.line);
            break;
        case MessageReport::Kind::Answer:
            stores.OnAnswer(report.line);
            break;
        case MessageReport::Kind::Final:
            stores.OnFinalResult(report.command, report.ok, report.line);
            break;
        case MessageReport::Kind::NewMessage:
            return stores.OnNewMessage(report.store, report.index);
        // USSD answers do not concern the message stores.
        case MessageReport::Kind::Ussd:
            break;
    }
    return {};
}
