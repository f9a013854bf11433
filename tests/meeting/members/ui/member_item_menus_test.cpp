// The member rows' menus under a real X server: the short menu that pops when the mouse
// rests on a name, its hand-over from row to row, the right-click menu that silences
// both hovering and selection, "More..." and the list's own right-click menu.
#include "meeting/core/app/ActionMgr.h"
#include "meeting/members/ui/MemberListItem.h"
#include "meeting/members/ui/MemberUI.h"
#include "meeting/members/ui/popMenuCtrl.h"

#include "MemberUiFixture.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QTimer>

using membertest::member;

namespace {

class MemberMenus : public MemberUiTest {
  protected:
    // Outside the panel's window.
    static constexpr QPoint kAway{5, 5};

    void SetUp() override
    {
        ActionMgr::instance().initActions();
        moveTo(kAway);
        login(1, {member(1, "Me", Conference::HOST_AT), member(2, "Amy"), member(3, "Bob")});
        panel = std::make_unique<MemberUI>();
        panel->resize(300, 400);
        panel->move(200, 150);
        panel->show();
        panel->initFinishSlot();
        panel->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == panel.get(); }));
        for (short id : {2, 3}) {
            MemberListItem* item = panel->memberList()->rowWidgetOfTerm(id);
            ASSERT_NE(item, nullptr);
            QObject::connect(item, &MemberListItem::s_selectChanged, [this](short t, bool sel) {
                selections.push_back({t, sel});
            });
        }
    }
    void TearDown() override
    {
        popMenuCtrl::closeCurrent();
        panel.reset();
    }

    MemberListItem* item(short id) { return panel->memberList()->rowWidgetOfTerm(id); }
    static QWidget* nameArea(MemberListItem* item) { return item->findChild<QWidget*>("widgetName"); }

    // Puts the mouse on (or off) a row's name and tells the name area, as the window
    // system does.
    static void moveTo(const QPoint& global)
    {
        QCursor::setPos(global);
        ASSERT_TRUE(waitUntil([&] { return QCursor::pos() == global; }));
    }
    static QPoint centreOf(QWidget* w) { return w->mapToGlobal(w->rect().center()); }
    static void enter(QWidget* w)
    {
        QEnterEvent e(w->mapFromGlobal(QCursor::pos()), w->mapFromGlobal(QCursor::pos()), QCursor::pos());
        QApplication::sendEvent(w, &e);
    }
    static void leave(QWidget* w)
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(w, &e);
    }
    // Lets timers started before now with at most this interval fire.
    static void settle(int ms)
    {
        bool done = false;
        QTimer::singleShot(ms, [&] { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }

    std::unique_ptr<MemberUI> panel;
    std::vector<std::pair<short, bool>> selections;
};

TEST_F(MemberMenus, HoverMenuFollowsTheMouseFromNameToName)
{
    QWidget* amy = nameArea(item(2));
    QWidget* bob = nameArea(item(3));
    moveTo(centreOf(amy));
    enter(amy);
    EXPECT_EQ(popMenuCtrl::current(), nullptr) << "the menu waits for the mouse to rest";
    ASSERT_TRUE(waitUntil([] { return popMenuCtrl::menuFor(2) != nullptr; }));

    // On to the next name while a menu is open: no second wait.
    moveTo(centreOf(bob));
    leave(amy);
    enter(bob);
    EXPECT_NE(popMenuCtrl::menuFor(3), nullptr);
    settle(30);
    EXPECT_NE(popMenuCtrl::menuFor(3), nullptr) << "the old row's late close leaves the new menu";

    // A leave while the mouse is still on the name (the menu covering it) keeps the menu.
    leave(bob);
    settle(30);
    EXPECT_NE(popMenuCtrl::menuFor(3), nullptr);
    // Leaving it for real closes it shortly after.
    moveTo(centreOf(bob) + QPoint(0, 200));
    leave(bob);
    EXPECT_TRUE(waitUntil([] { return popMenuCtrl::current() == nullptr; }));
}

TEST_F(MemberMenus, SelectionFollowsHoverUnlessAMenuHoldsIt)
{
    struct Step {
        const char* what;
        bool rowMenuOpenFor2;
        bool rightMenuOpen;
        std::vector<std::pair<short, bool>> enter2, leave2;
    };
    const Step steps[] = {
        {"plain hover", false, false, {{2, true}}, {{2, false}}},
        {"the row's own short menu keeps it selected", true, false, {{2, true}}, {}},
        {"a right-click menu freezes selection", false, true, {}, {}},
    };
    for (const Step& s : steps) {
        QWidget* amy = nameArea(item(2));
        moveTo(centreOf(amy));
        if (s.rowMenuOpenFor2) {
            enter(amy);
            ASSERT_TRUE(waitUntil([] { return popMenuCtrl::menuFor(2) != nullptr; })) << s.what;
        }
        QMemberMenu* right = s.rightMenuOpen ? QMemberMenu::create(nullptr) : nullptr;
        selections.clear();
        enter(item(2));
        EXPECT_EQ(selections, s.enter2) << s.what;
        selections.clear();
        leave(item(2));
        EXPECT_EQ(selections, s.leave2) << s.what;
        if (right) {
            // Resting on a name pops nothing either.
            QMetaObject::invokeMethod(item(3), "slot_autoPopMenu");
            EXPECT_EQ(popMenuCtrl::current(), nullptr) << s.what;
            delete right;
        }
        popMenuCtrl::closeCurrent();
    }
}

TEST_F(MemberMenus, RightClickAndMoreOpenTheFullMenu)
{
    // Closes each full menu as soon as it runs, noting what it offered.
    QStringList offered;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QMemberMenu* menu = QMemberMenu::current()) {
            QStringList texts;
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    texts << a->text();
            offered << texts.join(";");
            menu->close();
        }
    });
    closer.start(10);

    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), centreOf(item(2)));
    QApplication::sendEvent(item(2), &click);
    ASSERT_EQ(offered.size(), 1);
    EXPECT_TRUE(offered[0].contains("Iinvite out the Meeting")) << offered[0].toStdString();
    EXPECT_EQ(selections, (std::vector<std::pair<short, bool>>{{2, true}, {2, false}}));
    // Deleted on close, once back in the event loop.
    EXPECT_TRUE(waitUntil([] { return QMemberMenu::current() == nullptr; }));

    // "More..." in the short menu: it closes (row deselected), then the full menu of the
    // same member opens (selected again) and closes.
    // Short menus pop only over the active window, which the popup took for a while;
    // the mouse starts away from the rows so that no name has a hover of its own.
    moveTo(kAway);
    panel->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == panel.get(); }));
    moveTo(centreOf(nameArea(item(3))));
    enter(nameArea(item(3)));
    ASSERT_TRUE(waitUntil([] { return popMenuCtrl::menuFor(3) != nullptr; }));
    popMenuCtrl* menu = popMenuCtrl::menuFor(3);
    ASSERT_TRUE(menu->actions().contains(menu->moreAction()));
    selections.clear();
    menu->moreAction()->trigger();
    ASSERT_TRUE(waitUntil([&] { return offered.size() == 2; }));
    // The mouse still rests on the name: once the full menu is gone, the hover and the
    // pointer's leaving may select and deselect the row again, depending on when the window
    // system reports the pointer back; no other row is touched.
    ASSERT_GE(selections.size(), 3u);
    std::string seen;
    for (const auto& sel : selections)
        seen += "(" + std::to_string(sel.first) + "," + (sel.second ? "true" : "false") + ")";
    const std::vector<std::pair<short, bool>> firstThree(selections.begin(), selections.begin() + 3);
    EXPECT_EQ(firstThree, (std::vector<std::pair<short, bool>>{{3, false}, {3, true}, {3, false}})) << seen;
    for (size_t i = 3; i < selections.size(); ++i)
        EXPECT_EQ(selections[i].first, 3) << i << ": " << seen;
}

TEST_F(MemberMenus, ListRightClickOnlyOnARow)
{
    int menus = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            menus += m->actions().isEmpty() ? 0 : 1;
            m->close();
        }
    });
    closer.start(10);
    MemberList* list = panel->memberList();
    const int below = list->rowViewportPosition(2) + list->rowHeight(2) + 5;
    ASSERT_LT(below, list->viewport()->height());
    panel->contextMenuSlot(QPoint(10, below));
    EXPECT_EQ(menus, 0) << "below the last row";
    panel->contextMenuSlot(QPoint(10, list->rowViewportPosition(1) + 2));
    EXPECT_EQ(menus, 1);
}

} // namespace
