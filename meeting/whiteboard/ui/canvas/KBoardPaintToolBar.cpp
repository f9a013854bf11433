/*
 * Builds the column of drawing tools from tables and keeps the member's choices of tool, line,
 * colour and font. Most choices live in the check state of the buttons: each button carries its
 * value as a dynamic property, and the getters read the checked one when asked, so there is no
 * copy to keep in step. The exceptions are the pen colour and the text colour, two remembered
 * values that share one set of swatches. A click on a swatch writes one of them, while the setters
 * only move the check mark. Construction runs from buildForm through the groups and line menus to
 * the connections, each step using what the one before created.
 */
#include "meeting/whiteboard/ui/canvas/KBoardPaintToolBar.h"

#include "meeting/core/modules/ActionSource.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

constexpr int kHideForScreenshotsAction = 55;

// Chooses both the parent frame and the grid a tool's button goes into; buildForm has to take the
// two from the same value.
enum class Frame { Edits, Shapes };

// The tools: button, mode, tip, icon, frame and grid place. The cursors follow.
struct ToolRow {
    QToolButton* KBoardPaintToolBar::Form::*button;
    int mode;
    const char* tip;
    const char* icon;
    Frame frame;
    // The place within the frame's own grid. Gaps in the numbering are harmless, since an empty
    // grid row or column takes no space: the shapes use rows 0, 6, 7, 9, 10 and 11 and appear as
    // six adjoining rows.
    int row;
    int column;
    // False for the screenshot and picture tools, which act once instead of staying selected. They
    // never become the group's checked button, so currentMode does not report their modes and the
    // previous tool stays in force.
    bool checkable;
};

// The text tool is absent because it sits in another frame beside the font controls; buildForm
// creates it by hand and the constructor adds it to the same group.
const ToolRow kTools[] = {
    {&KBoardPaintToolBar::Form::tb_sel, MODE_SELECT, QT_TRANSLATE_NOOP("BoardPaintToolBar", "Select"),
     ":/Res/select-2.png", Frame::Edits, 0, 1, true},
    {&KBoardPaintToolBar::Form::tb_cutScreen, MODE_SCREENSHOT,
     QT_TRANSLATE_NOOP("BoardPaintToolBar", "Screenshot"), ":/Res/clip.png", Frame::Edits, 2, 0, false},
    {&KBoardPaintToolBar::Form::tb_erase, MODE_ERASER, QT_TRANSLATE_NOOP("BoardPaintToolBar", "trash"),
     ":/Res/draw-eraser-2.png", Frame::Edits, 2, 1, true},
    {&KBoardPaintToolBar::Form::tb_addPic, MODE_PICTURE,
     QT_TRANSLATE_NOOP("BoardPaintToolBar", "Adding a picture"), ":/Res/insert-image-3.png", Frame::Shapes, 0,
     0, false},
    {&KBoardPaintToolBar::Form::tb_handPen, MODE_PENCIL, QT_TRANSLATE_NOOP("BoardPaintToolBar", "Pencil"),
     ":/Res/linetoolbox.png", Frame::Shapes, 0, 3, true},
    {&KBoardPaintToolBar::Form::tb_line, MODE_LINE, QT_TRANSLATE_NOOP("BoardPaintToolBar", "Line"),
     ":/Res/line.png", Frame::Shapes, 6, 0, true},
    {&KBoardPaintToolBar::Form::tb_nitepen, MODE_HIGHLIGHTER,
     QT_TRANSLATE_NOOP("BoardPaintToolBar", "Highlighter"), ":/Res/nite-pencil.png", Frame::Shapes, 6, 3,
     true},
    {&KBoardPaintToolBar::Form::tb_lineArrow, MODE_ARROW,
     QT_TRANSLATE_NOOP("BoardPaintToolBar", "Single arrow line"), ":/Res/linearrowend.png", Frame::Shapes, 7,
     0, true},
    {&KBoardPaintToolBar::Form::tb_lineArrow2, MODE_DOUBLE_ARROW,
     QT_TRANSLATE_NOOP("BoardPaintToolBar", "Double arrow line"), ":/Res/linearrows.png", Frame::Shapes, 7, 3,
     true},
    {&KBoardPaintToolBar::Form::tb_rect, MODE_HOLLOW_RECT,
     QT_TRANSLATE_NOOP("BoardPaintToolBar", "Hollow Rectangle"), ":/Res/square_unfilled.png", Frame::Shapes,
     9, 0, true},
    {&KBoardPaintToolBar::Form::tb_rect2, MODE_SOLID_RECT,
     QT_TRANSLATE_NOOP("BoardPaintToolBar", "Solid rectangle"), ":/Res/square.png", Frame::Shapes, 9, 3,
     true},
    {&KBoardPaintToolBar::Form::tb_rrect, MODE_HOLLOW_ROUNDRECT,
     QT_TRANSLATE_NOOP("BoardPaintToolBar", "Hollow and rounded rectangle"),
     ":/Res/square_rounded_unfilled.png", Frame::Shapes, 10, 0, true},
    {&KBoardPaintToolBar::Form::tb_rrect2, MODE_SOLID_ROUNDRECT,
     QT_TRANSLATE_NOOP("BoardPaintToolBar", "Solid and rounded rectangle"), ":/Res/square_rounded.png",
     Frame::Shapes, 10, 3, true},
    {&KBoardPaintToolBar::Form::tb_elli, MODE_HOLLOW_ELLIPSE,
     QT_TRANSLATE_NOOP("BoardPaintToolBar", "Hollow circle"), ":/Res/circle_unfilled.png", Frame::Shapes, 11,
     0, true},
    {&KBoardPaintToolBar::Form::tb_elli2, MODE_SOLID_ELLIPSE,
     QT_TRANSLATE_NOOP("BoardPaintToolBar", "Solid circle"), ":/Res/circle.png", Frame::Shapes, 11, 3, true},
};

// One swatch. The colour is turned into a QColor and stored on the button as "WbColor", which is
// what a click reads and what checkColorButton compares.
struct ColourRow {
    QToolButton* KBoardPaintToolBar::Form::*button;
    const char* tip;
    const char* icon;
    Qt::GlobalColor colour;
    int row;
    int column;
};

// These ten are the colours checkColorButton can find. The rows begin at 2 because row 0 of the
// frame holds the line type and line weight buttons.
const ColourRow kColours[] = {
    {&KBoardPaintToolBar::Form::wb_blue, QT_TRANSLATE_NOOP("BoardPaintToolBar", "Blue"),
     ":/Res/color_0000FF.png", Qt::blue, 2, 0},
    {&KBoardPaintToolBar::Form::wb_darkRed, QT_TRANSLATE_NOOP("BoardPaintToolBar", "Deep red"),
     ":/Res/color_8D0000.png", Qt::darkRed, 2, 2},
    {&KBoardPaintToolBar::Form::wb_red, QT_TRANSLATE_NOOP("BoardPaintToolBar", "Red"),
     ":/Res/color_FF0000.png", Qt::red, 4, 0},
    {&KBoardPaintToolBar::Form::wb_green, QT_TRANSLATE_NOOP("BoardPaintToolBar", "Green"),
     ":/Res/color_00FF00.png", Qt::green, 4, 2},
    {&KBoardPaintToolBar::Form::wb_darkGray, QT_TRANSLATE_NOOP("BoardPaintToolBar", "Gray"),
     ":/Res/color_858585.png", Qt::darkGray, 5, 0},
    {&KBoardPaintToolBar::Form::wb_cyan, QT_TRANSLATE_NOOP("BoardPaintToolBar", "Cyan"),
     ":/Res/color_00EAFF.png", Qt::cyan, 5, 2},
    {&KBoardPaintToolBar::Form::wb_magenta, QT_TRANSLATE_NOOP("BoardPaintToolBar", "Magenta"),
     ":/Res/color_FF00FF.png", Qt::magenta, 6, 0},
    {&KBoardPaintToolBar::Form::wb_darkYellow, QT_TRANSLATE_NOOP("BoardPaintToolBar", "Deep yellow"),
     ":/Res/color_9B9B00.png", Qt::darkYellow, 6, 2},
    {&KBoardPaintToolBar::Form::wb_black, QT_TRANSLATE_NOOP("BoardPaintToolBar", "Black"),
     ":/Res/color_000000.png", Qt::black, 7, 0},
    {&KBoardPaintToolBar::Form::wb_darkGreen, QT_TRANSLATE_NOOP("BoardPaintToolBar", "Dark green"),
     ":/Res/color_008C00.png", Qt::darkGreen, 7, 2},
};

// Labels and family names of the font entries.
const char* const kFonts[][2] = {
    {QT_TRANSLATE_NOOP("KBoardPaintToolBar", "Arial"), QT_TRANSLATE_NOOP("KBoardPaintToolBar", "Arial")},
    {QT_TRANSLATE_NOOP("KBoardPaintToolBar", "Simsun"), QT_TRANSLATE_NOOP("KBoardPaintToolBar", "Simsun")},
    {QT_TRANSLATE_NOOP("KBoardPaintToolBar", "yahei"),
     QT_TRANSLATE_NOOP("KBoardPaintToolBar", "Microsoft yahei")},
    {QT_TRANSLATE_NOOP("KBoardPaintToolBar", "STCaiyun"),
     QT_TRANSLATE_NOOP("KBoardPaintToolBar", "STCaiyun")},
    {QT_TRANSLATE_NOOP("KBoardPaintToolBar", "ShuTi founder"),
     QT_TRANSLATE_NOOP("KBoardPaintToolBar", "ShuTi founder")},
    {QT_TRANSLATE_NOOP("KBoardPaintToolBar", "STLiti"), QT_TRANSLATE_NOOP("KBoardPaintToolBar", "STLiti")},
};

// The text is also the value: fontSize parses the chosen entry and setFontSize searches for the
// number written out, so an entry must be a plain integer.
const char* const kSizes[] = {"14", "19", "25", "30", "35", "40"};

// The bar's texts, in the catalogue context of its form.
struct PaintTexts {
    // Used for the tips of widgets made by hand. The font names are looked up in a different
    // context, that of the class name KBoardPaintToolBar.
    Q_DECLARE_TR_FUNCTIONS(BoardPaintToolBar)
};

// Makes a checkable button of 20 by 20 pixels owned by parent. Callers loosen the size or switch
// off the checking afterwards where a button differs.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& tip, const QString& icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    if (!icon.isEmpty())
        button->setIcon(QIcon(icon));
    button->setAutoRaise(true);
    button->setFixedSize(20, 20);
    button->setCheckable(true);
    return button;
}

QFrame* frame(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    return f;
}

// The layout installs itself on f, so f must not have one yet. Spacing is 0, which lets
// neighbouring buttons touch.
QGridLayout* grid(QFrame* f, int left, int top, int right, int bottom)
{
    auto* g = new QGridLayout(f);
    g->setSpacing(0);
    g->setContentsMargins(left, top, right, bottom);
    return g;
}

// Finds the field name for a member pointer, since C++ cannot supply it at run time and the tool
// and colour tables do not carry it. buildForm uses the result as the object name, the key for
// style sheet selectors and findChild.
const char* memberName(QToolButton* KBoardPaintToolBar::Form::*button)
{
    using F = KBoardPaintToolBar::Form;
    static const std::pair<QToolButton * F::*, const char*> names[] = {
        {&F::tb_sel, "tb_sel"},
        {&F::tb_cutScreen, "tb_cutScreen"},
        {&F::tb_erase, "tb_erase"},
        {&F::tb_addPic, "tb_addPic"},
        {&F::tb_handPen, "tb_handPen"},
        {&F::tb_line, "tb_line"},
        {&F::tb_nitepen, "tb_nitepen"},
        {&F::tb_lineArrow, "tb_lineArrow"},
        {&F::tb_lineArrow2, "tb_lineArrow2"},
        {&F::tb_rect, "tb_rect"},
        {&F::tb_rect2, "tb_rect2"},
        {&F::tb_rrect, "tb_rrect"},
        {&F::tb_rrect2, "tb_rrect2"},
        {&F::tb_elli, "tb_elli"},
        {&F::tb_elli2, "tb_elli2"},
        {&F::wb_blue, "wb_blue"},
        {&F::wb_darkRed, "wb_darkRed"},
        {&F::wb_red, "wb_red"},
        {&F::wb_green, "wb_green"},
        {&F::wb_darkGray, "wb_darkGray"},
        {&F::wb_cyan, "wb_cyan"},
        {&F::wb_magenta, "wb_magenta"},
        {&F::wb_darkYellow, "wb_darkYellow"},
        {&F::wb_black, "wb_black"},
        {&F::wb_darkGreen, "wb_darkGreen"},
    };
    // Member pointers can be compared for equality but have no order, hence the plain search. It
    // runs once per button while the form is built.
    for (const auto& [member, name] : names)
        if (member == button)
            return name;
    // Reached when a button was added to a table but not to the list above; the button still works
    // but has an empty object name.
    return "";
}

} // namespace

// buildForm comes first because everything below uses the buttons it creates. The signals are
// connected last, after the default tool is checked.
KBoardPaintToolBar::KBoardPaintToolBar(QWidget* parent) : QWidget(parent)
{
    buildForm();
    m_fillAlpha = 200;

    shapeBtns = new QButtonGroup(this);
    for (const ToolRow& tool : kTools) {
        QToolButton* button = form.*tool.button;
        // currentMode reads this property back, so the button itself is the record of which mode
        // it stands for.
        button->setProperty("ModeType", tool.mode);
        shapeBtns->addButton(button);
    }
    // Already has its ModeType from buildForm. Being in this group is what makes the text tool and
    // the drawing tools exclude each other.
    shapeBtns->addButton(form.tb_text);

    // The board reads this action when it takes a screenshot.
    if (ActionSource* actions = ActionSource::current())
        if (QAction* hide = actions->getAction(kHideForScreenshotsAction)) {
            // The action belongs to ActionSource, not to the bar, so the check mark shows wherever
            // the action is used, and every new bar sets it again.
            hide->setChecked(true);
            // Adding it to the button puts it into the popup behind the arrow; ownership does not
            // change. Without an ActionSource or without the action the button simply gets no
            // entry.
            form.tb_cutScreen->addAction(hide);
        }

    // Creates the two button groups that are connected below, so it cannot move after the connect
    // calls.
    buildLineMenus();

    colorBtns = new QButtonGroup(this);
    colorBtns->setExclusive(true);
    for (const ColourRow& c : kColours) {
        colorBtns->addButton(form.*c.button);
        (form.*c.button)->setProperty("WbColor", QColor(c.colour));
    }
    shapeBtns->setExclusive(true);
    // Replaces the pencil that buildForm checked: the group is exclusive, so the pencil is
    // released and currentMode starts as MODE_SELECT.
    form.tb_sel->setChecked(true);

    // buttonClicked answers to clicks and not to setChecked. That lets checkColorButton move the
    // mark without the slot storing a colour.
    connect(colorBtns, &QButtonGroup::buttonClicked, this, &KBoardPaintToolBar::onColorBtnsClicked);
    connect(lineTypeBtns, &QButtonGroup::buttonClicked, this, &KBoardPaintToolBar::onLineTypeBtnsClicked);
    connect(lineWiBtns, &QButtonGroup::buttonClicked, this, &KBoardPaintToolBar::onLineWiBtnsClicked);
    // toggled instead of clicked, because the text tool is also switched off when another tool of
    // the group is chosen, and no click reaches it then.
    connect(form.tb_text, &QToolButton::toggled, this, &KBoardPaintToolBar::onTBtextClicked);

    for (const auto& font : kFonts)
        form.wbt_font->addItem(QCoreApplication::translate("KBoardPaintToolBar", font[0]),
                               QFont(QCoreApplication::translate("KBoardPaintToolBar", font[1])));
    form.wbt_font->setCurrentIndex(0);
    form.wbt_font->view()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    // No hot spot is given, so Qt takes the centre of the picture: a pixmap of 32 by 32 would
    // point with (16, 16).
    const QCursor pencil(QPixmap(":/Res/tool-pencil.png"));
    // Fills a cursor for every mode from 0 to MODE_COUNT - 1, so toolCursor can index the array
    // directly. A mode without a case gets the default arrow.
    for (int mode = 0; mode < MODE_COUNT; ++mode) {
        switch (mode) {
        case MODE_SELECT:
            m_modeCursors[mode] = QCursor(Qt::ArrowCursor);
            break;
        case MODE_PENCIL:
        case MODE_PEN:
            m_modeCursors[mode] = pencil;
            break;
        case MODE_LINE:
        case MODE_ARROW:
        case MODE_DOUBLE_ARROW:
        case MODE_TEXT:
        case MODE_SOLID_RECT:
        case MODE_HOLLOW_RECT:
        case MODE_SOLID_ROUNDRECT:
        case MODE_HOLLOW_ROUNDRECT:
        case MODE_SOLID_ELLIPSE:
        case MODE_HOLLOW_ELLIPSE:
            m_modeCursors[mode] = QCursor(Qt::CrossCursor);
            break;
        case MODE_ERASER:
            m_modeCursors[mode] = QCursor(QPixmap(":/Res/delete.png"));
            break;
        case MODE_HIGHLIGHTER:
            m_modeCursors[mode] = QCursor(QPixmap(":/Res/nite-pencil.png"));
            break;
        default:
            m_modeCursors[mode] = QCursor();
        }
    }
    // The eraser has two pictures, and toolCursor picks between them by its subIndex.
    m_eraserCursors[0] = QCursor(QPixmap(":/Res/delete.png"));
    m_eraserCursors[1] = QCursor(QPixmap(":/Res/delete_on.png"));
    // Both remembered colours must agree with the swatch buildForm checks, wb_blue; changing a
    // default means changing it in both places.
    m_textColor = Qt::blue;
    m_penColor = Qt::blue;
}

// Stacks five frames from top to bottom: title, edit tools, shapes, colours and text settings. It
// only creates and places widgets; the groups and line menus come later, so a button checked here
// is not yet tied to any other.
void KBoardPaintToolBar::buildForm()
{
    setObjectName("BoardPaintToolBar");
    setWindowTitle("Form");
    resize(96, 771);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    setMaximumWidth(97);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(3);
    column->setContentsMargins(0, 0, 1, 0);

    form.wb_barTitle = frame(this, "wb_barTitle");
    form.wb_barTitle->setFrameShape(QFrame::NoFrame);
    form.wb_barTitle->setMaximumHeight(18);
    auto* title = new QHBoxLayout(form.wb_barTitle);
    title->setSpacing(0);
    title->setContentsMargins(0, 0, 0, 0);
    title->addStretch();
    form.wb_closeBar = new QToolButton(form.wb_barTitle);
    form.wb_closeBar->setObjectName("wb_closeBar");
    form.wb_closeBar->setFixedSize(12, 12);
    // A cross, as on the tabs: a bare button of this size reads as an empty check box.
    form.wb_closeBar->setAutoRaise(true);
    form.wb_closeBar->setIconSize(QSize(10, 10));
    form.wb_closeBar->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
    form.wb_closeBar->setToolTip(PaintTexts::tr("close paint bar"));
    title->addWidget(form.wb_closeBar);
    column->addWidget(form.wb_barTitle);

    form.frame_edits = frame(this, "frame_edits");
    form.frame_shapes = frame(this, "frame_shapes");
    QGridLayout* edits = grid(form.frame_edits, 0, 10, 0, 10);
    QGridLayout* shapes = grid(form.frame_shapes, 0, 10, 0, 10);
    for (const ToolRow& tool : kTools) {
        QFrame* parent = tool.frame == Frame::Edits ? form.frame_edits : form.frame_shapes;
        QToolButton* button =
            toolButton(parent, memberName(tool.button),
                       QCoreApplication::translate("BoardPaintToolBar", tool.tip), tool.icon);
        // Overrides the checkable state that toolButton gives every button, which matters for the
        // two tools that act once.
        button->setCheckable(tool.checkable);
        if (tool.button != &Form::tb_cutScreen)
            button->setFocusPolicy(Qt::TabFocus);
        form.*tool.button = button;
        (tool.frame == Frame::Edits ? edits : shapes)->addWidget(button, tool.row, tool.column);
    }
    // The screenshot button clicks with its main part and opens its menu with the arrow.
    form.tb_cutScreen->setFixedWidth(35);
    // toolButton fixed the height at 20; these two lines let it grow up to 30.
    form.tb_cutScreen->setMinimumHeight(20);
    form.tb_cutScreen->setMaximumHeight(30);
    form.tb_cutScreen->setPopupMode(QToolButton::MenuButtonPopup);
    form.tb_handPen->setChecked(true);
    column->addWidget(form.frame_edits);
    column->addWidget(form.frame_shapes);

    form.frame_colors = frame(this, "frame_colors");
    QGridLayout* colours = grid(form.frame_colors, 4, 10, 4, 8);
    form.tb_penType =
        toolButton(form.frame_colors, "tb_penType", PaintTexts::tr("Line type"), ":/Res/LineType.png");
    form.tb_penType->setIconSize(QSize(16, 16));
    form.tb_penWidth =
        toolButton(form.frame_colors, "tb_penWidth", PaintTexts::tr("Line weight"), ":/Res/LineWidth.png");
    // These two open a menu and hold no state themselves. The menus do not exist yet;
    // buildLineMenus attaches them.
    for (QToolButton* b : {form.tb_penType, form.tb_penWidth}) {
        b->setCheckable(false);
        b->setPopupMode(QToolButton::InstantPopup);
        b->setStyleSheet("QToolButton::menu-indicator { image: url(:/Resources/none.png); }");
    }
    // Columns 0 and 2 are those of the swatches below, so the frame reads as two aligned columns.
    colours->addWidget(form.tb_penType, 0, 0);
    colours->addWidget(form.tb_penWidth, 0, 2);
    for (const ColourRow& c : kColours) {
        QToolButton* button = toolButton(form.frame_colors, memberName(c.button),
                                         QCoreApplication::translate("BoardPaintToolBar", c.tip), c.icon);
        form.*c.button = button;
        colours->addWidget(button, c.row, c.column);
    }
    // Checked before the colour group exists; the group takes it over as its checked button when
    // the constructor adds it.
    form.wb_blue->setChecked(true);
    column->addWidget(form.frame_colors);

    form.frame_set = frame(this, "frame_set");
    QGridLayout* set = grid(form.frame_set, 0, 10, 0, 10);
    auto* textRow = new QHBoxLayout;
    textRow->setSpacing(0);
    form.tb_text = toolButton(form.frame_set, "tb_text", PaintTexts::tr("Add text"), ":/Res/draw-text-2.png");
    form.tb_text->setFixedSize(18, 20);
    form.tb_text->setFocusPolicy(Qt::TabFocus);
    // Set by hand because the constructor's loop covers just the rows of kTools. Without it
    // currentMode would read an invalid property and return 0 while the text tool is active.
    form.tb_text->setProperty("ModeType", int(MODE_TEXT));
    form.wbt_size = new QComboBox(form.frame_set);
    form.wbt_size->setObjectName("wbt_size");
    // As wide as its numbers and arrow need, in any font: a fixed 45 pixels cut them.
    form.wbt_size->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const char* size : kSizes)
        form.wbt_size->addItem(QString::fromLatin1(size));
    // Entry 1 is 19, the size a new bar starts with.
    form.wbt_size->setCurrentIndex(1);
    textRow->addWidget(form.tb_text);
    textRow->addWidget(form.wbt_size);
    set->addLayout(textRow, 2, 0, 1, 2);
    set->addItem(new QSpacerItem(20, 6, QSizePolicy::Fixed, QSizePolicy::Fixed), 3, 0, 1, 2);
    form.wbt_font = new QComboBox(form.frame_set);
    form.wbt_font->setObjectName("wbt_font");
    form.wbt_font->setAutoFillBackground(false);
    form.wbt_font->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    set->addWidget(form.wbt_font, 4, 0, 1, 2);
    set->addItem(new QSpacerItem(20, 6, QSizePolicy::Fixed, QSizePolicy::Fixed), 5, 0, 1, 2);
    auto* styleRow = new QHBoxLayout;
    styleRow->setSpacing(3);
    form.wbt_bold = toolButton(form.frame_set, "wbt_bold", PaintTexts::tr("Bold"), ":/Res/font_bold.png");
    form.wbt_underline =
        toolButton(form.frame_set, "wbt_underline", PaintTexts::tr("Underline"), ":/Res/font_underline.png");
    form.wbt_italic =
        toolButton(form.frame_set, "wbt_italic", PaintTexts::tr("Italic"), ":/Res/font_italic.png");
    // Lifts the fixed 20 by 20 of toolButton so that the layout sizes the three. They join no
    // group, so bold, underline and italic can be on together.
    for (QToolButton* b : {form.wbt_bold, form.wbt_underline, form.wbt_italic}) {
        b->setMinimumSize(0, 0);
        b->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        styleRow->addWidget(b);
    }
    set->addLayout(styleRow, 9, 0, 1, 2);
    column->addWidget(form.frame_set);
    // Collects the spare height at the bottom; otherwise it would be spread among the frames.
    column->addStretch();
}

// Builds both line menus from one table. An entry is a tool button wrapped in a QWidgetAction, so
// it can show a picture of the line and stay checked within its group.
void KBoardPaintToolBar::buildLineMenus()
{
    const struct {
        const char* name;
        const char* picture;
        // Holds an int for a line type and a double for a width; lineType and lineWidth convert on
        // reading.
        QVariant value;
        bool line; // else width
    } rows[] = {
        {"Oid_LineTypeSolid", ":/Res/LineSolic.png", int(Qt::SolidLine), true},
        {"Oid_LineTypeDash", ":/Res/LineDash.png", int(Qt::DotLine), true},
        {"Oid_LineWide1", ":/Res/LineW1.png", 1.0, false},
        {"Oid_LineWide2", ":/Res/LineW2.png", 2.0, false},
        {"Oid_LineWide4", ":/Res/LineW4.png", 4.0, false},
        {"Oid_LineWide6", ":/Res/LineW6.png", 6.0, false},
    };
    lineTypeMenu = new QMenu(this);
    lineTypeMenu->setObjectName("Oid_MenuLineType");
    lineTypeBtns = new QButtonGroup(this);
    lineTypeBtns->setExclusive(true);
    lineWidthMenu = new QMenu(this);
    lineWidthMenu->setObjectName("Oid_MenuLineWide");
    lineWiBtns = new QButtonGroup(this);
    lineWiBtns->setExclusive(true);
    for (const auto& row : rows) {
        // The line flag decides three things that must match: the menu, the property name and the
        // button group.
        QMenu* menu = row.line ? lineTypeMenu : lineWidthMenu;
        auto* button = new QToolButton(menu);
        button->setObjectName(QLatin1String(row.name));
        // The picture is a background repeated sideways, so the sample line fills the entry
        // however wide the menu makes it.
        button->setStyleSheet(
            QString("QToolButton {background-image: url(%1); background-repeat: repeat-x; }")
                .arg(row.picture));
        button->setMinimumWidth(50);
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setProperty(row.line ? "WbLineType" : "WbLineWidth", row.value);
        auto* action = new QWidgetAction(menu);
        // The action takes ownership of the button; the action belongs to the menu and the menu to
        // the bar, so nothing needs deleting by hand.
        action->setDefaultWidget(button);
        menu->addAction(action);
        (row.line ? lineTypeBtns : lineWiBtns)->addButton(button);
    }
    // buttons() follows the order of adding, so the defaults depend on the order of the rows: type
    // 0 is the solid line and width 1 is 2.0. A row inserted before them shifts the default.
    lineTypeBtns->buttons().at(0)->setChecked(true);
    lineWiBtns->buttons().at(1)->setChecked(true);
    form.tb_penType->setMenu(lineTypeMenu);
    form.tb_penWidth->setMenu(lineWidthMenu);
}

// Falls back to MODE_SELECT when no tool is checked.
int KBoardPaintToolBar::currentMode() const
{
    QAbstractButton* checked = shapeBtns->checkedButton();
    return checked ? checked->property("ModeType").toInt() : MODE_SELECT;
}

// subIndex matters for the eraser alone: 1 gives the second picture and any other value the first,
// so the index stays within the array of two.
QCursor KBoardPaintToolBar::toolCursor(int mode, int subIndex) const
{
    if (mode == MODE_ERASER)
        return m_eraserCursors[subIndex == 1 ? 1 : 0];
    // Keeps a mode outside 0 to MODE_COUNT - 1 from reading past the array; the caller gets the
    // default arrow.
    if (mode < 0 || mode >= MODE_COUNT)
        return QCursor();
    return m_modeCursors[mode];
}

// The result is a Qt::PenStyle as an int. The menu offers Qt::SolidLine (1) and Qt::DotLine (3).
int KBoardPaintToolBar::lineType() const
{
    QAbstractButton* checked = lineTypeBtns->checkedButton();
    return checked ? checked->property("WbLineType").toInt() : int(Qt::SolidLine);
}

// The fallback of 2.0 equals the width buildLineMenus checks at the start.
float KBoardPaintToolBar::lineWidth() const
{
    QAbstractButton* checked = lineWiBtns->checkedButton();
    return checked ? checked->property("WbLineWidth").toFloat() : 2.0f;
}

// The font stored with the entry carries the family; size, bold, italic and underline have to be
// added from their own getters. With no entry selected, as after setFontFamily with an unknown
// name, it is the application's default font.
QFont KBoardPaintToolBar::currentFont() const
{
    return form.wbt_font->currentIndex() < 0 ? QFont() : form.wbt_font->currentData().value<QFont>();
}

// Returns 0 when no size is selected, because the text is then empty. setFontSize(20) leads there,
// as 20 is not in the list.
int KBoardPaintToolBar::fontSize() const
{
    return form.wbt_size->currentText().toInt();
}

bool KBoardPaintToolBar::isBold() const
{
    return form.wbt_bold->isChecked();
}

bool KBoardPaintToolBar::isItalic() const
{
    return form.wbt_italic->isChecked();
}

bool KBoardPaintToolBar::isUnderline() const
{
    return form.wbt_underline->isChecked();
}

// Moves the check mark to the swatch with exactly this colour and leaves the remembered colours
// alone. QColor compares every component: (128, 0, 0) finds dark red, while (129, 0, 0) or a
// half-transparent blue finds nothing, and then the previous mark stays.
void KBoardPaintToolBar::checkColorButton(const QColor& color)
{
    for (QAbstractButton* button : colorBtns->buttons())
        if (button->property("WbColor").value<QColor>() == color) {
            button->setChecked(true);
            return;
        }
}

// Shows a colour without adopting it: m_penColor and m_textColor keep their values, and the next
// syncColorButtons puts the mark back to one of them.
void KBoardPaintToolBar::setColor(const QColor& color)
{
    checkColorButton(color);
}

// The list is searched by label, and only one label differs from its family: "Microsoft yahei" is
// shown as "yahei". The match is exact and case-sensitive, so "arial" finds nothing; findText then
// returns -1, which clears the selection.
void KBoardPaintToolBar::setFontFamily(const QString& family)
{
    const QString label = family == QCoreApplication::translate("KBoardPaintToolBar", "Microsoft yahei")
                              ? QCoreApplication::translate("KBoardPaintToolBar", "yahei")
                              : family;
    form.wbt_font->setCurrentIndex(form.wbt_font->findText(label, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// A size that is not in the list clears the selection instead of choosing the nearest one.
void KBoardPaintToolBar::setFontSize(int size)
{
    form.wbt_size->setCurrentIndex(
        form.wbt_size->findText(QString::number(size), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void KBoardPaintToolBar::setBold(bool on)
{
    form.wbt_bold->setChecked(on);
}

void KBoardPaintToolBar::setItalic(bool on)
{
    form.wbt_italic->setChecked(on);
}

void KBoardPaintToolBar::setUnderline(bool on)
{
    form.wbt_underline->setChecked(on);
}

// Decides which remembered colour the swatches stand for and moves the mark at once, so that what
// is shown fits the mode.
void KBoardPaintToolBar::setTextColorMode(bool on)
{
    m_textColorMode = on;
    syncColorButtons();
}

void KBoardPaintToolBar::syncColorButtons()
{
    checkColorButton(m_textColorMode ? m_textColor : m_penColor);
}

// Stores the clicked colour as the text or the pen colour. For example, with the pencil active and
// the text mode off, a click on red sets m_penColor to red and m_textColor stays blue; choosing
// the text tool then moves the mark back to blue.
void KBoardPaintToolBar::onColorBtnsClicked(QAbstractButton* btn)
{
    const QColor colour = btn->property("WbColor").value<QColor>();
    if (m_textColorMode || form.tb_text->isChecked())
        m_textColor = colour;
    else
        m_penColor = colour;
}

// A click on a widget inside a QWidgetAction does not close the menu as a normal entry would, so
// it is closed here. buttonClicked also comes when the checked entry is clicked again, so that
// closes the menu too.
void KBoardPaintToolBar::onLineTypeBtnsClicked(QAbstractButton*)
{
    lineTypeMenu->hide();
}

void KBoardPaintToolBar::onLineWiBtnsClicked(QAbstractButton*)
{
    lineWidthMenu->hide();
}

// Runs when the text tool goes on and when another tool switches it off, and shows the colour
// remembered for the side now active.
void KBoardPaintToolBar::onTBtextClicked(bool checked)
{
    checkColorButton(checked ? m_textColor : m_penColor);
}

// Adds nothing to the base class, whose filter returns false, so a watched object still receives
// its events.
bool KBoardPaintToolBar::eventFilter(QObject* watched, QEvent* event)
{
    return QWidget::eventFilter(watched, event);
}

void KBoardPaintToolBar::paintEvent(QPaintEvent*)
{
    // A plain widget draws no style-sheet background of its own.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
