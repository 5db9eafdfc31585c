// For implementers inside the framework: message boxes as modal Qt boxes.
#pragma once

#include "win32/Messages.h"

namespace tovisk::user32::detail {

// Shows each box on the GUI thread and answers with the button pressed. A box asked for from
// another thread cannot be shown there; it goes to standard error with the answer that changes
// nothing, as without a GUI.
tovisk::win32::MessageBoxPresenter QtBoxPresenter();

}  // namespace tovisk::user32::detail
