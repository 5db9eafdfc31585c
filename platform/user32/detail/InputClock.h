// For implementers inside the framework: the time of the last key or click that a window of the
// framework received, for GetLastInputInfo. GUI thread only.
#pragma once

#include <QEvent>

namespace tovisk::user32::detail {

// Called with every event a framework widget receives; notes keys and clicks.
void NoteInput(const QEvent& event);
// As if no key or click had come for a long time (for tests).
void ForgetInput();

}  // namespace tovisk::user32::detail
