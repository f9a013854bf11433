/*
 * Controls the polling of the shared wall and works out which cameras it shows next. A button
 * press chooses local or synchronised polling, then the timer calls OnCountDown() for each
 * following step. Server reports enter through onServerPolling() and can replace a local run.
 * m_pollingState decides where a new list goes and whether a stop is sent to the server, so it has
 * to be set before a step is computed.
 */
#include "meeting/video/ui/VideoPollingSetDlg.h"

#include "meeting/video/ui/KVideoUiController.h"
#include "meeting/video/ui/KVideoWall.h"
#include "meeting/video/ui/PollingForm.h"
#include "meeting/video/ui/VideoUiModules.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>

using namespace videoui;

VideoPollingSetDlg::VideoPollingSetDlg(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    setTitleBar(new StandardTitleBar(this, 1), false);
    auto* content = new QWidget(this);
    buildForm(content);
    setContentWidget(content, true);
    m_pollingState = NotPolling;
    connect(&m_countdownTimer, &QTimer::timeout, this, &VideoPollingSetDlg::OnCountDown);
    connect(m_closeBtn, &QPushButton::clicked, this, &VideoPollingSetDlg::close);
    connect(m_pollingBtn, &QPushButton::clicked, this, &VideoPollingSetDlg::OnPollingBtnClicked);
    if (CMemberMgr* m = members())
        connect(m, &CMemberMgr::s_actorTypeChanged, this, &VideoPollingSetDlg::actorTypeChangedSlot);
    // Synchronised polling is the preset; a start stays local only if the box is unticked first.
    m_sync->setChecked(true);
}

void VideoPollingSetDlg::buildForm(QWidget* content)
{
    content->setObjectName("VideoPollingSetDlg");
    content->resize(336, 197);
    content->setWindowTitle(tr("Video polling settings"));
    PollingForm form = buildPollingForm(content, 3, 5);
    m_timeLabel = form.timeLabel;
    m_spinBox = form.spinBox;
    m_pollingBtn = form.pollingButton;
    m_closeBtn = form.closeButton;
    auto row = [&form](const char* name, int at) { return pollingFormRow(form, name, at); };
    QHBoxLayout* stateRow = row("horizontalLayout", 2);
    auto* stateTitle = new QLabel(tr("Video polling status:"), content);
    stateTitle->setObjectName("label_2");
    m_state = new QLabel(tr("Not Started"), content);
    m_state->setObjectName("label_pollingState");
    stateRow->addWidget(stateTitle);
    stateRow->addWidget(m_state);
    stateRow->addItem(pollingRowSpacer());

    QHBoxLayout* syncRow = row("horizontalLayout_2", 4);
    m_syncLabel = new QLabel(tr("Sync polling status:"), content);
    m_syncLabel->setObjectName("label_sync");
    m_sync = new QCheckBox(content);
    m_sync->setObjectName("checkBox_sync");
    syncRow->addWidget(m_syncLabel);
    syncRow->addWidget(m_sync);
    syncRow->addItem(pollingRowSpacer());
}

// On a stop the terminal is not read, so callers may pass 0, and m_pollerTermId keeps the last
// poller.
void VideoPollingSetDlg::updateTexts(bool notPolling, short termId)
{
    m_pollingBtn->setText(notPolling ? tr("Start polling") : tr("Stop polling"));
    for (QWidget* w : {static_cast<QWidget*>(m_timeLabel), static_cast<QWidget*>(m_spinBox),
                       static_cast<QWidget*>(m_syncLabel), static_cast<QWidget*>(m_sync)})
        w->setEnabled(notPolling);
    if (notPolling) {
        m_state->setText(tr("Not Started"));
        return;
    }
    m_pollerTermId = termId;
    const QString who = termId == myTermId() ? tr("You") : nickname(termId);
    m_state->setText(tr("%1 has started polling").arg(who));
}

// Common end of polling. The server is told only when the caller asks for it, since a local run
// was never announced there.
void VideoPollingSetDlg::stopTimer(bool tellServer)
{
    if (tellServer)
        if (VideoMgr* v = video())
            v->setVideoPolling(false, -1);
    m_pollingState = NotPolling;
    m_countdownTimer.stop();
    updateTexts(true, 0);
}

void VideoPollingSetDlg::OnPollingBtnClicked()
{
    if (m_pollingState != NotPolling) {
        stopTimer(m_pollingState == SyncPolling);
        close();
        return;
    }
    if (m_spinBox->value() < kMinPollingIntervalS) {
        refuseShortInterval(this);
        return;
    }
    m_interval = m_spinBox->value();
    m_countdownTimer.start(m_interval * 1000);
    m_pollingState = LocalPolling;
    if (m_sync->isChecked()) {
        m_pollingState = SyncPolling;
        if (VideoMgr* v = video())
            v->setVideoPolling(true, m_interval);
    }
    // An empty list makes OnCountDown() begin at the first camera. The direct call shows the first
    // set at once instead of one interval later.
    m_watchList.clear();
    updateTexts(false, myTermId());
    OnCountDown();
    close();
}

void VideoPollingSetDlg::OnCountDown()
{
    VideoMgr* v = video();
    KVideoUiController* c = KVideoUiController::current();
    if (!v || !c)
        return;
    const VIDEOLAYOUTMODE mode = v->getVideoLayout();
    // In these two layouts the step is skipped, but the timer runs on and the next expiry looks at
    // the layout again.
    if (int(mode) == 0 || int(mode) == 1)
        return;
    int n = v->layoutVideoCount(mode);
    QStringList all = c->videoCameraKeyTexts();
    KVideoWall* wall = c->videoWall();
    // The focus tile takes one place of the layout and already shows camera 1 of its member, so
    // both the count and the candidates shrink.
    if (wall && wall->hasFocusTile()) {
        --n;
        WINDOW_MODE focusMode = Conference::WM_SPEC;
        short focusTerm = 0;
        v->getFocusWindow(focusMode, focusTerm);
        all.removeAll(videoIdText(focusTerm, 1));
    }
    const int b = qMin(n, int(all.size()));
    if (b <= 0)
        return;
    int i = -1;
    // Searches backwards for the last listed camera that still exists, so polling goes on from
    // there even if later ones have left.
    while (!m_watchList.isEmpty()) {
        i = all.indexOf(m_watchList.takeLast());
        if (i >= 0)
            break;
    }
    m_watchList.clear();
    // With room for all cameras, or no known position, the list starts from the top. Otherwise it
    // takes the n cameras after position i and wraps round: with A to E and n = 2, the list A, B
    // gives i = 1 and then C, D; the next step has i = 3 and gives E, A.
    if (n >= all.size() || i < 0) {
        m_watchList = all.mid(0, b);
    } else {
        for (int k = 1; k <= n; ++k)
            m_watchList << all.at((i + k) % all.size());
    }
    if (m_pollingState == LocalPolling) {
        if (wall)
            wall->ss_updateVideoPolling(m_watchList, myTermId());
    } else {
        v->updatePollingVideo(m_watchList);
    }
}

void VideoPollingSetDlg::onServerPolling(bool on, int interval, short opId)
{
    if (on) {
        // Only a local timer is stopped here. The client that began synchronised polling is
        // already in SyncPolling, so its timer runs on and computes the lists, while the other
        // clients just show the state.
        if (m_pollingState == LocalPolling)
            m_countdownTimer.stop();
        m_pollingState = SyncPolling;
        m_interval = interval;
        m_sync->setChecked(true);
    } else {
        m_pollingState = NotPolling;
        m_countdownTimer.stop();
    }
    m_spinBox->setValue(m_interval);
    updateTexts(!on, opId);
}

void VideoPollingSetDlg::stopPolling()
{
    stopTimer(m_pollingState == SyncPolling);
    close();
}

// Reacts only when this client's own role becomes 0 during polling. A local run just ends; a
// synchronised one is ended at the server only by the terminal recorded as its starter.
void VideoPollingSetDlg::actorTypeChangedSlot(short terminalId, char, char newActor)
{
    if (terminalId != myTermId() || m_pollingState == NotPolling || newActor != 0)
        return;
    if (m_pollingState == LocalPolling)
        stopTimer(false);
    else if (m_pollerTermId == myTermId())
        stopTimer(true);
}
