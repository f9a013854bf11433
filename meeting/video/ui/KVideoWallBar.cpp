/*
 * Builds the button bars of the public wall and the monitor wall, each with a second row of
 * buttons for the float bar, and turns clicks into signals for the wall. Each layout is one
 * checkable action shared by a bar button and a menu entry, so checking or disabling it changes
 * both. Buttons are found again by object name, and the two rows use some of the same names, so
 * button() and floatButton() must be kept apart. Visibility follows the user's role, the wall's
 * state and m_lubo, which refreshForLogin() reads anew.
 */
#include "meeting/video/ui/KVideoWallBar.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/modules/VMeetingBridge.h"
#include "meeting/video/ui/VideoUiModules.h"
#include "meeting/video/ui/VideoUiWidgets.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QStyleOption>
#include <QToolButton>

using namespace videoui;

namespace {

// The value is what gets cast to VIDEOLAYOUTMODE and is not the number of videos: value 5 is the
// layout of 6 videos. The text is only marked for translation here and translated when the actions
// are built; the last field is the button's object name.
struct LayoutChoice {
    int value;
    const char* text;
    const char* button;
};
// Every layout the walls offer; the monitor wall offers 1, 4, 9 and 16 videos.
constexpr LayoutChoice kLayouts[] = {
    {1, QT_TRANSLATE_NOOP("KVideoWallBar", "1 video"), "tb_vsp1"},
    {2, QT_TRANSLATE_NOOP("KVideoWallBar", "2 video"), "tb_vsp2"},
    {3, QT_TRANSLATE_NOOP("KVideoWallBar", "4 video"), "tb_vsp4"},
    {4, QT_TRANSLATE_NOOP("KVideoWallBar", "5 video"), "tb_vsp5"},
    {5, QT_TRANSLATE_NOOP("KVideoWallBar", "6 video"), "tb_vsp6"},
    {6, QT_TRANSLATE_NOOP("KVideoWallBar", "9 video"), "tb_vsp9"},
    {7, QT_TRANSLATE_NOOP("KVideoWallBar", "13 video"), "tb_vsp13"},
    {8, QT_TRANSLATE_NOOP("KVideoWallBar", "16 video"), "tb_vsp16"},
};

bool monitorOffers(int value)
{
    // Compares layout values: 3 stands for 4 videos, 6 for 9 and 8 for 16.
    return value == 1 || value == 3 || value == 6 || value == 8;
}

// The object name is more than a label: button() and floatButton() find the button by it, so
// renaming one here breaks those lookups.
QToolButton* toolButton(QWidget* parent, QLayout* layout, const char* name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setAutoRaise(true);
    layout->addWidget(b);
    return b;
}

// One checkable action per offered layout in an exclusive group, each with its value in
// "ID", as buttons in `page` and entries of `menu`.
void buildLayouts(QWidget* owner, bool monitor, QWidget* page, QMenu* menu, QActionGroup* group,
                  QMap<int, QAction*>& actions)
{
    auto* row = new QHBoxLayout(page);
    row->setObjectName("horizontalLayout_2");
    row->setSpacing(2);
    row->setContentsMargins(0, 0, 0, 0);
    group->setExclusive(true);
    for (const LayoutChoice& c : kLayouts) {
        // Skipped layouts get no entry in the map either, so looking one up gives null. The
        // monitor bar's selectLayout() relies on this to refuse them.
        if (monitor && !monitorOffers(c.value))
            continue;
        // The bar owns the action, because neither the button nor the menu takes ownership of an
        // action added to it.
        auto* a = new QAction(QCoreApplication::translate("KVideoWallBar", c.text), owner);
        a->setCheckable(true);
        a->setProperty("ID", c.value);
        group->addAction(a);
        menu->addAction(a);
        actions.insert(c.value, a);
        auto* b = new QToolButton(page);
        b->setObjectName(c.button);
        b->setCheckable(true);
        b->setAutoRaise(true);
        // The button takes its text, checked state and enabled state from the action, so later
        // code only has to touch the action.
        b->setDefaultAction(a);
        row->addWidget(b);
    }
}

QToolButton* floatingButton(QWidget* parent, QLayout* layout, const char* name, const QString& text)
{
    QToolButton* b = toolButton(parent, layout, name, text);
    b->setMinimumWidth(100);
    return b;
}

// The layout buttons' page between two stretches, then the full-screen button.
QWidget* addLayoutPageAndFullScreen(QWidget* bar, QHBoxLayout* row)
{
    row->addStretch();
    // The page is still empty and has no layout; buildLayouts() adds the row of layout buttons
    // later.
    auto* page = new QWidget(bar);
    page->setObjectName("vlayoutCtrlPage");
    row->addWidget(page);
    row->addStretch();
    QToolButton* full =
        toolButton(bar, row, "tb_vwfullt", QCoreApplication::translate("KVideoWallBar", "Full screen"));
    full->setToolTip(full->text());
    full->setIcon(QIcon(":/Res/fullScreen.png"));
    full->setToolButtonStyle(Qt::ToolButtonTextOnly);
    full->setFixedHeight(24);
    return page;
}

QHBoxLayout* floatingRow(QWidget* floating, const char* name, int spacing)
{
    floating->setObjectName(name);
    auto* row = new QHBoxLayout(floating);
    row->setSpacing(spacing);
    row->setContentsMargins(0, 0, 0, 0);
    return row;
}
} // namespace

namespace videowallnames {
// Returns a reference, so the name can be replaced. Both bars copy it into their buttons and menus
// while they are constructed, so a new name shows only in bars built afterwards.
QString& publicWall()
{
    static QString name = "Public video wall";
    return name;
}
QString& monitorWall()
{
    static QString name = "My monitor wall";
    return name;
}
} // namespace videowallnames

// ---- both bars

QToolButton* KVideoBarBase::button(const char* objectName) const
{
    // The search also goes through the floating row while that is a child of the bar, and names
    // such as "tb_polling" exist in both. Skipping what lies inside m_float leaves the bar's own
    // button. m_float must therefore be set before the first call.
    for (QToolButton* b : findChildren<QToolButton*>(objectName))
        if (!m_float->isAncestorOf(b))
            return b;
    return nullptr;
}

// Searches from m_float itself, so it works whichever parent the floating row has at the time.
QToolButton* KVideoBarBase::floatButton(const char* objectName) const
{
    return m_float->findChild<QToolButton*>(objectName);
}

void KVideoBarBase::paintEvent(QPaintEvent*)
{
    // A QWidget subclass does not draw its style sheet background by itself, so the bar paints it
    // here.
    paintStyledBackground(this);
}

void KVideoBarBase::onClickedFullScreen(bool)
{
    triggerGlobalAction(kFullScreenAction);
}

void KVideoBarBase::updateLayoutText()
{
    // With no layout checked, the mode button keeps the text it has.
    if (QAction* checked = m_group->checkedAction())
        floatButton("tb_vmode")->setText(checked->text());
}

// Needs m_layoutPage, which receives the buttons, and the floating mode button, which gets the
// menu, so the constructors call it after making both.
void KVideoBarBase::buildLayoutChoices(QToolButton* mode, bool monitor)
{
    m_group = new QActionGroup(this);
    m_layoutMenu = new QMenu(mode);
    mode->setMenu(m_layoutMenu);
    buildLayouts(this, monitor, m_layoutPage, m_layoutMenu, m_group, m_layoutActions);
}

// ---- KVideoWallBar

KVideoWallBar::KVideoWallBar(QWidget* parent) : KVideoBarBase(parent)
{
    setObjectName("VideoWallBar");
    auto* row = new QHBoxLayout(this);
    row->setObjectName("horizontalLayout");
    row->setSpacing(3);
    row->setContentsMargins(3, 0, 3, 3);
    toolButton(this, row, "tb_stopWall", tr("Close the video wall"));
    QToolButton* goTo = toolButton(this, row, "tb_gotoMonitorWall", videowallnames::publicWall());
    goTo->setPopupMode(QToolButton::InstantPopup);
    goTo->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_switchMenu = new QMenu(goTo);
    // The bar's own wall is listed as the checked entry, and only the other entry switches walls.
    QAction* own = m_switchMenu->addAction(videowallnames::publicWall());
    own->setCheckable(true);
    own->setChecked(true);
    m_monitorAction = m_switchMenu->addAction(videowallnames::monitorWall());
    goTo->setMenu(m_switchMenu);
    QToolButton* polling = toolButton(this, row, "tb_polling", tr("Video polling"));
    polling->setToolTip(tr("Video polling"));
    toolButton(this, row, "tb_playAll", tr("Play all "));
    m_layoutPage = addLayoutPageAndFullScreen(this, row);
    // Has to exist before the button() calls further down, which test against it.
    m_float = new QWidget(this);
    QHBoxLayout* floatRow = floatingRow(m_float, "VideoWallFloatBar", 2);
    QToolButton* floatPolling = floatingButton(m_float, floatRow, "tb_polling", tr("Video polling"));
    floatPolling->setToolTip(tr("Video polling"));
    floatingButton(m_float, floatRow, "tb_playAll", tr("Play all"));
    QToolButton* mode = floatingButton(m_float, floatRow, "tb_vmode", tr("1 video"));
    mode->setPopupMode(QToolButton::InstantPopup);
    mode->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A child widget would otherwise appear together with the bar. The wall hands this row to the
    // float bar when it is needed.
    m_float->hide();

    buildLayoutChoices(mode, false);

    connect(m_group, &QActionGroup::triggered, this, &KVideoWallBar::onClickedLayoutAction);
    connect(button("tb_stopWall"), &QToolButton::clicked, this, &KVideoWallBar::stopVideoWall);
    connect(polling, &QToolButton::clicked, this, &KVideoWallBar::settingPolling);
    connect(floatPolling, &QToolButton::clicked, this, &KVideoWallBar::settingPolling);
    connect(button("tb_playAll"), &QToolButton::clicked, this, &KVideoWallBar::clickedPlayAll);
    connect(floatButton("tb_playAll"), &QToolButton::clicked, this, &KVideoWallBar::clickedPlayAll);
    connect(m_monitorAction, &QAction::triggered, this, &KVideoWallBar::clickedSwitch2MonitorWall);
    connect(button("tb_vwfullt"), &QToolButton::clicked, this, &KVideoWallBar::onClickedFullScreen);
    // The bar starts as for a user without rights on a wall that is not running; updateForActor()
    // and setWallStarted() bring buttons back.
    button("tb_stopWall")->hide();
    polling->hide();
    button("tb_playAll")->hide();
    floatButton("tb_playAll")->hide();
}

// Reached by a click on a button or menu entry and by triggerLayout(). A missing action counts as
// layout 0.
void KVideoWallBar::onClickedLayoutAction(QAction* action)
{
    const int id = action ? action->property("ID").toInt() : 0;
    VideoMgr* v = video();
    // Choosing the layout that is already in force sends nothing, so the wall is not rebuilt for
    // it.
    if (v && id == int(v->getVideoLayout()))
        return;
    updateLayoutText();
    // A click has already checked the action, but triggerLayout() arrives with it unchecked, so it
    // is checked here before the signal goes out.
    setCheckedLayout(id);
    emit clickedLayout(static_cast<VIDEOLAYOUTMODE>(id));
}

// Used to follow a layout set elsewhere. setChecked() does not make the group emit triggered, so
// clickedLayout is not sent again. A value without an action, such as 0, leaves the old choice
// checked.
void KVideoWallBar::setCheckedLayout(int layout)
{
    if (QAction* a = m_layoutActions.value(layout)) {
        a->setChecked(true);
        updateLayoutText();
    }
}

void KVideoWallBar::triggerLayout(int layout)
{
    // Chosen as if by the participant, also while the choices are disabled for them (a
    // disabled action ignores trigger()): an input bridge presenter's wall changes to one
    // video although its layout buttons are off.
    if (QAction* a = m_layoutActions.value(layout))
        onClickedLayoutAction(a);
}

void KVideoWallBar::refreshForLogin()
{
    // Read first, because updateForActor() below uses it to decide which buttons may show.
    m_lubo = meetingHasLubo();
    m_layoutPage->setVisible(!m_lubo);
    CMemberMgr* m = members();
    updateForActor(m ? char(m->getMyActor()) : 0);
}

// Reads the role and the wall's state afresh, so it can be called after either has changed.
void KVideoWallBar::updateForActor(char)
{
    VideoMgr* v = video();
    const bool started = v && v->isVideoWallAllowed();
    if (isPrivileged() && started) {
        // Closing the wall stays possible when m_lubo is set, while switching walls, polling and
        // the layout menu are hidden then.
        button("tb_stopWall")->show();
        button("tb_gotoMonitorWall")->setVisible(!m_lubo);
        button("tb_polling")->setVisible(!m_lubo);
        floatButton("tb_polling")->setVisible(!m_lubo);
        floatButton("tb_vmode")->setVisible(!m_lubo);
    } else {
        button("tb_stopWall")->hide();
        button("tb_gotoMonitorWall")->hide();
        button("tb_polling")->hide();
    }
    // Done in both cases, since the right to choose a layout depends on the role and the
    // presenter's bridge, not on whether the wall runs.
    updateLayoutEnabled();
}

// Layouts can be chosen by privileged users unless the presenter comes in through an input bridge.
// Without a bridge module, a presenter or bridge data, the role alone decides.
void KVideoWallBar::updateLayoutEnabled()
{
    bool enabled = isPrivileged();
    if (enabled) {
        CMemberMgr* m = members();
        auto* bridges = moduleAs<VMeetingBridge>(MODULE_BRIDGE);
        const short presenter = m ? m->findTermIDByActor(Conference::DEMO_AT) : 0;
        if (bridges && presenter != 0)
            if (Conference::BridgeInfo* info = bridges->getBridgeInfo(presenter))
                if (info->outType == kInputBridgeOutType)
                    enabled = false;
    }
    // Disabling the actions greys out the bar buttons and the menu entries together.
    // triggerLayout() still works, as it does not go through trigger().
    for (QAction* a : m_layoutActions)
        a->setEnabled(enabled);
}

void KVideoWallBar::onBridgeOutTypeChanged(short, int)
{
    // The change may concern any member, so the presenter's bridge is looked up again instead of
    // using the arguments.
    updateLayoutEnabled();
}

// Takes the wall's state from the caller, whereas updateForActor() asks the video module for it.
void KVideoWallBar::setWallStarted(bool started)
{
    button("tb_stopWall")->setVisible(isPrivileged() && started);
    button("tb_polling")->setVisible(isPrivileged() && started);
}

void KVideoWallBar::setPlayAllVisible(bool visible)
{
    // Both copies change together, so the button is offered or hidden alike in the bar and in the
    // float bar.
    button("tb_playAll")->setVisible(visible);
    floatButton("tb_playAll")->setVisible(visible);
}

void KVideoWallBar::setFullScreenButtonVisible(bool visible)
{
    button("tb_vwfullt")->setVisible(visible);
}

// ---- KVideoMonitorBar

KVideoMonitorBar::KVideoMonitorBar(QWidget* parent) : KVideoBarBase(parent)
{
    setObjectName("VideoMonitorBar");
    auto* row = new QHBoxLayout(this);
    row->setObjectName("horizontalLayout");
    row->setSpacing(3);
    row->setContentsMargins(3, 0, 3, 3);
    QToolButton* stop = toolButton(this, row, "tb_stopWall", tr("Close the video wall"));
    QToolButton* goTo = toolButton(this, row, "tb_gotoVideoWall", videowallnames::monitorWall());
    goTo->setPopupMode(QToolButton::InstantPopup);
    goTo->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* switchMenu = new QMenu(goTo);
    m_publicAction = switchMenu->addAction(videowallnames::publicWall());
    QAction* own = switchMenu->addAction(videowallnames::monitorWall());
    own->setCheckable(true);
    own->setChecked(true);
    goTo->setMenu(switchMenu);
    QToolButton* polling = toolButton(this, row, "tb_polling", tr("Video polling"));
    m_layoutPage = addLayoutPageAndFullScreen(this, row);
    m_float = new QWidget(this);
    QHBoxLayout* floatRow = floatingRow(m_float, "VideoMonitorFloatBar", 3);
    QToolButton* floatPolling = floatingButton(m_float, floatRow, "tb_polling", tr("Video polling"));
    // The starting text matches layout 3, which refreshForLogin() checks by default when m_lubo is
    // not set.
    QToolButton* mode = floatingButton(m_float, floatRow, "tb_vmode", tr("4 video"));
    mode->setPopupMode(QToolButton::InstantPopup);
    mode->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_float->hide();

    // With the monitor flag only layouts 1, 3, 6 and 8 get actions.
    buildLayoutChoices(mode, true);

    connect(m_group, &QActionGroup::triggered, this, &KVideoMonitorBar::onClickedLayoutAction);
    connect(stop, &QToolButton::clicked, this, &KVideoMonitorBar::stopVideoWall);
    connect(polling, &QToolButton::clicked, this, &KVideoMonitorBar::settingPolling);
    connect(floatPolling, &QToolButton::clicked, this, &KVideoMonitorBar::settingPolling);
    connect(m_publicAction, &QAction::triggered, this, &KVideoMonitorBar::clickedVideoWall);
    connect(goTo, &QToolButton::clicked, this, &KVideoMonitorBar::clickedVideoWall);
    connect(button("tb_vwfullt"), &QToolButton::clicked, this, &KVideoMonitorBar::onClickedFullScreen);
}

void KVideoMonitorBar::onClickedLayoutAction(QAction* action)
{
    const int id = action ? action->property("ID").toInt() : 0;
    // An action without an "ID" gives 0 and is dropped here; a value in range that has no action
    // is dropped by selectLayout().
    if (id < 1 || id > 9)
        return;
    selectLayout(id);
}

// Serves clicks and choices made in code alike, and unlike setCheckedLayout() of the other bar it
// also announces the choice. selectLayout(3) checks the 4 video action, copies its text to the
// mode button and emits clickedLayout; selectLayout(2) does nothing, because this bar has no such
// action.
void KVideoMonitorBar::selectLayout(int layout)
{
    QAction* a = m_layoutActions.value(layout);
    if (!a)
        return;
    a->setChecked(true);
    updateLayoutText();
    emit clickedLayout(static_cast<VIDEOLAYOUTMODE>(layout));
}

// The checked action is the only record of the monitor wall's layout in this bar. It is 0 until a
// layout is chosen or the first login sets one.
int KVideoMonitorBar::layoutMode() const
{
    QAction* checked = m_group->checkedAction();
    return checked ? checked->property("ID").toInt() : 0;
}

void KVideoMonitorBar::setStopButtonVisible(bool visible)
{
    button("tb_stopWall")->setVisible(visible);
}

void KVideoMonitorBar::refreshForLogin()
{
    m_lubo = meetingHasLubo();
    // The single video choice is offered only when m_lubo is set. The action is sure to exist, as
    // monitorOffers() accepts value 1.
    m_layoutActions.value(1)->setVisible(m_lubo);
    m_layoutPage->setVisible(!m_lubo);
    floatButton("tb_vmode")->setVisible(!m_lubo);
    floatButton("tb_polling")->setVisible(!m_lubo);
    button("tb_gotoVideoWall")->setVisible(!m_lubo);
    button("tb_polling")->setVisible(!m_lubo);
    // The default is set only when nothing is checked, so a layout chosen earlier survives another
    // login. It is 1 when m_lubo is set and otherwise 3, the layout of 4 videos.
    if (!m_group->checkedAction()) {
        // Checking the action this way emits no clickedLayout; the default can be read through
        // layoutMode().
        m_layoutActions.value(m_lubo ? 1 : 3)->setChecked(true);
        updateLayoutText();
    }
}
