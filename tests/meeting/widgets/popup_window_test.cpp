/*
 * Checks how the pop-up sizes its text, picks its arrow and place, reports its end, and handles
 * its timers and dragging. The width, arrow and placement rules are static functions and are tried
 * on plain numbers without a window. The other cases build real pop-ups, reach their inner widgets
 * through form(), and wait for events where the outcome comes later, as with the closing report
 * sent by s_closing.
 */
#include "WidgetTestSupport.h"
#include "meeting/widgets/PopupInfoDlg.h"
#include "meeting/widgets/Ui_PopupInfoDlg.h"

#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
const QString kLongText = QStringLiteral(
    "If all attendees use phones, you can use our telephone conferencing soft, which is more convenient.");
}

TEST(PopupWindow, WrappedTextIsNeverClipped)
{
    auto* popup = new PopupInfoDlg(nullptr, nullptr, 36);
    popup->setNotAgainVisible(true);
    popup->setText(kLongText);
    ASSERT_TRUE(showAndWait(popup));
    QLabel* label = popup->form()->PopupInfoLabel;
    EXPECT_EQ(label->width(), 230);
    // heightForWidth gives the height the wrapped text needs at the label's actual width; a lower
    // label would cut off its last lines.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()))
        << popup->width() << "x" << popup->height() << " label " << label->width() << "x" << label->height();
    delete popup;
}

TEST(PopupWindow, LabelWidthsArrowKindsAndPlacement)
{
    const struct {
        // The width does not simply grow with the text. Below 200 it is raised to 230, from 200 to
        // 240 the natural width stands, 260 and 999 wrap into 230, and a very long text of 1200
        // gets 300.
        int natural, width;
    } widths[] = {{150, 230}, {199, 230}, {200, 200}, {240, 240}, {260, 230}, {999, 230}, {1200, 300}};
    for (const auto& w : widths)
        EXPECT_EQ(PopupInfoDlg::labelWidthFor(w.natural), w.width) << w.natural;

    // The anchor's centre decides. Near the left edge the kinds are 0 and 1, near the right edge 4
    // and 5, with the upper half first. In between, the upper half gives 2 or 3 and the lower half
    // 6 or 7, left before right.
    const QRect screen(0, 0, 1000, 800);
    const struct {
        QPoint centre;
        int kind;
    } kinds[] = {{{20, 100}, 0},  {{20, 700}, 1},  {{300, 100}, 2}, {{700, 100}, 3},
                 {{980, 100}, 4}, {{980, 700}, 5}, {{300, 700}, 6}, {{700, 700}, 7}};
    // An odd size of 11 gives the rectangle an exact middle pixel, so its centre is the point in
    // the table.
    for (const auto& k : kinds)
        EXPECT_EQ(PopupInfoDlg::chooseArrowKind(QRect(k.centre - QPoint(5, 5), QSize(11, 11)), screen),
                  k.kind)
            << k.centre.x() << "," << k.centre.y();

    const QRect anchor(95, 95, 11, 11); // centre (100, 100)
    const QSize size(300, 150);
    // From the centre (100, 100) the pop-up stands 2 pixels off on the arrow's side and is shifted
    // 40 along the other axis. Kind 0 gives (100 + 2, 100 - 40), and kind 5 gives (100 - 300 - 2,
    // 100 - 150 + 40), which is (-202, -10). Kind 8 is centred: (100 - 150, 100 - 75). Negative
    // positions are not corrected here.
    const struct {
        int kind;
        QPoint pos;
    } places[] = {{0, {102, 60}},   {1, {102, -10}}, {2, {60, 102}},   {3, {-160, 102}}, {4, {-202, 60}},
                  {5, {-202, -10}}, {6, {60, -52}},  {7, {-160, -52}}, {8, {-50, 25}}};
    for (const auto& p : places)
        EXPECT_EQ(PopupInfoDlg::placeFor(p.kind, anchor, size), p.pos) << p.kind;
}

TEST(PopupWindow, ReportsHowItEnded)
{
    struct Case {
        const char* what;
        int nextCount;
        bool showNotAgain, tick;
        enum { CloseButton, NextButton, TimeOut } ending;
        bool nextClicked, notAgain;
    };
    // A time-out counts as a click on Next when a next count is set, and as a plain close when it
    // is 0.
    const Case cases[] = {
        {"close button", 2, false, false, Case::CloseButton, false, false},
        {"next button", 2, false, false, Case::NextButton, true, false},
        {"time-out with Next shown", 1, false, false, Case::TimeOut, true, false},
        {"time-out without Next", 0, false, false, Case::TimeOut, false, false},
        {"ticked box", 0, true, true, Case::CloseButton, false, true},
    };
    for (const Case& c : cases) {
        // The pop-up must be on the heap, because WA_DeleteOnClose makes it delete itself after
        // closing.
        auto* dlg = new PopupInfoDlg(nullptr, nullptr, 13);
        dlg->setNextCount(c.nextCount);
        dlg->setNotAgainVisible(c.showNotAgain);
        dlg->form()->notdisplayedNext->setChecked(c.tick);
        // Zero keeps the timer off, so in the button cases only the click can have closed the
        // pop-up.
        dlg->setShowTime(c.ending == Case::TimeOut ? 1 : 0);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        PopupInfoDlg::PopCloseDat report;
        bool reported = false;
        QObject::connect(dlg, &PopupInfoDlg::s_closing,
                         [&](HelpInfoTypeDef type, const PopupInfoDlg::PopCloseDat& d) {
                             EXPECT_EQ(type, 13);
                             report = d;
                             reported = true;
                         });
        dlg->show();
        if (c.ending == Case::CloseButton)
            dlg->form()->popCloseBtn->click();
        else if (c.ending == Case::NextButton)
            dlg->form()->next_btn->click();
        // Deferred deletes are delivered on each poll, so the report is caught whether it is sent
        // on closing or only while the pop-up is destroyed.
        EXPECT_TRUE(waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return reported;
        })) << c.what;
        EXPECT_TRUE(report.shown) << c.what;
        EXPECT_EQ(report.nextClicked, c.nextClicked) << c.what;
        EXPECT_EQ(report.nextCount, c.nextCount) << c.what;
        EXPECT_EQ(report.notAgain, c.notAgain) << c.what;
        EXPECT_FALSE(report.notThisMeeting) << c.what;
    }
}

TEST(PopupWindow, ShowTimeFadeAndDragging)
{
    PopupInfoDlg timed(nullptr, nullptr, 13);
    timed.setShowTime(15);
    EXPECT_EQ(timed.showTimer().interval(), 15000);
    EXPECT_EQ(timed.fadeTimer().interval(), 14000) << "fading begins a second before the end";
    // Zero must also stop the timers that the call with 15 set up, not just leave them unused.
    timed.setShowTime(0);
    EXPECT_FALSE(timed.showTimer().isActive());
    EXPECT_FALSE(timed.fadeTimer().isActive());

    timed.setText(QStringLiteral("drag me"));
    ASSERT_TRUE(showAndWait(&timed));
    const QPoint start = timed.pos();
    QLabel* text = timed.form()->PopupInfoLabel;
    // From (5, 5) to (35, 25) is a move of (30, 20), and the whole window must follow by exactly
    // that.
    dragWidget(text, QPoint(5, 5), QPoint(35, 25));
    EXPECT_EQ(timed.pos(), start + QPoint(30, 20)) << "an unanchored pop-up drags by its text";

    QWidget window;
    auto* anchor = new QPushButton(QStringLiteral("anchor"), &window);
    ASSERT_TRUE(showAndWait(&window));
    PopupInfoDlg anchored(&window, anchor, 2);
    anchored.setText(QStringLiteral("pointing"));
    ASSERT_TRUE(showAndWait(&anchored));
    EXPECT_EQ(anchored.objectName(), QStringLiteral("PopupInfoDlg_pos"));
    const QPoint fixed = anchored.pos();
    QLabel* label = anchored.form()->PopupInfoLabel;
    dragWidget(label, QPoint(5, 5), QPoint(35, 25), false);
    EXPECT_EQ(anchored.pos(), fixed) << "an anchored one stays at its anchor";
    const int kind = anchored.arrowKind();
    // Kinds 0, 1, 4 and 5 place the pop-up beside its anchor, so the arrow lies on its side and is
    // 19 wide and 24 high; the kinds above or below the anchor swap the two.
    const bool sideways = kind == 0 || kind == 1 || kind == 4 || kind == 5;
    EXPECT_EQ(anchored.arrowRect().size(), sideways ? QSize(19, 24) : QSize(24, 19));
}
