// For implementers inside the framework: notes the time of every key and click the application
// receives, for GetLastInputInfo. The session installs one on the application.
#pragma once

#include <QObject>

namespace tovisk::mfc::detail {

class InputClock : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// As if no key or click had come for a long time (for tests).
void ForgetInput();

}  // namespace tovisk::mfc::detail
