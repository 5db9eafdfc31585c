/*
 * Asks for the SIM's PIN and hands it to the modem. The dialog closes with OK only once the modem
 * has queued the PIN; otherwise it stays open and shows why. The modem is borrowed, so its owner
 * must call ModemRemoved before deleting it.
 */
#include "ui/SimPinDlg.h"

#include <string.h>

#include <string>

#include "modem/Modem.h"
#include "res/resource.h"

namespace {

// Room for the longest PIN (8 digits) and more: a longer text is refused whole, never cut to fit.
constexpr int kPinBufferChars = 32;

// Growing to the full capacity needs no new buffer and also covers characters left behind the
// current end. explicit_bzero is not optimised away as a plain memset may be.
void Wipe(std::wstring& text) {
    text.resize(text.capacity());
    explicit_bzero(text.data(), text.size() * sizeof(wchar_t));
    text.clear();
}

// A negative count gives an empty line; 1 gives "1 attempt left".
std::wstring AttemptsText(LONG attempts) {
    if (attempts < 0) {
        return L"";
    }
    return std::to_wstring(attempts) + (attempts == 1 ? L" attempt left" : L" attempts left");
}

}  // namespace

CSimPinDlg::CSimPinDlg(CModem* modem, SimRequest request, LONG attempts, CWnd* parent)
    : CDialog(IDD_SIM_PIN, parent), m_pModem(modem), m_request(request), m_attemptsLeft(attempts) {}

void CSimPinDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PIN_NOTE, m_note);
    DDX_Control(dx, IDC_PIN_ATTEMPTS, m_attempts);
    DDX_Control(dx, IDC_PIN, m_pin);
}

BEGIN_MESSAGE_MAP(CSimPinDlg, CDialog)
END_MESSAGE_MAP()

BOOL CSimPinDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_note.SetWindowText(m_request == SIM_WRONG_PIN ? L"The PIN was wrong." : L"");
    m_attempts.SetWindowText(AttemptsText(m_attemptsLeft).c_str());
    return TRUE;
}

void CSimPinDlg::OnOK() {
    if (m_pModem == nullptr) {
        return;
    }
    wchar_t typed[kPinBufferChars] = {};
    m_pin.GetWindowText(typed, kPinBufferChars);
    // Cleared at once: the field keeps the PIN no longer than the dialog needs it.
    m_pin.SetWindowText(L"");
    std::wstring pin(typed);
    explicit_bzero(typed, sizeof typed);
    const PinEntry entry = m_pModem->EnterPin(pin);
    Wipe(pin);
    // After any other result the user can type again into the emptied field.
    if (entry == PinEntry::Queued) {
        CDialog::OnOK();
        return;
    }
    m_note.SetWindowText(PinEntryText(entry));
}

void CSimPinDlg::ModemRemoved() {
    // Cleared first, so that an OK still arriving finds no modem.
    m_pModem = nullptr;
    EndDialog(IDCANCEL);
}
