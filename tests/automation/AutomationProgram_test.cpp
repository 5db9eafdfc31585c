// The program run by a script, as the end-to-end tests run it: each step marked as it starts, the
// windows saved, and a step that fails closing the program with exit status 3.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "support/ProgramRun.h"

namespace {

class AutomationProgram : public testing::Test {
protected:
    // Starts the demo with `script`; its marks go to marks.txt in the run's folder.
    bool Start(const std::string& script) {
        m_program.ReadLogFrom(m_program.DemoFolder());
        return m_program.Start({"--demo"},
                               {"TOVISK_TEST_SCRIPT=" + script, "TOVISK_TEST_MARKS=" + Marks().string()});
    }
    std::filesystem::path Marks() const { return m_program.Folder() / "marks.txt"; }
    std::string In(const char* name) const { return (m_program.Folder() / name).string(); }

    ProgramRun m_program;
};

TEST_F(AutomationProgram, EachStepIsMarkedAsItStartsThenDoneAndTheShotsAreTheWindows) {
    const std::vector<std::string> steps = {"wait:1019!=NA",
                                            "wait:1025!=NA",
                                            "mark:found",
                                            "type:1005=web user",
                                            "wait:1005=web user",
                                            "shot:main=" + In("main.png"),
                                            "shot:traffic=" + In("traffic.png"),
                                            "command:32771",
                                            "shot:history=" + In("history.png"),
                                            "pause:20"};
    std::string script;
    for (const std::string& step : steps) {
        script += step + ";";
    }
    ASSERT_TRUE(Start(script));
    ASSERT_TRUE(ProgramRun::WaitFor([this] {
        const std::string marked = ProgramRun::ReadFile(Marks());
        return marked.ends_with("done\n") || marked.find("failed:") != std::string::npos;
    }));
    ASSERT_TRUE(ProgramRun::ReadFile(Marks()).ends_with("done\n"))
        << ProgramRun::ReadFile(Marks()) << m_program.Errors();

    std::string expected;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        expected += "step " + std::to_string(i + 1) + " " + steps[i] + "\n";
        if (steps[i] == "mark:found") {
            expected += "mark found\n";
        }
    }
    EXPECT_EQ(ProgramRun::ReadFile(Marks()), expected + "done\n");
    const QImage main(QString::fromStdString(In("main.png")));
    // The full layout, 335 by 475 outside, less its frame.
    EXPECT_GT(main.width(), 320);
    EXPECT_LE(main.width(), 335);
    EXPECT_GT(main.height(), 460);
    EXPECT_LE(main.height(), 475);
    const QImage traffic(QString::fromStdString(In("traffic.png")));
    EXPECT_FALSE(traffic.isNull());
    EXPECT_LT(traffic.height(), main.height());

    // Shot as soon as its command is through: the dialog it opens shows by then.
    EXPECT_FALSE(QImage(QString::fromStdString(In("history.png"))).isNull());

    m_program.Signal(SIGTERM);
    int status = 0;
    ASSERT_TRUE(m_program.WaitForEnd(status));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(AutomationProgram, AFailedStepIsMarkedAndClosesTheProgramWithStatusThree) {
    struct Row {
        std::string script;
        std::string failure;
        bool windowShown;
    };
    const Row rows[] = {
        {"wait:1025!=NA;click:9999;mark:never", "failed: click:9999: no window open has a button 9999\n",
         true},
        {"shot:history=h.png", "failed: shot:history=h.png: that window is not open\n", true},
        {"mark:never;nonsense", "failed: nonsense: not a step: wanted <kind>:<argument>\n", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.script);
        ProgramRun program;
        program.ReadLogFrom(program.DemoFolder());
        const std::filesystem::path marks = program.Folder() / "marks.txt";
        ASSERT_TRUE(program.Start(
            {"--demo"}, {"TOVISK_TEST_SCRIPT=" + row.script, "TOVISK_TEST_MARKS=" + marks.string()}));
        int status = 0;
        ASSERT_TRUE(program.WaitForEnd(status)) << ProgramRun::ReadFile(marks);
        ASSERT_TRUE(WIFEXITED(status)) << program.Errors();
        EXPECT_EQ(WEXITSTATUS(status), 3);
        const std::string marked = ProgramRun::ReadFile(marks);
        ASSERT_GE(marked.size(), row.failure.size()) << marked;
        EXPECT_EQ(marked.substr(marked.size() - row.failure.size()), row.failure);
        // Nothing runs after a failure, and nothing of a bad script runs at all.
        EXPECT_EQ(marked.find("never"), std::string::npos) << marked;
        // A bad script runs nothing; a failed step closes the window as a stop does.
        if (row.windowShown) {
            EXPECT_NE(program.Log().find("Info : Application Shutting down\n"), std::string::npos)
                << program.Log();
        } else {
            EXPECT_EQ(program.Log(), "");
        }
    }
}

}  // namespace
