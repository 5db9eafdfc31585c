// The modal dialog that asks for the SIM card's PIN when the stick says the SIM wants it (again,
// after a wrong one). OK hands the PIN to the driver; a PIN the driver refuses is told in the
// dialog's note line, which stays open for another try or Cancel. Cancel sends nothing. The PIN is
// never shown, and the dialog keeps no copy of it once OK has handled it.
#pragma once

#include "mfc/AfxWin.h"
#include "modem/OwnerMessages.h"

class CModem;

class CSimPinDlg : public CDialog {
public:
    // `request` is SIM_PIN or SIM_WRONG_PIN; `attempts` is -1 when the stick does not say.
    CSimPinDlg(CModem* modem, SimRequest request, LONG attempts, CWnd* parent);

    // The driver has gone: nothing is sent any more, and the dialog ends as if cancelled.
    void ModemRemoved();

    CStatic m_note;      // 1061
    CStatic m_attempts;  // 1062
    CEdit m_pin;         // 1063

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    CModem* m_pModem;
    SimRequest m_request;
    LONG m_attemptsLeft;
};

// The words of the box for a SIM card that wants its PUK.
inline constexpr wchar_t kSimBlockedText[] =
    L"The SIM card is blocked after too many wrong PINs. Unblock it with its PUK, using the tools of "
    L"your operator, then plug the stick in again.";
