// The board's edit tool bar: the scale button names the chosen level, and the zoom
// buttons beside it stay where they are whatever level it names, so that a second click
// on "Zoom in" lands on it again instead of on "rotate".
#include "meeting/whiteboard/ui/canvas/KBoardEditToolBar.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLayout>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(BoardEditToolBar, TheZoomButtonsStayPutWhateverLevelTheScaleButtonNames)
{
    KBoardEditToolBar bar(nullptr);
    bar.resize(1400, 40);
    bar.show();
    bar.layout()->activate();
    const KBoardEditToolBar::Form& f = bar.form;
    const int zoomIn = f.wb_scaleBig->x();
    const int rotate = f.wb_rotate->x();
    for (QAction* level : bar.scaleGroup->actions()) {
        SCOPED_TRACE(level->text().toStdString());
        level->setChecked(true);
        bar.layout()->activate();
        EXPECT_EQ(f.wb_scale->text(), level->text());
        EXPECT_EQ(f.wb_scaleBig->x(), zoomIn);
        EXPECT_EQ(f.wb_rotate->x(), rotate);
        EXPECT_GE(f.wb_scale->width(), f.wb_scale->sizeHint().width()) << "the level's name fits";
    }
}

} // namespace
