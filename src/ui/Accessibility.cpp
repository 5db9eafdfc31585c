// What a screen reader says about the controls that look alike: the two boxes after "Mode:" and the
// two Apply buttons. (Fields are named by their captions in the framework; labels by their texts.)
#include "res/resource.h"
#include "ui/MyToviskDlg.h"

void CMyToviskDlg::DescribeControls() {
    m_mode.SetAccessibleDescription(L"Network mode");
    m_band.SetAccessibleDescription(L"Band");
    if (CWnd* applyNetwork = GetDlgItem(IDC_APPLY_NETWORK)) {
        applyNetwork->SetAccessibleDescription(L"Applies the network mode and band");
    }
    m_applyApn.SetAccessibleDescription(L"Applies the access point name");
}
