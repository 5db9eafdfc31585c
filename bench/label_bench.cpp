// The main window's labels: one custom label paint, and one status text update from a worker
// thread through the GUI's event loop (SendMessageW, a handler calling SetText, the label painted
// again), the way the modem's operator name reaches the window.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>
#include <atomic>

#include "atlines/status_codes.h"
#include "mfc/AfxWin.h"
#include "res/Resources.h"
#include "res/resource.h"
#include "ui/CustomStatic.h"
#include "user32/testing/FrameworkTesting.h"
#include "win32/Kernel.h"
#include "win32/Text.h"

namespace {

// A custom label that counts its paints.
class CCountingLabel : public CCustomStatic {
public:
    std::atomic<int> m_paints{0};

protected:
    void OnPaint() {
        CCustomStatic::OnPaint();
        ++m_paints;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingLabel, CCustomStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

// The main window's template with its operator label bound, and a status handler that shows a text
// report as the window's does: converted, quotes removed, trimmed, through SetText.
class CBenchDialog : public CDialog {
public:
    CBenchDialog() : CDialog(IDD_MYTOVISK_DIALOG) {}
    CCountingLabel m_operator;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, IDC_OPERATOR, m_operator);
    }
    LRESULT OnModemStatus(WPARAM /*code*/, LPARAM payload) {
        std::wstring text = tovisk::win32::FromUtf8(ParamAs<const char*>(payload));
        std::erase(text, L'"');
        const auto first = text.find_first_not_of(L" \t\r\n");
        const auto last = text.find_last_not_of(L" \t\r\n");
        text = first == std::wstring::npos ? L"" : text.substr(first, last - first + 1);
        m_operator.SetText(text.c_str());
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBenchDialog, CDialog)
ON_MESSAGE(WM_MODEM_STATUS, &CBenchDialog::OnModemStatus)
END_MESSAGE_MAP()

// Runs `body` with the bench dialog shown.
void WithDialog(const std::function<void(CBenchDialog&)>& body) {
    tovisk::mfc::SetResourceModule(ToviskResources());
    CBenchDialog dialog;
    tovisk::user32::testing::ModalAnswer answer([&](CDialog&) {
        tovisk::user32::testing::ProcessPending();
        body(dialog);
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
}

void CustomLabelPaint(benchmark::State& state) {
    WithDialog([&](CBenchDialog& dialog) {
        dialog.m_operator.m_fontHeight = 30;
        dialog.m_operator.m_fontWeight = FW_HEAVY;
        dialog.m_operator.SetText(L"Operator Name");
        QWidget* label = tovisk::user32::testing::WidgetOf(dialog.m_operator.m_hWnd);
        for (auto _ : state) {
            label->repaint();
        }
        if (dialog.m_operator.m_paints.load() < static_cast<int>(state.iterations())) {
            state.SkipWithError("the label did not paint on every repaint");
        }
    });
}
BENCHMARK(CustomLabelPaint)->Unit(benchmark::kMicrosecond);

struct Sender {
    HWND window;
    HANDLE go;
    std::atomic<bool> stop{false};
};

// Sends one operator report each time `go` is set, as a driver's reader thread does.
DWORD SendReports(LPVOID parameter) {
    auto& sender = *static_cast<Sender*>(parameter);
    static const char* const kTexts[] = {" \"Operator One\" ", " \"Operator Two\" "};
    int next = 0;
    while (WaitForSingleObject(sender.go, INFINITE) == WAIT_OBJECT_0 && !sender.stop) {
        SendMessageW(sender.window, WM_MODEM_STATUS, MS_OPERATOR, reinterpret_cast<LPARAM>(kTexts[next]));
        next = 1 - next;
    }
    return 0;
}

void StatusTextToRepaintedLabel(benchmark::State& state) {
    WithDialog([&](CBenchDialog& dialog) {
        Sender sender{dialog.m_hWnd, CreateEventW(nullptr, FALSE, FALSE, nullptr)};
        HANDLE thread = CreateThread(nullptr, 0, SendReports, &sender, 0, nullptr);
        for (auto _ : state) {
            const int before = dialog.m_operator.m_paints.load();
            SetEvent(sender.go);
            // The send wakes the event loop, the handler sets the text, the loop repaints.
            while (dialog.m_operator.m_paints.load() == before) {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            }
        }
        sender.stop = true;
        SetEvent(sender.go);
        WaitForSingleObject(thread, 3000);
        CloseHandle(thread);
        CloseHandle(sender.go);
    });
}
BENCHMARK(StatusTextToRepaintedLabel)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
