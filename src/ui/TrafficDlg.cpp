// The traffic window: rate reports, its title and its translucency.
#include "ui/TrafficDlg.h"

#include <cwchar>

#include "res/resource.h"

namespace {

// Translucent while the pointer is elsewhere, opaque while it is over the window.
constexpr BYTE kAwayAlpha = 100;
constexpr BYTE kOverAlpha = 255;

}  // namespace

BEGIN_MESSAGE_MAP(CTrafficDlg, CDialog)
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CTrafficDlg::CTrafficDlg()
    : CDialog(IDD_TRAFFIC, nullptr), m_bMouseTracking(FALSE), m_downloadRate(0), m_uploadRate(0) {}

CTrafficDlg::~CTrafficDlg() = default;

void CTrafficDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TRAFFIC_GRAPH, m_traffic);
}

BOOL CTrafficDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetLayeredWindowAttributes(0, kAwayAlpha, LWA_ALPHA);
    return TRUE;
}

void CTrafficDlg::SetDownloadRate(float rate) {
    m_downloadRate = rate;
    m_traffic.AddDownloadSample(static_cast<LONG>(rate));
    m_traffic.m_downloadRate = rate;
    ShowRatesInTitle();
}

void CTrafficDlg::SetUploadRate(float rate) {
    m_uploadRate = rate;
    m_traffic.AddUploadSample(static_cast<LONG>(rate));
    m_traffic.m_uploadRate = rate;
    ShowRatesInTitle();
}

void CTrafficDlg::ShowRatesInTitle() {
    wchar_t title[128];
    std::swprintf(title, std::size(title), L"DL : %.2f kb/s   UL : %.2f kb/s",
                  static_cast<double>(m_downloadRate), static_cast<double>(m_uploadRate));
    SetWindowText(title);
}

void CTrafficDlg::OnMouseMove(UINT flags, CPoint point) {
    if (!m_bMouseTracking) {
        TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        // Without a leave notice the window could not turn translucent again, so it stays as it is
        // and the next movement asks again.
        if (TrackMouseEvent(&request)) {
            m_bMouseTracking = TRUE;
            SetLayeredWindowAttributes(0, kOverAlpha, LWA_ALPHA);
        }
    }
    CDialog::OnMouseMove(flags, point);
}

void CTrafficDlg::OnMouseLeave() {
    m_bMouseTracking = FALSE;
    SetLayeredWindowAttributes(0, kAwayAlpha, LWA_ALPHA);
    CDialog::OnMouseLeave();
}
