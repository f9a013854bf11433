/*
 * Builds a page with a title row, a start button and a reminder, and keeps them in step with the
 * user's role, the page's size and the full-screen state. The start button only passes its click
 * on as s_StartVideoWall. The full-screen buttons and the double click trigger global actions,
 * while setFullScreen brings the state back from outside and sets both buttons. A second label
 * with the title's text is lent to the other monitor's host and taken back later.
 */
#include "meeting/video/ui/KVideoWallDefault.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/video/ui/VideoUiModules.h"
#include "meeting/video/ui/VideoUiWidgets.h"
#include "meeting/widgets/KFloatBar.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace videoui;

KVideoWallDefault::KVideoWallDefault(QWidget* parent) : QWidget(parent)
{
    setObjectName("KVideoWallDefault");
    auto* column = new QVBoxLayout(this);
    column->setObjectName("verticalLayout");
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    auto* titleRow = new QWidget(this);
    titleRow->setObjectName("VideoWallDefaultTitle");
    titleRow->setFixedHeight(27);
    auto* title = new QHBoxLayout(titleRow);
    title->setObjectName("horizontalLayout");
    title->setSpacing(0);
    title->setContentsMargins(0, 0, 3, 3);
    m_title = new QLabel(tr("There is no video wall currently!"), titleRow);
    m_title->setObjectName("videoWallDefaultBar");
    m_title->setAlignment(Qt::AlignCenter);
    m_full = new QToolButton(titleRow);
    m_full->setObjectName("vw_fullScreen");
    m_full->setText(tr("full screen"));
    m_full->setFixedHeight(24);
    m_full->setMinimumWidth(40);
    m_exitFull = new QToolButton(titleRow);
    m_exitFull->setObjectName("vw_ExitFullScreen");
    m_exitFull->setText(tr("exit full screen"));
    m_exitFull->setFixedHeight(24);
    m_exitFull->setMinimumWidth(40);
    title->addWidget(m_title);
    title->addWidget(m_full);
    title->addWidget(m_exitFull);
    column->addWidget(titleRow);

    auto* client = new QWidget(this);
    client->setObjectName("videoWallDefClient");
    auto* clientColumn = new QVBoxLayout(client);
    clientColumn->setObjectName("verticalLayout_2");
    clientColumn->setSpacing(6);
    clientColumn->setContentsMargins(0, 0, 0, 0);
    clientColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_opr = new QWidget(client);
    m_opr->setObjectName("videoWall_opr");
    m_opr->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* grid = new QGridLayout(m_opr);
    grid->setObjectName("gridLayout");
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_start = new QToolButton(m_opr);
    m_start->setObjectName("tb_startWall");
    m_start->setFixedSize(180, 80);
    m_start->setText(tr("Open video wall"));
    grid->addWidget(m_start, 2, 0, Qt::AlignCenter);
    clientColumn->addWidget(m_opr);
    m_descHolder = new QWidget(client);
    m_descHolder->setObjectName("labelDsecWidget");
    m_descHolder->setMinimumHeight(110);
    m_desc = new QLabel(m_descHolder);
    m_desc->setObjectName("desc_label_box");
    m_desc->setWordWrap(true);
    // Only a starting place: m_descHolder has no layout, so showDescWidget sets the label's size
    // and position by hand after a resize.
    m_desc->setGeometry(92, 11, 477, 91);
    clientColumn->addWidget(m_descHolder);
    column->addWidget(client);

    connect(m_start, &QToolButton::clicked, this, &KVideoWallDefault::s_StartVideoWall);
    if (CMemberMgr* m = members())
        connect(m, &CMemberMgr::s_actorTypeChanged, this, &KVideoWallDefault::OnActorChanged);
    connect(m_full, &QToolButton::clicked, this, &KVideoWallDefault::onFullScreen);
    connect(m_exitFull, &QToolButton::clicked, this, &KVideoWallDefault::onExitFullScreen);
    m_fullScreen = false;
    updateStartButton();
    const UIBusinessMgr& business = UIBusinessMgr::instance();
    // The role names are read once, here, so a later change of these texts does not reach the
    // label.
    m_desc->setText(
        tr("[Reminder]:\n1. Only %1, %2, %3 can open; \n2. Too many videos will take up much network "
           "bandwidth.")
            .arg(business.hostText(), business.presenterText(), business.assistantText()));
    // Takes the title's text as it is now, and stays a hidden child of this page until
    // setDualDisplayHost lends it out.
    m_dualCopy = new QWidget(this);
    m_dualCopy->setObjectName("DuralDisplayWallDefualt");
    auto* copyColumn = new QVBoxLayout(m_dualCopy);
    auto* copyLabel = new QLabel(m_title->text(), m_dualCopy);
    copyLabel->setObjectName("DuralDisplayWallDefLabel");
    copyLabel->setAlignment(Qt::AlignCenter);
    copyColumn->addWidget(copyLabel);
    m_dualCopy->hide();
    m_full->show();
    m_exitFull->hide();
}

void KVideoWallDefault::paintEvent(QPaintEvent*)
{
    paintStyledBackground(this);
}

void KVideoWallDefault::updateStartButton()
{
    CMemberMgr* m = members();
    // Hides the whole panel around the button, not just the button. Without a member module the
    // role is unknown and the panel stays hidden.
    m_opr->setVisible(m && !m->isNormalActor());
}

// The signal reports role changes of other members too, and only the user's own matters. The role
// is read again from the member module, not taken from the arguments.
void KVideoWallDefault::OnActorChanged(short terminalId, char, char)
{
    if (terminalId == myTermId())
        updateStartButton();
}

void KVideoWallDefault::resizeEvent(QResizeEvent*)
{
    // The reminder is placed from the width m_descHolder has after the event. With this page as
    // the timer's context, the call is dropped if the page is destroyed first.
    QTimer::singleShot(10, this, &KVideoWallDefault::showDescWidget);
}

// The text is at most 400 wide and otherwise 60 narrower than its holder. A holder of 600 gives
// width 400 and x = 300 - 200 + 90 = 190; a holder of 300 gives width 240 and x = 120. Below 60
// the difference is negative, so the fixed width is held at 0.
void KVideoWallDefault::showDescWidget()
{
    const int holder = m_descHolder->width();
    const int width = qMin(400, holder - 60);
    m_desc->setFixedWidth(qMax(width, 0));
    m_desc->setWordWrap(false);
    m_desc->setWordWrap(true);
    // Has to come after the fixed width and the word wrap, since both decide how tall the wrapped
    // text gets.
    m_desc->adjustSize();
    m_desc->move(holder / 2 - width / 2 + 90, 0);
}

// Takes over a state that is already decided and triggers no action, so the action's handling can
// call it without starting another switch.
void KVideoWallDefault::setFullScreen(bool on)
{
    m_fullScreen = on;
    m_full->setVisible(!on);
    m_exitFull->setVisible(on);
}

void KVideoWallDefault::onFullScreen()
{
    m_fullScreen = true;
    triggerGlobalAction(kFullScreenAction);
}

void KVideoWallDefault::onExitFullScreen()
{
    m_fullScreen = false;
    triggerGlobalAction(kExitFullScreenAction);
}

void KVideoWallDefault::mouseDoubleClickEvent(QMouseEvent*)
{
    // The action is picked before the flag flips. From the normal window it is kFullScreenAction,
    // m_full hides and the flag becomes true.
    const int action = m_fullScreen ? kExitFullScreenAction : kFullScreenAction;
    m_full->setVisible(m_fullScreen);
    m_fullScreen = !m_fullScreen;
    triggerGlobalAction(action);
}

// Adding the copy to the host's layout makes it a child of the host, and a widget deletes its
// children. Call this with null before the host is destroyed, so that the copy returns to this
// page. A host without a layout counts as no host.
void KVideoWallDefault::setDualDisplayHost(QWidget* host)
{
    if (host && host->layout()) {
        host->layout()->addWidget(m_dualCopy);
        m_dualCopy->show();
    } else {
        m_dualCopy->hide();
        m_dualCopy->setParent(this);
    }
}

void KVideoWallDefault::onPageShown(bool shown)
{
    // This page has no floating part of its own, so it passes nullptr for the wall's item in the
    // floating bar; being hidden changes nothing there.
    if (shown)
        KFloatBar::instance()->replaceItem(kFloatBarWallItem, nullptr, true);
}
