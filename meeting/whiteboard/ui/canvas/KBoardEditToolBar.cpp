/*
 * Two tables describe the bar's actions and its left-hand buttons; buildForm turns them into
 * widgets, adds the right-hand part by hand and stores each pointer in form. The constructor then
 * hangs the actions on the menu buttons and puts them into exclusive groups. From there control
 * runs through signals: checking an action emits toggled, and the slot copies its text to the
 * button. That makes order matter: the form must exist before anything dereferences it, and the
 * slots must be connected before the first action is checked.
 */
#include "meeting/whiteboard/ui/canvas/KBoardEditToolBar.h"

#include "meeting/core/settings/UIBusinessMgr.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QProgressBar>
#include <QStyleOption>
#include <QToolButton>

namespace {

// The edit bar's texts, in the catalogue context of its form.
struct EditBarTexts {
    Q_DECLARE_TR_FUNCTIONS(BoardEditToolBar)
};

// One action of the form. The member pointer tells buildForm which field receives the new QAction;
// text, tip and shortcut are source strings, translated when the action is made. A null tip,
// shortcut or icon skips its setter, and Qt then derives the tool tip from the text.
struct ActionRow {
    QAction* KBoardEditToolBar::Form::*action;
    const char* name;
    // True for the actions that join one of the two exclusive groups; an action that cannot be
    // checked would never emit toggled and so never name its button.
    bool checkable;
    const char* text;
    const char* tip;
    const char* shortcut;
    const char* icon;
    // The constructor copies it into the action's data. 0 is a real value here (the 50% row),
    // which is why absence is marked by a negative number.
    int scaleType; // -1: no scale action
};

// Every QAction field of Form needs a row, because a field without one stays null. The row order
// has no effect on the menus: those follow the lists in the constructor.
const ActionRow kActions[] = {
    {&KBoardEditToolBar::Form::wb_scale50, "wb_scale50", true, QT_TRANSLATE_NOOP("BoardEditToolBar", "50%"),
     nullptr, nullptr, nullptr, 0},
    {&KBoardEditToolBar::Form::wb_scale100, "wb_scale100", true,
     QT_TRANSLATE_NOOP("BoardEditToolBar", "100%"), nullptr, nullptr, nullptr, 1},
    {&KBoardEditToolBar::Form::wb_scale150, "wb_scale150", true,
     QT_TRANSLATE_NOOP("BoardEditToolBar", "150%"), nullptr, nullptr, nullptr, 2},
    {&KBoardEditToolBar::Form::wb_scale200, "wb_scale200", true,
     QT_TRANSLATE_NOOP("BoardEditToolBar", "200%"), nullptr, nullptr, nullptr, 3},
    {&KBoardEditToolBar::Form::wb_scaleSAdp, "wb_scaleSAdp", true,
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Full page display"),
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Fit to page size"), nullptr, nullptr, 4},
    {&KBoardEditToolBar::Form::wb_freeMark, "wb_freeMark", true,
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Allow for marking"),
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Allow all attendees to mark"), nullptr, nullptr, -1},
    {&KBoardEditToolBar::Form::wb_forbidMark, "wb_forbidMark", true,
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Prevent others from marking"), nullptr, nullptr, nullptr, -1},
    {&KBoardEditToolBar::Form::wb_scaleWidth, "wb_scaleWidth", true,
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Fit to page width"),
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Fit to page width"), nullptr, nullptr, 5},
    {&KBoardEditToolBar::Form::wb_setTop, "wb_setTop", false,
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Set on top"), QT_TRANSLATE_NOOP("BoardEditToolBar", "Set on top"),
     nullptr, nullptr, -1},
    {&KBoardEditToolBar::Form::wb_setBottom, "wb_setBottom", false,
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Set to bottom"), nullptr, nullptr, nullptr, -1},
    {&KBoardEditToolBar::Form::wb_copy, "wb_copy", false, QT_TRANSLATE_NOOP("BoardEditToolBar", "Copy"),
     nullptr, "Ctrl+C", nullptr, -1},
    {&KBoardEditToolBar::Form::wb_paste, "wb_paste", false, QT_TRANSLATE_NOOP("BoardEditToolBar", "Paste"),
     nullptr, "Ctrl+V", nullptr, -1},
    {&KBoardEditToolBar::Form::wb_picSaveAs, "wb_picSaveAs", false,
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Save picture as..."),
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Save picture as"), nullptr, nullptr, -1},
    {&KBoardEditToolBar::Form::wb_pageDownAt, "wb_pageDownAt", false,
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Page down"),
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Page down (PageDown)"), "PgDown", ":/Res/arrow-down-3.png", -1},
    {&KBoardEditToolBar::Form::wb_pageUpAt, "wb_pageUpAt", false,
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Page up"),
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Page up (PageUp)"), "PgUp", ":/Res/arrow-up-3.png", -1},
    {&KBoardEditToolBar::Form::wb_changeName, "wb_changeName", false,
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Add text"),
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Add Graphic element name"), nullptr, nullptr, -1},
    // The left action shows the picture named right_rotate, and the other way round.
    {&KBoardEditToolBar::Form::wb_left, "wb_left", false,
     QT_TRANSLATE_NOOP("BoardEditToolBar", "left rotate"),
     QT_TRANSLATE_NOOP("BoardEditToolBar", "left rotate"), nullptr, ":/Res/right_rotate.png", -1},
    {&KBoardEditToolBar::Form::wb_right, "wb_right", false,
     QT_TRANSLATE_NOOP("BoardEditToolBar", "right rotate"),
     QT_TRANSLATE_NOOP("BoardEditToolBar", "right rotate"), nullptr, ":/Res/left_rotate.png", -1},
    {&KBoardEditToolBar::Form::wb_cut, "wb_cut", false, QT_TRANSLATE_NOOP("BoardEditToolBar", "Cut"), nullptr,
     "Ctrl+X", nullptr, -1},
    {&KBoardEditToolBar::Form::wb_del, "wb_del", false, QT_TRANSLATE_NOOP("BoardEditToolBar", "Delete"),
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Delete"), "Del", nullptr, -1},
};

// One button of the bar's left part. Unlike the actions, these are laid out as they are created,
// so the order of the rows is the order on screen.
struct ButtonRow {
    QToolButton* KBoardEditToolBar::Form::*button;
    const char* name;
    const char* text;
    const char* tip;
    const char* icon;
};

// The texts of wb_mark and wb_scale last only until the constructor checks the first action of
// each group; after that the buttons read "Prevent others from marking" and "Full page display".
const ButtonRow kButtons[] = {
    {&KBoardEditToolBar::Form::wb_showToolBar, "wb_showToolBar",
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Show tool bar"),
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Show tool bar"), nullptr},
    {&KBoardEditToolBar::Form::wb_save, "wb_save", QT_TRANSLATE_NOOP("BoardEditToolBar", "Save"),
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Save as picture or vector format"), nullptr},
    {&KBoardEditToolBar::Form::wb_mark, "wb_mark", QT_TRANSLATE_NOOP("BoardEditToolBar", "Allow for marking"),
     nullptr, nullptr},
    {&KBoardEditToolBar::Form::wb_scaleSmall, "wb_scaleSmall",
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Zoom out"), QT_TRANSLATE_NOOP("BoardEditToolBar", "Zoom out"),
     ":/Res/smaller.png"},
    {&KBoardEditToolBar::Form::wb_scale, "wb_scale", QT_TRANSLATE_NOOP("BoardEditToolBar", "Scaling"),
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Scaling"), nullptr},
    {&KBoardEditToolBar::Form::wb_scaleBig, "wb_scaleBig", QT_TRANSLATE_NOOP("BoardEditToolBar", "Zoom in"),
     QT_TRANSLATE_NOOP("BoardEditToolBar", "Zoom in"), ":/Res/bigger.png"},
    {&KBoardEditToolBar::Form::wb_rotate, "wb_rotate", QT_TRANSLATE_NOOP("BoardEditToolBar", "rotate"),
     QT_TRANSLATE_NOOP("BoardEditToolBar", "rotate angle"), nullptr},
};

// Makes a button owned by parent; the caller adds it to a layout. With a null icon QToolButton
// falls back to showing its text, while with an icon and the default style the text stays hidden.
QToolButton* barButton(QWidget* parent, const char* name, const QString& text, const QString& tip,
                       const char* icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(tip);
    if (icon)
        button->setIcon(QIcon(QLatin1String(icon)));
    button->setAutoRaise(true);
    // As wide as its content and as high as the row allows: the bar is 28 high and the layout
    // keeps 4 above and below, which leaves 20.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return button;
}

// Gives the disabled state a picture of its own; without the second file Qt would grey out the
// normal one.
QIcon upDownIcon(const char* normal, const char* disabled)
{
    QIcon icon{QString::fromLatin1(normal)};
    icon.addFile(QLatin1String(disabled), QSize(), QIcon::Disabled);
    return icon;
}

} // namespace

KBoardEditToolBar::KBoardEditToolBar(QWidget* parent) : QWidget(parent)
{
    buildForm();
    // These three start hidden. wb_fromThum and wb_fsf are the return halves of wb_toThum and
    // wb_fst, so at first one button of each pair shows. An explicitly hidden child stays hidden
    // when the bar itself is shown.
    form.wb_showToolBar->hide();
    form.wb_fromThum->hide();
    form.wb_fsf->hide();

    // Actions outside the scale set keep an invalid QVariant. Reading that with toInt gives 0, the
    // same as the 50% row, so a reader has to know it holds a scale action.
    for (const ActionRow& row : kActions)
        if (row.scaleType >= 0)
            (form.*row.action)->setData(row.scaleType);

    // This order is the order in the menu: the two fitting modes, then the levels upwards. The
    // same list feeds the menu, the exclusive group and the width measurement below, so a new
    // level belongs here as well as in the table.
    const QList<QAction*> scales = {form.wb_scaleWidth, form.wb_scaleSAdp, form.wb_scale50,
                                    form.wb_scale100,   form.wb_scale150,  form.wb_scale200};
    // A QToolButton without a menu of its own builds its popup from the actions added to it, so no
    // QMenu is needed here.
    form.wb_scale->addActions(scales);
    form.wb_mark->addActions({form.wb_forbidMark, form.wb_freeMark});

    // Built once: a later change of the meeting's kind does not reach it.
    const UIBusinessMgr& business = UIBusinessMgr::instance();
    form.wb_forbidMark->setToolTip(EditBarTexts::tr("Only the creator, %1, %2 can mark")
                                       .arg(business.hostText())
                                       .arg(business.presenterText()));
    form.wb_rotate->addActions({form.wb_left, form.wb_right});

    // Exclusive: checking one level unchecks the previous one, and both actions emit toggled.
    scaleGroup = new QActionGroup(this);
    scaleGroup->setExclusive(true);
    for (QAction* a : scales) {
        scaleGroup->addAction(a);
        connect(a, &QAction::toggled, this, &KBoardEditToolBar::changeScaleText, Qt::UniqueConnection);
    }
    // Has to come after the connections above, since it is this toggled signal that replaces the
    // button's initial "Scaling" by the level in force.
    form.wb_scaleSAdp->setChecked(true);
    // The scale button keeps one width whatever level it names, so that the zoom buttons
    // beside it stay under the pointer from one click to the next.
    int scaleWidth = form.wb_scale->minimumWidth();
    // The loop below overwrites the button's text to measure it, so the real one is kept and put
    // back. The texts go straight to the button, not through the actions, so no level is checked
    // and no signal is sent.
    const QString shown = form.wb_scale->text();
    for (QAction* a : scales) {
        form.wb_scale->setText(a->text());
        // Starts from the minimum width of 80 set in buildForm: if the widest text needs 118, the
        // button becomes 118 wide; if it needs only 70, it stays at 80. The texts are measured
        // once, in the font and language of this moment.
        scaleWidth = qMax(scaleWidth, form.wb_scale->sizeHint().width());
    }
    form.wb_scale->setText(shown);
    form.wb_scale->setFixedWidth(scaleWidth);

    markGroup = new QActionGroup(this);
    markGroup->setExclusive(true);
    for (QAction* a : {form.wb_forbidMark, form.wb_freeMark}) {
        markGroup->addAction(a);
        connect(a, &QAction::toggled, this, &KBoardEditToolBar::changeMarkText, Qt::UniqueConnection);
    }
    // Marking starts out forbidden. setChecked emits toggled but not triggered, so a listener on
    // triggered hears the user's choices and not this default.
    form.wb_forbidMark->setChecked(true);
    form.wb_curPage->view()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// Creates every widget and action of form and fills the single row from left to right; a widget's
// place is decided by when it is added. It connects nothing and checks no action.
void KBoardEditToolBar::buildForm()
{
    setObjectName("BoardEditToolBar");
    setWindowTitle("Form");
    resize(1580, 28);
    setMinimumHeight(28);
    setMaximumHeight(28);
    setStyleSheet(QString());
    for (const ActionRow& row : kActions) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(row.name));
        action->setCheckable(row.checkable);
        // The context literal must equal the one in the table's QT_TRANSLATE_NOOP marks; with
        // another context the lookup fails and the English source text is shown.
        action->setText(QCoreApplication::translate("BoardEditToolBar", row.text));
        if (row.tip)
            action->setToolTip(QCoreApplication::translate("BoardEditToolBar", row.tip));
        // The key itself goes through the catalogue, so a translation can change it. Being a child
        // of the bar does not make a shortcut work: Qt matches it only once the action has been
        // added to a widget.
        if (row.shortcut)
            action->setShortcut(QKeySequence(QCoreApplication::translate("BoardEditToolBar", row.shortcut)));
        if (row.icon)
            action->setIcon(QIcon(QLatin1String(row.icon)));
        form.*row.action = action;
    }

    auto* row = new QHBoxLayout(this);
    row->setSpacing(1);
    row->setContentsMargins(1, 4, 1, 4);
    for (const ButtonRow& b : kButtons) {
        QToolButton* button =
            barButton(this, b.name, QCoreApplication::translate("BoardEditToolBar", b.text),
                      b.tip ? QCoreApplication::translate("BoardEditToolBar", b.tip) : QString(), b.icon);
        form.*b.button = button;
        row->addWidget(button);
    }
    form.wb_showToolBar->setCheckable(true);
    form.wb_showToolBar->setChecked(true);
    // A press opens the menu at once; these buttons have no click action of their own.
    for (QToolButton* menuButton : {form.wb_mark, form.wb_scale, form.wb_rotate})
        menuButton->setPopupMode(QToolButton::InstantPopup);
    form.wb_scale->setMinimumWidth(80);
    form.wb_rotate->setMinimumWidth(50);
    // Takes up the spare width, which keeps the buttons added so far at the left end and pushes
    // everything added below to the right.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    form.wb_updownInfo = new QLabel(EditBarTexts::tr("Current page is uploading"), this);
    form.wb_updownInfo->setObjectName("wb_updownInfo");
    row->addWidget(form.wb_updownInfo);
    form.wb_ftProgressBar = new QProgressBar(this);
    form.wb_ftProgressBar->setObjectName("wb_ftProgressBar");
    form.wb_ftProgressBar->setMinimumWidth(100);
    form.wb_ftProgressBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Progress counts in tenths: a value of 3 shows as 30%.
    form.wb_ftProgressBar->setRange(0, 10);
    form.wb_ftProgressBar->setValue(0);
    form.wb_ftProgressBar->setTextVisible(true);
    form.wb_ftProgressBar->setAlignment(Qt::AlignCenter);
    form.wb_ftProgressBar->setOrientation(Qt::Horizontal);
    row->addWidget(form.wb_ftProgressBar);

    form.wb_pageUp = barButton(this, "wb_pageUp", "...", QString(), nullptr);
    form.wb_pageUp->setIcon(upDownIcon(":/Res/arrow-up-3.png", ":/Res/arrow-up-3_16+++.png"));
    row->addWidget(form.wb_pageUp);
    // Starts without entries, as no page is known while the bar is being built. The width stays
    // between 60 and 90 whatever the entries need.
    form.wb_curPage = new QComboBox(this);
    form.wb_curPage->setObjectName("wb_curPage");
    form.wb_curPage->setMinimumWidth(60);
    form.wb_curPage->setMaximumWidth(90);
    form.wb_curPage->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    form.wb_curPage->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    row->addWidget(form.wb_curPage);
    form.wb_pageDown = barButton(this, "wb_pageDown", "...", QString(), nullptr);
    form.wb_pageDown->setIcon(upDownIcon(":/Res/arrow-down-3.png", ":/Res/arrow-down-3_16+++.png"));
    row->addWidget(form.wb_pageDown);

    form.wb_toThum = barButton(this, "wb_toThum", EditBarTexts::tr("Thumbnail view"),
                               EditBarTexts::tr("Switch to thumbnail view"), nullptr);
    form.wb_fromThum = barButton(this, "wb_fromThum", EditBarTexts::tr("back"),
                                 EditBarTexts::tr("Back to normal view"), nullptr);
    form.wb_undo = barButton(this, "wb_undo", EditBarTexts::tr("Undo"), EditBarTexts::tr("Undo (CTRL + z)"),
                             ":/Res/undo.png");
    form.wb_redo = barButton(this, "wb_redo", EditBarTexts::tr("Redo"), EditBarTexts::tr("Redo (CTRL + y)"),
                             ":/Res/redo.png");
    form.tb_eraseAll = barButton(this, "tb_eraseAll", EditBarTexts::tr("Clear All"), QString(), nullptr);
    for (QToolButton* b : {form.wb_toThum, form.wb_fromThum, form.wb_undo, form.wb_redo, form.tb_eraseAll})
        row->addWidget(b);
    // Both start disabled, and nothing in this class enables them. TabFocus keeps a mouse click
    // from taking the keyboard focus away from the page. The style is set because the default
    // would show the icon without the text.
    for (QToolButton* b : {form.wb_undo, form.wb_redo}) {
        b->setEnabled(false);
        b->setFocusPolicy(Qt::TabFocus);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }

    // The two full-screen buttons share a container without margins or spacing, so the pair takes
    // one place in the row and can be shown or hidden as a whole.
    form.fullScreenWdg = new QWidget(this);
    form.fullScreenWdg->setObjectName("fullScreenWdg");
    auto* full = new QHBoxLayout(form.fullScreenWdg);
    full->setSpacing(0);
    full->setContentsMargins(0, 0, 0, 0);
    form.wb_fst = barButton(form.fullScreenWdg, "wb_fst", EditBarTexts::tr("Full screen"),
                            EditBarTexts::tr("Full screen"), ":/Res/fullScreen.png");
    form.wb_fsf = barButton(form.fullScreenWdg, "wb_fsf", EditBarTexts::tr("Exit full screen"),
                            EditBarTexts::tr("Exit full screen"), ":/Res/exitFullScreen.png");
    for (QToolButton* b : {form.wb_fst, form.wb_fsf}) {
        // Text only, although both buttons were given an icon; the icons appear only under another
        // button style.
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        full->addWidget(b);
    }
    row->addWidget(form.fullScreenWdg);
}

// An exclusive group calls this twice per change. Going from 100% to 150%, the call for 150% has b
// true and sets the text, while the one for 100% has b false and is ignored, so the order of the
// two does not matter. sender() is null in a direct call, which then does nothing.
void KBoardEditToolBar::changeScaleText(bool b)
{
    if (auto* action = qobject_cast<QAction*>(sender()); b && action)
        form.wb_scale->setText(action->text());
}

// Works like changeScaleText, for the two marking actions.
void KBoardEditToolBar::changeMarkText(bool b)
{
    if (auto* action = qobject_cast<QAction*>(sender()); b && action)
        form.wb_mark->setText(action->text());
}

// A QWidget subclass does not draw the background or border a style sheet gives it. Asking the
// style for PE_Widget does so, and the child widgets paint on top.
void KBoardEditToolBar::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
