/*
 * Tests the connection history store against a real "History" file in a temporary current
 * directory. Records go in through AddRecord, are looked at in memory through GetRecords and
 * FindRange, and are then checked as raw file text or by shutting the store down, which makes the
 * next Instance call load the file afresh. The store is one shared object, so a test that changes
 * the file by hand must restart before it can see the change. Later tests make writing fail with a
 * folder in the file's place or a file size limit, and the range tests compare FindRange with
 * fixed answers and with a plain walk.
 */
#include "history/History.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "history/HistoryFile.h"
#include "history/HistoryFormat.h"
#include "support/HistoryTestSupport.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::ElementsAreArray;

// The 0 in third place is the day of the week, which SYSTEMTIME holds between month and day.
// Conversion to a FILETIME ignores it, so it need not fit the date. No check is made here, which
// lets tests build impossible dates such as 30 February.
SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0,
                WORD milliseconds = 0) {
    return {year, month, 0, day, hour, minute, second, milliseconds};
}

// Needs a real calendar time: for any other the expectation fails the test.
FILETIME Stamp(const SYSTEMTIME& time) {
    FILETIME stamp{};
    EXPECT_TRUE(SystemTimeToFileTime(&time, &stamp));
    return stamp;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Both results start at 7, which none of the fixed expectations contains, so a FindRange that
// leaves them untouched cannot pass for one that answered (-1, -1).
std::pair<int, int> Find(const SYSTEMTIME& from, const SYSTEMTIME& to) {
    int first = 7;
    int last = 7;
    CHistory::Instance()->FindRange(from, to, first, last);
    return {first, last};
}

// Each test runs in a fresh current directory, where the store finds its "History".
class HistoryStore : public testing::Test {
protected:
    void SetUp() override {
        m_previous = fs::current_path();
        // mkdtemp replaces the six X's in place, so it needs a writable string that ends in them;
        // name then holds the path of the new directory.
        std::string name = (fs::temp_directory_path() / "tovisk-history-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        // Set only once the directory exists. If mkdtemp fails, the path stays empty and TearDown
        // removes nothing.
        m_directory = name;
        fs::current_path(m_directory);
    }

    void TearDown() override {
        // The order matters: the store is shut down while its own directory is still current, then
        // that directory is left, and only then deleted. The shutdown also keeps this test's
        // records out of the next one.
        CHistory::Shutdown();
        fs::current_path(m_previous);
        if (!m_directory.empty()) {
            fs::remove_all(m_directory);
        }
    }

    // Goes through calendar time, as AddRecord takes it, which holds nothing finer than a
    // millisecond. A record compared after the trip must therefore have times that are multiples
    // of 10000 ticks of 100 ns. A failed assertion here leaves only this helper, not the calling
    // test.
    void Add(const HistoryRecord& r) {
        SYSTEMTIME start{};
        SYSTEMTIME end{};
        ASSERT_TRUE(FileTimeToSystemTime(&r.startTime, &start));
        ASSERT_TRUE(FileTimeToSystemTime(&r.endTime, &end));
        CHistory::Instance()->AddRecord(r.bytesReceived, r.bytesSent, start, end);
    }

    void AddStartingAt(const SYSTEMTIME& start) { CHistory::Instance()->AddRecord(1, 2, start, start); }

    static const std::vector<HistoryRecord>& Records() { return CHistory::Instance()->GetRecords(); }

    // Only shuts down; the load happens at the next Instance call, so a file may be put in place
    // before or after this, as long as it precedes that call.
    static void Restart() { CHistory::Shutdown(); }

    fs::path m_previous;
    fs::path m_directory;
};

// Joins two 32-bit draws into one 64-bit value. About half have the top bit set and so come out
// negative.
LONGLONG Count(std::mt19937& random) {
    return static_cast<LONGLONG>(std::uint64_t{random()} << 32 | random());
}

// The low halves lie on both sides of 2^31. The negative count is what 3000000000 becomes in a
// signed 32-bit number (3000000000 - 4294967296 = -1294967296), and it must load as it stands. The
// fixture files hold these same three records, so the two must change together.
const HistoryRecord kFixtureRecords[] = {
    Record(31020748, 3842542592, 31020762, 715500448, 15728640, 1048576),
    Record(31020828, 2245158912, 31020910, 1177840640, -1294967296, 73400320),
    Record(31020955, 2784312320, 31020955, 4284312320, 5000, 1200),
};

TEST_F(HistoryStore, WithoutAFileStartsEmptyAndTheFirstRecordCreatesTheFileWithOneLine) {
    EXPECT_TRUE(Records().empty());
    // Loading alone must not create the file; the first AddRecord does.
    EXPECT_FALSE(fs::exists("History"));

    // 2024-02-29 12:34:56.789 has a low half above 2147483647.
    CHistory::Instance()->AddRecord(-5, 7, Time(2024, 2, 29, 12, 34, 56, 789), Time(2024, 2, 29, 13));
    EXPECT_EQ(ReadFile("History"), "31091467;3018226768;31091471;870467584;-5;7\n");
}

TEST_F(HistoryStore, ARecordOfFiveGibibytesReadsBackExactly) {
    // 2024-02-29 12:34:56.789 to 13:00, 5 GiB received and 3 GiB sent.
    const HistoryRecord record = Record(31091467, 3018226768, 31091471, 870467584, 5368709120, 3221225472);
    // 5368709120 needs more than 32 bits; cut to 32 it would read 1073741824. 3221225472 fits an
    // unsigned 32-bit number but not a signed one.
    Add(record);
    EXPECT_EQ(ReadFile("History"), "31091467;3018226768;31091471;870467584;5368709120;3221225472\n");

    Restart();
    EXPECT_THAT(Records(), ElementsAre(record));
}

TEST_F(HistoryStore, LoadsTheFileOnceAndAfreshAfterShutdown) {
    WriteFile("History", FormatHistoryLine(kFixtureRecords[0]));
    CHistory* store = CHistory::Instance();
    ASSERT_THAT(Records(), ElementsAre(kFixtureRecords[0]));

    // Changes the file behind a loaded store: it must keep the same object and the old record
    // until the restart.
    WriteFile("History", FormatHistoryLine(kFixtureRecords[1]));
    EXPECT_EQ(CHistory::Instance(), store);
    EXPECT_THAT(Records(), ElementsAre(kFixtureRecords[0]));

    Restart();
    EXPECT_THAT(Records(), ElementsAre(kFixtureRecords[1]));
}

TEST_F(HistoryStore, RecordsSurviveARestartUnchanged) {
    std::mt19937 random(20240229);
    std::vector<HistoryRecord> added;
    // Each start is the one before plus 1 ms to 1000 s, so starts strictly rise, and an end lies
    // less than 28 hours after its start.
    std::uint64_t start = Ticks(Stamp(Time(2023, 1, 1)));
    for (int i = 0; i < 3000; ++i) {
        // Whole milliseconds, as a calendar time holds them; the low halves fall on both sides of 2^31
        // and the counts on both sides of 0, most of them beyond 32 bits.
        start += (1 + random() % 1000000) * 10000;
        const std::uint64_t end = start + random() % 100000000 * 10000;
        added.push_back(Record(static_cast<DWORD>(start >> 32), static_cast<DWORD>(start),
                               static_cast<DWORD>(end >> 32), static_cast<DWORD>(end), Count(random),
                               Count(random)));
        Add(added.back());
    }
    // Checked in memory first, so a failure after the restart points to the writing or loading and
    // not to AddRecord.
    ASSERT_THAT(Records(), ElementsAreArray(added));

    Restart();
    EXPECT_THAT(Records(), ElementsAreArray(added));
}

TEST_F(HistoryStore, WindowsAndLinuxLineEndsLoadTheSameRecordsAndRecordsAreWrittenWithLineFeeds) {
    const fs::path fixtures = fs::path(TOVISK_FIXTURES) / "history";
    for (const char* name : {"windows_crlf", "linux_lf"}) {
        SCOPED_TRACE(name);
        fs::copy_file(fixtures / name, "History", fs::copy_options::overwrite_existing);
        // Restarted after the copy, since a store already loaded from the previous fixture would
        // go on showing that one.
        Restart();
        EXPECT_THAT(Records(), ElementsAreArray(kFixtureRecords));
    }

    fs::remove("History");
    Restart();
    for (const HistoryRecord& record : kFixtureRecords) {
        Add(record);
    }
    // Compared byte for byte, so line ends, field order and number form must all match the
    // fixture.
    EXPECT_EQ(ReadFile("History"), ReadFile(fixtures / "linux_lf"));
}

TEST_F(HistoryStore, AppendingToALastLineWithoutLineEndKeepsBothRecords) {
    const std::string unfinished = FormatHistoryLine(kFixtureRecords[0]);
    // Drops the final line feed. If the next record were simply appended, the last count 1048576
    // and the next first field 31020828 would run together as 104857631020828 and spoil both
    // lines.
    WriteFile("History", unfinished.substr(0, unfinished.size() - 1));
    Add(kFixtureRecords[1]);

    Restart();
    EXPECT_THAT(Records(), ElementsAre(kFixtureRecords[0], kFixtureRecords[1]));
}

TEST_F(HistoryStore, RecordsTheFileCannotTakeAreToldOnceKeptAndWrittenWithTheNextThatSucceeds) {
    // A folder in the file's place fails every open for writing, even for root.
    fs::create_directory("History");
    EXPECT_TRUE(Records().empty());

    testing::internal::CaptureStderr();
    AddStartingAt(Time(2023, 3, 15, 9));
    AddStartingAt(Time(2023, 3, 16, 9));
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Records().size(), 2u);
    // Records that never reached the file can still be found by date: the one of 15 March has
    // index 0.
    EXPECT_EQ(Find(Time(2023, 3, 15), Time(2023, 3, 15)), std::make_pair(0, 0));
    // Without a window system the box goes to standard error; one for the run, however many fail.
    const std::string box = "[Error] Cannot write " + (fs::current_path() / "History").string() +
                            ": Is a directory.\nConnections are not being recorded.";
    EXPECT_TRUE(told.starts_with(box)) << told;
    // The search starts at 1 to pass over the box's own "[Error]" at 0; a second one would mean
    // that the second failure was told too.
    EXPECT_EQ(told.find("[Error]", 1), std::string::npos) << told;

    // With the folder gone the file can be created, and the third record's write must bring the
    // two waiting ones along: three are there after the restart.
    fs::remove("History");
    AddStartingAt(Time(2023, 3, 17, 9));
    Restart();
    EXPECT_EQ(Records().size(), 3u);
}

TEST_F(HistoryStore, RecordsStillUnwrittenAtTheEndGoToStandardErrorInTheFilesLineForm) {
    fs::create_directory("History");
    Add(kFixtureRecords[0]);
    Add(kFixtureRecords[1]);
    // Capturing starts after both records are added, so the box about the failed write stays out
    // of the text, which must match exactly.
    testing::internal::CaptureStderr();
    Restart();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tovisk: these connections could not be written to " +
                                                          (fs::current_path() / "History").string() + ":\n" +
                                                          FormatHistoryLine(kFixtureRecords[0]) +
                                                          FormatHistoryLine(kFixtureRecords[1]));
}

TEST_F(HistoryStore, AWriteCutShortLeavesNoPartOfTheLineAndTheRecordComesWithTheNext) {
    const std::string before = FormatHistoryLine(kFixtureRecords[0]);
    WriteFile("History", before);

    // A file size limit makes the write stop partway through the line, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the size limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write return short or fail, which is the case under test.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Leaves room for just 10 bytes of the new line. Only the soft limit is lowered, so the
    // process may raise it again afterwards.
    limited.rlim_cur = before.size() + 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    testing::internal::CaptureStderr();
    Add(kFixtureRecords[1]);
    const std::string told = testing::internal::GetCapturedStderr();
    // Limit and handler are put back before the expectations, because the limit holds for every
    // file the process writes and the later Add must succeed.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);

    // (The size limit cuts the captured text short too.)
    EXPECT_TRUE(told.starts_with("[Error] Cannot write ")) << told;
    // The 10 bytes that fitted must be gone again, or the next record would be joined to a broken
    // line.
    EXPECT_EQ(ReadFile("History"), before);
    EXPECT_THAT(Records(), ElementsAre(kFixtureRecords[0], kFixtureRecords[1]));
    Add(kFixtureRecords[2]);
    Restart();
    EXPECT_THAT(Records(), ElementsAre(kFixtureRecords[0], kFixtureRecords[1], kFixtureRecords[2]));
}

// A stream socket whose peer closed with data unread fails the read with ECONNRESET once the data
// sent before has been read: a read error part-way, as a failing disk gives.
TEST(HistoryText, AReadErrorPartWayKeepsTheRecordsReadWholeBeforeIt) {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    const std::string whole = FormatHistoryLine(kFixtureRecords[0]) + FormatHistoryLine(kFixtureRecords[1]);
    // The first 20 characters, "31020955;2784312320;", end after the second field, so the third
    // record is incomplete.
    const std::string cut = FormatHistoryLine(kFixtureRecords[2]).substr(0, 20);
    const std::string sent = whole + cut;
    ASSERT_EQ(write(ends[0], sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
    // This byte is never read by the other end, which is what turns the close below into a reset.
    // It has to be written while that end is still open.
    ASSERT_EQ(write(ends[1], "x", 1), 1);
    close(ends[0]);

    std::string text;
    ReadHistoryText(ends[1], 10, text);
    close(ends[1]);
    // The text is cut back to the last whole line, so the parser never sees the 20 stray
    // characters.
    EXPECT_EQ(text, whole);
    EXPECT_THAT(ParseHistoryText(text), ElementsAre(kFixtureRecords[0], kFixtureRecords[1]));
}

TEST_F(HistoryStore, ATimeThatIsNoCalendarTimeIsStoredAsZero) {
    // 2023 is no leap year, so 29 February does not exist, and hour 25 is out of range. Each time
    // becomes zero while the counts 3 and 4 are kept.
    CHistory::Instance()->AddRecord(3, 4, Time(2023, 2, 29, 10), Time(2023, 3, 1, 25));
    EXPECT_THAT(Records(), ElementsAre(Record(0, 0, 0, 0, 3, 4)));
    EXPECT_EQ(ReadFile("History"), "0;0;0;0;3;4\n");
}

TEST_F(HistoryStore, FindRangeOnAnEmptyStoreFindsNothing) {
    EXPECT_EQ(Find(Time(1601, 1, 1), Time(30827, 12, 31)), std::make_pair(-1, -1));
}

TEST_F(HistoryStore, FindRangeOnOneDayTakesItsWholeUtcDayAndNothingElse) {
    AddStartingAt(Time(2023, 3, 14, 23, 59, 59, 999));
    CHistory::Instance()->AddRecord(1, 2, Time(2023, 3, 14, 23, 30), Time(2023, 3, 15, 1));
    AddStartingAt(Time(2023, 3, 15));
    AddStartingAt(Time(2023, 3, 15, 12));
    AddStartingAt(Time(2023, 3, 15, 23, 59, 59, 999));
    AddStartingAt(Time(2023, 3, 16));

    // Indices 2 to 4 are midnight, noon and the last millisecond of the 15th. Index 1 ends on the
    // 15th but starts on the 14th, so only the start decides; index 5 is the midnight after.
    const std::pair<int, int> day{2, 4};
    EXPECT_EQ(Find(Time(2023, 3, 15), Time(2023, 3, 15)), day);
    // The dates' own times of day play no part.
    EXPECT_EQ(Find(Time(2023, 3, 15, 18, 30), Time(2023, 3, 15, 6, 15, 1, 2)), day);
    EXPECT_EQ(Find(Time(2023, 3, 17), Time(2023, 3, 17)), std::make_pair(-1, -1));
}

TEST_F(HistoryStore, FindRangeOverSeveralDays) {
    // One record a day, so day d has index d - 1: 1 to 15 March gives 0 to 14.
    for (WORD day = 1; day <= 31; ++day) {
        AddStartingAt(Time(2023, 3, day, 9));
    }
    EXPECT_EQ(Find(Time(2023, 3, 1), Time(2023, 3, 15)), std::make_pair(0, 14));
    EXPECT_EQ(Find(Time(2023, 2, 1), Time(2023, 3, 1)), std::make_pair(0, 0));
    EXPECT_EQ(Find(Time(2023, 3, 31), Time(2023, 4, 30)), std::make_pair(30, 30));
    // A range that ends before it starts matches nothing. The next one has an impossible first
    // date and must also find nothing, though records lie before its end.
    EXPECT_EQ(Find(Time(2023, 3, 20), Time(2023, 3, 10)), std::make_pair(-1, -1));
    EXPECT_EQ(Find(Time(2023, 2, 30), Time(2023, 3, 10)), std::make_pair(-1, -1));
}

TEST_F(HistoryStore, FindRangeOutOfStartOrderGivesTheFirstAndLastMatchWithAnythingBetween) {
    AddStartingAt(Time(2023, 3, 20));
    AddStartingAt(Time(2023, 3, 10));
    AddStartingAt(Time(2022, 1, 1));
    AddStartingAt(Time(2023, 3, 12));
    AddStartingAt(Time(2023, 3, 30));
    // Indices 1 and 3 match and index 2, from 2022, does not, yet it lies inside the result.
    // Callers cannot take every record of a range as a match when starts are out of order.
    EXPECT_EQ(Find(Time(2023, 3, 1), Time(2023, 3, 15)), std::make_pair(1, 3));
}

// The plain walk: every record tested, the first and the last match kept.
std::pair<int, int> FindByWalking(const std::vector<HistoryRecord>& records, const SYSTEMTIME& from,
                                  const SYSTEMTIME& to) {
    SYSTEMTIME start = from;
    start.wHour = start.wMinute = start.wSecond = start.wMilliseconds = 0;
    SYSTEMTIME end = to;
    end.wHour = 23;
    end.wMinute = end.wSecond = 59;
    // Starts hold whole milliseconds, so none can fall between 23:59:59.999 and the next midnight.
    end.wMilliseconds = 999;
    const std::uint64_t lower = Ticks(Stamp(start));
    const std::uint64_t upper = Ticks(Stamp(end));
    std::pair<int, int> found{-1, -1};
    for (int i = 0; i < static_cast<int>(records.size()); ++i) {
        const std::uint64_t t = Ticks(records[i].startTime);
        if (lower <= t && t <= upper) {
            // The first match is set once while the last moves on with each match; with none, or
            // with lower above upper, both stay -1.
            found.first = found.first < 0 ? i : found.first;
            found.second = i;
        }
    }
    return found;
}

TEST_F(HistoryStore, FindRangeAgreesWithAWalkThroughEveryRecord) {
    std::mt19937 random(15032023);
    // Days stop at 28 so that each drawn date exists, in February too.
    const auto day = [&] {
        return Time(2023, static_cast<WORD>(1 + random() % 3), static_cast<WORD>(1 + random() % 28));
    };
    for (const bool inOrder : {true, false}) {
        SCOPED_TRACE(inOrder ? "in start order" : "out of start order");
        // Removed before the restart, or the second pass would begin with the 200 records of the
        // first.
        fs::remove("History");
        Restart();
        std::vector<SYSTEMTIME> starts;
        for (int i = 0; i < 200; ++i) {
            SYSTEMTIME start = day();
            start.wHour = static_cast<WORD>(random() % 24);
            starts.push_back(start);
        }
        if (inOrder) {
            // Compares ticks, since SYSTEMTIME has no ordering of its own. Equal starts can occur,
            // and FindRange must then still give the outermost matches.
            std::sort(starts.begin(), starts.end(), [](const SYSTEMTIME& a, const SYSTEMTIME& b) {
                return Ticks(Stamp(a)) < Ticks(Stamp(b));
            });
        }
        for (const SYSTEMTIME& start : starts) {
            AddStartingAt(start);
        }
        // Queried as loaded, so the order is judged from the file as well.
        Restart();
        for (int query = 0; query < 300; ++query) {
            // The two days are drawn independently, so many queries run backwards and expect (-1,
            // -1).
            const SYSTEMTIME from = day();
            const SYSTEMTIME to = day();
            ASSERT_EQ(Find(from, to), FindByWalking(Records(), from, to))
                << from.wMonth << "/" << from.wDay << " to " << to.wMonth << "/" << to.wDay;
        }
    }
}

}  // namespace
