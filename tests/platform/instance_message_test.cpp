#include "platform/InstanceMessage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using platform::InstanceMessageServer;
using platform::SendResult;

TEST(InstanceMessage, RoundTripCarriesParametersAndReply)
{
    InstanceMessageServer server;
    std::atomic<int64_t> seenW{0}, seenL{0};
    const uint32_t token = server.start([&](uint32_t message, int64_t w, int64_t l) -> int64_t {
        seenW = w;
        seenL = l;
        return message == platform::kInstanceMessage ? 0x11110001 : 0;
    });
    ASSERT_NE(token, 0u);
    int64_t reply = 0;
    EXPECT_EQ(platform::sendInstanceMessage(token, 1424, 7, -123456789012LL, 2000, &reply), SendResult::Ok);
    EXPECT_EQ(reply, 0x11110001);
    EXPECT_EQ(seenW.load(), 7);
    EXPECT_EQ(seenL.load(), -123456789012LL);
}

TEST(InstanceMessage, ReachesAnInstanceInAnotherProcess)
{
    int tokenPipe[2];
    ASSERT_EQ(pipe(tokenPipe), 0);
    const pid_t child = fork();
    if (child == 0) {
        InstanceMessageServer server;
        std::atomic<bool> done{false};
        uint32_t token = server.start([&](uint32_t, int64_t w, int64_t l) -> int64_t {
            done = true;
            return 0x11110002 + w + l;
        });
        [[maybe_unused]] ssize_t n = write(tokenPipe[1], &token, sizeof token);
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        server.stop();
        _exit(0);
    }
    uint32_t token = 0;
    ASSERT_EQ(read(tokenPipe[0], &token, sizeof token), static_cast<ssize_t>(sizeof token));
    int64_t reply = 0;
    EXPECT_EQ(platform::sendInstanceMessage(token, 1424, 0, 0, 2000, &reply), SendResult::Ok);
    EXPECT_EQ(reply, 0x11110002);
    waitpid(child, nullptr, 0);
    close(tokenPipe[0]);
    close(tokenPipe[1]);
}

TEST(InstanceMessage, BusyInstanceTimesOutAndGoneInstanceIsNoInstance)
{
    InstanceMessageServer server;
    std::atomic<bool> release{false};
    const uint32_t token = server.start([&](uint32_t, int64_t, int64_t) -> int64_t {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return 1;
    });
    ASSERT_NE(token, 0u);
    int64_t reply = 42;
    EXPECT_EQ(platform::sendInstanceMessage(token, 1424, 0, 0, 100, &reply), SendResult::TimedOut);
    EXPECT_EQ(reply, 42);
    release = true;
    server.stop();
    EXPECT_EQ(platform::sendInstanceMessage(token, 1424, 0, 0, 100, &reply), SendResult::NoInstance);
    EXPECT_EQ(platform::sendInstanceMessage(0, 1424, 0, 0, 100, &reply), SendResult::NoInstance);
}
