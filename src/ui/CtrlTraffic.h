// The traffic graph: a strip chart of the download and upload rates, one sample per pixel column,
// both scaled to the largest sample of either; download columns rise above a central band, upload
// columns hang below it, and the current rates are written inside the band. Every paint makes its
// drawing resources anew and releases them.
#pragma once

#include <string>
#include <vector>

#include "mfc/AfxWin.h"

class CCtrlTraffic : public CStatic {
public:
    CCtrlTraffic();
    ~CCtrlTraffic() override;

    // Appends a sample in whole kb/s, drops the oldest when the array holds more than the control
    // is wide, and repaints.
    void AddDownloadSample(LONG value);
    void AddUploadSample(LONG value);

    std::vector<LONG> m_downloadSamples;  // oldest first
    std::vector<LONG> m_uploadSamples;
    float m_downloadRate;  // kb/s, shown as text; set by the owner after each sample
    float m_uploadRate;

protected:
    void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    void AddSample(std::vector<LONG>& samples, LONG value);
    // The name a screen reader reads: the rates as the graph writes them.
    void NameAfterRates();

    std::wstring m_accessibleName;
};
