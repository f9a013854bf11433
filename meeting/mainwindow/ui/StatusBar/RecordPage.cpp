/*
 * Runs the meeting recorder from a strip of buttons. A click on start passes the checks and
 * settings in m_sources on to the recorder, and the recorder's notices come back through
 * setRecordState, which changes m_state, redraws the strip and switches the half-second check on
 * or off. Stopping is the one state the strip sets itself, before it asks the recorder to stop.
 * While a recording exists, the timer refreshes the caption and ends the recording when the right
 * to record is lost.
 */
#include "meeting/mainwindow/ui/StatusBar/RecordPage.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/SystemInfo.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/AppDataIds.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/ui/StatusBar/RecordDescPage.h"
#include "meeting/mainwindow/ui/settings/systemSettingDlg.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/Process.h"
#include "platform/TextHelpers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <unistd.h>

namespace {

const ModuleLog kLog("Main");
constexpr int kRecordRight = 2;
// The same numbers index the names in stateName, arrive as a cast MeetRecord::RECORD_STATE and are
// switched on in RecordDescPage::updateInfo, so a change has to reach all of them.
constexpr int kStateIdle = 0;
constexpr int kStateStarting = 1;
constexpr int kStateRecording = 2;
constexpr int kStatePaused = 3;
constexpr int kStateStopping = 4;

QToolButton* stripButton(QWidget* parent, const char* name, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

RecordPage::Sources RecordPage::runSources()
{
    Sources s;
    // Fetched once, here; the callables below read their value at each call, so a changed setting
    // counts from the next recording.
    s.recorder = meetRecordInstance();
    s.hasRecordRight = [] {
        CMemberMgr* members = memberModule();
        return members && members->hasRight(kRecordRight);
    };
    s.recordQuality = [] { return getAppDataSaveFile()->getInt(AppData::recordQuality, 0); };
    s.recordRegion = [] { return getAppDataSaveFile()->getInt(AppData::recordRegion, 0); };
    // The meeting's "Recording" folder, made by the main window; the save root only while
    // no main window gives one.
    s.recordFolder = [] {
        fullMeetUi* ui = getFullMeetUi();
        const QString folder = ui ? ui->getSavePath(0) : QString();
        return folder.isEmpty() ? fullMeetUi::getLastSavePath() : folder;
    };
    s.cpuIsEnough = [] {
        CCpuUsage* cpu = CCpuUsage::instance();
        // With no usage reader the processor count decides alone. Four processors at a usage of 60
        // pass, at 61 they do not, and a single one never does.
        return getCpuCount() >= 2 && (!cpu || cpu->sysCpuUsage() <= 60);
    };
    s.messageBox = [](int kind, const QString& title, const QString& text, int buttons) {
        QWidget* parent = nullptr;
        if (fullMeetUi* ui = getFullMeetUi())
            parent = ui->getMainWidget();
        // Kind 0 gives the information box, any other the critical one; the answer is the button
        // pressed.
        return kind == 0 ? ZTMsgBox::information(parent, title, text, buttons, 0, -1)
                         : ZTMsgBox::critical(parent, title, text, buttons, 0, -1);
    };
    s.showSysMsg = [](const QString& text) {
        if (fullMeetUi* ui = getFullMeetUi())
            ui->showSysMsg(text, 0);
    };
    s.showInExplorer = [](const QString& path) {
        const intptr_t result = showFileInExplorer(path);
        if (result <= 32)
            kLog.write(3, "Open record video file failed! (err:%d)", int(result));
    };
    s.clock = systemTickClock();
    return s;
}

RecordPage::RecordPage(QWidget* parent, Qt::WindowFlags f, Sources sources)
    : QWidget(parent, f), m_sources(std::move(sources))
{
    m_start = stripButton(this, "recordStartBtn", tr("Start recording"));
    m_start->setText(tr("Start recording"));
    m_start->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_start->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_stop = stripButton(this, "recordStopBtn", tr("Stop recording"));
    m_stop->setText(tr("Stop recording"));
    m_stop->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_pause = stripButton(this, "recordPauseBtn", tr("Pause recording"));
    m_pause->setIcon(QIcon(":/Res/pauserecord.png"));
    m_continue = stripButton(this, "recordContinueBtn", tr("Continue recording"));
    m_continue->setIcon(QIcon(":/Res/startrecord.png"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* b : {m_start, m_stop, m_pause, m_continue})
        layout->addWidget(b);

    connect(m_start, &QToolButton::clicked, this, &RecordPage::slot_Start);
    connect(m_stop, &QToolButton::clicked, this, &RecordPage::slot_Stop);
    connect(m_pause, &QToolButton::clicked, this, &RecordPage::slot_Pause);
    connect(m_continue, &QToolButton::clicked, this, &RecordPage::slot_Continue);
    // Without a recorder the strip can still be built, and slot_Start then reports the failed
    // initialization.
    if (MeetRecord* recorder = m_sources.recorder) {
        connect(recorder, &MeetRecord::s_err, this, &RecordPage::slot_err);
        connect(recorder, &MeetRecord::s_recordStateChanged, this, &RecordPage::slot_RecordStateChanged);
    }
    // Where the strip's current button lies, for support sessions and scripts.
    m_places = new PlaceLogger(this, "Record strip", [this] {
        QToolButton* button = m_state == kStateIdle ? m_start : m_stop;
        return QList<QPair<QString, QWidget*>>{{button->objectName(), button}};
    });
    connect(&m_checkTimer, &QTimer::timeout, this, &RecordPage::slot_ckTimeOut);
    m_checkTimer.setInterval(500);
    // Must exist before updateUi, which refreshes it.
    m_desc = new RecordDescPage(this);
    updateUi();
    connect(m_desc, &RecordDescPage::s_OpenVideoFile, this, &RecordPage::slot_OpenVideoFile);
    connect(m_desc, &RecordDescPage::s_Config, this, &RecordPage::slot_Config);
}

void RecordPage::applyBarStyle(RecordPage* page, bool oneToOne)
{
    if (!page)
        return;
    page->m_start->setObjectName(oneToOne ? "recordStartBtn_1v1" : "recordStartBtn");
    page->m_stop->setObjectName(oneToOne ? "recordStopBtn_1v1" : "recordStopBtn");
    const QPixmap start(":/Res/startrecord.png");
    const QPixmap stop(":/Res/stoprecord.png");
    for (QToolButton* b : {page->m_start, page->m_stop}) {
        // The object names are what style sheet selectors match, and Qt does not match again on a
        // rename. Setting a sheet makes it do so; this rule names an object that neither button
        // is.
        b->setStyleSheet("#err{}");
        b->setToolButtonStyle(oneToOne ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    }
    if (oneToOne) {
        page->m_start->setIcon(QIcon(start.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        page->m_stop->setIcon(QIcon(stop.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    } else {
        page->m_start->setIcon(QIcon(start));
        page->m_stop->setIcon(QIcon(stop));
    }
}

QString RecordPage::stateName(int state)
{
    static const char* names[] = {"no-record", "starting", "recording", "paused", "stopping"};
    // An unknown state yields an empty name instead of reading past the array.
    return state >= 0 && state <= 4 ? names[state] : "";
}

void RecordPage::qualityRates(int quality, int& frameRate, int& bitRate)
{
    switch (quality) {
    case 1:
        frameRate = 2, bitRate = 480000;
        break;
    case 3:
        frameRate = 7, bitRate = 1200000;
        break;
    case 4:
        frameRate = 12, bitRate = 2000000;
        break;
    // Takes 0, the default of the stored setting, as well as 2 and unknown values: 4 frames and
    // 720000, between the figures of 1 and 3.
    default:
        frameRate = 4, bitRate = 720000;
        break;
    }
}

void RecordPage::showError(const QString& text)
{
    if (m_sources.messageBox)
        m_sources.messageBox(1, tr("Recording err"), text, ZTMsgBox::Ok);
}

void RecordPage::slot_Start()
{
    // A missing source counts as no right, so nothing is recorded without a positive answer.
    if (!m_sources.hasRecordRight || !m_sources.hasRecordRight()) {
        const QString host = UIBusinessMgr::instance().hostText();
        if (m_sources.messageBox)
            m_sources.messageBox(
                0, tr("Tip"),
                tr("%1 does not permit record, if demand, please request to %2!").arg(host, host),
                ZTMsgBox::Ok);
        return;
    }
    // The warning comes only when the load check says no and a box can be shown; without a box the
    // recording goes ahead.
    if (m_sources.cpuIsEnough && !m_sources.cpuIsEnough() && m_sources.messageBox &&
        m_sources.messageBox(
            0, tr("Tip"),
            tr("Your CPU processing power is insufficient, are you still want to start to record?"),
            ZTMsgBox::Ok | ZTMsgBox::Cancel) == ZTMsgBox::Cancel)
        return;
    // Cleared now and set after initRecord has succeeded, so that openFileTarget does not point at
    // the previous recording when this one fails to initialize.
    m_lastPath.clear();
    MeetRecordParam param;
    // The folder must end in a separator, as none is added here. The path has no extension;
    // openFileTarget adds the one that fits the state.
    param.path = (m_sources.recordFolder ? m_sources.recordFolder() : QString()) +
                 QDateTime::currentDateTime().toString("yyyy-MM-dd_hh-mm-ss");
    qualityRates(m_sources.recordQuality ? m_sources.recordQuality() : 0, param.frameRate, param.bitRate);
    QScreen* screen = this->screen();
    const QList<QScreen*> screens = QGuiApplication::screens();
    param.screenIndex = int(screens.indexOf(screen));
    // Kept for makeTitleImage and makePauseImage, whose pictures then have the size of the
    // recording.
    m_recordSize = screen ? screen->geometry().size() : QSize(640, 480);
    param.resolution = m_recordSize;
    // Regions 0 and 1 pass 0, a higher one passes the id of this process.
    param.processId = (m_sources.recordRegion ? m_sources.recordRegion() : 0) > 1 ? int64_t(getpid()) : 0;

    MeetRecord* recorder = m_sources.recorder;
    if (!recorder || !recorder->initRecord(param)) {
        showError(tr("Initialization recording failed!"));
        return;
    }
    m_lastPath = param.path;
    // The title goes in between a successful initRecord and startRecord. m_state is left alone
    // here: it changes when the recorder sends its notice.
    recorder->appendInsertedSequence(makeTitleImage(), 5);
    if (!recorder->startRecord())
        showError(tr("Initialization recording failed!"));
}

// Lays out a widget that is never shown and renders it into an image. The card lives on the stack
// and takes its child widgets with it on return.
QImage RecordPage::makeTitleImage()
{
    QWidget card(this);
    card.setObjectName("recordMeetInfo");
    card.setAttribute(Qt::WA_DontShowOnScreen);
    card.setStyleSheet(
        "#recordMeetInfo{background-color: qradialgradient(spread:pad, cx:0.5, cy:0.5, radius:0.5, "
        "fx:0.5, fy:0.5, stop:0 rgba(5, 92, 211, 255), stop:1 rgba(0, 0, 0, 255));}"
        "QLabel{color: rgb(255, 255, 255);}");
    card.setAttribute(Qt::WA_StyledBackground);
    card.setFixedSize(m_recordSize.isValid() ? m_recordSize : QSize(734, 692));
    auto* layout = new QVBoxLayout(&card);
    auto* top = new QWidget(&card);
    top->setObjectName("RecTop");
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(top);
    icon->setObjectName("RecIcon");
    icon->setFixedSize(32, 32);
    icon->setPixmap(OemInfo::instance().appPixmap(32, 32));
    auto* product = new QLabel(OemInfo::instance().productName(), top);
    product->setObjectName("RecProduct");
    product->setStyleSheet("font: 12pt;");
    topRow->addWidget(icon);
    topRow->addWidget(product, 1);
    CMemberMgr* members = memberModule();
    auto* title = new QLabel(members ? members->getMeetingProperty("subject") : QString(), &card);
    title->setObjectName("RecTitle");
    title->setStyleSheet("font: bold 28pt;");
    title->setAlignment(Qt::AlignCenter);
    auto* desc = new QWidget(&card);
    desc->setObjectName("RecDesc");
    desc->setStyleSheet("QLabel{font: bold 18pt;}");
    auto* grid = new QGridLayout(desc);
    grid->setContentsMargins(30, 0, 0, 0);
    grid->addWidget(new QLabel(tr("Recording start time: ")), 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(new QLabel(QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm")), 0, 1,
                    Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(new QLabel(tr("Videos recorded by: ")), 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(new QLabel(members ? members->getNickname(members->getMyTermID()) : QString()), 1, 1,
                    Qt::AlignLeft | Qt::AlignVCenter);
    auto* bottom =
        new QLabel(OemInfo::instance().company() + " http://" + OemInfo::instance().webHost(), &card);
    bottom->setObjectName("RecBottom");
    bottom->setStyleSheet("font: 12pt;");
    bottom->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(top);
    // Three equal stretches spread the spare height evenly between the top line, subject, details
    // and bottom line.
    layout->addStretch();
    layout->addWidget(title);
    layout->addStretch();
    layout->addWidget(desc);
    layout->addStretch();
    layout->addWidget(bottom);
    // The card is never shown, and showing is what normally polishes a widget and runs its layout,
    // so both are forced before rendering.
    card.ensurePolished();
    layout->activate();
    QImage image(card.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled first.
    image.fill(Qt::black);
    card.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

QImage RecordPage::makePauseImage(int seconds) const
{
    QImage image(m_recordSize.isValid() ? m_recordSize : QSize(640, 480), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setPen(Qt::white);
    QFont font(tr("Courier New"), 24);
    font.setWeight(QFont::ExtraBold);
    font.setItalic(false);
    p.setFont(font);
    p.drawText(image.rect(), Qt::AlignCenter,
               tr("Recording paused, after %1 ...").arg(secondsToTimeText(seconds)));
    return image;
}

void RecordPage::slot_Pause()
{
    // Taken before the recorder is told, as the start of the pause that slot_Continue measures.
    m_pauseStartMs = m_sources.clock ? m_sources.clock() : 0;
    if (m_sources.recorder)
        m_sources.recorder->SetPause(true);
}

void RecordPage::slot_Continue()
{
    const uint32_t now = m_sources.clock ? m_sources.clock() : 0;
    // Unsigned subtraction stays right when the 32-bit clock wraps: paused at 4294967000 and
    // continued at 1704 gives 2000 ms, so 2 seconds.
    const int seconds = int(uint32_t(now - m_pauseStartMs) / 1000);
    MeetRecord* recorder = m_sources.recorder;
    if (!recorder)
        return;
    // A pause under 2 seconds leaves no card: 1999 ms comes out as 1. The card is handed over
    // before the pause is lifted, ahead of the resumed recording.
    if (seconds > 1)
        recorder->appendInsertedSequence(makePauseImage(seconds), 3);
    recorder->SetPause(false);
}

void RecordPage::stopRecording()
{
    // The state goes first: a notice the recorder sends from within stopRecord then follows
    // Stopping instead of being overwritten by it, and setRecordState can recognize the end of the
    // stop.
    setRecordState(kStateStopping);
    if (m_sources.recorder)
        m_sources.recorder->stopRecord(true);
}

void RecordPage::slot_Stop()
{
    stopRecording();
}

void RecordPage::slot_RecordStateChanged(MeetRecord::RECORD_STATE state)
{
    setRecordState(int(state));
}

void RecordPage::setRecordState(int state)
{
    kLog.write(1, "Record state: %s->%s", qPrintable(stateName(m_state)), qPrintable(stateName(state)));
    // Stopping to idle is the end of a recording, and the pop-up opens to show the file's size.
    // m_state has to change before that, since the pop-up reads it and would still say Stopping.
    if (m_state == kStateStopping && state == kStateIdle) {
        m_stop->setEnabled(true);
        m_state = state;
        m_desc->showPopup();
    }
    m_state = state;
    updateUi();
    followRecording();
}

// The caption's clock and the right matter only while a recording exists: an idle strip
// does not check, so an idle meeting stays asleep. The right is read afresh as checking
// resumes, so a change made while idle counts as it did before.
void RecordPage::followRecording()
{
    if (m_state == kStateIdle) {
        m_checkTimer.stop();
        return;
    }
    // A running check keeps its m_right. Reading it afresh on each state change could swallow a
    // loss: slot_ckTimeOut would see false both before and after, and not stop the recording.
    if (m_checkTimer.isActive())
        return;
    m_right = m_sources.hasRecordRight && m_sources.hasRecordRight();
    m_checkTimer.start();
}

QString RecordPage::captionText() const
{
    const QString time = secondsToTimeText(m_sources.recorder ? m_sources.recorder->recordedSeconds() : 0);
    switch (m_state) {
    case kStateIdle:
        return tr("Start record");
    case kStateStarting:
        return tr("starting...");
    case kStateRecording:
        return tr("Recorded: ") + time;
    case kStatePaused:
        return tr(" Pausing: ") + time;
    case kStateStopping:
        return tr("stopping...");
    default:
        return {};
    }
}

void RecordPage::updateUi()
{
    const bool education = UIBusinessMgr::instance().businessType() == 1;
    if (m_state == kStateIdle) {
        m_stop->hide();
        m_pause->hide();
        m_continue->hide();
        m_start->show();
    } else {
        m_start->hide();
        // Business type 1 gets neither pause nor continue; otherwise exactly one of them shows.
        m_pause->setVisible(m_state != kStatePaused && !education);
        m_continue->setVisible(m_state == kStatePaused && !education);
        m_stop->show();
    }
    // Stop stays in view while stopping, but cannot be pressed a second time.
    m_stop->setEnabled(m_state != kStateStopping);
    m_pause->setEnabled(m_state != kStateStopping);
    (m_state == kStateIdle ? m_start : m_stop)->setText(captionText());
    m_desc->updateInfo();
    if (m_places)
        m_places->update();
}

void RecordPage::slot_ckTimeOut()
{
    // Compared with the last answer, so that only a change acts: true to false stops the recording
    // and tells the user, and later false answers do not repeat it.
    const bool had = m_right;
    m_right = m_sources.hasRecordRight && m_sources.hasRecordRight();
    if (m_right && !had)
        updateUi();
    if (!m_right && had) {
        if (m_state != kStateIdle) {
            stopRecording();
            if (m_sources.showSysMsg)
                m_sources.showSysMsg(tr("Your lost recording rights, stop recording!"));
        }
        updateUi();
    }
    // Only the recording state redraws at each check, to advance the time in the caption.
    if (m_state == kStateRecording)
        updateUi();
}

void RecordPage::slot_err(QString err)
{
    // Stopped before the box opens, since showError returns only after messageBox does.
    stopRecording();
    if (m_sources.showSysMsg)
        m_sources.showSysMsg(err);
    showError(err);
}

QString RecordPage::openFileTarget() const
{
    QString path = m_lastPath;
    if (path.isEmpty())
        path = m_sources.recordFolder ? m_sources.recordFolder() : QString();
    // A path ending in x is looked for as x.recording while a recording exists and as x.mp4 once
    // the strip is idle.
    return path + (m_state != kStateIdle ? ".recording" : ".mp4");
}

void RecordPage::slot_OpenVideoFile()
{
    if (m_sources.showInExplorer)
        m_sources.showInExplorer(openFileTarget());
}

void RecordPage::slot_Config()
{
    systemSettingDlg::showDlg(this, 2, 0);
}

void RecordPage::slot_AppStart2Quit()
{
    if (m_state == kStateIdle || !m_sources.recorder)
        return;
    kLog.write(0, "stop record when AppStart2Quit");
    // Goes to the recorder directly and then waits, with quitWaitMs as the limit, so that the file
    // can be finished before the program ends.
    m_sources.recorder->stopRecord(true);
    // The recorder writes a fragmented file, playable as it stands: a recorder that does
    // not finish in time leaves it under its ".recording" name rather than hold the exit.
    if (!m_sources.recorder->waitRecordEnd(m_sources.quitWaitMs))
        kLog.write(2, "record not finished at quit, file left as .recording");
}
