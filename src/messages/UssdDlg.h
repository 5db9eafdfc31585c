// The USSD window: a code to send (typed, the provider's balance code, or one of the last ten), the network's
// answer, a reply while the network keeps the session open, and where the session stands, in words. It sends
// through the modem's queue like any command and hears the answers through the message center.
#pragma once

#include <string>

#include "messages/MessageCenter.h"
#include "messages/UssdSession.h"
#include "mfc/AfxWin.h"

class CModem;

class CUssdDlg : public CDialog {
public:
    // `stick` names the kind of stick, for the form it takes requests in; `form` is the guess for a
    // kind not yet seen. `balanceCode` is the provider's balance code, offered first; empty: none.
    CUssdDlg(CModem* modem, CMessageCenter& center, std::string stick, UssdForm form,
             std::wstring balanceCode, CWnd* parent = nullptr);

    CEdit m_code;
    CComboBox m_recent;
    CStatic m_state;
    CStatic m_answer;
    CEdit m_reply;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnSend();
    void OnReply();
    void OnEndSession();
    void OnTimer(UINT_PTR id);
    LRESULT OnMessageLines(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void Queue(const std::optional<std::string>& command);
    void Show();
    void FillRecent();

    CModem* m_pModem;
    CMessageCenter& m_center;
    std::string m_stick;
    std::wstring m_balanceCode;
    CUssdSession m_session;
    bool m_timing = false;  // the 60-second timer runs
};
