/*
 * Checks a frameless dialog together with its title bar: buttons, window hints, caption area,
 * geometry, shape, closing and full screen. Every test builds a TestDialog, whose mask goes to the
 * title bar and from there decides the dialog's buttons and hints. Rules about geometry and shape
 * are also checked through static functions with invented sizes, which keeps those results
 * independent of the real screen. Where the outcome depends on a real window, the dialog is shown
 * and waited for first, since window changes can arrive after the call that asks for them.
 */
#include "WidgetTestSupport.h"
#include "meeting/widgets/QNoNCDialog.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/Ui_standardTitleBar.h"

#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

const Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint;

// The dialog is the parent of the bar and the first content widget, so bar and content are plain
// pointers that must not be deleted here or used after the dialog is gone.
struct TestDialog {
    explicit TestDialog(int mask)
    {
        dialog.reset(new QNoNCDialog(nullptr, kDialogFlags));
        bar = new StandardTitleBar(dialog.get(), mask);
        dialog->setTitleBar(bar, true);
        content = new QWidget(dialog.get());
        // The minimum size gives the content an area of its own below the bar, so its centre is a
        // usable test point.
        content->setMinimumSize(300, 120);
        dialog->setContentWidget(content, true);
    }
    std::unique_ptr<QNoNCDialog> dialog;
    StandardTitleBar* bar = nullptr;
    QWidget* content = nullptr;
};

// A label subclass with a class name of its own counts as a control.
class LinkLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
};

// Gives screen coordinates, as isCaptionAt expects. Meaningful only once the widget has been laid
// out, so call it after the dialog is shown.
QPoint centreOf(QWidget* w)
{
    return w->mapToGlobal(w->rect().center());
}

} // namespace

// In the mask, 1 brings the close button, 2 maximise and 4 minimise, so 3 is close with maximise.
// Restore takes the place of the button that led to the current state, and only if the mask has
// that button: mask 3 minimised still shows maximise, and mask 5 maximised still shows minimise.
TEST(DialogBase, WindowButtonsFollowMaskAndState)
{
    struct Case {
        int mask;
        Qt::WindowState state;
        bool min, restore, max, close;
    };
    const Case cases[] = {
        {0, Qt::WindowNoState, false, false, false, false},
        {1, Qt::WindowNoState, false, false, false, true},
        {3, Qt::WindowNoState, false, false, true, true},
        {3, Qt::WindowMaximized, false, true, false, true},
        {5, Qt::WindowNoState, true, false, false, true},
        {5, Qt::WindowMinimized, false, true, false, true},
        {3, Qt::WindowMinimized, false, false, true, true},
        {5, Qt::WindowMaximized, true, false, false, true},
    };
    for (const Case& c : cases) {
        TestDialog t(c.mask);
        t.dialog->setWindowState(c.state);
        Ui_standardTitleBar* ui = t.bar->form();
        const QString where = QString("mask %1 state %2").arg(c.mask).arg(int(c.state));
        // The dialog is not shown here, so isVisible() would be false for every button; isHidden()
        // tells what was set on the button itself.
        EXPECT_EQ(!ui->titleMinBtn->isHidden(), c.min) << where.toStdString();
        EXPECT_EQ(!ui->titleRestoreBtn->isHidden(), c.restore) << where.toStdString();
        EXPECT_EQ(!ui->titleMaxBtn->isHidden(), c.max) << where.toStdString();
        EXPECT_EQ(!ui->titleCloseBtn->isHidden(), c.close) << where.toStdString();
    }
}

TEST(DialogBase, WindowHintsComeFromTheMaskOnly)
{
    const struct {
        int mask;
        Qt::WindowFlags hints;
    } cases[] = {
        {0, {}},
        {1, Qt::WindowCloseButtonHint},
        {3, Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint},
        {5, Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint},
    };
    // Limits the comparison to the three button hints, because the dialog's other flags stay set
    // whatever the mask.
    const Qt::WindowFlags all =
        Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint;
    for (const auto& c : cases) {
        TestDialog t(c.mask);
        EXPECT_EQ(t.dialog->windowFlags() & all, c.hints) << c.mask;
        EXPECT_TRUE(t.dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
    }
}

// A plain label, a container and an empty frame let the dialog be dragged, while buttons and label
// subclasses do not. The container case shows that the widget deepest under the point decides, not
// the child of the bar.
TEST(DialogBase, CaptionIsTheTitleBarLessItsControls)
{
    TestDialog t(3);
    auto* link = new LinkLabel(QStringLiteral("link"), t.bar);
    auto* box = new QWidget(t.bar);
    auto* boxLayout = new QVBoxLayout(box);
    auto* innerLabel = new QLabel(QStringLiteral("inner"), box);
    auto* innerButton = new QToolButton(box);
    boxLayout->addWidget(innerLabel);
    boxLayout->addWidget(innerButton);
    // The minimum widths here and on the frame keep these widgets from collapsing, so their
    // centres are real points on the bar.
    box->setMinimumWidth(60);
    auto* frame = new QFrame(t.bar);
    frame->setMinimumWidth(40);
    t.bar->addRightWidget(link);
    t.bar->addRightWidget(box);
    t.bar->addRightWidget(frame);
    t.bar->setTitle(QStringLiteral("Title"));
    t.dialog->move(100, 100);
    ASSERT_TRUE(showAndWait(t.dialog.get()));

    Ui_standardTitleBar* ui = t.bar->form();
    const struct {
        const char* what;
        QPoint pos;
        bool caption;
    } cases[] = {
        {"title text", centreOf(ui->titleText), true},
        {"close button", centreOf(ui->titleCloseBtn), false},
        {"maximise button", centreOf(ui->titleMaxBtn), false},
        {"label subclass", centreOf(link), false},
        {"label in a container", centreOf(innerLabel), true},
        {"button in a container", centreOf(innerButton), false},
        {"empty frame", centreOf(frame), true},
        {"content below the bar", centreOf(t.content), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.dialog->isCaptionAt(c.pos), c.caption) << c.what;

    // The label keeps its old position when the bar is hidden, so the same point is asked again
    // and only the visibility has changed.
    t.bar->hide();
    EXPECT_FALSE(t.dialog->isCaptionAt(centreOf(ui->titleText))) << "hidden title bar";
}

// A hiding taskbar leaves the whole screen available, so one pixel is kept free along its edge: at
// the bottom the height drops from 1080 to 1079, at the top y also becomes 1. A fixed taskbar is
// already left out of the available area, which is then used unchanged.
TEST(DialogBase, MaximizedGeometryKeepsClearOfAHidingTaskbar)
{
    const QRect screen(0, 0, 1920, 1080);
    const struct {
        int edge;
        bool autoHide;
        QRect available;
        QRect expected;
    } cases[] = {
        {kTaskbarBottom, false, QRect(0, 0, 1920, 1040), QRect(0, 0, 1920, 1040)},
        {kTaskbarBottom, true, QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1079)},
        {kTaskbarTop, true, QRect(0, 0, 1920, 1080), QRect(0, 1, 1920, 1079)},
        {kTaskbarLeft, true, QRect(0, 0, 1920, 1080), QRect(1, 0, 1919, 1080)},
        {kTaskbarRight, true, QRect(0, 0, 1920, 1080), QRect(0, 0, 1919, 1080)},
        {kTaskbarLeft, false, QRect(60, 0, 1860, 1080), QRect(60, 0, 1860, 1080)},
    };
    for (const auto& c : cases) {
        TaskbarInfo taskbar;
        taskbar.edge = c.edge;
        taskbar.autoHide = c.autoHide;
        EXPECT_EQ(QNoNCDialog::maximizedGeometryFor(screen, c.available, taskbar, false), c.expected)
            << c.edge << " " << c.autoHide;
        // With the last argument true the whole screen is returned, whatever the taskbar does.
        EXPECT_EQ(QNoNCDialog::maximizedGeometryFor(screen, c.available, taskbar, true), screen);
    }

    TestDialog t(3);
    // A maximum size limits the placement but leaves its top-left corner where the full maximised
    // geometry has it.
    t.dialog->setMaximumSize(500, 400);
    const QRect placed = t.dialog->maximizedPlacement();
    EXPECT_EQ(placed.topLeft(), t.dialog->maximizedGeometry().topLeft());
    EXPECT_EQ(placed.size(), QSize(500, 400));
}

TEST(DialogBase, RegionRoundsOnlyTheTopCornersOfANormalDialog)
{
    // Valid points run from 0 to 199 and 0 to 99, so (200, 50) lies just outside. The rounding has
    // ended by row 10 on the left edge.
    const QRegion region = QNoNCDialog::windowRegion(QSize(200, 100));
    EXPECT_FALSE(region.contains(QPoint(0, 0)));
    EXPECT_FALSE(region.contains(QPoint(199, 0)));
    EXPECT_TRUE(region.contains(QPoint(100, 0)));
    EXPECT_TRUE(region.contains(QPoint(0, 10)));
    EXPECT_TRUE(region.contains(QPoint(0, 99)));
    EXPECT_TRUE(region.contains(QPoint(199, 99)));
    EXPECT_FALSE(region.contains(QPoint(200, 50)));

    TestDialog t(3);
    ASSERT_TRUE(showAndWait(t.dialog.get()));
    ASSERT_TRUE(waitUntil([&] { return !t.dialog->mask().isEmpty(); }));
    EXPECT_FALSE(t.dialog->mask().contains(QPoint(0, 0)));
    // An empty mask means the window is not shaped, as a maximised one has to fill its corners.
    // Restoring must put the mask back.
    t.bar->form()->titleMaxBtn->click();
    EXPECT_TRUE(waitUntil([&] { return t.dialog->isMaximized() && t.dialog->mask().isEmpty(); }));
    EXPECT_FALSE(t.bar->form()->titleRestoreBtn->isHidden());
    t.bar->form()->titleRestoreBtn->click();
    EXPECT_TRUE(waitUntil([&] { return !t.dialog->isMaximized() && !t.dialog->mask().isEmpty(); }));
}

TEST(DialogBase, EscAndEnterDoNothingUnlessSwitchedOnWhileCloseAlwaysRejects)
{
    TestDialog t(1);
    QSignalSpy rejected(t.dialog.get(), &QDialog::rejected);
    QSignalSpy accepted(t.dialog.get(), &QDialog::accepted);
    // Differs from both Rejected and Accepted, so the result checked after closing cannot be a
    // leftover default.
    t.dialog->setResult(-1);
    ASSERT_TRUE(showAndWait(t.dialog.get()));
    QTest::keyClick(t.dialog.get(), Qt::Key_Escape);
    // Stands in for Enter: the call itself has to be ignored while accepting is switched off.
    t.dialog->accept();
    EXPECT_TRUE(t.dialog->isVisible());
    EXPECT_EQ(rejected.count() + accepted.count(), 0);

    // The close button ends the dialog although rejecting is still switched off, so it must not
    // depend on the same switch as Escape.
    t.bar->form()->titleCloseBtn->click();
    EXPECT_FALSE(t.dialog->isVisible());
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(t.dialog->result(), QDialog::Rejected);

    t.dialog->setRejectAcceptEnabled(true, true);
    ASSERT_TRUE(showAndWait(t.dialog.get()));
    QTest::keyClick(t.dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(t.dialog->isVisible());
    // The spy counts over the whole test: one rejection from the close button and one from Escape.
    EXPECT_EQ(rejected.count(), 2);
    ASSERT_TRUE(showAndWait(t.dialog.get()));
    t.dialog->accept();
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(t.dialog->result(), QDialog::Accepted);
}

TEST(DialogBase, ContentTitleAndFullScreenSwitch)
{
    TestDialog t(3);
    t.dialog->setWindowTitle(QStringLiteral("kept"));
    auto* untitled = new QWidget(t.dialog.get());
    // Content without a title leaves the dialog's own title alone; content with one passes it to
    // both the window and the bar.
    t.dialog->setContentWidget(untitled, true);
    EXPECT_EQ(t.dialog->windowTitle(), QStringLiteral("kept"));
    EXPECT_EQ(t.bar->form()->titleText->text(), QStringLiteral("kept"));
    auto* titled = new QWidget(t.dialog.get());
    titled->setWindowTitle(QStringLiteral("Settings"));
    t.dialog->setContentWidget(titled, true);
    EXPECT_EQ(t.dialog->windowTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(t.bar->form()->titleText->text(), QStringLiteral("Settings"));

    ASSERT_TRUE(showAndWait(t.dialog.get()));
    t.dialog->setFullScreen(true);
    EXPECT_TRUE(t.dialog->isFullScreen());
    EXPECT_TRUE(t.dialog->innerFrame()->isHidden());
    // In full screen the content hangs directly on the dialog, since it would vanish with the
    // hidden inner frame if it stayed there.
    EXPECT_EQ(titled->parentWidget(), t.dialog.get());
    EXPECT_FALSE(t.dialog->isCaptionAt(centreOf(t.bar->form()->titleText)));
    // Repeating the switch must change nothing; the content keeps its place.
    t.dialog->setFullScreen(true);
    EXPECT_EQ(titled->parentWidget(), t.dialog.get());

    t.dialog->setFullScreen(false);
    EXPECT_FALSE(t.dialog->innerFrame()->isHidden());
    EXPECT_EQ(titled->parentWidget(), t.dialog->innerFrame());
    // Leaving full screen goes to the maximised state, not to a normal window, and the content
    // returns to the inner frame.
    EXPECT_TRUE(t.dialog->isMaximized());
    EXPECT_EQ(t.dialog->geometry().topLeft(), t.dialog->maximizedGeometry().topLeft());
}

#include "dialog_base_test.moc"
