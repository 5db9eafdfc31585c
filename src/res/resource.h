// Every resource number of the program: dialogs, controls, menus, commands, strings and icons.
// Control numbers are per dialog: 1024 is the band list of the main window and the graph of the
// traffic window.
#pragma once

// Dialog templates.
#define IDD_ABOUTBOX 100
#define IDD_MYTOVISK_DIALOG 102
#define IDD_TRAFFIC 130
#define IDD_HISTORY 150
#define IDD_SIM_PIN 160
#define IDD_NEW_PROFILE 170

// Icons: the application, then the tray pictures (see CTrayIcon for which serves which level).
#define IDR_MAINFRAME 128
#define IDI_SIGNAL_2G_1 131
#define IDI_SIGNAL_2G_2 132
#define IDI_SIGNAL_2G_3 133
#define IDI_SIGNAL_2G_4 134
#define IDI_SIGNAL_2G_5 135
#define IDI_SIGNAL_WCDMA_1 136
#define IDI_SIGNAL_HSPA_3 137
#define IDI_SIGNAL_HSPA_4 138
#define IDI_SIGNAL_HSPA_5 139
#define IDI_SIGNAL_WCDMA_2 140
#define IDI_SIGNAL_WCDMA_3 141
#define IDI_SIGNAL_WCDMA_4 142
#define IDI_SIGNAL_WCDMA_5 143
#define IDI_SIGNAL_HSPA_1 144
#define IDI_SIGNAL_HSPA_2 145
#define IDI_NO_NETWORK 146

// The tray menu and its commands.
#define IDR_TRAY_MENU 149
#define ID_TRAY_HISTORY 32771
#define ID_TRAY_ABOUT 32772
#define ID_TRAY_EXIT 32773
#define ID_TRAY_SHOW 32774
#define ID_TRAY_TRAFFIC 32775
#define ID_TRAY_NEW_PROFILE 32776

// Strings.
#define IDS_ABOUTBOX 101
#define IDP_SOCKETS_INIT_FAILED 103
#define IDS_DISCONNECTED 201
#define IDS_UMTS 202
#define IDS_ZERO_PERCENT 203

// The system menu's About item.
#define IDM_ABOUTBOX 0x0010

// Main window (dialog 102).
#define IDC_CONNECT 1000
#define IDC_LAYOUT 1001
#define IDC_PROFILE 1003
#define IDC_USER_NAME 1005
#define IDC_PASSWORD 1006
#define IDC_APN 1007
#define IDC_LOGIN_GROUP 1008
#define IDC_USER_NAME_CAPTION 1009
#define IDC_PASSWORD_CAPTION 1010
#define IDC_APN_CAPTION 1011
#define IDC_DURATION 1012
#define IDC_DOWNLOADED 1013
#define IDC_UPLOADED 1014
#define IDC_DOWNLOAD_RATE 1015
#define IDC_UPLOAD_RATE 1016
#define IDC_NETWORK_TYPE 1017
#define IDC_SIGNAL_QUALITY 1018
#define IDC_OPERATOR 1019
#define IDC_APPLY_APN 1020
#define IDC_MODE 1022
#define IDC_APPLY_NETWORK 1023
#define IDC_BAND 1024
#define IDC_PORT 1025
#define IDC_MANUFACTURER 1026
#define IDC_MODEL 1027
#define IDC_IMEI 1028
#define IDC_FIRMWARE 1029
#define IDC_HARDWARE 1030
#define IDC_OPERATOR_CAPTION 1038
#define IDC_DOWNLOAD_CAPTION 1039
#define IDC_UPLOAD_CAPTION 1040
#define IDC_DOWNLOAD_UNIT 1041
#define IDC_UPLOAD_UNIT 1042
#define IDC_DURATION_CAPTION 1043
#define IDC_DOWNLOADED_CAPTION 1044
#define IDC_UPLOADED_CAPTION 1045
#define IDC_PROFILE_CAPTION 1046
#define IDC_MODE_CAPTION 1047
#define IDC_STATE 1048
#define IDC_PORT_CAPTION 1049
#define IDC_MANUFACTURER_CAPTION 1050
#define IDC_MODEL_CAPTION 1051
#define IDC_FIRMWARE_CAPTION 1052
#define IDC_IMEI_CAPTION 1053
#define IDC_HARDWARE_CAPTION 1054
#define IDC_SIGNAL_PERCENT 1055

// Traffic window (dialog 130).
#define IDC_TRAFFIC_GRAPH 1024

// History dialog (dialog 150).
#define IDC_FROM_DATE 1033
#define IDC_TO_DATE 1034
#define IDC_HISTORY_LIST 1035
#define IDC_TOTAL_DOWNLOADED 1036
#define IDC_TOTAL_UPLOADED 1037

// SIM PIN dialog (dialog 160).
#define IDC_PIN_NOTE 1061
#define IDC_PIN_ATTEMPTS 1062
#define IDC_PIN 1063

// New profile dialog (dialog 170).
#define IDC_NP_COUNTRY 1071
#define IDC_NP_PROVIDER 1072
#define IDC_NP_PLAN 1073
#define IDC_NP_APN 1074
#define IDC_NP_USER 1075
#define IDC_NP_PASSWORD 1076
#define IDC_NP_NAME 1077
#define IDC_NP_DEVICE 1078
#define IDC_NP_NOTE 1079
#define IDC_NP_REMOVE 1080

// Controls nobody addresses.
#define IDC_STATIC (-1)
