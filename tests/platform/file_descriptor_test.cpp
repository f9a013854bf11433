/*
 * Uses real pipes to check that the owning descriptor closes what it holds, and that writeAll()
 * delivers everything or reports failure.
 */
#include "platform/FileDescriptor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Asks for the descriptor flags, which fails on a closed number. A number that has been opened
// again meanwhile would count as open.
bool isOpen(int fd)
{
    return fcntl(fd, F_GETFD) != -1;
}

TEST(FileDescriptor, ClosesWhatItOwnsOnEveryPath)
{
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    {
        platform::FileDescriptor read(fds[0]);
        platform::FileDescriptor write(fds[1]);
        EXPECT_TRUE(read.valid());
        // Taking another descriptor closes the first.
        write.reset();
        EXPECT_FALSE(isOpen(fds[1]));
        EXPECT_FALSE(write.valid());
        EXPECT_TRUE(write.close()); // nothing owned: nothing to fail
    }
    EXPECT_FALSE(isOpen(fds[0]));
}

TEST(FileDescriptor, WriteAllDeliversMoreThanOnePipeBufferInOrder)
{
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    platform::FileDescriptor read(fds[0]);
    platform::FileDescriptor write(fds[1]);
    // Several times a pipe's buffer, so the writes come back short and must go on.
    std::string sent(1 << 20, '\0');
    // Runs 0, 131, 11, 142 and repeats after 251 bytes, which does not divide the 4096-byte reads,
    // so lost or swapped pieces show up.
    for (size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<char>(i * 131 % 251);
    std::string received;
    // Reads while the main thread writes; with nobody emptying the pipe, writeAll() would block
    // once it is full.
    std::thread reader([&] {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(read.get(), buffer, sizeof buffer)) > 0)
            received.append(buffer, static_cast<size_t>(n));
    });
    EXPECT_TRUE(platform::writeAll(write.get(), sent.data(), sent.size()));
    // Gives the reader its end of file; without it the join below would wait forever.
    EXPECT_TRUE(write.close());
    reader.join();
    EXPECT_TRUE(received == sent) << received.size() << " of " << sent.size() << " bytes";
}

TEST(FileDescriptor, WriteAllReportsAFailedWrite)
{
    EXPECT_FALSE(platform::writeAll(-1, "x", 1));
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    platform::FileDescriptor read(fds[0]);
    platform::FileDescriptor write(fds[1]);
    // The read end is not open for writing.
    EXPECT_FALSE(platform::writeAll(read.get(), "x", 1));
    EXPECT_TRUE(platform::writeAll(write.get(), "", 0));
}

} // namespace
