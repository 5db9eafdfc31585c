// How the main window brings the system up and takes it down: its initialisation, the two Apply
// buttons, the close request and its destruction.
#include "app/Log.h"
#include "app/StopRequest.h"
#include "dialup/Dialup.h"
#include "history/History.h"
#include "modem/Modem.h"
#include "modem/ModemFinder.h"
#include "res/resource.h"
#include "ui/MyToviskDlg.h"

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

    CLog::Instance()->Write(L"Info : Initializing main dialog\n");

    ShowFullLayout();

    FindModem();
    return TRUE;
}

void CMyToviskDlg::FindModem() {
    {
        CModemFinder finder;
        m_pModem = finder.CreateModem();
    }
    if (m_pModem == nullptr) {
        // A search cut short by a stop request found nothing to report.
        if (!IsStopRequested()) {
            MessageBoxW(m_hWnd, L"No Modem Found!!", L"Error", MB_OK);
        }
        return;
    }
    m_port.SetWindowText(m_pModem->GetPortName().c_str());
    if (m_pModem->Initialize(this)) {
        m_profile.ResetContent();
        FillProfileList();
    }
}

void CMyToviskDlg::FillProfileList() {
    const int count = m_pModem->GetEntryCount();
    for (int i = 0; i < count; ++i) {
        m_profile.InsertString(i, m_pModem->GetEntryName(i).c_str());
    }
    if (count > 0) {
        m_profile.SetCurSel(0);
    }
}

void CMyToviskDlg::OnBnClickedApplyNetwork() {}

void CMyToviskDlg::OnBnClickedApplyApn() {}

void CMyToviskDlg::OnClose() {
    if (m_pModem != nullptr) {
        m_pModem->Close();
    }
    CDialog::OnClose();
}

void CMyToviskDlg::OnDestroy() {
    CLog::Instance()->Write(L"Info : Application Shutting down\n");
    CDialog::OnDestroy();
    delete m_pModem;
    m_pModem = nullptr;
    // A dial's late progress must not reach a window that is gone.
    ReleaseDialOwner(this);
    CLog::Shutdown();
    CHistory::Shutdown();
}
