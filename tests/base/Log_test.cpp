// The event log: banner per creation, appending across runs, UTF-8, and a log that cannot be opened.
#include "base/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Expected once for each log instance created, so the number of banners in the file tells how many
// instances there were.
const std::string kBanner =
    "---------------------------------- Application Starting ----------------------------------\n";

// Each test runs in a folder of its own, so that "Log.txt" is the test's.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        // mkdtemp writes the folder's real name over the X's, so the pattern has to be a string it
        // can change, and the name is read back from it.
        std::string pattern = (std::filesystem::temp_directory_path() / "log_test_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        std::filesystem::current_path(m_folder);
    }
    // Goes back to the previous folder first, so that the process is not left in a folder that has
    // been removed.
    void TearDown() override {
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_folder);
    }

    // Reads the file through a stream of its own, in binary, so it sees only what the log has
    // already handed to the system, byte for byte. Text still held in a buffer of the log would be
    // absent.
    static std::string Contents() {
        std::ifstream file("Log.txt", std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};

TEST_F(LogTest, EachCreationWritesTheBannerAtOnce) {
    CLog::Instance();
    EXPECT_EQ(Contents(), kBanner);
    CLog::Shutdown();
    // Shutdown adds nothing of its own to the file.
    EXPECT_EQ(Contents(), kBanner);
}

// What a user sends after a crash: each message is in the file as soon as it is written.
TEST_F(LogTest, EachMessageReachesTheFileAsItIsWritten) {
    CLog::Instance()->Write(L"Info : Searching for modem\n");
    EXPECT_EQ(Contents(), kBanner + "Info : Searching for modem\n");
    // This message has no newline, so a log that flushed only at line ends would fail the next
    // check.
    CLog::Instance()->Write(L"Error : Failed to Open Port : ");
    EXPECT_EQ(Contents(), kBanner + "Info : Searching for modem\nError : Failed to Open Port : ");
    CLog::Shutdown();
}

TEST_F(LogTest, RunsAppendAfterEarlierRunsAndAWriteAfterShutdownStartsANewOne) {
    // The temporary stream is closed at the end of this statement, so the line is in the file
    // before the log opens it.
    std::ofstream("Log.txt") << "Info : from the last run\n";
    CLog::Instance()->Write(L"Info : Initializing main dialog\n");
    CLog::Instance()->Write(L"Error : Failed to Open Port : ");
    CLog::Instance()->Write(L"COM12");
    CLog::Instance()->Write(L"\n");
    CLog::Shutdown();
    // Creates a second instance, hence the second banner in the expected text. The three writes
    // before the shutdown share one line, because Write adds no newline itself.
    CLog::Instance()->Write(L"Info : Application Shutting down\n");
    CLog::Shutdown();
    EXPECT_EQ(Contents(), "Info : from the last run\n" + kBanner +
                              "Info : Initializing main dialog\nError : Failed to Open Port : COM12\n" +
                              kBanner + "Info : Application Shutting down\n");
}

TEST_F(LogTest, ShutdownWithNoInstanceCreatesOneAndReturns) {
    // Creating the instance inside Shutdown takes the instance lock a second time on the same thread.
    CLog::Shutdown();
    // The banner shows that an instance really was created, and the test getting here shows that
    // the second locking did not hang.
    EXPECT_EQ(Contents(), kBanner);
}

TEST_F(LogTest, TextOutsideAsciiIsWrittenAsUtf8) {
    // Covers characters of two, three and four UTF-8 bytes. The lone surrogate 0xD800 has no UTF-8
    // form and comes out as U+FFFD, the bytes EF BF BD, with the '!' after it intact.
    CLog::Instance()->Write(L"\t\u00c9tat \u20ac \U0001F4F6 \xD800!\n");
    CLog::Shutdown();
    EXPECT_EQ(Contents(), kBanner + "\t\xC3\x89tat \xE2\x82\xAC \xF0\x9F\x93\xB6 \xEF\xBF\xBD!\n");
}

TEST_F(LogTest, AMessageLongerThanTheConversionBufferIsWrittenWhole) {
    std::wstring message;
    std::string expected;
    // Two-byte and one-byte characters alternate, so 3000 characters become 4500 bytes. The mix
    // lets a buffer's end fall inside a character, where a careless split would damage it.
    for (int i = 0; i < 3000; ++i) {
        message += i % 2 == 0 ? L"\u00e9" : L"x";
        expected += i % 2 == 0 ? "\xC3\xA9" : "x";
    }
    CLog::Instance()->Write(message + L"\n");
    CLog::Instance()->Write(L"Info : next\n");
    CLog::Shutdown();
    EXPECT_EQ(Contents(), kBanner + expected + "\nInfo : next\n");
}

TEST_F(LogTest, ALogThatCannotBeOpenedDropsEverythingQuietly) {
    // A folder with the log's name makes opening the file for writing fail.
    std::filesystem::create_directory("Log.txt");
    CLog::Instance()->Write(L"Info : Searching for modem\n");
    CLog::Shutdown();
    // The first instance is gone, so this goes through a second failed opening.
    CLog::Instance()->Write(L"Info : again\n");
    CLog::Shutdown();
    EXPECT_TRUE(std::filesystem::is_directory("Log.txt"));
    EXPECT_TRUE(std::filesystem::is_empty("Log.txt"));
}

TEST_F(LogTest, WritesFromSeveralThreadsNeverInterleave) {
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                CLog::Instance()->Write(L"Info : writer " + std::to_wstring(t) + L" message " +
                                        std::to_wstring(i) + L"\n");
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    CLog::Shutdown();

    std::istringstream lines(Contents());
    std::string line;
    // Skips the banner; the line holding it matches no writer.
    std::getline(lines, line);
    std::vector<int> next(4, 0);
    while (std::getline(lines, line)) {
        int writer = -1;
        int message = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "Info : writer %d message %d", &writer, &message), 2) << line;
        ASSERT_TRUE(writer >= 0 && writer < 4) << line;
        // Lines of different writers may come in any order, but each writer's own messages must
        // count up from 0. `next` holds the number expected from each writer, so a lost or
        // repeated line shows here.
        EXPECT_EQ(message, next[writer]++) << line;
    }
    // All 200 messages of each writer arrived, which the loop alone would not notice if the last
    // ones were lost.
    EXPECT_EQ(next, std::vector<int>(4, 200));
}

}  // namespace
