// Named semaphores between processes of one user, as the print-job handshake uses them.
#include "platform/DataDir.h"
#include "platform/NamedSemaphore.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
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
    ASSERT_EQ(stat(("/dev/shm/sem." + name + "_" + std::to_string(getuid())).c_str(), &st), 0);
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

// Another user's semaphore of the same name (or one named without a user id, as another
// program might leave it) takes nothing from this user.
TEST(NamedSemaphore, NamesOfOtherUsersDoNotCollide)
{
    const std::string name = uniqueName("theirs");
    for (const std::string& taken : {"/" + name, "/" + name + "_" + std::to_string(getuid() + 1)}) {
        SCOPED_TRACE(taken);
        sem_t* theirs = sem_open(taken.c_str(), O_CREAT | O_EXCL, 0600, 0);
        ASSERT_NE(theirs, SEM_FAILED) << errno;
        platform::NamedSemaphore mine;
        EXPECT_EQ(mine.create(name, 0), 0);
        platform::NamedSemaphore opened;
        ASSERT_EQ(opened.open(name), 0);
        EXPECT_EQ(opened.release(), 0);
        EXPECT_TRUE(mine.wait(0));
        // Theirs was not the one released.
        EXPECT_NE(sem_trywait(theirs), 0);
        sem_close(theirs);
        sem_unlink(taken.c_str());
    }
}

TEST(NamedSemaphore, NamesThatAreNoSingleComponentAreRefused)
{
    platform::NamedSemaphore semaphore;
    for (const std::string name : {"", "a/b", "/a", "..", "."})
        EXPECT_EQ(semaphore.open(name), EINVAL) << name;
    // The longest name still leaves room for the user id.
    std::string longest = uniqueName("long");
    longest.resize(240, 'a');
    EXPECT_EQ(semaphore.create(longest, 0), 0);
    semaphore.close();
    EXPECT_EQ(semaphore.create(longest + "a", 0), EINVAL);
    EXPECT_EQ(semaphore.release(), EBADF);
}

// Sets or unsets an environment variable for one scope.
class EnvSetting {
  public:
    EnvSetting(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            m_had = true;
            m_old = old;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvSetting()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

  private:
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

// The session's folder follows the session's data home; the folder seen from outside
// (the print backend) comes from the password database; the override names both.
TEST(DataDir, SessionFolderAndOutsideView)
{
    const passwd* me = getpwuid(getuid());
    ASSERT_NE(me, nullptr);
    std::string pwHome = me->pw_dir;
    if (pwHome.back() != '/')
        pwHome += '/';
    const std::string fromPasswd = pwHome + ".local/share/Zentor/";
    struct Case {
        const char* name;
        const char* override;
        const char* xdgData;
        const char* home;
        std::string session;
        std::string outside;
    };
    const Case cases[] = {
        {"default data home", nullptr, nullptr, pwHome.c_str(), fromPasswd, fromPasswd},
        {"HOME elsewhere", nullptr, nullptr, "/somewhere/else", "/somewhere/else/.local/share/Zentor/",
         fromPasswd},
        {"XDG_DATA_HOME", nullptr, "/xdg/data", "/somewhere/else", "/xdg/data/Zentor/", fromPasswd},
        {"relative XDG_DATA_HOME ignored", nullptr, "rel/data", "/h", "/h/.local/share/Zentor/", fromPasswd},
        {"override", "/tmp/zt-data", "/xdg/data", "/h", "/tmp/zt-data/", "/tmp/zt-data/"},
    };
    for (const Case& c : cases) {
        const EnvSetting override("ZENTOR_DATA_DIR", c.override);
        const EnvSetting xdg("XDG_DATA_HOME", c.xdgData);
        const EnvSetting home("HOME", c.home);
        EXPECT_EQ(platform::zentorDataDir(), c.session) << c.name;
        EXPECT_EQ(platform::zentorDataDir(getuid()), c.outside) << c.name;
    }
}

} // namespace
