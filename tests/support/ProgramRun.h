// The program itself, run in a folder of its own with pseudo-terminals for serial devices, as a
// user runs it, on the offscreen display. Its standard output and error are kept in files of the
// folder; a demo keeps its own files in the folder's "state" folder, its state home.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/PtyPair.h"

extern char** environ;

class ProgramRun {
public:
    ProgramRun() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tovisk-program-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_folder = pattern;
            m_logFolder = DataFolder();
        }
    }
    ~ProgramRun() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Lists `count` modem control ports that never answer, for discovery to find.
    void ListSilentModems(int count) {
        std::ofstream list(m_folder / "devices.list");
        for (int i = 0; i < count; ++i) {
            m_ports.push_back(std::make_unique<PtyPair>());
            const std::wstring port = m_ports.back()->SlaveName();
            list << std::string(port.begin(), port.end()) << "\tHUAWEI Mobile Connect - 3G PC UI Interface\n";
        }
    }

    // Starts the program with the listed devices only and the simulated dial-up service, and with
    // `extra` (NAME=value) added to its environment.
    bool Start(const std::vector<std::string>& arguments = {}, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> environment;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string_view text(*variable);
            if (!text.starts_with("TOVISK_") && !text.starts_with("QT_QPA_PLATFORM=")) {
                environment.emplace_back(text);
            }
        }
        environment.push_back("TOVISK_SERIAL_DEVICES=" + (m_folder / "devices.list").string());
        environment.push_back("TOVISK_SERIAL_UDEV=0");
        environment.push_back("TOVISK_DIALUP=sim");
        environment.push_back("QT_QPA_PLATFORM=offscreen");
        environment.push_back("XDG_STATE_HOME=" + (m_folder / "state").string());
        // An extra setting replaces the one above ("NAME=" leaves the variable empty).
        for (const std::string& setting : extra) {
            const std::string name = setting.substr(0, setting.find('=') + 1);
            std::erase_if(environment, [&](const std::string& text) { return text.starts_with(name); });
            environment.push_back(setting);
        }
        std::vector<std::string> argv{TOVISK_PROGRAM};
        argv.insert(argv.end(), arguments.begin(), arguments.end());

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        const std::string output = (m_folder / "stdout.txt").string();
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string errors = (m_folder / "stderr.txt").string();
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&actions, m_folder.c_str());
        const int result = posix_spawn(&m_pid, argv[0].c_str(), &actions, nullptr, Pointers(argv).data(),
                                       Pointers(environment).data());
        posix_spawn_file_actions_destroy(&actions);
        if (result != 0) {
            m_pid = -1;
        }
        return result == 0;
    }

    const std::filesystem::path& Folder() const { return m_folder; }
    // Where the real program keeps its "Log.txt" and "History": the state home's own folder.
    std::filesystem::path DataFolder() const { return m_folder / "state" / "tovisk"; }
    // Where a demo run keeps its "Log.txt" and "History".
    std::filesystem::path DemoFolder() const { return m_folder / "state" / "tovisk" / "demo"; }
    // The log is read from the demo's folder once the program is told --demo (or --data-dir).
    void ReadLogFrom(const std::filesystem::path& folder) { m_logFolder = folder; }

    std::string Log() const { return ReadFile(m_logFolder / "Log.txt"); }
    std::string Output() const { return ReadFile(m_folder / "stdout.txt"); }
    std::string Errors() const { return ReadFile(m_folder / "stderr.txt"); }

    // Waits until the log holds `text`; false when it does not within the bound, which only keeps a
    // broken program from hanging the test.
    bool WaitForLog(const std::string& text) const { return WaitForFile(m_logFolder / "Log.txt", text); }

    // Waits until the file holds `text`, as WaitForLog does.
    static bool WaitForFile(const std::filesystem::path& path, const std::string& text) {
        return WaitFor([&] { return ReadFile(path).find(text) != std::string::npos; });
    }

    // Waits until `done` holds, within the same bound.
    static bool WaitFor(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + kBound;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= until) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    void Signal(int signal) const { ::kill(m_pid, signal); }

    // The wait status once the program has ended; false when it has not within the bound.
    bool WaitForEnd(int& status) {
        const auto until = std::chrono::steady_clock::now() + kBound;
        while (::waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= until) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_pid = -1;
        return true;
    }

private:
    // Sanitizer builds start and stop several times slower.
    static constexpr auto kBound = std::chrono::seconds(60);

    static std::vector<char*> Pointers(std::vector<std::string>& texts) {
        std::vector<char*> pointers;
        for (std::string& text : texts) {
            pointers.push_back(text.data());
        }
        pointers.push_back(nullptr);
        return pointers;
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_logFolder;
    std::vector<std::unique_ptr<PtyPair>> m_ports;
    pid_t m_pid = -1;
};
