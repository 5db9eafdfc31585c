#include "win32/FdIo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "win32/UniqueFd.h"

namespace {

using tovisk::win32::ReadFill;
using tovisk::win32::UniqueFd;
using tovisk::win32::WriteAll;

struct Pipe {
    UniqueFd read;
    UniqueFd write;

    explicit Pipe(int flags = 0) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | flags) == 0) {
            read.Reset(ends[0]);
            write.Reset(ends[1]);
        }
    }
};

// A file is read whole however it was written; the history file grows its buffer when one fills,
// so a full buffer and the end of the input must be told apart.
TEST(FdIo, ReadFillStopsAtTheEndOrWhenTheBufferIsFull) {
    Pipe pipe;
    ASSERT_TRUE(pipe.read);
    ASSERT_TRUE(WriteAll(pipe.write.Get(), "first\nsecond\n"));
    pipe.write.Reset();

    std::string buffer(8, '\0');
    std::size_t length = 0;
    ASSERT_TRUE(ReadFill(pipe.read.Get(), buffer, length));
    EXPECT_EQ(length, 8U) << "full";
    buffer.resize(32);
    ASSERT_TRUE(ReadFill(pipe.read.Get(), buffer, length));
    EXPECT_EQ(buffer.substr(0, length), "first\nsecond\n") << "taken up where it stopped, to the end";
}

// An error stops both with errno, and a read keeps what came before it.
TEST(FdIo, AnErrorIsReportedWithItsReason) {
    Pipe pipe(O_NONBLOCK);
    ASSERT_TRUE(pipe.read);
    ASSERT_TRUE(WriteAll(pipe.write.Get(), "abc"));
    std::string buffer(16, '\0');
    std::size_t length = 0;
    errno = 0;
    EXPECT_FALSE(ReadFill(pipe.read.Get(), buffer, length));
    EXPECT_EQ(errno, EAGAIN);
    EXPECT_EQ(length, 3U);

    // A pipe nobody reads fills up: the write reports it rather than spinning.
    const std::string block(1 << 20, 'x');
    errno = 0;
    EXPECT_FALSE(WriteAll(pipe.write.Get(), block));
    EXPECT_EQ(errno, EAGAIN);

    errno = 0;
    EXPECT_FALSE(WriteAll(-1, "lost"));
    EXPECT_EQ(errno, EBADF);
}

}  // namespace
