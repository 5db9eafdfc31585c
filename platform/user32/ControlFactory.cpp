// Controls of a dialog template, made by kind.
#include "mfc/DialogUnits.h"
#include "user32/detail/NativeWindow.h"

namespace tovisk::user32::detail {

// Turns one template entry into a child window of the dialog. CreateHostedWindow calls the lambda
// with the new handle, and the lambda picks the maker for the control's kind. Only when a window
// came of it is the control placed, shown or hidden by its WS_VISIBLE bit, and added to the
// dialog's children.
HWND CreateControlWindow(NativeWindow& dialog, const mfc::ControlTemplate& control) {
    const HWND window =
        mfc::detail::CreateHostedWindow([&](HWND handle) -> std::unique_ptr<mfc::detail::WindowHost> {
            switch (control.kind) {
                case mfc::ControlKind::Static:
                case mfc::ControlKind::Icon:
                    return MakeStaticControl(handle, dialog, control);
                case mfc::ControlKind::PushButton:
                case mfc::ControlKind::DefPushButton:
                case mfc::ControlKind::GroupBox:
                case mfc::ControlKind::CheckBox:
                    return MakeButtonControl(handle, dialog, control);
                case mfc::ControlKind::Edit:
                    return MakeEditControl(handle, dialog, control);
                case mfc::ControlKind::ComboBox:
                    return MakeComboControl(handle, dialog, control);
                case mfc::ControlKind::DateTimePicker:
                    return MakeDateControl(handle, dialog, control);
                case mfc::ControlKind::ListView:
                    return MakeListControl(handle, dialog, control);
            }
            // A kind value that matches no case is made as a static control.
            return MakeStaticControl(handle, dialog, control);
        });
    if (window == nullptr) {
        return nullptr;
    }
    NativeWindow& native = *NativeOf(window);
    native.PlaceFromTemplate(mfc::DialogUnitsToPixels(control.x, control.y, control.cx, control.cy));
    native.Widget()->setHidden((control.style & WS_VISIBLE) == 0);
    // Children stay in template order, which DialogWindow::Key relies on: Enter goes to the first
    // default button in this list.
    dialog.children.push_back(window);
    return window;
}

}  // namespace tovisk::user32::detail
