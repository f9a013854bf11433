#include "platform/ProgramDir.h"
#include "support/TempProgramDir.h"

#include <QDir>

TEST(ProgramDir, FollowsTheExecutableWithoutOverride)
{
    unsetenv("ZENTOR_PROGRAM_DIR");
    const std::string dir = platform::programDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_EQ(platform::executablePath().rfind(dir, 0), 0u);
}

TEST_F(ProgramDirTest, OverrideNamesTheTestFolder)
{
    EXPECT_EQ(QString::fromStdString(platform::programDir()), programDir.path());
    EXPECT_EQ(QDir::currentPath() + "/", programDir.path());
}
