// Named semaphores between processes of one user, as the print-job handshake uses them.
#include "platform/DataDir.h"
#include "platform/NamedSemaphore.h"

#include <cerrno>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string uniqueName(const char* what)
{
    return std::string("{") + what + "-" + std::to_string(getpid()) + "}";
}

TEST(NamedSemaphore, ReleaseWakesAWaiterThroughAnotherHandle)
{
    const std::string name = uniqueName("wake");
    platform::NamedSemaphore created;
    ASSERT_EQ(created.create(name, 0), 0);
    struct stat st {};
    ASSERT_EQ(stat(("/dev/shm/sem." + name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(created.wait(0));

    auto woken = std::async(std::launch::async, [&] { return created.wait(60000); });
    platform::NamedSemaphore opened;
    ASSERT_EQ(opened.open(name), 0);
    EXPECT_EQ(opened.release(), 0);
    EXPECT_TRUE(woken.get());

    platform::NamedSemaphore again;
    EXPECT_EQ(again.create(name, 0), EEXIST);
    created.close();
    // The creator's close removes the name.
    EXPECT_EQ(again.open(name), ENOENT);
}

TEST(NamedSemaphore, NamesThatAreNoSingleComponentAreRefused)
{
    platform::NamedSemaphore semaphore;
    for (const std::string name : {"", "a/b", "/a", "..", "."})
        EXPECT_EQ(semaphore.open(name), EINVAL) << name;
    EXPECT_EQ(semaphore.create(std::string(251, 'a'), 0), EINVAL);
    EXPECT_EQ(semaphore.release(), EBADF);
}

TEST(DataDir, HomeFromThePasswordDatabaseOrTheOverride)
{
    const char* old = std::getenv("ZENTOR_DATA_DIR");
    const std::string saved = old ? old : "";
    unsetenv("ZENTOR_DATA_DIR");
    const passwd* me = getpwuid(getuid());
    ASSERT_NE(me, nullptr);
    std::string home = me->pw_dir;
    if (home.back() != '/')
        home += '/';
    setenv("HOME", "/somewhere/else", 1);
    EXPECT_EQ(platform::zentorDataDir(), home + ".local/share/Zentor/");
    setenv("ZENTOR_DATA_DIR", "/tmp/zt-data", 1);
    EXPECT_EQ(platform::zentorDataDir(), "/tmp/zt-data/");
    if (old)
        setenv("ZENTOR_DATA_DIR", saved.c_str(), 1);
    else
        unsetenv("ZENTOR_DATA_DIR");
}

} // namespace
