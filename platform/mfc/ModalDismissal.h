// Ending what waits for a person, for a program that is stopping.
#pragma once

namespace tovisk::mfc {

// Ends every modal dialog, message box and popup menu open now, innermost first, each as its Cancel
// (a box as closed without a choice, a menu with nothing chosen), and from then on ends each one as
// it opens, so that a stopping program never waits for a click. The application's main window is
// left alone: it closes through its own close request. GUI thread only.
void DismissModalWindows();

}  // namespace tovisk::mfc
