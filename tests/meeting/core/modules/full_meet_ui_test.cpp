#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "platform/FileHelpers.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

// The process-wide settings store reads the program directory of its first use: one
// test covers every case.
TEST(FullMeetUi, LastSavePathAlwaysEndsWithASeparator)
{
    TempProgramDir programDir;
    CAppDataSaveFile* settings = getAppDataSaveFile();
    const struct {
        const char* stored;
        QString expected;
    } cases[] = {
        {"/data/meetings", QStringLiteral("/data/meetings/")},
        {"/data/meetings/", QStringLiteral("/data/meetings/")},
        {"", getDocumentsDir()},
    };
    for (const auto& c : cases) {
        settings->setString(AppData::lastSavePath, QString::fromLatin1(c.stored));
        EXPECT_EQ(fullMeetUi::getLastSavePath(), c.expected) << c.stored;
    }
    EXPECT_TRUE(fullMeetUi::getLastSavePath().endsWith(QLatin1Char('/')));
    EXPECT_EQ(fullMeetUi::instance(), nullptr) << "no main window in this process";
}

// The working directory of a run is the program folder: a file dialog without a folder
// of its own would open there, among the log, res and Tmp folders.
TEST(FullMeetUi, FileDialogsStartInTheDocumentsUntilAFileWasChosen)
{
    struct Ui : fullMeetUi {
        QWidget* getMainWidget() override { return nullptr; }
        void showSysMsg(const QString&, uint16_t) override {}
        void stopMeeting() override {}
        void leaveMeeting() override {}
    } ui;
    EXPECT_EQ(ui.lastSaveDir(), getDocumentsDir());
    ui.setLastSaveDir("/data/films");
    EXPECT_EQ(ui.lastSaveDir(), "/data/films");
}
