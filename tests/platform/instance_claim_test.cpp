// The single-instance claim across processes: the running instance records its pid
// and message token in the shared block, and a second claimant that finds them gets
// the running instance's answer to message 1424.
#include "platform/InstanceMessage.h"
#include "platform/ShareMemory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using platform::SendResult;

namespace {

constexpr int kBlockSize = 1024;
constexpr int kPidWord = 1;
constexpr int kWindowWord = 2;
constexpr int64_t kStayReply = 0x11110001;

struct Seen {
    int64_t domain;
    int64_t meeting;
};

class InstanceClaimTest : public ::testing::Test {
  protected:
    void SetUp() override { name = "ZT_T_claim_" + std::to_string(getpid()); }
    void TearDown() override
    {
        shm_unlink(platform::userObjectName(name).c_str());
        shm_unlink(platform::userObjectName(name + "Mut").c_str());
    }

    // The running instance: records itself, answers one message and reports what it
    // was sent, then stays until told to go.
    pid_t startRunningInstance(int reportFd, int goFd)
    {
        const pid_t pid = fork();
        if (pid != 0)
            return pid;
        CShareMemory block;
        if (block.open(name.c_str(), kBlockSize) != 0)
            _exit(1);
        platform::InstanceMessageServer server;
        std::atomic<bool> answered{false};
        Seen seen{0, 0};
        const uint32_t token = server.start([&](uint32_t message, int64_t w, int64_t l) -> int64_t {
            if (message != platform::kInstanceMessage)
                return 0;
            seen = {w, l};
            answered = true;
            return kStayReply;
        });
        if (token == 0)
            _exit(2);
        {
            CShareMemLocker locker(block);
            block.setWord(kPidWord, static_cast<uint32_t>(getpid()));
            block.setWord(kWindowWord, token);
        }
        const char ready = 'r';
        if (write(reportFd, &ready, 1) != 1)
            _exit(3);
        while (!answered)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (write(reportFd, &seen, sizeof seen) != static_cast<ssize_t>(sizeof seen))
            _exit(4);
        char go = 0;
        [[maybe_unused]] ssize_t n = read(goFd, &go, 1);
        server.stop();
        _exit(0);
    }

    std::string name;
};

} // namespace

TEST_F(InstanceClaimTest, SecondClaimantGetsTheRunningInstancesAnswer)
{
    int report[2], go[2];
    ASSERT_EQ(pipe(report), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t running = startRunningInstance(report[1], go[0]);
    ASSERT_GT(running, 0);
    char ready = 0;
    ASSERT_EQ(read(report[0], &ready, 1), 1);

    // The claimant holds the lock through the whole exchange, as a new run does.
    CShareMemory block;
    ASSERT_EQ(block.open(name.c_str(), kBlockSize), 0);
    {
        CShareMemLocker locker(block);
        EXPECT_EQ(block.word(kPidWord), static_cast<uint32_t>(running));
        const uint32_t window = block.word(kWindowWord);
        ASSERT_NE(window, 0u);
        int64_t reply = 0;
        EXPECT_EQ(platform::sendInstanceMessage(window, platform::kInstanceMessage, 3, 12345, 2000, &reply),
                  SendResult::Ok);
        EXPECT_EQ(reply, kStayReply);
    }
    Seen seen{0, 0};
    ASSERT_EQ(read(report[0], &seen, sizeof seen), static_cast<ssize_t>(sizeof seen));
    EXPECT_EQ(seen.domain, 3);
    EXPECT_EQ(seen.meeting, 12345);

    // Once the running instance has gone, its recorded token answers no more, so the
    // claimant goes on to take the slot.
    ASSERT_EQ(write(go[1], "g", 1), 1);
    int status = 0;
    waitpid(running, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    {
        CShareMemLocker locker(block);
        int64_t reply = 0;
        EXPECT_EQ(platform::sendInstanceMessage(block.word(kWindowWord), platform::kInstanceMessage, 3, 12345,
                                                2000, &reply),
                  SendResult::NoInstance);
    }
    for (int fd : {report[0], report[1], go[0], go[1]})
        close(fd);
}
