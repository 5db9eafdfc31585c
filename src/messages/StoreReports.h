// Between the message center's reports, the stores' logic and the modem's queue: the one way the
// Messages window and the message watch hand reports over and send what the stores ask for.
#pragma once

#include <vector>

#include "messages/MessageCenter.h"
#include "messages/SmsStores.h"

class CModem;

// Queues the commands in order, a prompted one with what goes on its prompt; nothing without a
// stick.
void QueueStoreCommands(CModem* modem, const std::vector<StoreCommand>& commands);

// Hands one report to the stores; returns the commands it calls for (a new message is read).
std::vector<StoreCommand> TakeStoreReport(CSmsStores& stores, const MessageReport& report);
