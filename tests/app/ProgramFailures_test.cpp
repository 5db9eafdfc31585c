// What the program tells when it cannot do its work as asked: no display (one line, status 1, no
// abort), a log that cannot be opened (a box), and a History that cannot be written (a box, and the
// records on standard error at exit, in the file's own line form, so that none is lost).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

TEST(ProgramFailures, WithoutADisplayOneLineSaysSoAndTheStatusIs1) {
    const std::vector<std::vector<std::string>> rows = {
        {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="},
        // A server number nobody runs, and a Wayland socket that is not there.
        {"QT_QPA_PLATFORM=", "DISPLAY=:917", "WAYLAND_DISPLAY=wayland-917"},
        {"QT_QPA_PLATFORM=xcb", "DISPLAY=:917"},
    };
    for (const std::vector<std::string>& row : rows) {
        SCOPED_TRACE(row[1]);
        ProgramRun program;
        program.ListSilentModems(0);
        ASSERT_TRUE(program.Start({}, row));
        int status = 0;
        ASSERT_TRUE(program.WaitForEnd(status));
        ASSERT_TRUE(WIFEXITED(status)) << status << program.Errors();
        EXPECT_EQ(WEXITSTATUS(status), 1);
        const std::string errors = program.Errors();
        EXPECT_TRUE(errors.starts_with("tovisk: cannot open a display: DISPLAY (")) << errors;
        EXPECT_NE(errors.find(") and WAYLAND_DISPLAY ("), std::string::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_FALSE(fs::exists(program.DataFolder()));
    }
}

// The box's text as the test seam tells it on standard error, answered OK.
std::string Box(const std::string& text) {
    return "tovisk: box \"Error\": \"" + text + "\" answered 1\n";
}

TEST(ProgramFailures, ALogThatCannotBeOpenedIsToldInABoxAndTheProgramRunsOn) {
    ProgramRun program;
    fs::create_directories(program.DataFolder() / "Log.txt");
    program.ListSilentModems(0);
    ASSERT_TRUE(program.Start({}, {"TOVISK_TEST_BOXES=ok"}));
    const std::string told = Box("Cannot open the log file " + (program.DataFolder() / "Log.txt").string() +
                                 ": Is a directory.\nEvents are not being logged.");
    ASSERT_TRUE(ProgramRun::WaitFor([&] {
        return program.Errors().find(Box("No Modem Found!!")) != std::string::npos;
    })) << program.Errors();
    EXPECT_NE(program.Errors().find(told), std::string::npos) << program.Errors();
    program.Signal(SIGTERM);
    int status = 0;
    ASSERT_TRUE(program.WaitForEnd(status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(ProgramFailures, AHistoryThatCannotBeWrittenIsToldOnceAndItsRecordsAreKeptToTheEnd) {
    ProgramRun program;
    program.ReadLogFrom(program.DemoFolder());
    fs::create_directories(program.DemoFolder() / "History");
    const fs::path marks = program.Folder() / "marks.txt";
    const std::string cycle = "click:1000;wait:1048=Connected;click:1000;wait:1048=Disconnected;";
    ASSERT_TRUE(program.Start({"--demo"},
                              {"TOVISK_TEST_SCRIPT=wait:1025!=NA;answer:ok;" + cycle + cycle + "mark:there",
                               "TOVISK_TEST_MARKS=" + marks.string()}));
    ASSERT_TRUE(ProgramRun::WaitForFile(marks, "mark there\n"))
        << ProgramRun::ReadFile(marks) << program.Errors();
    program.Signal(SIGTERM);
    int status = 0;
    ASSERT_TRUE(program.WaitForEnd(status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string errors = program.Errors();
    const std::string told =
        Box("Cannot write " + (program.DemoFolder() / "History").string() +
            ": Is a directory.\nConnections are not being recorded. Those of this run are "
            "kept and written as soon as the file can take them.");
    const std::size_t box = errors.find(told);
    ASSERT_NE(box, std::string::npos) << errors;
    EXPECT_EQ(errors.find(told, box + 1), std::string::npos) << "one box a run\n" << errors;
    const std::string heading = "tovisk: these connections could not be written to " +
                                (program.DemoFolder() / "History").string() + ":\n";
    const std::size_t kept = errors.find(heading);
    ASSERT_NE(kept, std::string::npos) << errors;
    std::istringstream lines(errors.substr(kept + heading.size()));
    std::string line;
    int records = 0;
    while (std::getline(lines, line) && std::count(line.begin(), line.end(), ';') == 5) {
        ++records;
    }
    EXPECT_EQ(records, 2) << errors;
}

// A device list that is a pipe, a device without end, or a 100 MB file without line ends: the
// window still comes up (the search ends with no modem) and SIGTERM still ends the program.
TEST(ProgramFailures, ADeviceListThatIsNoListNeitherHangsNorBloatsTheProgram) {
    ProgramRun folder;
    const fs::path pipe = folder.Folder() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path large = folder.Folder() / "large";
    std::ofstream(large).close();
    // Sparse: a hundred megabytes of NULs that take no disk.
    fs::resize_file(large, 100u << 20);
    for (const fs::path& list : {pipe, fs::path("/dev/zero"), large}) {
        SCOPED_TRACE(list.string());
        ProgramRun program;
        ASSERT_TRUE(program.Start({}, {"TOVISK_SERIAL_DEVICES=" + list.string()}));
        ASSERT_TRUE(program.WaitForLog("Error: No Modem Found\n")) << program.Log() << program.Errors();
        program.Signal(SIGTERM);
        int status = 0;
        ASSERT_TRUE(program.WaitForEnd(status));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_NE(program.Errors().find(list.string() + ": "), std::string::npos) << program.Errors();
    }
}

}  // namespace
