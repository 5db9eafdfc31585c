// The data folder: where the state folder lies, the real program's files in it (made for its owner
// alone) and never in the folder it was started from, --data-dir, and the first start's copy of a
// History left in the folder it was started from.
#include "app/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

TEST(DataFolder, LiesInTheStateHomeOrElseUnderHome) {
    struct Row {
        const char* stateHome;
        const char* home;
        const char* folder;
    };
    const Row rows[] = {
        {"/state", "/home/ana", "/state/tovisk"},
        {nullptr, "/home/ana", "/home/ana/.local/state/tovisk"},
        // Relative state homes are to be ignored, as the folders' convention asks.
        {"state", "/home/ana", "/home/ana/.local/state/tovisk"},
        {nullptr, nullptr, ""},
        {"", "relative", ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(StateFolderPath(row.stateHome, row.home), fs::path(row.folder))
            << (row.stateHome ? row.stateHome : "(unset)") << " " << (row.home ? row.home : "(unset)");
    }
}

// A start in `folder`, the program's files there, ended by SIGTERM once it has looked for a stick.
void RunUntilSearched(ProgramRun& program, const std::vector<std::string>& arguments) {
    program.ListSilentModems(0);
    ASSERT_TRUE(program.Start(arguments));
    ASSERT_TRUE(program.WaitForLog("Error: No Modem Found\n")) << program.Log() << program.Errors();
    program.Signal(SIGTERM);
    int status = 0;
    ASSERT_TRUE(program.WaitForEnd(status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << program.Errors();
}

TEST(DataFolder, TheProgramKeepsItsFilesInTheStateFolderMadeForItsOwnerAlone) {
    ProgramRun program;
    RunUntilSearched(program, {});
    EXPECT_TRUE(program.Log().ends_with("Info : Application Shutting down\n")) << program.Log();
    struct stat status {};
    ASSERT_EQ(::stat(program.DataFolder().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_FALSE(fs::exists(program.Folder() / "Log.txt"));
    EXPECT_EQ(program.Output(), "");
}

TEST(DataFolder, DataDirChoosesTheFolderRelativeToWhereTheProgramStarts) {
    ProgramRun program;
    program.ReadLogFrom(program.Folder() / "mine" / "here");
    RunUntilSearched(program, {"--data-dir", "mine/here"});
    EXPECT_NE(program.Log().find("Info : Searching for modem\n"), std::string::npos) << program.Log();
    EXPECT_FALSE(fs::exists(program.DataFolder()));

    // "." is the folder it starts in, as before the program had a folder of its own.
    ProgramRun here;
    here.ReadLogFrom(here.Folder());
    RunUntilSearched(here, {"--data-dir=."});
    EXPECT_NE(here.Log().find("Info : Searching for modem\n"), std::string::npos) << here.Log();
}

TEST(DataFolder, AFirstStartCopiesTheHistoryOfTheFolderItStartsInAndSaysSoOnce) {
    const std::string earlier = "30000000;1;30000000;2;1000;200\n";
    ProgramRun program;
    std::ofstream(program.Folder() / "History") << earlier;
    RunUntilSearched(program, {});
    EXPECT_EQ(ProgramRun::ReadFile(program.DataFolder() / "History"), earlier);
    EXPECT_EQ(ProgramRun::ReadFile(program.Folder() / "History"), earlier);
    EXPECT_EQ(program.Output(), "tovisk: copied " + (program.Folder() / "History").string() + " to " +
                                    program.DataFolder().string() + "; the original stays where it was\n");

    // The folder has a History now: the next start leaves both alone and says nothing. (A log of its
    // own, so that the next start's search is told apart from this one's.)
    fs::remove(program.DataFolder() / "Log.txt");
    std::ofstream(program.Folder() / "History", std::ios::app) << "30000000;3;30000000;4;1;2\n";
    RunUntilSearched(program, {});
    EXPECT_EQ(ProgramRun::ReadFile(program.DataFolder() / "History"), earlier);
    EXPECT_EQ(program.Output(), "");
}

TEST(DataFolder, TheCopyNeverReplacesAHistoryNorCopiesOntoItself) {
    ProgramRun run;
    const fs::path from = run.Folder() / "from";
    const fs::path to = run.Folder() / "to";
    fs::create_directories(from);
    fs::create_directories(to);
    std::string why;
    EXPECT_FALSE(CopyEarlierHistory(from, to, why));  // nothing to copy
    std::ofstream(from / "History") << "1;2;3;4;5;6\n";
    EXPECT_FALSE(CopyEarlierHistory(from, from, why));
    fs::create_symlink(from, run.Folder() / "link");
    EXPECT_FALSE(CopyEarlierHistory(run.Folder() / "link", from, why));
    EXPECT_EQ(why, "");
    std::ofstream(to / "History") << "7;8;9;10;11;12\n";
    EXPECT_FALSE(CopyEarlierHistory(from, to, why));
    EXPECT_EQ(ProgramRun::ReadFile(to / "History"), "7;8;9;10;11;12\n");
    fs::remove(to / "History");
    EXPECT_TRUE(CopyEarlierHistory(from, to, why)) << why;
    EXPECT_EQ(ProgramRun::ReadFile(to / "History"), "1;2;3;4;5;6\n");
}

}  // namespace
