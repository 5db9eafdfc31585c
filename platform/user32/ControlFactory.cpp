// Controls of a dialog template, made by kind.
#include "mfc/DialogUnits.h"
#include "user32/detail/NativeWindow.h"

namespace tovisk::mfc::detail {

HWND CreateControlWindow(NativeWindow& dialog, const ControlTemplate& control) {
    const HWND window = CreateHostedWindow([&](HWND handle) -> std::unique_ptr<WindowHost> {
        switch (control.kind) {
            case ControlKind::Static:
            case ControlKind::Icon:
                return MakeStaticControl(handle, dialog, control);
            case ControlKind::PushButton:
            case ControlKind::DefPushButton:
            case ControlKind::GroupBox:
                return MakeButtonControl(handle, dialog, control);
            case ControlKind::Edit:
                return MakeEditControl(handle, dialog, control);
            case ControlKind::ComboBox:
                return MakeComboControl(handle, dialog, control);
            case ControlKind::DateTimePicker:
                return MakeDateControl(handle, dialog, control);
            case ControlKind::ListView:
                return MakeListControl(handle, dialog, control);
        }
        return MakeStaticControl(handle, dialog, control);
    });
    if (window == nullptr) {
        return nullptr;
    }
    NativeWindow& native = *NativeOf(window);
    native.PlaceFromTemplate(DialogUnitsToPixels(control.x, control.y, control.cx, control.cy));
    native.Widget()->setHidden((control.style & WS_VISIBLE) == 0);
    dialog.children.push_back(window);
    return window;
}

}  // namespace tovisk::mfc::detail
