/*
 * Tries a set of small, independent controls and helpers, each through its public calls and with
 * real Qt events where hovering, dragging or painting matters. Most checks read the state right
 * after a call, so they also fix what has to happen at once and what may wait for the event loop.
 * Objects removed by a deferred delete need flushDeletes() before their absence can be checked.
 * The badge registry is a single shared instance, so that test takes out again what it adds.
 */
#include "WidgetTestSupport.h"
#include "meeting/widgets/GeometryAnimation.h"
#include "meeting/widgets/KFontColorBtn.h"
#include "meeting/widgets/ObjectGuard.h"
#include "meeting/widgets/QActionBtn.h"
#include "meeting/widgets/QProgressLineEdit.h"
#include "meeting/widgets/QScrollAreaDragHandler.h"
#include "meeting/widgets/QTabItemBtn.h"
#include "meeting/widgets/QWidgetMoveHandler.h"
#include "meeting/widgets/RemindItemInfo.h"
#include "meeting/widgets/RemindItemMgr.h"
#include "meeting/widgets/ZTInputBox.h"

#include <QAbstractAnimation>
#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// Delivers all pending deleteLater() requests. The tests run no event loop of their own, so
// without this call such objects would stay alive and the QPointer checks would fail.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

TEST(SmallControls, ActionButtonCopiesByFlagsAndTriggersOnlyWith0x100)
{
    QAction action(QStringLiteral("Mute all"));
    action.setToolTip(QStringLiteral("Mute everybody"));
    action.setCheckable(true);
    QSignalSpy triggered(&action, &QAction::triggered);

    // These four flags together carry over text, tooltip, checkability and enabled state. The link
    // stays live: the changes made to the action below must reach the button without another call.
    QActionBtn mirror(nullptr, &action, 0x01 | 0x04 | 0x08 | 0x10);
    EXPECT_EQ(mirror.text(), QStringLiteral("Mute all"));
    EXPECT_EQ(mirror.toolTip(), QStringLiteral("Mute everybody"));
    EXPECT_TRUE(mirror.isCheckable());
    action.setEnabled(false);
    EXPECT_FALSE(mirror.isEnabled());
    action.setEnabled(true);
    action.setText(QStringLiteral("Unmute"));
    EXPECT_EQ(mirror.text(), QStringLiteral("Unmute"));
    mirror.click();
    EXPECT_EQ(triggered.count(), 0) << "without 0x100 a click leaves the action alone";

    // With 0x100 alone the click goes through to the action but nothing is copied, so the button
    // stays without text.
    QActionBtn trigger(nullptr, &action, 0x100);
    EXPECT_TRUE(trigger.text().isEmpty()) << "copies nothing it was not asked to";
    trigger.click();
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_TRUE(action.isChecked()) << "and toggles it";
}

TEST(SmallControls, ProgressEditClampsAndDefaultsItsMaximum)
{
    QProgressLineEdit edit;
    EXPECT_TRUE(edit.isReadOnly());
    // The bar takes value / maximum of the 200 pixels: 100 of 400 gives 50. A value above the
    // maximum fills the bar and no more, and a maximum of 0 counts as 100, so 25 gives 50.
    const struct {
        int maximum, value, barOf200;
    } cases[] = {{100, 150, 200}, {100, 50, 100}, {0, 25, 50}, {400, 100, 50}};
    for (const auto& c : cases) {
        edit.setMaximum(c.maximum);
        edit.setValue(c.value);
        EXPECT_EQ(edit.barWidth(200), c.barOf200) << c.maximum << " " << c.value;
    }
}

// A level meter is set ten times a second: only a changed value paints the field again.
TEST(SmallControls, ProgressEditPaintsOnlyForAChangedValue)
{
    QProgressLineEdit edit;
    edit.setMaximum(9);
    edit.resize(120, 24);
    ASSERT_TRUE(showAndWait(&edit));
    // Counts paint events on their way to the field and returns false, so the field still paints
    // itself.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    // Installed once the field is on screen, so that the painting done for showing it is not
    // counted.
    edit.installEventFilter(&counter);
    // Value 12 is cut to the maximum of 9 and paints, so the 9 after it is no change. The count is
    // read without running the event loop, which means setValue has to paint at once and not
    // merely schedule it.
    const struct {
        int value, paints;
    } steps[] = {{0, 0}, {3, 1}, {3, 1}, {12, 2}, {9, 2}, {0, 3}, {0, 3}};
    for (const auto& step : steps) {
        edit.setValue(step.value);
        EXPECT_EQ(counter.paints, step.paints) << "after " << step.value;
    }
    EXPECT_EQ(edit.value(), 0);
}

TEST(SmallControls, TabButtonShowsItsCrossWhenCheckedOrHovered)
{
    QWidget window;
    auto* tab = new QTabItemBtn(&window);
    tab->setCheckable(true);
    tab->resize(120, 30);
    ASSERT_TRUE(showAndWait(&window));
    EXPECT_EQ(tab->objectName(), QStringLiteral("Oid_TabItemBtn"));
    // The cross is 12 pixels square, 2 from the right edge and centred in height, which puts it at
    // (106, 9).
    EXPECT_EQ(tab->closeButton()->pos(), QPoint(120 - 12 - 2, (30 - 12) / 2));
    // A leave event first gives a known starting state, wherever the pointer was when the window
    // appeared.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tab, &leave);
    EXPECT_TRUE(tab->closeButton()->isHidden());

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(tab, &enter);
    EXPECT_FALSE(tab->closeButton()->isHidden());
    QApplication::sendEvent(tab, &leave);
    EXPECT_TRUE(tab->closeButton()->isHidden()) << "unchecked: only while hovered";
    tab->setChecked(true);
    // The same event that hid the cross a moment ago must now leave it alone, because the tab is
    // checked.
    QApplication::sendEvent(tab, &leave);
    EXPECT_FALSE(tab->closeButton()->isHidden()) << "checked keeps the cross";

    QSignalSpy closing(tab, &QTabItemBtn::tabItemClose);
    tab->closeButton()->click();
    EXPECT_EQ(closing.count(), 1);
}

TEST(SmallControls, TabButtonTextKeepsClearOfItsCross)
{
    QWidget window;
    auto* tab = new QTabItemBtn(&window);
    tab->setCheckable(true);
    tab->setChecked(true);
    tab->setText(QStringLiteral("Board 12"));
    // A short name: the size hint leaves the text and the cross room side by side.
    tab->resize(tab->sizeHint());
    ASSERT_TRUE(showAndWait(&window));
    EXPECT_EQ(tab->shownText(), tab->text());
    EXPECT_LT(tab->labelRect().right(), tab->closeButton()->geometry().left());
    // The label area must hold the full text width; otherwise the text would be shortened although
    // the size hint was respected.
    EXPECT_GE(tab->labelRect().width(), tab->fontMetrics().horizontalAdvance(tab->text()));
    // A name longer than the tab's 120 pixels ends in an ellipsis before the cross.
    tab->setText(QStringLiteral("The quarterly sales figures of the northern region"));
    tab->resize(120, 30);
    const QString shown = tab->shownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // The shortened text is measured with its ellipsis, which needs room of its own before the
    // cross.
    EXPECT_LE(tab->fontMetrics().horizontalAdvance(shown), tab->labelRect().width());
    EXPECT_LT(tab->labelRect().right(), tab->closeButton()->geometry().left());
}

TEST(SmallControls, BadgesSizeAndHideByCount)
{
    QWidget anchor;
    anchor.resize(100, 40);
    ASSERT_TRUE(showAndWait(&anchor));
    RemindItemMgr& registry = RemindItemMgr::instance();
    auto* badge = new RemindItemInfo(41, &anchor);
    registry.addItem(badge);
    // Only 0 hides the badge; a negative count keeps it visible. Two digits widen it from 16 to
    // 20, and going back to 3 must narrow it again.
    const struct {
        int count;
        bool visible;
        int width;
    } cases[] = {{0, false, 16}, {-3, true, 16}, {9, true, 16}, {10, true, 20}, {3, true, 16}};
    for (const auto& c : cases) {
        registry.setRemindCount(41, c.count);
        EXPECT_EQ(!badge->isHidden(), c.visible) << c.count;
        EXPECT_EQ(badge->width(), c.width) << c.count;
        EXPECT_EQ(badge->height(), 16);
        // The right edge has to stay put while the width changes: at 20 wide the badge starts at x
        // 80, so that it still ends at 99.
        EXPECT_EQ(badge->geometry().right(), anchor.rect().right()) << "top-right corner";
        EXPECT_EQ(badge->y(), 0);
    }
    anchor.resize(200, 40);
    EXPECT_EQ(badge->geometry().right(), 199) << "follows the anchor's size";

    QTabWidget tabs;
    tabs.addTab(new QWidget, QStringLiteral("Members"));
    tabs.addTab(new QWidget, QStringLiteral("Chat"));
    tabs.resize(300, 200);
    auto* tabBadge = new TabBarRemindItemInfo(42, &tabs, 1);
    registry.addItem(tabBadge);
    // The resize comes after the badge was added, so its place must be worked out from the tab
    // bar's current layout.
    tabs.resize(320, 200);
    tabBadge->setCount(5);
    EXPECT_EQ(tabBadge->badgeRect().right(), tabs.tabBar()->tabRect(1).right());

    QPointer<RemindItemInfo> gone = badge;
    // Removing by id also deletes the badge, but later, hence the flush before the pointer is
    // checked.
    registry.removeItem(41);
    flushDeletes();
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(registry.find(41), nullptr);
    // Deleting a badge directly has to take its entry out too, or the registry would hand out a
    // dangling pointer for 42.
    delete tabBadge;
    EXPECT_EQ(registry.find(42), nullptr) << "a destroyed badge leaves the registry";
}

TEST(SmallControls, ObjectGuardHoldsOneObject)
{
    ObjectGuard guard;
    QPointer<QObject> first = new QObject;
    guard.setObject(first);
    // With false the guard only shows its object and keeps it, which is why the next setObject
    // still deletes the first one.
    EXPECT_EQ(guard.release(false), first.data());
    QPointer<QObject> second = new QObject;
    guard.setObject(second);
    flushDeletes();
    EXPECT_TRUE(first.isNull()) << "replacing deletes the old object";
    delete second.data();
    EXPECT_EQ(guard.release(false), nullptr) << "a destroyed object empties the guard";

    QPointer<QObject> third = new QObject;
    guard.setObject(third);
    // With true the guard gives the object up, and the caller has to delete it.
    EXPECT_EQ(guard.release(true), third.data());
    QPointer<QObject> fourth = new QObject;
    guard.setObject(fourth);
    // The third object dies while the guard holds the fourth. If the guard still listened to the
    // released object, this would wrongly empty it.
    delete third.data();
    EXPECT_EQ(guard.release(false), fourth.data()) << "a released object no longer affects it";
    // Null replaces the held object like any other, so the fourth is deleted and the guard ends up
    // empty.
    guard.setObject(nullptr);
    flushDeletes();
    EXPECT_TRUE(fourth.isNull());
    EXPECT_EQ(guard.release(false), nullptr);
}

TEST(SmallControls, MoveAndScrollHandlers)
{
    QWidget window;
    window.resize(200, 100);
    auto* label = new QLabel(QStringLiteral("drag me"), &window);
    auto* mover = new QWidgetMoveHandler(&window);
    mover->watch(label);
    window.move(100, 100);
    ASSERT_TRUE(showAndWait(&window));
    const QPoint start = window.pos();
    dragWidget(label, QPoint(5, 5), QPoint(25, 15));
    EXPECT_EQ(window.pos(), start + QPoint(20, 10));

    QScrollArea area;
    auto* big = new QWidget;
    // Content of 1000 in an area of 200 leaves far more scroll range than the drags use, so no
    // value is cut off at an end.
    big->resize(1000, 1000);
    area.setWidget(big);
    area.resize(200, 200);
    ASSERT_TRUE(showAndWait(&area));
    QScrollAreaDragHandler drag(&area, &area, area.viewport());
    const auto dragBy = [&](QPoint d) {
        dragWidget(area.viewport(), QPoint(100, 100), QPoint(100, 100) + d);
    };
    dragBy(QPoint(-30, -40));
    EXPECT_EQ(area.verticalScrollBar()->value(), 0) << "disabled: no scrolling";
    EXPECT_EQ(area.viewport()->cursor().shape(), Qt::ArrowCursor);
    drag.setDragEnabled(true);
    EXPECT_EQ(area.viewport()->cursor().shape(), Qt::OpenHandCursor);
    // The content follows the pointer, so dragging left and up by (-30, -40) raises the scroll
    // bars by 30 and 40.
    dragBy(QPoint(-30, -40));
    EXPECT_EQ(area.horizontalScrollBar()->value(), 30);
    EXPECT_EQ(area.verticalScrollBar()->value(), 40);
    EXPECT_FALSE(drag.isDragging());
}

TEST(SmallControls, InputBoxAnswersTextOnlyOnOk)
{
    const struct {
        bool accept;
        const char* text;
        bool ok;
    } cases[] = {{true, "Alice", true}, {false, "", false}};
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so the check passes only if getText
        // really writes it in both cases.
        bool ok = !c.ok;
        // getText blocks until the box ends, so the answering code is queued beforehand and runs
        // inside the box's own event loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<ZTInputBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Nickname"));
            EXPECT_EQ(box->lineEdit()->echoMode(), QLineEdit::Password);
            // Typed in both rows: after Cancel neither this text nor the initial "Bob" may come
            // back, only an empty string.
            box->lineEdit()->setText(QStringLiteral("Alice"));
            box->buttonBox()->button(c.accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        const QString text = ZTInputBox::getText(nullptr, QStringLiteral("Nickname"), QStringLiteral("Name:"),
                                                 QLineEdit::Password, QStringLiteral("Bob"), &ok);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(SmallControls, InputBoxShowsItsWholeTitle)
{
    // The findings are copied into locals while the box is open, because it can no longer be
    // examined once getText has returned.
    bool fits = false;
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<ZTInputBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* title = box->findChild<QLabel*>(QStringLiteral("titleText"));
        ASSERT_NE(title, nullptr);
        shown = title->text();
        // A label narrower than its size hint would cut the title off, even though text() still
        // returned all of it.
        fits = title->width() >= title->sizeHint().width();
        box->reject();
    });
    ZTInputBox::getText(nullptr, QStringLiteral("Change nickname"), QStringLiteral("New nickname:"));
    EXPECT_EQ(shown, QStringLiteral("Change nickname"));
    EXPECT_TRUE(fits);
}

TEST(SmallControls, GeometryAnimationEndsAndCallsTheSlot)
{
    QWidget moving;
    animateGeometry(&moving, QRect(0, 0, 10, 10), QRect(100, 50, 40, 30), 50, QEasingCurve::InOutQuad,
                    &moving, SLOT(hide()));
    // The starting rectangle is set by the call itself, before any event is processed.
    EXPECT_EQ(moving.geometry(), QRect(0, 0, 10, 10));
    moving.show();
    // The widget was shown just before, so only the slot called at the end can have hidden it;
    // together the two conditions show that the animation finished and then called it.
    EXPECT_TRUE(waitUntil([&] { return moving.geometry() == QRect(100, 50, 40, 30) && moving.isHidden(); }));
    EXPECT_TRUE(waitUntil([&] { return moving.findChildren<QAbstractAnimation*>().isEmpty(); }))
        << "the animation removes itself";
}

TEST(SmallControls, ColourButtonDrawsLetterAndBarExceptForInstantPopups)
{
    // A fixed size keeps two pictures comparable and makes the pixel position used below valid.
    const auto render = [](QToolButton* button) {
        button->setFixedSize(28, 28);
        return button->grab().toImage();
    };
    const struct {
        QToolButton::ToolButtonPopupMode mode;
        bool drawsOwn;
    } cases[] = {{QToolButton::InstantPopup, false},
                 {QToolButton::DelayedPopup, true},
                 {QToolButton::MenuButtonPopup, true}};
    for (const auto& c : cases) {
        KFontColorBtn colour;
        colour.setPopupMode(c.mode);
        colour.setColor(QColor(255, 0, 0));
        // A plain tool button in the same popup mode shows what the style alone draws, so any
        // difference in the pictures is the colour button's own work.
        QToolButton reference;
        reference.setPopupMode(c.mode);
        const QImage mine = render(&colour);
        EXPECT_EQ(mine != render(&reference), c.drawsOwn) << int(c.mode);
        if (c.mode == QToolButton::DelayedPopup) {
            // The pixel (10, 22) lies inside the bar near the lower edge, and pure red allows an
            // exact comparison.
            EXPECT_EQ(mine.pixelColor(4 + 6, 28 - 7 + 1), QColor(255, 0, 0)) << "the colour bar";
        }
    }
}
