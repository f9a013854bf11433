#include "platform/ShareMemory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A block name private to this test run, removed again afterwards.
class ShareMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        name = std::string("ZT_T_") + info->name() + "_" + std::to_string(getpid());
    }
    void TearDown() override
    {
        shm_unlink(platform::userObjectName(name).c_str());
        shm_unlink(platform::userObjectName(name + "Mut").c_str());
        shm_unlink(platform::userObjectName(name + "Evt").c_str());
    }
    std::string name;
};

// Runs fn in a child process and returns its exit status (0 when fn returned true).
template <typename Fn> int inChild(Fn fn)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(fn() ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

} // namespace

TEST_F(ShareMemoryTest, NewBlockIsZeroAndAnotherProcessSeesTheWords)
{
    CShareMemory block;
    ASSERT_EQ(block.open(name.c_str(), 1024), 0);
    ASSERT_TRUE(block.isOpen());
    const auto* bytes = static_cast<const unsigned char*>(block.data());
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    {
        CShareMemLocker locker(block);
        block.setWord(1, 4242);
        block.setWord(3, 77);
    }
    // The child reads what the parent wrote and answers in word 4.
    EXPECT_EQ(inChild([&] {
                  CShareMemory other;
                  if (other.open(name.c_str(), 1024) != 0)
                      return false;
                  CShareMemLocker locker(other);
                  const bool same = other.word(1) == 4242 && other.word(3) == 77;
                  other.setWord(4, 9);
                  return same;
              }),
              0);
    CShareMemLocker locker(block);
    EXPECT_EQ(block.word(4), 9u);
}

TEST_F(ShareMemoryTest, ClosedObjectHasNoDataAndCloseTwiceIsHarmless)
{
    CShareMemory block;
    EXPECT_EQ(block.data(), nullptr);
    EXPECT_FALSE(block.lock(10));
    ASSERT_EQ(block.open(name.c_str(), 1024), 0);
    block.close();
    EXPECT_EQ(block.data(), nullptr);
    EXPECT_EQ(block.isOpen(), 0);
    block.close();
    // Reopening keeps the contents of the existing block.
    ASSERT_EQ(block.open(name.c_str(), 1024), 0);
    block.setWord(0, 5);
    ASSERT_EQ(block.open(name.c_str(), 1024), 0);
    EXPECT_EQ(block.word(0), 5u);
}

TEST_F(ShareMemoryTest, BadNamesFailInsteadOfReportingSuccess)
{
    CShareMemory block;
    EXPECT_EQ(block.open(std::string(260, 'a').c_str(), 1024), ENAMETOOLONG);
    EXPECT_EQ(block.open("a/b", 1024), EINVAL);
    EXPECT_EQ(block.open("", 1024), EINVAL);
    EXPECT_FALSE(block.isOpen());
    EXPECT_EQ(block.data(), nullptr);
}

TEST_F(ShareMemoryTest, LockIsRecursiveAndTimesOutAgainstAnotherHolder)
{
    CShareMemory block;
    ASSERT_EQ(block.open(name.c_str(), 1024), 0);
    ASSERT_TRUE(block.lock(platform::kInfinite));
    ASSERT_TRUE(block.lock(0)); // the owner takes it again
    // Another holder of the block (here a second thread with its own object) waits in vain.
    CShareMemory other;
    ASSERT_EQ(other.open(name.c_str(), 1024), 0);
    block.unlock();
    block.unlock();
    ASSERT_TRUE(block.lock(platform::kInfinite));
    ASSERT_TRUE(block.lock(0));
    bool otherGotIt = true;
    std::thread([&] { otherGotIt = other.lock(50); }).join();
    EXPECT_FALSE(otherGotIt);
    EXPECT_EQ(block.unlock(), 0);
    EXPECT_EQ(block.unlock(), 0);
    EXPECT_EQ(inChild([&] {
                  CShareMemory other;
                  if (other.open(name.c_str(), 1024) != 0 || !other.lock(1000))
                      return false;
                  other.unlock();
                  return true;
              }),
              0);
}

TEST_F(ShareMemoryTest, HolderKilledWithSigkillDoesNotLeaveTheMutexLocked)
{
    CShareMemory block;
    ASSERT_EQ(block.open(name.c_str(), 1024), 0);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        CShareMemory other;
        if (other.open(name.c_str(), 1024) != 0 || !other.lock(platform::kInfinite))
            _exit(1);
        other.setWord(1, 123);
        char c = 'x';
        [[maybe_unused]] ssize_t n = write(ready[1], &c, 1);
        for (;;)
            pause();
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    close(ready[1]);
    EXPECT_FALSE(block.lock(50)); // held by the child
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    // The first taker after the holder's death is told so, and holds the mutex.
    EXPECT_FALSE(block.lock(platform::kInfinite));
    EXPECT_EQ(block.word(1), 123u);
    EXPECT_EQ(block.unlock(), 0);
    EXPECT_TRUE(block.lock(1000));
    block.unlock();
}

TEST_F(ShareMemoryTest, TwoProcessesCreatingAtOnceSeeOneZeroedBlock)
{
    // Both race to create; each marks its own word. Neither may zero the other's mark.
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        const std::string roundName = name + "_" + std::to_string(round);
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        auto racer = [&](int word) {
            return inChild([&] {
                char c;
                if (read(go[0], &c, 1) != 1)
                    return false;
                CShareMemory block;
                if (block.open(roundName.c_str(), 1024) != 0)
                    return false;
                CShareMemLocker locker(block);
                block.setWord(word, 1);
                return true;
            });
        };
        pid_t pids[2];
        for (int i = 0; i < 2; ++i) {
            pids[i] = fork();
            if (pids[i] == 0)
                _exit(racer(i + 1));
        }
        const char start[2] = {'a', 'b'};
        ASSERT_EQ(write(go[1], start, 2), 2);
        for (pid_t pid : pids) {
            int status = 0;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        close(go[0]);
        close(go[1]);
        CShareMemory block;
        ASSERT_EQ(block.open(roundName.c_str(), 1024), 0);
        EXPECT_EQ(block.word(1), 1u) << round;
        EXPECT_EQ(block.word(2), 1u) << round;
        block.close();
        shm_unlink(platform::userObjectName(roundName).c_str());
        shm_unlink(platform::userObjectName(roundName + "Mut").c_str());
    }
}

TEST_F(ShareMemoryTest, NamedEventSignalsAnotherProcess)
{
    const std::wstring eventName(name.begin(), name.end());
    CNamedEvent event;
    ASSERT_TRUE(event.create(eventName.c_str(), true, false));
    EXPECT_FALSE(event.wait(0));
    EXPECT_EQ(inChild([&] {
                  CNamedEvent other;
                  return other.create(eventName.c_str(), true, false) && other.set() != 0;
              }),
              0);
    EXPECT_TRUE(event.wait(1000));
    EXPECT_TRUE(event.wait(0)); // manual reset: stays signalled
    event.reset();
    EXPECT_FALSE(event.wait(0));
    event.close();
    EXPECT_EQ(event.set(), 0);
}

TEST_F(ShareMemoryTest, NamedEventLivesWhileAHandleIsOpen)
{
    const std::wstring eventName(name.begin(), name.end());
    const std::string objectName = platform::userObjectName(name + "Evt");
    auto named = [&] {
        const int fd = shm_open(objectName.c_str(), O_RDONLY, 0600);
        if (fd >= 0)
            ::close(fd);
        return fd >= 0;
    };
    // Another process sets the event and is killed without closing its handle.
    auto setAndDie = [&] {
        return inChild([&] {
            CNamedEvent other;
            if (!other.create(eventName.c_str(), true, false) || other.set() == 0)
                return false;
            raise(SIGKILL);
            return true;
        });
    };
    {
        CNamedEvent first;
        ASSERT_TRUE(first.create(eventName.c_str(), true, false));
        first.set();
    }
    EXPECT_FALSE(named()); // the last handle took the name with it
    CNamedEvent event;
    ASSERT_TRUE(event.create(eventName.c_str(), true, false));
    EXPECT_FALSE(event.wait(0)); // made anew, not set

    // A handle of another process that dies without closing leaves the name, but while
    // this one is open its set is kept ...
    EXPECT_EQ(setAndDie(), 100 + SIGKILL);
    CNamedEvent again;
    ASSERT_TRUE(again.create(eventName.c_str(), false, false));
    EXPECT_TRUE(again.wait(0));
    event.close();
    again.close();
    EXPECT_FALSE(named());

    // ... and once every handle is gone, the dead one's state is not.
    EXPECT_EQ(setAndDie(), 100 + SIGKILL);
    EXPECT_TRUE(named());
    ASSERT_TRUE(event.create(eventName.c_str(), false, false));
    EXPECT_FALSE(event.wait(0));
}

TEST_F(ShareMemoryTest, NamedEventHandlesMadeAndClosedAtOnceShareOneEvent)
{
    const std::wstring eventName(name.begin(), name.end());
    // Processes that make and close handles all the time, while this one holds the
    // event set: none may close the event under it, none may make it anew.
    CNamedEvent held;
    ASSERT_TRUE(held.create(eventName.c_str(), true, false));
    held.set();
    // Each of four processes makes, uses and closes a handle 300 times, all at once; the
    // exit codes of the processes, 0 when every round went well.
    auto rounds = [&](auto use) {
        std::vector<pid_t> children;
        for (int c = 0; c < 4; ++c) {
            const pid_t pid = fork();
            if (pid == 0) {
                for (int i = 0; i < 300; ++i) {
                    CNamedEvent other;
                    if (!other.create(eventName.c_str(), true, false))
                        _exit(1);
                    if (const int failed = use(other))
                        _exit(failed);
                }
                _exit(0);
            }
            children.push_back(pid);
        }
        std::vector<int> codes;
        for (pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status));
        }
        return codes;
    };
    EXPECT_EQ(rounds([](CNamedEvent& other) { return other.wait(0) ? 0 : 2; }), std::vector<int>(4, 0));
    held.close();

    // Without a holder: every handle made while others close theirs still works, and
    // the name goes with the last.
    EXPECT_EQ(rounds([](CNamedEvent& other) { return other.set() == 0 ? 2
                                                     : other.wait(0)  ? 0
                                                                      : 3; }),
              std::vector<int>(4, 0));
    const int fd = shm_open(platform::userObjectName(name + "Evt").c_str(), O_RDONLY, 0600);
    EXPECT_LT(fd, 0);
    if (fd >= 0)
        ::close(fd);
}

TEST(CriticalSectionLocker, RelocksAndUnlocksOnce)
{
    CCriticalSection first;
    CCriticalSection second;
    {
        CCriticalSectionLocker locker(&first);
        locker.lock(&second); // releases first
        std::thread other([&] {
            first.lock();
            first.unlock();
        });
        other.join();
        locker.unlock();
        locker.unlock();
    }
    std::thread other([&] {
        second.lock();
        second.unlock();
    });
    other.join();
}
