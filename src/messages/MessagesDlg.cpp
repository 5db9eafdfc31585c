/*
 * Shows the joined messages of both stores and sends or deletes on request. User actions and
 * incoming reports both go to m_stores, which answers with commands for the stick; these are
 * queued on the modem, and their results come back later through the message center as
 * WM_MESSAGE_LINES. After each such step Show rebuilds the list from m_stores, so the controls
 * keep no message state of their own.
 */
#include "messages/MessagesDlg.h"

#include <cstdio>

#include "messages/StoreReports.h"
#include "modem/Modem.h"
#include "res/resource.h"

namespace {

struct Column {
    const wchar_t* heading;
    int width;
};

constexpr Column kColumns[] = {{L"From", 110}, {L"Sent", 170}, {L"Store", 50}, {L"Text", 300}};

std::wstring StoreText(const InboxMessage& message) {
    // Every assembled message has at least one place, so front() exists. When parts lie in both
    // stores, only the first part's store is shown.
    const std::string& store = message.places.front().store;
    return store == "SM" ? L"SIM" : L"Stick";
}

// One line in the list: its line breaks as blanks, an incomplete message marked.
std::wstring ListText(const InboxMessage& message) {
    std::wstring text = message.text;
    for (wchar_t& c : text) {
        c = c == L'\n' || c == L'\r' ? L' ' : c;
    }
    return message.complete ? text : text + L" (incomplete)";
}

}  // namespace

std::wstring SentText(const SmsTime& sent) {
    // The sign is taken off first, as division and remainder would otherwise both carry it. For
    // -14 quarters, zone is 14, giving 14 / 4 = 3 hours and 14 % 4 * 15 = 30 minutes, shown as
    // UTC-03:30.
    const int zone = sent.zoneQuarters < 0 ? -sent.zoneQuarters : sent.zoneQuarters;
    wchar_t text[64];
    std::swprintf(text, std::size(text), L"%04d-%02d-%02d %02d:%02d (UTC%lc%02d:%02d)", sent.year, sent.month,
                  sent.day, sent.hour, sent.minute, sent.zoneQuarters < 0 ? L'-' : L'+', zone / 4,
                  zone % 4 * 15);
    return text;
}

CMessagesDlg::CMessagesDlg(CModem* modem, CMessageCenter& center, Notify notify, CWnd* parent)
    : CDialog(IDD_MESSAGES, parent), m_pModem(modem), m_center(center) {
    m_stores.onNewMessage = [notify = std::move(notify)](const InboxMessage& message) {
        if (notify) {
            notify(L"New message from " + message.sender, message.text);
        }
    };
}

void CMessagesDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SMS_LIST, m_list);
    DDX_Control(dx, IDC_SMS_NOTICE, m_notice);
    DDX_Control(dx, IDC_SMS_TO, m_to);
    DDX_Control(dx, IDC_SMS_CENTRE, m_centre);
    DDX_Control(dx, IDC_SMS_TEXT, m_text);
}

BEGIN_MESSAGE_MAP(CMessagesDlg, CDialog)
ON_BN_CLICKED(IDC_SMS_DELETE, &CMessagesDlg::OnDelete)
ON_BN_CLICKED(IDC_SMS_SEND, &CMessagesDlg::OnSend)
ON_MESSAGE(WM_MESSAGE_LINES, &CMessagesDlg::OnMessageLines)
END_MESSAGE_MAP()

BOOL CMessagesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column) {
        m_list.InsertColumn(column, kColumns[column].heading, LVCFMT_LEFT, kColumns[column].width);
    }
    // Registering comes before the first commands, so that their answers find this window. It also
    // ends any background reading, since this window reads the stores itself.
    m_center.SetWindow(m_hWnd);
    Queue(m_stores.Refresh());
    return TRUE;
}

void CMessagesDlg::OnCancel() {
    // Unregistered while the window still exists, so no further notice is posted to a closed one.
    // Reports not yet taken are dropped, and new messages go to the background window again.
    m_center.SetWindow(nullptr);
    CDialog::OnCancel();
}

void CMessagesDlg::Queue(const std::vector<StoreCommand>& commands) {
    QueueStoreCommands(m_pModem, commands);
    Show();
}

void CMessagesDlg::OnDelete() {
    const int row = m_list.GetSelectionMark();
    // The row serves as index into Inbox(), which holds because Show inserts the rows in that
    // order. Without a selection the mark is -1 and nothing is deleted.
    if (row >= 0 && row < static_cast<int>(m_stores.Inbox().size())) {
        Queue(m_stores.Delete(m_stores.Inbox()[static_cast<std::size_t>(row)]));
    }
}

void CMessagesDlg::OnSend() {
    SubmitFault fault = SubmitFault::None;
    // The service centre as typed is sent with each part; the stick's own setting stays as it is.
    const std::vector<StoreCommand> parts =
        m_stores.Send({m_to.GetWindowText(), m_text.GetWindowText(), m_centre.GetWindowText(), 0}, fault);
    // On a fault nothing is queued and the typed text stays for correction.
    if (fault != SubmitFault::None) {
        m_notice.SetWindowText(SubmitFaultText(fault).c_str());
        return;
    }
    // Emptied only once the parts have been built from it. The recipient and service centre stay
    // for the next message.
    m_text.SetWindowText(L"");
    Queue(parts);
}

LRESULT CMessagesDlg::OnMessageLines(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    // One notice can stand for several reports, so all that wait are handled here and the list is
    // redrawn once at the end. An empty batch does no harm.
    for (const MessageReport& report : m_center.Take(m_hWnd)) {
        QueueStoreCommands(m_pModem, TakeStoreReport(m_stores, report));
    }
    Show();
    return 0;
}

void CMessagesDlg::Show() {
    // Read before the rows are deleted, then set again by row number if the new list still reaches
    // that far.
    const int selected = m_list.GetSelectionMark();
    m_list.DeleteAllItems();
    int row = 0;
    for (const InboxMessage& message : m_stores.Inbox()) {
        m_list.InsertItem(row, message.sender.c_str());
        m_list.SetItemText(row, 1, SentText(message.sent).c_str());
        m_list.SetItemText(row, 2, StoreText(message).c_str());
        m_list.SetItemText(row, 3, ListText(message).c_str());
        ++row;
    }
    if (selected >= 0 && selected < row) {
        m_list.SetSelectionMark(selected);
    }
    m_notice.SetWindowText(m_pModem == nullptr ? L"No stick is connected." : m_stores.Notice().c_str());
    // The stick's service centre fills the field once; what the user types then stays.
    if (!m_stores.ServiceCentre().empty() && m_shownCentre != m_stores.ServiceCentre() &&
        m_centre.GetWindowText().empty()) {
        // Remembering the centre shown keeps a field the user has emptied from being filled with
        // the same number at the next redraw. A different centre may still fill an empty field.
        m_shownCentre = m_stores.ServiceCentre();
        m_centre.SetWindowText(m_shownCentre.c_str());
    }
}
