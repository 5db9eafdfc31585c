// /proc's texts as the kernel writes them, for a pppd this program started and for others.
#include "ras/EarlierPppd.h"

#include <gtest/gtest.h>

#include <string>

namespace tovisk::ras {
namespace {

using namespace std::string_literals;

TEST(EarlierPppd, TheMarkAndTheEntryComeFromTheArguments) {
    const std::string ours =
        "/usr/sbin/pppd\0call\0three\0nodetach\0nopersist\0logfd\0001\0ipparam\0tovisk\0"s;
    EXPECT_TRUE(HasMark(ours, "tovisk"));
    EXPECT_EQ(EntryOf(ours), "three");
    const std::string byFile = "/usr/sbin/pppd\0file\0/home/me/peers/Home Internet\0ipparam\0tovisk\0"s;
    EXPECT_TRUE(HasMark(byFile, "tovisk"));
    EXPECT_EQ(EntryOf(byFile), "Home Internet");
    // pon's pppd, one whose peer file says ipparam, and the mark as some other option's value.
    EXPECT_FALSE(HasMark("/usr/sbin/pppd\0call\0provider\0"s, "tovisk"));
    EXPECT_FALSE(HasMark("/usr/sbin/pppd\0call\0provider\0ipparam\0mobile\0"s, "tovisk"));
    EXPECT_FALSE(HasMark("/usr/sbin/pppd\0user\0tovisk\0ipparam\0"s, "tovisk"));
    EXPECT_FALSE(HasMark("", "tovisk"));
    EXPECT_EQ(EntryOf("/usr/sbin/pppd\0nodetach\0call\0"s), "");
}

TEST(EarlierPppd, StatusGivesTheRealUser) {
    EXPECT_EQ(
        RealUserId("Name:\tpppd\nUmask:\t0022\nState:\tS (sleeping)\nUid:\t1000\t0\t0\t0\nGid:\t1000\t30\n"),
        1000u);
    EXPECT_EQ(RealUserId("Name:\tpppd\nUid:\t0\t0\t0\t0\n"), 0u);
    EXPECT_EQ(RealUserId("Name:\tpppd\n"), std::nullopt);
    EXPECT_EQ(RealUserId("Uid:\t\n"), std::nullopt);
    EXPECT_EQ(RealUserId("Uid:\tx1000\t0\n"), std::nullopt);
}

TEST(EarlierPppd, StatGivesStateAndStartEvenWithAnOddName) {
    const std::string stat =
        "4242 (pppd) S 1 4242 4242 0 -1 4194560 311 0 0 0 2 5 0 0 20 0 1 0 258809 5713920 420 "
        "18446744073709551615 1 1 0 0 0 0 0 4096 2147 0 0 0 17 3 0 0 0 0 0\n";
    EXPECT_EQ(StartTicks(stat), 258809u);
    EXPECT_EQ(ProcessState(stat), 'S');
    // A name may hold blanks and parentheses; only the last ')' ends it.
    const std::string odd = "77 (a) b (c) Z 1 77 77 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 99 0 0\n";
    EXPECT_EQ(StartTicks(odd), 99u);
    EXPECT_EQ(ProcessState(odd), 'Z');
    EXPECT_EQ(StartTicks("4242 (pppd) S 1 2 3\n"), std::nullopt);
    EXPECT_EQ(StartTicks(""), std::nullopt);
    EXPECT_EQ(ProcessState("garbage"), '\0');
}

TEST(EarlierPppd, BootTimeFromProcStat) {
    EXPECT_EQ(BootTime("cpu  1 2 3\nintr 5\nctxt 9\nbtime 1797876047\nprocesses 8\n"), 1797876047u);
    EXPECT_EQ(BootTime("cpu  1 2 3\n"), std::nullopt);
    EXPECT_EQ(BootTime("btime soon\n"), std::nullopt);
}

}  // namespace
}  // namespace tovisk::ras
