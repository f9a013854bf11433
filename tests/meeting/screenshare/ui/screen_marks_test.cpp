// Screen marks: the payload's bytes both ways, the mark layer's drawing, sending and
// receiving with its limits, and the tool bar of each side.
#include "ViewTestSupport.h"
#include "meeting/screenshare/MarkPayload.h"
#include "meeting/screenshare/ui/CMarkToolBar.h"
#include "meeting/screenshare/ui/ScreenMarkDlg.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Takes ints so that payloads can be written as plain numbers; each is cut to its low eight bits,
// so values belong in 0 to 255.
std::vector<uint8_t> bytes(std::initializer_list<int> list)
{
    return std::vector<uint8_t>(list.begin(), list.end());
}

// The colour keeps red in its lowest byte, so the default 0x0000FF is pure red, not blue.
Conference::MarkData markOf(short term, std::vector<uint8_t> payload, int colour = 0x0000FF)
{
    // The braces zero whatever fields aren't set below.
    Conference::MarkData m{};
    m.termID = term;
    m.color = colour;
    m.data = std::move(payload);
    return m;
}

TEST(MarkPayloadTest, ALineOfTerminalSevenInRed)
{
    MarkStroke line;
    line.color = QColor(255, 0, 0);
    line.type = MarkStroke::Line;
    line.points = {QPoint(10, 20), QPoint(110, 20)};
    const Conference::MarkData m = markpayload::encodeMark(line, 7);
    EXPECT_EQ(m.termID, 7);
    EXPECT_EQ(m.color, 255);
    // One byte of type, two of point count, then two each for x and y, high byte first: 3, then 2
    // points, then 10, 20, 110, 20, where 110 is 0x6E. That makes 3 + 4 * 2 = 11 bytes.
    EXPECT_EQ(m.data, bytes({0x03, 0x00, 0x02, 0x00, 0x0A, 0x00, 0x14, 0x00, 0x6E, 0x00, 0x14}));
}

TEST(MarkPayloadTest, DecodingReadsOnlyWhatThePayloadHolds)
{
    // The count in the payload is a claim, not a promise: in the second row it says 5, but six
    // bytes follow, enough for one whole point and half of another, so one point is read.
    // Coordinates are unsigned: 0xFF 0xF6 gives 65526, not -10. A header without points is still a
    // mark, while fewer than three bytes are refused.
    struct Case {
        const char* what;
        std::vector<uint8_t> payload;
        bool kept;
        int type;
        QVector<QPoint> points;
    } cases[] = {
        {"a whole line", bytes({3, 0, 2, 0, 10, 0, 20, 0, 110, 0, 20}), true, 3, {{10, 20}, {110, 20}}},
        {"count above the points", bytes({1, 0, 5, 0, 1, 0, 2, 0, 3}), true, 1, {{1, 2}}},
        {"no points", bytes({4, 0, 0}), true, 4, {}},
        {"a coordinate's low 16 bits",
         bytes({5, 0, 2, 0xFF, 0xF6, 0, 1, 0, 4, 0, 5}),
         true,
         5,
         {{65526, 1}, {4, 5}}},
        {"under three bytes", bytes({3, 0}), false, 0, {}},
        {"empty", bytes({}), false, 0, {}},
    };
    for (const Case& c : cases) {
        MarkStroke out;
        EXPECT_EQ(markpayload::decodeMark(markOf(2, c.payload, 0x00FF8040), out), c.kept) << c.what;
        // For a refused payload the return value is all that counts; the stroke's content isn't
        // looked at.
        if (!c.kept)
            continue;
        EXPECT_EQ(out.type, c.type) << c.what;
        EXPECT_EQ(out.points, c.points) << c.what;
        // 0x00FF8040 splits from the low end into red 0x40, green 0x80 and blue 0xFF.
        EXPECT_EQ(out.color, QColor(0x40, 0x80, 0xFF)) << c.what;
    }
}

// The helpers open a layer over a white picture and play mouse input into it; the tests then
// compare the marks kept, the marks sent and the pixels drawn. The fake meeting is declared first,
// so it outlives the dialog that uses its services.
class MarkViewTest : public ::testing::Test {
  protected:
    void open(bool sharerSide, bool enabled = true)
    {
        ASSERT_TRUE(world.login());
        world.share.started(2);
        // A second call in the same test replaces the dialog and destroys the one before it.
        dlg = std::make_unique<ScreenMarkDlg>(sharerSide, nullptr, Qt::Tool | Qt::FramelessWindowHint,
                                              world.services());
        dlg->resize(400, 300);
        dlg->show();
        // White and 320 by 200, so a changed pixel can only come from a mark, and test points
        // should stay inside that size.
        QImage picture(320, 200, QImage::Format_RGB32);
        picture.fill(Qt::white);
        dlg->setSourceImage(picture);
        dlg->setMarkEnabled(enabled);
    }
    ScreenMarkView* view() const { return dlg->view(); }
    CMarkToolBar* bar() const { return view()->toolBar(); }
    void mouse(QEvent::Type type, QPoint pos)
    {
        // A release reports no button as held, since the left one has just gone up; the other
        // events report it as down.
        QMouseEvent e(type, pos, view()->mapToGlobal(pos), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        // Delivered directly, so its effect can be checked on the next line.
        QCoreApplication::sendEvent(view(), &e);
    }
    // Presses at the first point, moves through the rest and releases at the last. It needs at
    // least one point; with exactly one there is no move, which makes a tap.
    void stroke(int tool, std::initializer_list<QPoint> points)
    {
        bar()->selectJob(tool);
        auto it = points.begin();
        mouse(QEvent::MouseButtonPress, *it);
        for (++it; it != points.end(); ++it)
            mouse(QEvent::MouseMove, *it);
        mouse(QEvent::MouseButtonRelease, *(points.end() - 1));
    }
    // Each mark comes from terminal 2, the sharer, and is a line from (1, 1) to (9, 9).
    Conference::MarkDataSeq othersMarks(int n)
    {
        Conference::MarkDataSeq seq;
        for (int i = 0; i < n; ++i)
            seq.push_back(markOf(2, bytes({3, 0, 2, 0, 1, 0, 1, 0, 9, 0, 9})));
        return seq;
    }

    ViewWorld world;
    std::unique_ptr<ScreenMarkDlg> dlg;
};

TEST_F(MarkViewTest, AFinishedLineIsSentAndATapIsNot)
{
    open(false);
    stroke(CMarkToolBar::Line, {{10, 20}});
    EXPECT_TRUE(world.share.sentMarks.isEmpty()) << "a tap";
    stroke(CMarkToolBar::Line, {{10, 20}, {60, 25}, {110, 20}});
    // Fatal, because the next line takes a reference to the first mark.
    ASSERT_EQ(world.share.sentMarks.size(), 1);
    const Conference::MarkData& m = world.share.sentMarks[0];
    EXPECT_EQ(m.termID, 1);
    EXPECT_EQ(m.color, 255) << "red on a receiving side";
    // The middle point (60, 25) isn't in the payload: a line keeps its start and its end.
    EXPECT_EQ(m.data, bytes({0x03, 0x00, 0x02, 0x00, 0x0A, 0x00, 0x14, 0x00, 0x6E, 0x00, 0x14}));
    EXPECT_EQ(view()->marks().size(), 1);
    // This pixel is on the straight way between the ends, not on the detour through (60, 25), so
    // it shows that the final line was drawn.
    EXPECT_EQ(view()->canvas().pixelColor(60, 20), QColor(255, 0, 0));
}

TEST_F(MarkViewTest, FiveHundredMarksAllowOneMoreAndNoMore)
{
    open(false);
    // The limit looks at the marks already there: with 500 a stroke still passes and makes 501,
    // and the next one finds too many, so it brings up the box and isn't sent.
    view()->slot_drawAllMarkData(othersMarks(500));
    stroke(CMarkToolBar::Pencil, {{10, 10}, {20, 20}});
    EXPECT_EQ(world.share.sentMarks.size(), 1);
    EXPECT_EQ(view()->marks().size(), 501);
    stroke(CMarkToolBar::Pencil, {{30, 30}, {40, 40}});
    EXPECT_EQ(world.share.sentMarks.size(), 1);
    EXPECT_EQ(world.boxes, QStringList({"critical Error: Marks exceeded the maximum number "}));
}

TEST_F(MarkViewTest, AStrokeOfTooManyPointsWarnsAndGoesOn)
{
    open(false);
    bar()->selectJob(CMarkToolBar::Pencil);
    mouse(QEvent::MouseButtonPress, {0, 0});
    // The press gave point 1 and these moves add 499, which makes 500 without a warning. The
    // remainders keep each point inside the picture.
    for (int i = 1; i < 500; ++i)
        mouse(QEvent::MouseMove, {i % 300, i % 190});
    EXPECT_TRUE(world.boxes.isEmpty()) << "500 points";
    // Point 501 brings the warning but is still taken.
    mouse(QEvent::MouseMove, {5, 5});
    EXPECT_EQ(world.boxes, QStringList({"info Tip: Strokes exceeds the maximum"}));
    mouse(QEvent::MouseButtonRelease, {5, 5});
    ASSERT_EQ(world.share.sentMarks.size(), 1);
    // Three header bytes and four for each of 501 points, 2007 in all; the release at the place of
    // the last move adds no point.
    EXPECT_EQ(world.share.sentMarks[0].data.size(), size_t(3 + 4 * 501));
}

TEST_F(MarkViewTest, ReceivedMarksFollowWhoMayMarkAndABound)
{
    open(false);
    world.share.othersMayMark = true;
    // Own marks are drawn when the stroke ends, so the copy that comes back from the server would
    // double them.
    view()->slot_drawMarkData(markOf(1, bytes({3, 0, 2, 0, 1, 0, 1, 0, 9, 0, 9})));
    EXPECT_TRUE(view()->marks().isEmpty()) << "the own mark comes back";
    view()->slot_drawMarkData(markOf(3, bytes({3, 0, 2, 0, 1, 0, 1, 0, 9, 0, 9})));
    EXPECT_EQ(view()->marks().size(), 1);
    // Now marks from terminal 3 are dropped, while those from terminal 2, the sharer, still get
    // through below.
    world.share.othersMayMark = false;
    view()->slot_drawMarkData(markOf(3, bytes({3, 0, 2, 0, 1, 0, 1, 0, 9, 0, 9})));
    EXPECT_EQ(view()->marks().size(), 1) << "only the sharer may mark now";
    view()->slot_drawMarkData(markOf(2, bytes({3, 0})));
    EXPECT_EQ(view()->marks().size(), 1) << "a payload under three bytes";
    view()->slot_drawMarkData(markOf(2, bytes({3, 0, 2, 0, 1, 0, 1, 0, 9, 0, 9})));
    EXPECT_EQ(view()->marks().size(), 2);

    // A full list replaces what is there and is cut at the bound; a single mark arriving at the
    // bound is dropped as well.
    view()->slot_drawAllMarkData(othersMarks(ScreenMarkView::kMaxReceivedMarks + 10));
    EXPECT_EQ(view()->marks().size(), ScreenMarkView::kMaxReceivedMarks);
    view()->slot_drawMarkData(markOf(2, bytes({3, 0, 2, 0, 1, 0, 1, 0, 9, 0, 9})));
    EXPECT_EQ(view()->marks().size(), ScreenMarkView::kMaxReceivedMarks);

    // The list the server gives after a login holds the own marks too.
    Conference::MarkDataSeq seq = othersMarks(1);
    seq.push_back(markOf(1, bytes({3, 0, 2, 0, 1, 0, 1, 0, 9, 0, 9})));
    // Here the own mark is kept, unlike in the single-mark slot: after a login nothing local has
    // drawn it yet. The count of 2 also shows that the earlier marks were replaced, not added to.
    view()->slot_drawAllMarkData(seq);
    EXPECT_EQ(view()->marks().size(), 2);
}

TEST_F(MarkViewTest, AClearKeepsTheStrokeInProgress)
{
    open(false);
    view()->slot_drawAllMarkData(othersMarks(3));
    bar()->selectJob(CMarkToolBar::Pencil);
    mouse(QEvent::MouseButtonPress, {10, 10});
    mouse(QEvent::MouseMove, {50, 50});
    // Clears the finished marks while the button is still down; the stroke then ends normally and
    // becomes the one mark left.
    emit world.share.s_notifyClearAllMarks();
    EXPECT_TRUE(view()->marks().isEmpty());
    mouse(QEvent::MouseButtonRelease, {50, 50});
    EXPECT_EQ(world.share.sentMarks.size(), 1);
    EXPECT_EQ(view()->marks().size(), 1);
}

TEST_F(MarkViewTest, ForbiddingMarksDropsTheStrokeAndHidesTheBar)
{
    open(false);
    EXPECT_TRUE(bar()->isVisible());
    bar()->selectJob(CMarkToolBar::Pencil);
    mouse(QEvent::MouseButtonPress, {10, 10});
    mouse(QEvent::MouseMove, {50, 50});
    // Withdrawn in the middle of a stroke, so the release that follows has nothing to finish or
    // send.
    view()->setMarkEnabled(false);
    mouse(QEvent::MouseButtonRelease, {50, 50});
    EXPECT_TRUE(world.share.sentMarks.isEmpty());
    EXPECT_TRUE(view()->strokeInProgress().points.isEmpty());
    // (30, 30) lies on the diagonal already drawn from (10, 10) to (50, 50); white means the
    // canvas was painted anew without it.
    EXPECT_EQ(view()->canvas().pixelColor(30, 30), QColor(Qt::white));
    EXPECT_EQ(bar()->jobType(), CMarkToolBar::Hand);
    EXPECT_FALSE(bar()->isVisible());
    // A new picture makes the layer lay itself out again, which must not show the bar while
    // marking is forbidden.
    QImage again(320, 200, QImage::Format_RGB32);
    again.fill(Qt::gray);
    view()->setSourceImage(again);
    EXPECT_FALSE(bar()->isVisible()) << "a new picture does not bring the bar back";
}

// Escape and a close by the window manager leave the dialog open: on the sharer's layer
// they ask to stop marking (the stop's notice then ends the layer), on a viewer's nothing.
TEST_F(MarkViewTest, EscapeStopsTheSharersMarkingAndLeavesTheDialogOpen)
{
    for (const bool sharerSide : {true, false}) {
        SCOPED_TRACE(sharerSide ? "sharer" : "viewer");
        open(sharerSide);
        // Opening the sharer's layer already sends a command for who may mark; cleared so that
        // just the stops are compared.
        world.share.calls.clear();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(view(), &esc);
        EXPECT_TRUE(dlg->isVisible());
        dlg->close();
        EXPECT_TRUE(dlg->isVisible());
        // On the sharer's side Escape and the close each send one stop, hence two.
        EXPECT_EQ(world.share.calls, sharerSide ? QStringList({"stopMark", "stopMark"}) : QStringList());
    }
}

// The bars end a shown layer with a deferred delete; it ends whole on either side (under
// the address sanitizer, a read of the layer after the delete is a report).
TEST_F(MarkViewTest, AShownLayerEndsByADeferredDelete)
{
    for (const bool sharerSide : {true, false}) {
        SCOPED_TRACE(sharerSide ? "sharer" : "viewer");
        open(sharerSide);
        // Ownership is given up first, otherwise the smart pointer would delete the layer a second
        // time. It is left null, so the next round has no old dialog to destroy.
        const QPointer<ScreenMarkDlg> layer = dlg.release();
        layer->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(layer.isNull());
    }
}

TEST_F(MarkViewTest, TheSharersEmptyPictureStillShowsTheDialog)
{
    open(true);
    // Hidden first, so that being visible afterwards can only be the work of the picture's reply.
    dlg->hide();
    emit world.share.s_GetSharerSrcPicRsp(QByteArray(), QSize(0, 0));
    // The sharer's dialog appears even when the picture couldn't be delivered; the view shrinks to
    // nothing and the bar stays away.
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(view()->size(), QSize(0, 0));
    EXPECT_FALSE(bar()->isVisible());
}

TEST(MarkDrawTest, AZeroLengthArrowPointsRight)
{
    QImage canvas(60, 60, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    MarkStroke arrow;
    arrow.color = Qt::black;
    arrow.type = MarkStroke::ArrowLine;
    // Equal ends give no direction, so the angle is taken as zero and the head is drawn as for an
    // arrow to the right, with both barbs to the left of the tip.
    arrow.points = {QPoint(30, 30), QPoint(30, 30)};
    QPainter painter(&canvas);
    ScreenMarkView::drawMark(painter, arrow);
    // Painting is finished before pixels are read from the image.
    painter.end();
    // Compares against middle grey, so a softened edge pixel still counts as drawn when it is more
    // black than white.
    auto dark = [&](int x, int y) { return qGray(canvas.pixel(x, y)) < 128; };
    // 12 pixels at 0.45 radians: (-10.8, 5.2) and (-10.8, -5.2) from the end.
    EXPECT_TRUE(dark(21, 34));
    EXPECT_TRUE(dark(21, 26));
    // The same places mirrored to the right of the tip must stay white, which rules out a head
    // pointing left.
    EXPECT_FALSE(dark(39, 34));
    EXPECT_FALSE(dark(39, 26));
}

TEST(MarkToolBarTest, EachSideStartsWithItsDefaults)
{
    ViewWorld world;
    ASSERT_TRUE(world.login());
    CMarkToolBar receiving(false, nullptr, world.services());
    receiving.show();
    EXPECT_EQ(receiving.jobType(), CMarkToolBar::Hand);
    EXPECT_EQ(receiving.color(), QColor("#FF0000"));
    // Permission, clearing and stopping belong to the sharer, so a receiving bar hides their
    // buttons.
    for (const char* name : {"allowMarkBtn", "clearAllBtn", "stopMarkBtn"})
        EXPECT_FALSE(receiving.findChild<QToolButton*>(name)->isVisibleTo(&receiving)) << name;
    EXPECT_TRUE(receiving.toolButton("handBtn")->isVisibleTo(&receiving));
    // Checked before the second bar exists, because merely creating the sharer's bar sends the
    // permission for others to mark.
    EXPECT_TRUE(world.share.calls.isEmpty());

    CMarkToolBar sharer(true, nullptr, world.services());
    sharer.show();
    EXPECT_EQ(sharer.jobType(), CMarkToolBar::Pencil);
    EXPECT_EQ(sharer.color(), QColor("#0000FF"));
    EXPECT_FALSE(sharer.toolButton("handBtn")->isVisibleTo(&sharer));
    EXPECT_EQ(world.share.calls, QStringList({"enableOtherMark 1"}));
    EXPECT_EQ(sharer.findChild<QToolButton*>("allowMarkBtn")->text(), "Allow all mark");
}

TEST(MarkToolBarTest, ToolsColoursAndWhoMayMark)
{
    ViewWorld world;
    ASSERT_TRUE(world.login());
    CMarkToolBar sharer(true, nullptr, world.services());
    world.share.calls.clear();
    // Numbers outside the tools are ignored and leave the current tool, the sharer's pencil,
    // selected.
    for (int job : {6, -1}) {
        sharer.selectJob(job);
        EXPECT_EQ(sharer.jobType(), CMarkToolBar::Pencil) << job;
    }
    sharer.selectJob(CMarkToolBar::Rectangle);
    EXPECT_EQ(sharer.jobType(), CMarkToolBar::Rectangle);
    EXPECT_EQ(CMarkToolBar::cursorForJob(CMarkToolBar::Rectangle).shape(), Qt::CrossCursor);
    sharer.colorBox()->setCurrentIndex(2);
    EXPECT_EQ(sharer.color(), QColor("#FFFF00")) << "the Qt colour, not the swatch's tint";

    // The menu's signal is emitted directly, which stands for the user's choice without opening a
    // pop-up.
    emit sharer.findChild<QToolButton*>("allowMarkBtn")->menu()->triggered(sharer.onlyMeAction());
    EXPECT_EQ(world.share.calls.last(), "enableOtherMark 0");
    EXPECT_EQ(sharer.findChild<QToolButton*>("allowMarkBtn")->text(), "Only me mark");
    world.share.calls.clear();
    // Sets the check mark to match a state that is already known; sending it again would echo the
    // notice back as a new command.
    sharer.setOtherMarkChecked(true);
    EXPECT_TRUE(sharer.allowAllAction()->isChecked());
    EXPECT_TRUE(world.share.calls.isEmpty()) << "checking from the program sends nothing";

    sharer.findChild<QToolButton*>("clearAllBtn")->click();
    sharer.findChild<QToolButton*>("stopMarkBtn")->click();
    EXPECT_EQ(world.share.calls, QStringList({"clearMarks", "stopMark"}));
}

} // namespace
