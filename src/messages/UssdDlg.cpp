#include "messages/UssdDlg.h"

#include "modem/Modem.h"
#include "res/resource.h"

namespace {

constexpr UINT_PTR kAnswerTimer = 1;

}  // namespace

CUssdDlg::CUssdDlg(CModem* modem, CMessageCenter& center, std::string stick, UssdForm form,
                   std::wstring balanceCode, CWnd* parent)
    : CDialog(IDD_USSD, parent),
      m_pModem(modem),
      m_center(center),
      m_stick(std::move(stick)),
      m_balanceCode(std::move(balanceCode)),
      m_session(center.FormFor(m_stick, form)) {}

void CUssdDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_USSD_CODE, m_code);
    DDX_Control(dx, IDC_USSD_RECENT, m_recent);
    DDX_Control(dx, IDC_USSD_STATE, m_state);
    DDX_Control(dx, IDC_USSD_ANSWER, m_answer);
    DDX_Control(dx, IDC_USSD_REPLY, m_reply);
}

BEGIN_MESSAGE_MAP(CUssdDlg, CDialog)
ON_BN_CLICKED(IDC_USSD_SEND, &CUssdDlg::OnSend)
ON_BN_CLICKED(IDC_USSD_REPLY_SEND, &CUssdDlg::OnReply)
ON_BN_CLICKED(IDC_USSD_END, &CUssdDlg::OnEndSession)
ON_WM_TIMER()
ON_MESSAGE(WM_MESSAGE_LINES, &CUssdDlg::OnMessageLines)
END_MESSAGE_MAP()

BOOL CUssdDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // A message that arrives meanwhile is the message watch's to tell.
    m_center.SetWindow(m_hWnd, false);
    FillRecent();
    // Plain text is read and written in the character set in force: IRA is asked for, and what
    // the stick then has is read back, as a stick may refuse it.
    if (m_pModem != nullptr) {
        m_pModem->SendCommand(std::string(kCharsetChoiceCommand));
        m_pModem->SendCommand(std::string(kCharsetQuery));
    }
    Show();
    return TRUE;
}

void CUssdDlg::FillRecent() {
    m_recent.ResetContent();
    if (!m_balanceCode.empty()) {
        m_recent.InsertString(-1, m_balanceCode.c_str());
    }
    for (const std::wstring& code : m_center.RecentCodes()) {
        // The balance code once, at the top, however often it was sent.
        if (code != m_balanceCode) {
            m_recent.InsertString(-1, code.c_str());
        }
    }
    if (m_recent.GetCount() > 0) {
        m_recent.SetCurSel(0);
    }
}

void CUssdDlg::OnSend() {
    std::wstring code = m_code.GetWindowText();
    // An empty field sends the recent code chosen.
    if (code.empty() && m_recent.GetCurSel() >= 0) {
        m_recent.GetLBText(m_recent.GetCurSel(), code);
    }
    const std::optional<std::string> command = m_session.Send(code);
    if (command) {
        m_center.RememberCode(code);
        FillRecent();
    }
    Queue(command);
}

void CUssdDlg::OnReply() {
    Queue(m_session.Send(m_reply.GetWindowText()));
    m_reply.SetWindowText(L"");
}

void CUssdDlg::OnEndSession() {
    Queue(m_session.Cancel());
}

void CUssdDlg::OnCancel() {
    // An open session is ended as the window goes, so the network does not wait on it.
    Queue(m_session.AwaitsReply() || m_session.AwaitsAnswer() ? m_session.Cancel() : std::nullopt);
    m_center.SetWindow(nullptr);
    CDialog::OnCancel();
}

void CUssdDlg::Queue(const std::optional<std::string>& command) {
    if (command && m_pModem != nullptr) {
        m_pModem->SendCommand(*command);
    } else if (command) {
        // Without a stick nothing can go out.
        m_session.OnFinalResult(*command, false);
        m_session.Cancel();
    }
    Show();
}

LRESULT CUssdDlg::OnMessageLines(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    for (const MessageReport& report : m_center.Take(m_hWnd)) {
        if (report.kind == MessageReport::Kind::Final) {
            Queue(m_session.OnFinalResult(report.command, report.ok));
            if (const std::optional<UssdForm> form = m_session.ConfirmedForm()) {
                m_center.RememberForm(m_stick, *form);
            }
        } else if (report.kind == MessageReport::Kind::Ussd) {
            m_session.OnAnswer(report.line);
        } else if (report.kind == MessageReport::Kind::Answer) {
            if (std::optional<std::string> charset = ParseCharacterSet(report.line)) {
                m_session.SetCharacterSet(std::move(*charset));
            }
        }
    }
    Show();
    return 0;
}

void CUssdDlg::OnTimer(UINT_PTR id) {
    if (id == kAnswerTimer) {
        KillTimer(kAnswerTimer);
        m_timing = false;
        m_session.OnNoAnswer();
        Show();
    }
}

void CUssdDlg::Show() {
    m_state.SetWindowText(m_session.StateText().c_str());
    m_answer.SetWindowText(m_session.Answer().c_str());
    m_reply.EnableWindow(m_session.AwaitsReply());
    if (CWnd* reply = GetDlgItem(IDC_USSD_REPLY_SEND)) {
        reply->EnableWindow(m_session.AwaitsReply());
    }
    // The minute runs from the stick's OK, whatever other reports come meanwhile.
    if (m_session.AwaitsAnswer() && !m_timing) {
        SetTimer(kAnswerTimer, kUssdAnswerWaitMs, nullptr);
        m_timing = true;
    } else if (!m_session.AwaitsAnswer() && m_timing) {
        KillTimer(kAnswerTimer);
        m_timing = false;
    }
}
