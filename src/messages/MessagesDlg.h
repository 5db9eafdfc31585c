// The Messages window: the SIM's and the stick's messages, newest first (sender, time, store,
// text), Delete, and a new message pane (recipient, the service centre as the stick has it, text,
// Send). A message announced while it is open is read into the list and handed to `notify`.
#pragma once

#include <functional>
#include <string>

#include "messages/MessageCenter.h"
#include "messages/SmsStores.h"
#include "mfc/AfxWin.h"

class CModem;

class CMessagesDlg : public CDialog {
public:
    // Shows a notification: a title and a text.
    using Notify = std::function<void(const std::wstring&, const std::wstring&)>;

    CMessagesDlg(CModem* modem, CMessageCenter& center, Notify notify, CWnd* parent = nullptr);

    CListCtrl m_list;
    CStatic m_notice;
    CEdit m_to;
    CEdit m_centre;
    CEdit m_text;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnDelete();
    void OnSend();
    LRESULT OnMessageLines(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void Queue(const std::vector<StoreCommand>& commands);
    void Show();

    CModem* m_pModem;
    CMessageCenter& m_center;
    CSmsStores m_stores;
    std::wstring m_shownCentre;
};

// How a message's time shows in the list: "2024-03-05 14:07 (UTC+02:00)".
std::wstring SentText(const SmsTime& sent);
