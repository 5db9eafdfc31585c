// The automation script as written: each kind of step read into what it does, blanks and empty
// steps dropped, and a bad step refusing the whole script with the step and the reason.
#include "automation/AutomationScript.h"

#include <gtest/gtest.h>

#include "automation/AutomationBoxes.h"

namespace {

// One accepted step and the fields it must give; `text` is empty for the kinds that take only an
// id.
struct GoodStep {
    const char* written;
    AutomationAction action;
    int id;
    std::wstring text;
};

TEST(AutomationScript, EachKindOfStepReadsAsWritten) {
    const GoodStep rows[] = {
        {"wait:1019=vodafone ES", AutomationAction::WaitFor, 1019, L"vodafone ES"},
        {"wait:1048!=Disconnected", AutomationAction::WaitOtherThan, 1048, L"Disconnected"},
        {"wait:1007=", AutomationAction::WaitFor, 1007, L""},
        // Only the sign right after the number counts.
        {"wait:1019=a!=b", AutomationAction::WaitFor, 1019, L"a!=b"},
        {"wait:1019=T\xC3\xA9l\xC3\xA9", AutomationAction::WaitFor, 1019, L"T\u00e9l\u00e9"},
        {"click:1000", AutomationAction::Click, 1000, L""},
        {"command:32773", AutomationAction::Command, 32773, L""},
        {"type:1005=web user", AutomationAction::Type, 1005, L"web user"},
    };
    // Each row is parsed as a script of its own, so the row named by the trace is the only
    // possible cause of a failure.
    for (const GoodStep& row : rows) {
        SCOPED_TRACE(row.written);
        std::vector<AutomationStep> steps;
        std::string badStep;
        std::string why;
        ASSERT_TRUE(ParseAutomationScript(row.written, steps, badStep, why)) << why;
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].action, row.action);
        EXPECT_EQ(steps[0].id, row.id);
        EXPECT_EQ(steps[0].text, row.text);
        EXPECT_EQ(steps[0].written, row.written);
    }
}

TEST(AutomationScript, AnswersPausesShotsAndMarksWithBlanksAndEmptyStepsDropped) {
    std::vector<AutomationStep> steps;
    std::string badStep;
    std::string why;
    // The empty piece in ";;" is dropped, but "mark:" is a step with an empty label and stays,
    // which makes ten steps. The script also ends without a ';'.
    ASSERT_TRUE(
        ParseAutomationScript(" answer:yes ;;\n pause:250;shot:traffic=/tmp/t x.png; mark:up ;answer:no;"
                              "answer:ok;shot:history=h.png;mark:;shot:ussd=u.png;select:1121=2",
                              steps, badStep, why))
        << why;
    ASSERT_EQ(steps.size(), 10u);
    EXPECT_EQ(steps[0].written, "answer:yes");
    EXPECT_EQ(steps[0].answer, AutomationAnswer::Yes);
    EXPECT_EQ(steps[1].milliseconds, 250);
    EXPECT_EQ(steps[2].window, AutomationWindow::Traffic);
    // Blanks are trimmed only at the ends of a step, so the one inside the path survives.
    EXPECT_EQ(steps[2].path, "/tmp/t x.png");
    EXPECT_EQ(steps[3].action, AutomationAction::Mark);
    EXPECT_EQ(steps[3].label, "up");
    EXPECT_EQ(steps[4].answer, AutomationAnswer::No);
    EXPECT_EQ(steps[5].answer, AutomationAnswer::Ok);
    EXPECT_EQ(steps[6].window, AutomationWindow::History);
    EXPECT_EQ(steps[7].label, "");
    EXPECT_EQ(steps[8].window, AutomationWindow::Ussd);
    EXPECT_EQ(steps[9].action, AutomationAction::Select);
    EXPECT_EQ(steps[9].id, 1121);
    EXPECT_EQ(steps[9].row, 2);
}

TEST(AutomationScript, ABadStepRefusesTheWholeScriptNamingIt) {
    // Several rows sit just past a limit: 70000 is above 65535, and 3600001 is one millisecond
    // over the hour. "nonsense" fails for want of a ':', while "jump:3" is well formed but of no
    // known kind.
    const char* bad[] = {"wait:1019",       "wait:x=1",      "click:",        "click:70000",   "click:-1",
                         "command:12a",     "type:1005",     "pause:1.5",     "pause:3600001", "answer:maybe",
                         "shot:desk=a.png", "shot:main=",    "shot:main",     "nonsense",      "jump:3",
                         "select:1121",     "select:1121=x", "select:1121=-1"};
    for (const char* step : bad) {
        SCOPED_TRACE(step);
        std::vector<AutomationStep> steps;
        std::string badStep;
        std::string why;
        // The good step in front has already been read when the bad one fails, so the empty list
        // below shows that it was thrown away too. The good step behind shows that badStep holds
        // just the one at fault.
        EXPECT_FALSE(
            ParseAutomationScript(std::string("mark:first;") + step + ";mark:last", steps, badStep, why));
        EXPECT_TRUE(steps.empty());
        EXPECT_EQ(badStep, step);
        EXPECT_FALSE(why.empty());
    }
}

// Each row pairs the scripted answer with a box type. Yes and No on a yes/no box give their own
// buttons, but Ok has no button there and gives IDNO. A box with only OK gives IDOK whatever was
// scripted, and No on an OK/Cancel box gives IDCANCEL.
TEST(AutomationBoxes, TheNamedButtonWhereTheBoxHasItElseWhatClosingTheBoxGives) {
    struct Row {
        AutomationAnswer answer;
        UINT type;
        int given;
    };
    const Row rows[] = {
        {AutomationAnswer::Yes, MB_YESNO | MB_ICONWARNING, IDYES},
        {AutomationAnswer::No, MB_YESNO, IDNO},
        {AutomationAnswer::Ok, MB_YESNO, IDNO},
        {AutomationAnswer::Yes, MB_OK, IDOK},
        {AutomationAnswer::Ok, MB_OK | MB_ICONERROR, IDOK},
        {AutomationAnswer::No, MB_OKCANCEL, IDCANCEL},
        {AutomationAnswer::Ok, MB_OKCANCEL, IDOK},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(AutomatedAnswer(row.answer, row.type), row.given) << row.type;
    }
}

}  // namespace
