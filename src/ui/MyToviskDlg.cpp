// The main window's class: construction, the binding of its controls, its message map, the system
// menu's About item and the painting of its minimised icon.
#include "ui/MyToviskDlg.h"

#include "atlines/status_codes.h"
#include "dialup/Dialup.h"
#include "modem/OwnerMessages.h"
#include "res/resource.h"
#include "ui/AboutDlg.h"
#include "ui/TrayMessages.h"

// Sets up the members only: the windows behind the control members are bound later, in
// DoDataExchange. The null driver pointer has a meaning of its own, as the device handlers take it
// for "no driver in hand" and search for a modem only then.
CMyToviskDlg::CMyToviskDlg()
    : CDialog(IDD_MYTOVISK_DIALOG, nullptr),
      m_hIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME))),
      // Given values only when a connection starts; zero until then, so nothing reads garbage.
      m_bytesReceived(0),
      m_bytesSent(0),
      m_bMouseTracking(FALSE),
      m_pModem(nullptr),
      m_connectTime{},
      m_disconnectTime{},
      m_pTrayIcon(nullptr),
      m_pTrafficDlg(nullptr) {}

// The owned objects are gone by now (OnDestroy); only the members remain.
CMyToviskDlg::~CMyToviskDlg() = default;

// Binds each control of the dialog template to its member and copies no values, so text is read
// and written through the members themselves. It first runs from the base class's OnInitDialog;
// before that the members have no window. A new control needs its id in the template as well as a
// line here.
void CMyToviskDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    // OnOK compares the focus with the handles of these two fields to decide whether Enter presses
    // Connect.
    DDX_Control(dx, IDC_USER_NAME, m_userName);
    DDX_Control(dx, IDC_PASSWORD, m_password);
    DDX_Control(dx, IDC_APN, m_apn);
    DDX_Control(dx, IDC_LOGIN_GROUP, m_loginGroup);
    DDX_Control(dx, IDC_SIGNAL_QUALITY, m_signalQuality);
    DDX_Control(dx, IDC_MANUFACTURER, m_manufacturer);
    DDX_Control(dx, IDC_MODEL, m_model);
    DDX_Control(dx, IDC_HARDWARE, m_hardware);
    DDX_Control(dx, IDC_FIRMWARE, m_firmware);
    DDX_Control(dx, IDC_IMEI, m_imei);
    DDX_Control(dx, IDC_PORT, m_port);
    DDX_Control(dx, IDC_NETWORK_TYPE, m_networkType);
    // From here to the hardware caption the members are CCustomStatic: once bound, they paint
    // their own text, which has to be changed with SetText, since the window text is never drawn.
    DDX_Control(dx, IDC_OPERATOR, m_operator);
    DDX_Control(dx, IDC_OPERATOR_CAPTION, m_operatorCaption);
    DDX_Control(dx, IDC_DOWNLOAD_CAPTION, m_downloadCaption);
    DDX_Control(dx, IDC_UPLOAD_CAPTION, m_uploadCaption);
    DDX_Control(dx, IDC_DOWNLOADED, m_downloaded);
    DDX_Control(dx, IDC_UPLOADED, m_uploaded);
    DDX_Control(dx, IDC_DOWNLOAD_RATE, m_downloadRate);
    DDX_Control(dx, IDC_UPLOAD_RATE, m_uploadRate);
    DDX_Control(dx, IDC_DURATION, m_duration);
    DDX_Control(dx, IDC_DURATION_CAPTION, m_durationCaption);
    DDX_Control(dx, IDC_DOWNLOADED_CAPTION, m_downloadedCaption);
    DDX_Control(dx, IDC_UPLOADED_CAPTION, m_uploadedCaption);
    DDX_Control(dx, IDC_PROFILE_CAPTION, m_profileCaption);
    DDX_Control(dx, IDC_USER_NAME_CAPTION, m_userNameCaption);
    DDX_Control(dx, IDC_PASSWORD_CAPTION, m_passwordCaption);
    DDX_Control(dx, IDC_MODE_CAPTION, m_modeCaption);
    DDX_Control(dx, IDC_APN_CAPTION, m_apnCaption);
    DDX_Control(dx, IDC_STATE, m_state);
    DDX_Control(dx, IDC_PORT_CAPTION, m_portCaption);
    DDX_Control(dx, IDC_MANUFACTURER_CAPTION, m_manufacturerCaption);
    DDX_Control(dx, IDC_MODEL_CAPTION, m_modelCaption);
    DDX_Control(dx, IDC_FIRMWARE_CAPTION, m_firmwareCaption);
    DDX_Control(dx, IDC_IMEI_CAPTION, m_imeiCaption);
    DDX_Control(dx, IDC_HARDWARE_CAPTION, m_hardwareCaption);
    DDX_Control(dx, IDC_CONNECT, m_connect);
    DDX_Control(dx, IDC_APPLY_APN, m_applyApn);
    // This button's caption also holds the state of the layout: OnBnClickedLayout compares it to
    // choose the next one, so other code must not change it.
    DDX_Control(dx, IDC_LAYOUT, m_layout);
    DDX_Control(dx, IDC_MODE, m_mode);
    DDX_Control(dx, IDC_BAND, m_band);
    DDX_Control(dx, IDC_PROFILE, m_profile);
    DDX_Control(dx, IDC_SIGNAL_PERCENT, m_signalPercent);
}

// The ON_WM_ entries find their handlers by fixed names, so those cannot be renamed freely. The
// ON_MESSAGE entries hand over the raw parameters, and their handlers return the result. OnOK and
// OnCancel need no entry because they are virtual overrides.
BEGIN_MESSAGE_MAP(CMyToviskDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_LAYOUT, &CMyToviskDlg::OnBnClickedLayout)
ON_BN_CLICKED(IDC_CONNECT, &CMyToviskDlg::OnBnClickedConnect)
ON_MESSAGE(WM_DIAL_PROGRESS, &CMyToviskDlg::OnDialProgress)
ON_MESSAGE(WM_MODEM_STATUS, &CMyToviskDlg::OnModemStatus)
ON_MESSAGE(WM_TRAY_NOTIFY, &CMyToviskDlg::OnTrayNotify)
ON_MESSAGE(WM_MODEM_REMOVED, &CMyToviskDlg::OnModemRemoved)
ON_MESSAGE(WM_SIM_REQUEST, &CMyToviskDlg::OnSimRequest)
ON_MESSAGE(WM_DEVICECHANGE, &CMyToviskDlg::OnDeviceChange)
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_BN_CLICKED(IDC_APPLY_NETWORK, &CMyToviskDlg::OnBnClickedApplyNetwork)
ON_BN_CLICKED(IDC_APPLY_APN, &CMyToviskDlg::OnBnClickedApplyApn)
ON_WM_SIZE()
ON_COMMAND(ID_TRAY_SHOW, &CMyToviskDlg::OnTrayShow)
ON_COMMAND(ID_TRAY_HISTORY, &CMyToviskDlg::OnTrayHistory)
ON_COMMAND(ID_TRAY_ABOUT, &CMyToviskDlg::OnTrayAbout)
ON_COMMAND(ID_TRAY_EXIT, &CMyToviskDlg::OnTrayExit)
ON_COMMAND(ID_TRAY_TRAFFIC, &CMyToviskDlg::OnTrayTraffic)
ON_COMMAND(ID_TRAY_NEW_PROFILE, &CMyToviskDlg::OnTrayNewProfile)
ON_WM_TIMER()
ON_WM_MOUSELEAVE()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CMyToviskDlg::OnSysCommand(UINT id, LPARAM lParam) {
    // The low four bits of a system command are the platform's own.
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        // With the mask, an id arriving as 0x0013 is compared as 0x0010, so IDM_ABOUTBOX must have
        // its low four bits clear to match.
        CAboutDlg about;
        about.DoModal();
    } else {
        // Moving, sizing, closing and the other system commands take effect only if they are
        // passed on.
        CDialog::OnSysCommand(id, lParam);
    }
}

void CMyToviskDlg::OnPaint() {
    // This test comes before the CPaintDC, because creating one validates the update region and
    // would leave the base class nothing to paint.
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    // Has the background behind the icon erased into the same device context before the icon is
    // drawn.
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    CRect client;
    GetClientRect(&client);
    // Centres the icon, rounding an odd gap up: a client width of 101 and an icon of 32 leave 69,
    // and (69 + 1) / 2 gives 35.
    const int x = (client.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CMyToviskDlg::OnQueryDragIcon() {
    // The handle stays with the window, which also paints with it.
    return m_hIcon;
}
