// Reads and tells the messages the stick announces while no Messages window is open: the message
// center hands it the new-message reports then, and the answers to the reads it sends, on a
// message window of the thread that made it. The Messages window lists the stores whenever it
// opens, so a message told here is in its list.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "messages/MessageCenter.h"
#include "messages/SmsStores.h"

class CModem;

class CMessageWatch {
public:
    // Shows a notification: a title and a text.
    using Notify = std::function<void(const std::wstring&, const std::wstring&)>;

    // `modem` gives the stick of the moment (null when there is none). The center must outlive
    // the watch.
    CMessageWatch(CMessageCenter& center, std::function<CModem*()> modem, Notify notify);
    ~CMessageWatch();
    CMessageWatch(const CMessageWatch&) = delete;
    CMessageWatch& operator=(const CMessageWatch&) = delete;

private:
    void OnReports();
    void Queue(const std::vector<StoreCommand>& commands);
    void Restart();

    CMessageCenter& m_center;
    std::function<CModem*()> m_modem;
    Notify m_notify;
    CSmsStores m_stores;
    std::deque<std::string> m_awaited;  // the commands sent whose final results have not come
    HWND m_window = nullptr;
};
