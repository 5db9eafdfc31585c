// The main window: the modem's identity and radio state, the connection's state, rates, totals and
// duration, the login fields and the network preferences. It owns the modem driver, the tray icon
// and the traffic window, and is run modally by the application object.
//
// Its handlers live in one file per concern: this class's own file (data exchange, the system menu,
// painting), Layout.cpp, StartupShutdown.cpp, ConnectionControl.cpp, StatusPresentation.cpp,
// TrayMenu.cpp, PortLoss.cpp (a stick pulled out), DeviceArrival.cpp (one plugged in),
// SimRequest.cpp (the SIM card's PIN), Keys.cpp (Escape and Enter), AutoHideWait.cpp (when the
// auto-hide holds off), NewProfile.cpp (the new-profile assistant) and RememberedLogin.cpp (the login
// the settings keep).
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "messages/MessageCenter.h"
#include "messages/MessageWatch.h"
#include "mfc/AfxWin.h"
#include "profiles/ProfileChoices.h"
#include "ui/CustomStatic.h"
#include "ui/ReconnectPlan.h"
#include "usage/UsageLimits.h"
#include "usage/UsageMeter.h"
#include "user32/Dbt.h"

class CModem;
class CSimPinDlg;
class CTrayIcon;
class CTrafficDlg;

// The auto-hide timer.
inline constexpr UINT_PTR AUTOHIDE_TIMER = 1;
inline constexpr UINT AUTOHIDE_PERIOD_MS = 5000;
// Runs while serial devices come and go without a driver in hand; discovery follows once it expires.
// Each device that comes restarts it, so it need only bridge the gap between two ports of one stick:
// the kernel adds all of a stick's interfaces, and with them its ttys, in one pass as the stick is
// configured (usb_set_configuration), and udev reports each once its rules have run, well within
// this.
inline constexpr UINT_PTR DEVICE_QUIET_TIMER = 2;
inline constexpr UINT DEVICE_QUIET_PERIOD_MS = 500;

// The outer sizes of the two layouts, in pixels.
inline constexpr int kLayoutWidth = 335;
inline constexpr int kFullLayoutHeight = 475;
inline constexpr int kCompactLayoutHeight = 120;

class CMyToviskDlg : public CDialog {
public:
    CMyToviskDlg();
    ~CMyToviskDlg() override;

    void ShowFullLayout();
    void ShowCompactLayout();
    void FillProfileList();
    // Lists the phonebook again, selecting `selected` when it is there (else the first entry).
    void RefillProfileList(const std::wstring& selected);
    void ReportDialError(DWORD error);
    // The error's line in the log, without the box.
    static void LogDialError(DWORD error);

    // Tells the user of what happened while nobody may be looking (a drop, a reconnect given up, a
    // usage limit): a title and a text. Empty, as it is but in tests: the tray icon's balloon.
    std::function<void(const std::wstring& title, const std::wstring& text)> m_notify;

    // Members in the order the window's description gives them.
    HICON m_hIcon;
    // Totals of the current connection, as the status reports give them (64-bit: sessions pass 2 GiB).
    LONGLONG m_bytesReceived;
    LONGLONG m_bytesSent;
    BOOL m_bMouseTracking;
    CModem* m_pModem;
    CEdit m_userName;                     // 1005
    CEdit m_password;                     // 1006
    CEdit m_apn;                          // 1007
    CStatic m_loginGroup;                 // 1008
    CStatic m_signalQuality;              // 1018
    CStatic m_manufacturer;               // 1026
    CStatic m_model;                      // 1027
    CStatic m_hardware;                   // 1030
    CStatic m_firmware;                   // 1029
    CStatic m_imei;                       // 1028
    CStatic m_port;                       // 1025
    CStatic m_networkType;                // 1017
    CCustomStatic m_operator;             // 1019
    CCustomStatic m_operatorCaption;      // 1038
    CCustomStatic m_downloadCaption;      // 1039
    CCustomStatic m_uploadCaption;        // 1040
    CCustomStatic m_downloaded;           // 1013
    CCustomStatic m_uploaded;             // 1014
    CCustomStatic m_downloadRate;         // 1015
    CCustomStatic m_uploadRate;           // 1016
    CCustomStatic m_duration;             // 1012
    CCustomStatic m_durationCaption;      // 1043
    CCustomStatic m_downloadedCaption;    // 1044
    CCustomStatic m_uploadedCaption;      // 1045
    CCustomStatic m_profileCaption;       // 1046
    CCustomStatic m_userNameCaption;      // 1009
    CCustomStatic m_passwordCaption;      // 1010
    CCustomStatic m_modeCaption;          // 1047
    CCustomStatic m_apnCaption;           // 1011
    CCustomStatic m_state;                // 1048
    CCustomStatic m_portCaption;          // 1049
    CCustomStatic m_manufacturerCaption;  // 1050
    CCustomStatic m_modelCaption;         // 1051
    CCustomStatic m_firmwareCaption;      // 1052
    CCustomStatic m_imeiCaption;          // 1053
    CCustomStatic m_hardwareCaption;      // 1054
    CButton m_connect;                    // 1000
    CButton m_applyApn;                   // 1020
    CButton m_layout;                     // 1001
    CComboBox m_mode;                     // 1022
    CComboBox m_band;                     // 1024
    CComboBox m_profile;                  // 1003
    SYSTEMTIME m_connectTime;
    SYSTEMTIME m_disconnectTime;
    CTrayIcon* m_pTrayIcon;
    // The network type and signal the labels show, as last reported (StatusPresentation.cpp);
    // kNotShown before the first report, while they show the template's texts.
    // kNotShown lies outside the reports' 32-bit range.
    static constexpr LONGLONG kNotShown = LLONG_MIN;
    LONGLONG m_shownNetworkType = kNotShown;
    LONGLONG m_shownSignal = kNotShown;
    CTrafficDlg* m_pTrafficDlg;
    // USSD and message reports of every modem this window drives; it outlives them all.
    CMessageCenter m_messageCenter;
    // Tells of a new message while the Messages window is closed; made with the window.
    std::unique_ptr<CMessageWatch> m_messageWatch;
    CStatic m_signalPercent;  // 1055

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnBnClickedLayout();
    void OnBnClickedConnect();
    LRESULT OnDialProgress(WPARAM state, LPARAM error);
    LRESULT OnModemStatus(WPARAM code, LPARAM payload);
    LRESULT OnTrayNotify(WPARAM id, LPARAM mouseMessage);
    LRESULT OnModemRemoved(WPARAM unused, LPARAM unusedToo);
    LRESULT OnSimRequest(WPARAM request, LPARAM attempts);
    LRESULT OnDeviceChange(WPARAM event, LPARAM record);
    void OnDestroy();
    void OnClose();
    void OnBnClickedApplyNetwork();
    void OnBnClickedApplyApn();
    void OnSize(UINT type, int cx, int cy);
    void OnTrayShow();
    void OnTrayHistory();
    void OnTrayUsage();
    void OnTraySettings();
    void OnTrayAbout();
    void OnTrayExit();
    void OnTrayTraffic();
    void OnTrayNewProfile();
    void OnTrayMessages();
    void OnTrayUssd();
    void OnTimer(UINT_PTR id);
    void OnMouseLeave();
    void OnMouseMove(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    // What the window knows of the stick and its SIM, for finding the provider.
    tovisk::profiles::SimFacts StickFacts();
    // The start-up looks of the custom labels.
    void StyleLabels();
    // The accessible descriptions that tell alike controls apart (Accessibility.cpp).
    void DescribeControls();
    // The tray icon's tooltip from what the window shows now (TrayTip.cpp).
    void UpdateTrayTip();
    // What the tooltip was last made of, for the tray icon it went to: the state and operator
    // texts, the network type and signal as reported. It is made again only when one changed.
    struct TipSource {
        std::wstring state;
        std::wstring operatorName;
        LONGLONG networkType;
        LONGLONG signal;
        const CTrayIcon* tray;
    };
    TipSource m_tipSource{{}, {}, kNotShown, kNotShown, nullptr};
    // Steps of the start-up: the traffic window; the placement of both windows, which shows the
    // traffic window; discovery and the driver.
    void CreateTrafficWindow();
    void PlaceWindows();
    void StartModem();
    // Discovery and the driver's start, without a word when no modem is found; whether one was.
    bool FindModem();
    // What the window shows without a modem, as after "No Modem Found!!".
    void ShowNoModem();
    // Serial devices coming and going, and the quiet after them that lets discovery run.
    void WatchDevices();
    void StopWatchingDevices();
    void AwaitQuietDevices();
    void OnDevicesQuiet();
    // 0 when the auto-hide may hide the window now, else the milliseconds until it looks again.
    UINT AutoHideWait() const;
    // Records the connection that ends, when it came up; a dial that failed on the way has none.
    void EndConnection();
    // The remembered login (RememberedLogin.cpp): the last profile selected and its user name
    // filled in; a dial's login kept; a settings file that could not be used, told once.
    void SelectRememberedLogin();
    static void RememberLogin(const std::wstring& profile, const std::wstring& userName);
    void ReportSettingsProblem();
    void FillRememberedPassword(const std::wstring& profile);
    void RememberPassword();
    // Dialing and reconnecting (ConnectionControl.cpp, Reconnect.cpp). StartDial dials the entry,
    // user name and password of the window; false when the dial did not start.
    bool StartDial();
    void ConnectAtStart();
    // After a report that ended a link or a dial: true when a reconnect took the report over (and
    // told its error), false when the window reports it as always.
    bool FollowLinkEnd(WPARAM state, DWORD error, bool wasUp);
    void ShowReconnectWait();
    void OnReconnectTick();
    void DialAgain();
    // Discovery found a stick and its profiles: a reconnect that waited for it dials.
    void StickBack();
    // Ends a reconnect wait; true when one was waiting.
    bool StopReconnect();
    void Notify(const std::wstring& title, const std::wstring& text) const;
    // The usage limits (UsageWatch.cpp): the live connection as the usage counts it, the check on
    // each report of its totals, and whether a limit holds reconnect off.
    LiveConnection LiveUsage() const;
    void CheckUsage();
    bool IsReconnectHeld() const;

    // Set when the connection of this window came up; the end of that connection is recorded.
    bool m_bConnectionUp = false;
    // OnClose has run: the Cancel command that follows ends the window.
    bool m_bClosing = false;
    // OnClose has closed the driver; roads to the end that pass it by (Escape) leave it to OnDestroy.
    bool m_bModemClosed = false;
    HDEVNOTIFY m_hDeviceNotify = nullptr;
    // DEVICE_QUIET_TIMER runs.
    bool m_bDevicesSettling = false;
    // A serial device came while the window held a driver, which may be going.
    bool m_bArrivalWhileHeld = false;
    // The start-up's "No Modem Found!!" box is open: arrivals wait until it is closed.
    bool m_bNoModemBoxOpen = false;
    // The PIN dialog while it is open.
    CSimPinDlg* m_pSimPinDlg = nullptr;

    CReconnectPlan m_reconnect;
    // The user hung the link up: its end is no drop.
    bool m_bUserHangUp = false;
    // The dial under way is a reconnect's try.
    bool m_bReconnectDial = false;
    // The stick was pulled out and has not been found again; a due reconnect waits for it.
    bool m_bStickGone = false;
    bool m_bReconnectAwaitsStick = false;
    // A usage limit disconnected the link: no reconnect until its period is over (seconds since
    // 1970, UTC).
    long long m_reconnectHeldUntil = 0;
    CUsageMeter m_usageMeter;
    CUsageAlerts m_usageAlerts;
    // Connect at start has had its one dial.
    bool m_bStartDialDone = false;
};
