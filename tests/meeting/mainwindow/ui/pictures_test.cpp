// Every picture the window's actions and pages name is compiled into the program: a
// missing one shows as an empty button or a broken image in the information page.
#include "meeting/core/app/ActionMgr.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(WindowPictures, EveryNamedPictureLoads)
{
    ActionMgr::instance().initActions();
    QStringList names = {":/Res/confinfo_helpicon.png", ":/Res/confinfo_copy_en.png", ":/Res/demo_ind.png",
                         ":/Res/mainMenu.png", ":/Res/add.png"};
    for (const ActionMgr::ActionDef& def : ActionMgr::instance().actionTable())
        if (!def.icon.isEmpty())
            names << def.icon;
    ASSERT_GT(names.size(), 30);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(QFile::exists(name));
        EXPECT_FALSE(QImage(name).isNull());
    }
}

} // namespace
