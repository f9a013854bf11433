#include "platform/NamedMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr char kName[] = "ZTTestMutex";

// Whether a fresh object of the name could take the mutex at once (it lets go as it ends).
bool freeForAnotherObject()
{
    CNamedMutex other;
    return other.Create(kName) && other.Wait(0);
}

// Whether a fresh object of the name, in a child process, can take the mutex at once.
bool takenInChildAtOnce(const char* name)
{
    const pid_t pid = fork();
    if (pid == 0) {
        CNamedMutex mutex;
        _exit(mutex.Create(name) && mutex.Wait(0) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(NamedMutex, LockerOnAFailedMutexReturnsAtOnce)
{
    CNamedMutex mutex;
    EXPECT_FALSE(mutex.Create("bad/name"));
    {
        CMutexLocker locker(&mutex);
    }
    EXPECT_FALSE(mutex.Release());
    EXPECT_FALSE(mutex.Wait(0));
}

TEST(NamedMutex, SecondHolderWaitsForTheFirst)
{
    CNamedMutex a, b;
    ASSERT_TRUE(a.Create(kName));
    ASSERT_TRUE(b.Create(kName));
    ASSERT_TRUE(a.Wait(-1));
    EXPECT_FALSE(b.Wait(0));
    a.Release();
    EXPECT_TRUE(b.Wait(0));
    b.Release();
}

TEST(NamedMutex, ThreadsSharingOneObjectExcludeEachOther)
{
    CNamedMutex shared;
    ASSERT_TRUE(shared.Create(kName));
    ASSERT_TRUE(shared.Wait(-1));
    EXPECT_FALSE(std::async(std::launch::async, [&] { return shared.Wait(50); }).get());
    // Only the owner frees it; the other thread's release leaves it held.
    EXPECT_FALSE(std::async(std::launch::async, [&] { return shared.Release(); }).get());
    EXPECT_FALSE(freeForAnotherObject());

    // A thread waiting without limit gets it at the owner's release, and then holds it
    // against the other objects too.
    std::atomic<bool> got{false};
    std::promise<void> letGo;
    std::thread waiter([&] {
        got = shared.Wait(-1);
        letGo.get_future().wait();
        shared.Release();
    });
    EXPECT_FALSE(got.load());
    ASSERT_TRUE(shared.Release());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!got && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(got.load());
    EXPECT_FALSE(shared.Release()) << "the first owner no longer owns it";
    EXPECT_FALSE(freeForAnotherObject());
    letGo.set_value();
    waiter.join();
    EXPECT_TRUE(freeForAnotherObject());
}

TEST(NamedMutex, OwnerTakesItAgainAndFreesItAtTheLastRelease)
{
    CNamedMutex mutex;
    ASSERT_TRUE(mutex.Create(kName));
    ASSERT_TRUE(mutex.Wait(-1));
    ASSERT_TRUE(mutex.Wait(0));
    EXPECT_TRUE(mutex.Release());
    EXPECT_FALSE(freeForAnotherObject()) << "one of two waits is still held";
    EXPECT_TRUE(mutex.Release());
    EXPECT_FALSE(mutex.Release());
    EXPECT_TRUE(freeForAnotherObject());
}

TEST(NamedMutex, ProcessesExcludeEachOtherWhicheverThreadHolds)
{
    CNamedMutex mutex;
    ASSERT_TRUE(mutex.Create(kName));
    ASSERT_TRUE(takenInChildAtOnce(kName));
    std::promise<void> held, letGo;
    std::thread holder([&] {
        mutex.Wait(-1);
        held.set_value();
        letGo.get_future().wait();
        mutex.Release();
    });
    held.get_future().wait();
    EXPECT_FALSE(takenInChildAtOnce(kName));
    letGo.set_value();
    holder.join();
    EXPECT_TRUE(takenInChildAtOnce(kName));
}

} // namespace
