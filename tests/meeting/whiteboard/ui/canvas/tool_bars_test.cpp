// The paint and edit tool bars: what a new bar holds, where colour clicks go, how the
// setters find their entries, the tool cursors, and the edit bar's groups and texts.
// With ZT_TOOLBAR_PNG set to a folder the test also leaves pictures of both bars there.
#include "meeting/whiteboard/ui/canvas/KBoardEditToolBar.h"
#include "meeting/whiteboard/ui/canvas/KBoardPaintToolBar.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// These are the defaults before any click. The other paint bar tests build a fresh bar too and
// rely on them, for example on blue being the starting colour of both pen and text.
TEST(PaintToolBar, ANewBarSelectsWithBluePensAndTheFirstFont)
{
    KBoardPaintToolBar bar(nullptr);
    EXPECT_EQ(bar.currentMode(), MODE_SELECT);
    EXPECT_EQ(bar.penColor(), QColor("#0000FF"));
    EXPECT_EQ(bar.textColor(), QColor("#0000FF"));
    EXPECT_TRUE(bar.form.wb_blue->isChecked());
    // The value is a Qt::PenStyle number: 1 is Qt::SolidLine.
    EXPECT_EQ(bar.lineType(), 1);
    EXPECT_EQ(bar.lineWidth(), 2.0f);
    EXPECT_EQ(bar.fillAlpha(), 200);
    EXPECT_EQ(bar.fontSize(), 19);
    // The comparison is between requested family names, so it holds on a machine without Arial
    // installed.
    EXPECT_EQ(bar.currentFont().family(), QFont("Arial").family());
    EXPECT_FALSE(bar.isBold() || bar.isItalic() || bar.isUnderline());
    EXPECT_EQ(bar.shapeBtns->buttons().size(), 16);
    EXPECT_TRUE(bar.shapeBtns->exclusive());
    // The line pop-ups' values, by their object names.
    EXPECT_EQ(bar.findChild<QToolButton*>("Oid_LineTypeDash")->property("WbLineType").toInt(),
              int(Qt::DotLine));
    // The pop-up buttons are reached by object name, and findChild gives null for a name it can't
    // find. Renaming one of them means changing its name here as well.
    EXPECT_EQ(bar.findChild<QToolButton*>("Oid_LineWide6")->property("WbLineWidth").toDouble(), 6.0);
}

TEST(PaintToolBar, PictureAndScreenshotButtonsLeaveTheToolAlone)
{
    KBoardPaintToolBar bar(nullptr);
    // The line tool is picked first because a new bar starts in MODE_SELECT. From there, a button
    // that wrongly fell back to selecting would go unnoticed.
    bar.form.tb_line->click();
    for (QToolButton* b : {bar.form.tb_addPic, bar.form.tb_cutScreen}) {
        b->click();
        EXPECT_EQ(bar.currentMode(), MODE_LINE);
    }
    // An ordinary tool button still switches the mode after the two action buttons were clicked.
    bar.form.tb_nitepen->click();
    EXPECT_EQ(bar.currentMode(), MODE_HIGHLIGHTER);
}

// The bar keeps two colours, one for the pen and one for text, but has a single row of swatches.
// The checked swatch shows whichever colour the next click would change.
TEST(PaintToolBar, ColourClicksGoToTheTextOnlyWithTheTextTool)
{
    KBoardPaintToolBar bar(nullptr);
    // The bar is still in select mode, so red goes to the pen and the text colour stays blue.
    bar.form.wb_red->click();
    EXPECT_EQ(bar.penColor(), QColor(Qt::red));
    EXPECT_EQ(bar.textColor(), QColor(Qt::blue));

    bar.form.tb_text->click();
    // The text tool shows the text colour.
    EXPECT_TRUE(bar.form.wb_blue->isChecked());
    // With the text tool on, dark green goes to the text and the pen keeps its red.
    bar.form.wb_darkGreen->click();
    EXPECT_EQ(bar.textColor(), QColor(Qt::darkGreen));
    EXPECT_EQ(bar.penColor(), QColor(Qt::red));

    // A focused text takes the colour with any tool.
    bar.form.tb_sel->click();
    // Leaving the text tool puts the check back on the pen's colour, red.
    EXPECT_TRUE(bar.form.wb_red->isChecked());
    bar.setTextColorMode(true);
    EXPECT_TRUE(bar.form.wb_darkGreen->isChecked());
    // The select tool is still current, yet black reaches the text colour because
    // setTextColorMode(true) overrides the tool.
    bar.form.wb_black->click();
    EXPECT_EQ(bar.textColor(), QColor(Qt::black));
    EXPECT_EQ(bar.penColor(), QColor(Qt::red));
}

// A value without an entry is handled differently by each setter: the swatches keep their check,
// the font boxes lose their selection.
TEST(PaintToolBar, SettersFindOnlyTheirExactEntries)
{
    KBoardPaintToolBar bar(nullptr);
    bar.setColor(Qt::darkGray);
    EXPECT_TRUE(bar.form.wb_darkGray->isChecked());
    // Qt::darkGray is #808080, so #858585 matches no swatch and the check from the previous call
    // stays where it was.
    bar.setColor(QColor("#858585")); // the shade of the icon, not the value
    EXPECT_TRUE(bar.form.wb_darkGray->isChecked());
    // setColor moves the check without touching the pen colour, which is still the initial blue.
    EXPECT_EQ(bar.penColor(), QColor(Qt::blue));

    // The entry's visible text is shorter than its family name. The look-up takes the full name,
    // and currentFont gives the full name back.
    bar.setFontFamily("Microsoft yahei");
    EXPECT_EQ(bar.form.wbt_font->currentText(), "yahei");
    EXPECT_EQ(bar.currentFont().family(), QFont("Microsoft yahei").family());
    // The look-up is case-sensitive: "arial" does not find Arial and clears the selection to -1.
    bar.setFontFamily("arial");
    EXPECT_EQ(bar.form.wbt_font->currentIndex(), -1);
    bar.setFontSize(25);
    EXPECT_EQ(bar.fontSize(), 25);
    // There is no entry for 12, so the selection is cleared and fontSize reads 0. Code that reads
    // the size has to expect that 0.
    bar.setFontSize(12);
    EXPECT_EQ(bar.form.wbt_size->currentIndex(), -1);
    EXPECT_EQ(bar.fontSize(), 0);

    bar.findChild<QToolButton*>("Oid_LineWide4")->click();
    bar.setLineWidth(1.0f);
    bar.setLineType(int(Qt::DotLine));
    // The 4 from the click and the solid line type from construction both outlast the two setter
    // calls.
    EXPECT_EQ(bar.lineWidth(), 4.0f);
    EXPECT_EQ(bar.lineType(), 1);
    bar.setBold(true);
    EXPECT_TRUE(bar.isBold());
}

TEST(PaintToolBar, ToolCursors)
{
    KBoardPaintToolBar bar(nullptr);
    // The second argument tells whether the eraser is over an element: 0 for no, 1 for yes.
    const QCursor plainEraser = bar.toolCursor(MODE_ERASER, 0);
    const QCursor overElement = bar.toolCursor(MODE_ERASER, 1);
    EXPECT_EQ(plainEraser.shape(), Qt::BitmapCursor);
    EXPECT_EQ(overElement.shape(), Qt::BitmapCursor);
    // Both erasers report Qt::BitmapCursor, so only their images can tell them apart.
    EXPECT_NE(plainEraser.pixmap().toImage(), overElement.pixmap().toImage());
    EXPECT_EQ(bar.toolCursor(MODE_LINE, 1).shape(), Qt::CrossCursor);
    for (int mode : {1, 8, 9, 17})
        EXPECT_EQ(bar.toolCursor(mode, 0).shape(), Qt::ArrowCursor) << mode;
    EXPECT_EQ(bar.toolCursor(MODE_PENCIL, 0).shape(), Qt::BitmapCursor);
}

TEST(EditToolBar, ScaleAndMarkButtonsShowTheCheckedChoice)
{
    KBoardEditToolBar bar(nullptr);
    EXPECT_EQ(bar.form.wb_scale->text(), "Full page display");
    EXPECT_EQ(bar.form.wb_mark->text(), "Prevent others from marking");
    EXPECT_EQ(bar.form.wb_forbidMark->toolTip(), "Only the creator, Host, Presenter can mark");
    EXPECT_FALSE(bar.form.wb_undo->isEnabled());
    EXPECT_FALSE(bar.form.wb_redo->isEnabled());
    // The bar is not shown in this test, so isVisible would be false for every child. isHidden is
    // true just for those hidden explicitly.
    EXPECT_TRUE(bar.form.wb_showToolBar->isHidden());
    EXPECT_TRUE(bar.form.wb_fsf->isHidden());

    // setChecked sends toggled but not triggered, so the button's text has to follow the check
    // state and not the user's click.
    bar.form.wb_scale150->setChecked(true);
    EXPECT_EQ(bar.form.wb_scale->text(), "150%");
    EXPECT_FALSE(bar.form.wb_scaleSAdp->isChecked());
    // trigger takes the path of a menu click, the other way a choice can change.
    bar.form.wb_freeMark->trigger();
    EXPECT_EQ(bar.form.wb_mark->text(), "Allow for marking");

    const struct {
        QAction* action;
        int data;
    } scales[] = {{bar.form.wb_scale50, 0},  {bar.form.wb_scale100, 1},  {bar.form.wb_scale150, 2},
                  {bar.form.wb_scale200, 3}, {bar.form.wb_scaleSAdp, 4}, {bar.form.wb_scaleWidth, 5}};
    for (const auto& s : scales)
        EXPECT_EQ(s.action->data().toInt(), s.data) << s.action->objectName().toStdString();
    // The menu's order is not the order of the data: the entry with data 5 comes first. Find a
    // scale by its data, not by its position.
    EXPECT_EQ(bar.form.wb_scale->actions().first(), bar.form.wb_scaleWidth);
    EXPECT_EQ(bar.form.wb_del->shortcut(), QKeySequence("Del"));
}

TEST(ToolBars, PicturesOfBothBars)
{
    KBoardPaintToolBar paint(nullptr);
    KBoardEditToolBar edit(nullptr);
    paint.resize(paint.sizeHint().width(), 560);
    edit.resize(1280, 28);
    const QImage paintPicture = paint.grab().toImage();
    const QImage editPicture = edit.grab().toImage();
    EXPECT_FALSE(paintPicture.isNull());
    EXPECT_FALSE(editPicture.isNull());
    // Every tool shows a picture, and so does the bar's close button (bare, it read as a
    // check box without a label).
    for (QAbstractButton* b : paint.shapeBtns->buttons())
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
    EXPECT_FALSE(paint.form.wb_closeBar->icon().isNull());
    // At the bar's full width the font size box is as wide as its text and arrow need.
    paint.resize(paint.maximumWidth(), 560);
    // The bar is not on screen, so a grab is what makes its layout take the new width before the
    // boxes are measured.
    paint.grab();
    EXPECT_GE(paint.form.wbt_size->width(), paint.form.wbt_size->sizeHint().width());
    // The font box is allowed to shrink to its minimum hint, unlike the size box, which needs its
    // full hint.
    EXPECT_GE(paint.form.wbt_font->width(), paint.form.wbt_font->minimumSizeHint().width());
    const QString dir = qEnvironmentVariable("ZT_TOOLBAR_PNG");
    if (!dir.isEmpty()) {
        // Saving does not create the folder, so a path that does not exist fails the test.
        EXPECT_TRUE(paintPicture.save(QDir(dir).filePath("paint-tool-bar.png")));
        EXPECT_TRUE(editPicture.save(QDir(dir).filePath("edit-tool-bar.png")));
    }
}

} // namespace
