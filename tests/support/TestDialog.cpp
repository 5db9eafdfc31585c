/*
 * Records the messages that reach a dialog as short texts in m_log, so a test can compare their
 * order and values. CTestDialog's message map is searched before the one of CBaseTestDialog it
 * chains to, and both classes write to the same log. DoDataExchange ties the template's controls
 * to members, among them a CSolidLabel that paints itself with the Qt painter behind its device
 * context.
 */
#include "support/TestDialog.h"

#include <string>

#include "gdi/detail/DeviceContext.h"
#include "win32/Kernel.h"

namespace framework_test {

BEGIN_MESSAGE_MAP(CSolidLabel, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CSolidLabel::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // With no painter behind the device context nothing is drawn; the CPaintDC above still
    // validates the window.
    if (QPainter* painter = tovisk::gdi::detail::PainterOf(dc.GetSafeHdc())) {
        painter->fillRect(0, 0, client.Width(), client.Height(),
                          QColor(GetRValue(m_color), GetGValue(m_color), GetBValue(m_color)));
    }
}

BEGIN_MESSAGE_MAP(CBaseTestDialog, CDialog)
ON_MESSAGE(WM_TEST_BASE, &CBaseTestDialog::OnBaseMessage)
ON_WM_TIMER()
END_MESSAGE_MAP()

LRESULT CBaseTestDialog::OnBaseMessage(WPARAM wParam, LPARAM /*lParam*/) {
    m_log.push_back(L"base " + std::to_wstring(wParam));
    return 7;
}

// A CTestDialog doesn't get here for WM_TIMER: its own map entry is found first and its handler
// doesn't call this one.
void CBaseTestDialog::OnTimer(UINT_PTR id) {
    m_log.push_back(L"base timer " + std::to_wstring(id));
}

BEGIN_MESSAGE_MAP(CTestDialog, CBaseTestDialog)
ON_WM_TIMER()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_SIZE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_BN_CLICKED(kButton, &CTestDialog::OnButton)
ON_COMMAND(kCommandA, &CTestDialog::OnCommandA)
ON_NOTIFY(DTN_DATETIMECHANGE, kDate, &CTestDialog::OnDateChange)
ON_MESSAGE(WM_TEST_POSTED, &CTestDialog::OnPosted)
ON_MESSAGE(WM_TEST_SENT, &CTestDialog::OnSent)
END_MESSAGE_MAP()

BOOL CTestDialog::OnInitDialog() {
    // The base class runs the data exchange, so the control members are attached before m_onInit
    // uses them.
    CBaseTestDialog::OnInitDialog();
    m_log.push_back(L"init");
    if (m_onInit) {
        m_onInit(*this);
    }
    return TRUE;
}

void CTestDialog::DoDataExchange(CDataExchange* dx) {
    CBaseTestDialog::DoDataExchange(dx);
    DDX_Control(dx, kPainted, m_painted);
    DDX_Control(dx, kCombo, m_combo);
    DDX_Control(dx, kDate, m_date);
    DDX_Control(dx, kList, m_list);
    DDX_Control(dx, kButton, m_button);
}

void CTestDialog::OnTimer(UINT_PTR id) {
    m_log.push_back(L"timer " + std::to_wstring(id));
    // Killing the timer from inside its own message must be safe.
    KillTimer(id);
}

void CTestDialog::OnMouseMove(UINT /*flags*/, CPoint point) {
    m_log.push_back(L"move " + std::to_wstring(point.x) + L"," + std::to_wstring(point.y));
    CBaseTestDialog::OnMouseMove(0, point);
}

void CTestDialog::OnMouseLeave() {
    m_log.push_back(L"leave");
}

void CTestDialog::OnSize(UINT type, int /*cx*/, int /*cy*/) {
    // Resizes come with every show; only minimising is of interest here.
    if (type == SIZE_MINIMIZED) {
        m_log.push_back(L"minimized");
    }
}

void CTestDialog::OnClose() {
    m_log.push_back(L"close");
    // Passing the message on lets the default closing go ahead; without it the dialog would log
    // "close" and stay open.
    CBaseTestDialog::OnClose();
}

void CTestDialog::OnDestroy() {
    m_log.push_back(L"destroy");
    CBaseTestDialog::OnDestroy();
}

void CTestDialog::OnButton() {
    m_log.push_back(L"button");
}

void CTestDialog::OnCommandA() {
    m_log.push_back(L"command A");
}

void CTestDialog::OnDateChange(NMHDR* header, LRESULT* result) {
    // The cast holds because NMHDR is the first member of the structure sent with
    // DTN_DATETIMECHANGE.
    const auto* change = reinterpret_cast<NMDATETIMECHANGE*>(header);
    m_log.push_back(L"date " + std::to_wstring(change->st.wDay));
    *result = 0;
}

LRESULT CTestDialog::OnPosted(WPARAM wParam, LPARAM /*lParam*/) {
    m_log.push_back(L"posted " + std::to_wstring(wParam));
    return 0;
}

LRESULT CTestDialog::OnSent(WPARAM wParam, LPARAM /*lParam*/) {
    // A message sent from another thread is handled on the window's own thread, which this id lets
    // a test check.
    m_handlerThread = GetCurrentThreadId();
    m_log.push_back(L"sent " + std::to_wstring(wParam));
    // The sender gets this as its result: 21 gives 42.
    return static_cast<LRESULT>(wParam) * 2;
}

void CTestDialog::OnCancel() {
    m_log.push_back(L"cancel");
    CBaseTestDialog::OnCancel();
}

}  // namespace framework_test
