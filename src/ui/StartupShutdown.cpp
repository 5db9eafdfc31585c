// How the main window brings the system up and takes it down: its initialisation, the two Apply
// buttons, the close request and its destruction.
#include <string>

#include "atlines/status_codes.h"
#include "base/Log.h"
#include "base/StopRequest.h"
#include "dialup/Dialup.h"
#include "history/History.h"
#include "modem/Modem.h"
#include "modem/ModemFinder.h"
#include "modem/NetworkPreference.h"
#include "modem/UnreadySticks.h"
#include "res/resource.h"
#include "settings/SettingsStore.h"
#include "ui/MyToviskDlg.h"
#include "ui/TrafficDlg.h"
#include "ui/TrafficPlacement.h"
#include "ui/TrayIcon.h"

namespace {

constexpr COLORREF kCaptionGreen = RGB(0, 128, 0);

// The start-up looks of a custom label; a zero height or weight keeps the label's default.
struct LabelLook {
    CCustomStatic CMyToviskDlg::*label;
    const wchar_t* text;
    COLORREF color;
    LONG height;
    LONG weight;
    bool right;
};

constexpr LabelLook kLabelLooks[] = {
    {&CMyToviskDlg::m_operatorCaption, L"Operator:", RGB(0, 100, 0), 0, 0, false},
    {&CMyToviskDlg::m_operator, L"NA", RGB(0, 0, 0), 30, FW_HEAVY, false},
    {&CMyToviskDlg::m_downloadCaption, L"Download:", RGB(0, 0, 0), 0, 0, true},
    {&CMyToviskDlg::m_uploadCaption, L"Upload", RGB(0, 0, 0), 0, 0, true},
    {&CMyToviskDlg::m_downloadRate, L"0", RGB(0, 128, 0), 30, FW_HEAVY, true},
    {&CMyToviskDlg::m_uploadRate, L"0", RGB(15, 15, 120), 30, FW_HEAVY, true},
    {&CMyToviskDlg::m_durationCaption, L"Duration:", RGB(0, 0, 0), 0, 0, false},
    {&CMyToviskDlg::m_state, L"Disconnected", RGB(19, 19, 57), 0, FW_HEAVY, true},
    {&CMyToviskDlg::m_downloadedCaption, L"Downloaded:", kCaptionGreen, 0, 0, false},
    {&CMyToviskDlg::m_downloaded, L"0 KB", RGB(0, 0, 0), 0, 0, false},
    {&CMyToviskDlg::m_uploadedCaption, L"Uploaded:", kCaptionGreen, 0, 0, false},
    {&CMyToviskDlg::m_uploaded, L"0 KB", RGB(0, 0, 0), 0, 0, false},
    {&CMyToviskDlg::m_profileCaption, L"Profile:", kCaptionGreen, 0, 0, false},
    {&CMyToviskDlg::m_userNameCaption, L"User Name:", kCaptionGreen, 0, 0, false},
    {&CMyToviskDlg::m_passwordCaption, L"Password:", kCaptionGreen, 0, 0, false},
    {&CMyToviskDlg::m_modeCaption, L"Mode:", kCaptionGreen, 0, 0, false},
    {&CMyToviskDlg::m_apnCaption, L"APN:", kCaptionGreen, 0, 0, false},
    {&CMyToviskDlg::m_portCaption, L"Port:", kCaptionGreen, 0, 0, false},
    {&CMyToviskDlg::m_manufacturerCaption, L"Manufacturer:", kCaptionGreen, 0, 0, false},
    {&CMyToviskDlg::m_modelCaption, L"Model:", kCaptionGreen, 0, 0, false},
    {&CMyToviskDlg::m_firmwareCaption, L"Firmware:", kCaptionGreen, 0, 0, false},
    {&CMyToviskDlg::m_imeiCaption, L"IMEI:", kCaptionGreen, 0, 0, false},
    {&CMyToviskDlg::m_hardwareCaption, L"Hardware:", kCaptionGreen, 0, 0, false},
};

// The main window keeps this far from the screen's right edge and from the taskbar.
constexpr int kMainWindowMargin = 5;

// The height of the taskbar window, which the windows sit above whatever edge it is on; 0 when the
// desktop has none.
int TaskbarHeight() {
    const CWnd* taskbar = CWnd::FindWindow(L"Shell_TrayWnd", nullptr);
    if (taskbar == nullptr) {
        return 0;
    }
    CRect rect;
    taskbar->GetWindowRect(&rect);
    return rect.Height();
}

void MoveKeepingSize(CWnd& window, int x, int y) {
    window.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

}  // namespace

void CMyToviskDlg::StyleLabels() {
    for (const LabelLook& look : kLabelLooks) {
        CCustomStatic& label = this->*look.label;
        label.m_textColor = look.color;
        if (look.height != 0) {
            label.m_fontHeight = look.height;
        }
        if (look.weight != 0) {
            label.m_fontWeight = look.weight;
        }
        if (look.right) {
            label.m_bCenter = FALSE;
            label.m_bRight = TRUE;
            label.m_bLeft = FALSE;
        }
        label.SetText(look.text);
    }
}

BOOL CMyToviskDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    if (CMenu* systemMenu = GetSystemMenu(FALSE)) {
        wchar_t about[256];
        if (LoadStringW(AfxGetResourceHandle(), IDS_ABOUTBOX, about, 256) > 0) {
            systemMenu->AppendMenu(MF_SEPARATOR);
            systemMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    m_bMouseTracking = FALSE;
    SetTimer(AUTOHIDE_TIMER, AUTOHIDE_PERIOD_MS, nullptr);

    StyleLabels();
    DescribeControls();

    CLog::Instance()->Write(L"Info : Initializing main dialog\n");

    ShowFullLayout();

    CreateTrafficWindow();
    PlaceWindows();

    m_pTrayIcon = new CTrayIcon;
    m_pTrayIcon->Register(this);
    UpdateTrayTip();
    m_messageWatch = std::make_unique<CMessageWatch>(
        m_messageCenter, [this] { return m_pModem; },
        [this](const std::wstring& title, const std::wstring& text) { Notify(title, text); });

    ReportSettingsProblem();
    // Watched before the search, so that a stick plugged in during it or while its box is open is
    // not taken for one that was there all along.
    WatchDevices();
    StartModem();
    return TRUE;
}

void CMyToviskDlg::CreateTrafficWindow() {
    if (m_pTrafficDlg == nullptr) {
        m_pTrafficDlg = new CTrafficDlg;
    }
    if (::IsWindow(m_pTrafficDlg->GetSafeHwnd()) == FALSE) {
        m_pTrafficDlg->Create(IDD_TRAFFIC, CWnd::GetDesktopWindow());
    }
}

void CMyToviskDlg::PlaceWindows() {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int bottom = GetSystemMetrics(SM_CYSCREEN) - TaskbarHeight();
    CRect main;
    GetWindowRect(&main);
    MoveKeepingSize(*this, screenWidth - main.Width() - kMainWindowMargin,
                    bottom - main.Height() - kMainWindowMargin);
    GetWindowRect(&main);
    CRect traffic;
    m_pTrafficDlg->GetWindowRect(&traffic);
    CPoint origin = TrafficWindowOrigin(traffic.Size(), main, screenWidth, bottom);
    MoveKeepingSize(*m_pTrafficDlg, origin.x, origin.y);
    m_pTrafficDlg->ShowWindow(SW_SHOW);
    // A window gets its frame as it shows, and its outer size with it: placed again, it stays clear
    // of the main window and flush above the taskbar.
    CRect shown;
    m_pTrafficDlg->GetWindowRect(&shown);
    if (shown.Width() != traffic.Width() || shown.Height() != traffic.Height()) {
        origin = TrafficWindowOrigin(shown.Size(), main, screenWidth, bottom);
        MoveKeepingSize(*m_pTrafficDlg, origin.x, origin.y);
    }
}

void CMyToviskDlg::StartModem() {
    // A stop during the search ends the program; nobody is left to read the box.
    if (!FindModem() && !IsStopRequested()) {
        // A stick that is there but no modem yet is named below the box's first line, which a
        // user reads first anyway.
        std::wstring text = L"No Modem Found!!";
        for (const std::wstring& line : LogUnreadySticks()) {
            text += L"\n\n" + line;
        }
        // A stick that comes while the box is open is searched for once it is closed.
        m_bNoModemBoxOpen = true;
        ::MessageBoxW(m_hWnd, text.c_str(), L"Error", MB_OK);
        m_bNoModemBoxOpen = false;
        if (m_bArrivalWhileHeld && !IsStopRequested()) {
            AwaitQuietDevices();
        }
    }
}

bool CMyToviskDlg::FindModem() {
    m_bArrivalWhileHeld = false;
    m_pModem = CModemFinder().CreateModem();
    if (m_pModem == nullptr) {
        // No driver loads the phonebook, yet Connect still dials: its progress must come here.
        g_pDialOwner = this;
        return false;
    }
    m_port.SetWindowText(m_pModem->GetPortName().c_str());
    m_pModem->SetMessageLines(&m_messageCenter);
    if (m_pModem->Initialize(this)) {
        m_profile.ResetContent();
        FillProfileList();
        StickBack();
        ConnectAtStart();
    }
    return true;
}

void CMyToviskDlg::FillProfileList() {
    const int count = m_pModem->GetEntryCount();
    // Inserted by position, so the list keeps the phonebook's order despite its sort style.
    for (int i = 0; i < count; ++i) {
        m_profile.InsertString(i, m_pModem->GetEntryName(i).c_str());
    }
    if (count > 0) {
        m_profile.SetCurSel(0);
    }
    SelectRememberedLogin();
}

void CMyToviskDlg::OnBnClickedApplyNetwork() {
    if (m_pModem == nullptr) {
        return;
    }
    // No selection, or one past the specific choices, means "Any".
    int mode = m_mode.GetCurSel();
    if (mode < MODE_2G_ONLY || mode > MODE_3G_PREFERRED) {
        mode = MODE_ANY;
    }
    int band = m_band.GetCurSel();
    if (band < BAND_GSM_850 || band > BAND_WCDMA_2100) {
        band = BAND_ANY;
    }
    SendNetworkPreference(m_pModem, mode, band);
}

void CMyToviskDlg::OnBnClickedApplyApn() {
    std::wstring apn;
    m_apn.GetWindowText(apn);
    if (apn.empty() || m_pModem == nullptr) {
        return;
    }
    if (!SendApn(m_pModem, apn)) {
        CLog::Instance()->Write(kInvalidApnLog);
        ::MessageBoxW(m_hWnd, kInvalidApnText, L"Error", MB_OK);
    }
}

void CMyToviskDlg::OnClose() {
    StopReconnect();
    if (IsStopRequested()) {
        // Stopped from outside (SIGINT, SIGTERM): whoever stops the program expects it all to stop,
        // so nobody is asked, and a dial still under way is hung up too.
        if (g_hRasConn != nullptr) {
            m_bUserHangUp = HangUp() != 0;
        }
    } else if (g_bConnected && ::MessageBoxW(m_hWnd, L"Disconnect on exit?", L"Warning", MB_YESNO) == IDYES) {
        // A connection still dialing is not asked about and goes on. The disconnection notice is
        // queued ahead of the dialog's end, so it is recorded first.
        m_bUserHangUp = HangUp() != 0;
    }
    // A second close request (Exit chosen twice) finds the driver closed already.
    if (m_pModem != nullptr && !m_bModemClosed) {
        m_pModem->Close();
        m_bModemClosed = true;
    }
    m_bClosing = true;
    CDialog::OnClose();
}

void CMyToviskDlg::OnDestroy() {
    CLog::Instance()->Write(L"Info : Application Shutting down\n");
    CDialog::OnDestroy();
    // Every notice that was queued has been handled; later ones find no window.
    ReleaseDialOwner(this);
    StopWatchingDevices();

    if (m_pTrafficDlg != nullptr) {
        if (::IsWindow(m_pTrafficDlg->GetSafeHwnd()) != FALSE) {
            m_pTrafficDlg->EndDialog(IDCANCEL);
        }
        m_pTrafficDlg->DestroyWindow();
        delete m_pTrafficDlg;
        m_pTrafficDlg = nullptr;
    }
    m_messageWatch.reset();
    delete m_pTrayIcon;
    m_pTrayIcon = nullptr;
    if (m_pModem != nullptr) {
        // Its threads must end before it goes, also when the window ended without a close request.
        if (!m_bModemClosed) {
            m_pModem->Close();
        }
        delete m_pModem;
        m_pModem = nullptr;
    }

    CLog::Shutdown();
    CHistory::Shutdown();
    CSettingsStore::Shutdown();
}
