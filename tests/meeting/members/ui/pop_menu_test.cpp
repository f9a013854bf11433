#include "meeting/core/modules/ActionSource.h"
#include "meeting/members/ui/popMenuCtrl.h"
#include "tests/meeting/widgets/WidgetTestSupport.h"

#include <QAction>
#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class MemberActions : public ActionSource {
  public:
    QAction* getAction(int) override { return nullptr; }
    QAction* getMemberAction(int id, uint16_t) override
    {
        if (!actions.count(id))
            actions[id] = new QAction(QStringLiteral("member %1").arg(id), &owner);
        return actions[id];
    }
    void updateAllActions() override {}
    QObject owner;
    std::map<int, QAction*> actions;
};

struct MenuFixture {
    MenuFixture()
    {
        ActionSource::setCurrent(&source);
        for (int i = 0; i < 5; ++i)
            offered << new QAction(QStringLiteral("offer %1").arg(i), &window);
    }
    ~MenuFixture()
    {
        popMenuCtrl::closeCurrent();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ActionSource::setCurrent(nullptr);
    }
    bool activate()
    {
        if (!showAndWait(&window))
            return false;
        window.activateWindow();
        return waitUntil([this] { return QApplication::activeWindow() == &window; });
    }
    QStringList texts(popMenuCtrl* menu) const
    {
        QStringList list;
        for (QAction* a : menu->actions())
            list << a->text();
        return list;
    }
    MemberActions source;
    QWidget window;
    QList<QAction*> offered;
};

} // namespace

TEST(PopMenu, EntriesByKindOfferAndMore)
{
    MenuFixture f;
    ASSERT_TRUE(f.activate());
    auto* separator = new QAction(&f.window);
    separator->setSeparator(true);
    f.offered[1]->setEnabled(false);
    const QList<QAction*> withGaps = {f.offered[0], separator, f.offered[1], f.offered[2], f.offered[3]};
    const struct {
        const char* what;
        QList<QAction*> offered;
        bool allowMore;
        int kind;
        QStringList texts;
    } cases[] = {
        {"kind 0 adds the nickname action",
         {f.offered[0], f.offered[2]},
         true,
         0,
         {"member 19", "offer 0", "offer 2"}},
        {"two offered: no More", {f.offered[0], f.offered[2]}, true, 2, {"offer 0", "offer 2"}},
        {"usable ones up to three, then More",
         withGaps,
         true,
         2,
         {"offer 0", "offer 2", "offer 3", "More..."}},
        {"More only when allowed", withGaps, false, 2, {"offer 0", "offer 2", "offer 3"}},
        {"kind 1 fills with camera and speaking actions",
         withGaps,
         true,
         1,
         {"member 5", "member 6", "member 3", "More..."}},
    };
    for (const auto& c : cases) {
        popMenuCtrl* menu = popMenuCtrl::showMenu(7, c.offered, &f.window, c.allowMore, c.kind);
        ASSERT_NE(menu, nullptr) << c.what;
        EXPECT_EQ(f.texts(menu), c.texts) << c.what;
    }
    EXPECT_EQ(popMenuCtrl::showMenu(7, {separator, f.offered[1]}, &f.window, true, 2), nullptr)
        << "nothing usable: nothing shown";
    QWidget inactive;
    EXPECT_EQ(popMenuCtrl::showMenu(7, f.offered, &inactive, true, 2), nullptr)
        << "owner not the active window";
}

TEST(PopMenu, OneMenuAtATimeForItsParticipant)
{
    MenuFixture f;
    ASSERT_TRUE(f.activate());
    QPointer<popMenuCtrl> first = popMenuCtrl::showMenu(3, f.offered, &f.window, true, 2);
    ASSERT_FALSE(first.isNull());
    QSignalSpy closing(first.data(), &popMenuCtrl::s_closing);
    EXPECT_EQ(popMenuCtrl::menuFor(3), first.data());
    EXPECT_EQ(first->ownerId(), 3);
    popMenuCtrl::closeMenuFor(4);
    EXPECT_EQ(popMenuCtrl::menuFor(3), first.data()) << "another participant's close leaves it open";

    popMenuCtrl* second = popMenuCtrl::showMenu(4, f.offered, &f.window, true, 2);
    ASSERT_EQ(closing.count(), 1) << "the first closed before the second opened";
    EXPECT_EQ(closing.first().first().toInt(), 3);
    EXPECT_EQ(popMenuCtrl::menuFor(3), nullptr);
    EXPECT_EQ(popMenuCtrl::menuFor(4), second);

    QSignalSpy more(second, &popMenuCtrl::s_showRKeyMenu);
    second->moreAction()->trigger();
    ASSERT_EQ(more.count(), 1);
    EXPECT_EQ(more.first().first().toInt(), 4);
    EXPECT_EQ(popMenuCtrl::menuFor(4), nullptr);

    popMenuCtrl::disableAutoMenu();
    EXPECT_EQ(popMenuCtrl::showMenu(5, f.offered, &f.window, true, 2), nullptr);
    popMenuCtrl::enableAutoMenu();
    EXPECT_NE(popMenuCtrl::showMenu(5, f.offered, &f.window, true, 2), nullptr);
}
