// Plugging a stick back in while the window runs without a driver: from the device list naming the
// stick again to the window showing its maker, access point and operator. The time is the devices'
// quiet period, discovery's probe of the port and the driver's start-up answers.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "modem/Modem.h"
#include "modemsim/Simulator.h"
#include "ui/MyToviskDlg.h"
#include "user32/testing/FrameworkTesting.h"
#include "windows/WindowFolder.h"
#include "windows/WindowText.h"

namespace {

namespace seams = tovisk::user32::testing;

class StickPlug {
public:
    explicit StickPlug(std::filesystem::path list) : m_list(std::move(list)) { In(); }

    void In() {
        Ready();
        Write();
    }
    void Out() {
        m_stick->Unplug();
        m_stick.reset();
        Write();
    }
    // A stick started but not yet listed, so that only the listing is timed.
    void Ready() {
        m_stick = std::make_unique<modemsim::Simulator>(modemsim::Options{});
        m_stick->Start();
    }
    void Write() const {
        std::ofstream file(m_list, std::ios::trunc);
        if (m_stick) {
            file << m_stick->PortPath() << "\tHUAWEI Mobile Connect - 3G PC UI Interface\n";
        }
    }

private:
    std::filesystem::path m_list;
    std::unique_ptr<modemsim::Simulator> m_stick;
};

void PlugBack(benchmark::State& state) {
    const CWindowFolder folder("tovisk-plug");
    if (!folder.Made()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    StickPlug plug(folder.Devices());

    CMyToviskDlg window;
    const auto identified = [&] {
        return window.m_pModem != nullptr && TextOf(window.m_manufacturer) == L"huawei" &&
               TextOf(window.m_apn) == L"internet" && window.m_operator.m_text == L"vodafone ES";
    };
    seams::ModalAnswer answer([&](CDialog& dialog) {
        if (&dialog != &window) {
            dialog.EndDialog(IDCANCEL);
            return;
        }
        if (!seams::RunUntil(identified, 20000)) {
            state.SkipWithError("the stick was not found at start-up");
        }
        for (auto _ : state) {
            state.PauseTiming();
            plug.Out();
            const bool removed = seams::RunUntil([&] { return window.m_pModem == nullptr; }, 20000);
            plug.Ready();
            state.ResumeTiming();
            plug.Write();
            if (!removed || !seams::RunUntil(identified, 20000)) {
                state.SkipWithError("the stick was not found again");
                break;
            }
        }
        window.EndDialog(IDCANCEL);
    });
    window.DoModal();
}
BENCHMARK(PlugBack)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
