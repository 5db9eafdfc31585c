// For implementers inside the framework: the test seam called when a modal dialog's loop starts.
#pragma once

#include <functional>

class CDialog;

namespace tovisk::user32::detail {

using ModalHook = std::function<void(CDialog& dialog)>;

// Called with each modal dialog once it shows, before its loop runs; empty for none.
ModalHook& CurrentModalHook();

}  // namespace tovisk::user32::detail
