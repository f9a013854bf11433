/*
 * Shows the media state, position, volume and definition, and turns clicks into signals, services
 * or direct module calls. Play, pause, stop and the list leave as signals for the player to carry
 * out, while seeking and the definition level go straight to the module and the volume to a
 * service. The buttons do not change the play icon or the full-screen pair themselves: these
 * follow when setMediaState and setFullScreen are called. The progress slider serves both as
 * display and as seek control, so each change made by the program has to be marked with the
 * kSelfMove property.
 */
#include "meeting/media/ui/MediaToolBar.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/modules/MediaMgr.h"
#include "meeting/media/ui/QClickSlider.h"
#include "meeting/widgets/CToolTip.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Set while the bar moves the progress itself, so that the change is not taken for a seek.
const char* const kSelfMove = "APPCFG";
// The volume tip comes once per process.
bool g_volumeTipPending = true;

// The argument is the upper colour of the filled part left of the handle, the only thing in which
// the progress and volume sliders differ.
QString sliderStyle(const char* fromColour)
{
    return QStringLiteral(
               "QSlider::groove:horizontal { height: 2px; background: qlineargradient(x1:0, y1:0, x2:0, "
               "y2:1, stop:0 #353535, stop:1 #000000); }"
               "QSlider::handle:horizontal { background: white; width: 8px; margin: -3px 0; "
               "border-radius: 4px; }"
               "QSlider::add-page:horizontal { background: #353535; }"
               "QSlider::sub-page:horizontal { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
               "stop:0 %1, stop:1 #0064FA); }")
        .arg(QLatin1String(fromColour));
}

} // namespace

MediaToolBar::MediaToolBar(QWidget* parent, MediaUiServices services)
    : QFrame(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("mediaToolBar"));
    resize(737, 87);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(9, 0, 9, 0);

    m_progressArea = new QWidget(this);
    m_progressArea->setObjectName(QStringLiteral("PlayProgressArea"));
    auto* progressRow = new QHBoxLayout(m_progressArea);
    progressRow->setSpacing(6);
    progressRow->setContentsMargins(0, 0, 0, 0);
    m_progress = new QClickSlider(Qt::Horizontal, m_progressArea);
    m_progress->setObjectName(QStringLiteral("PlayProgressBar"));
    m_progress->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_progress->setSingleStep(5);
    m_progress->setPageStep(10);
    m_progress->setInvertedControls(true);
    m_progress->setCursor(Qt::PointingHandCursor);
    m_progress->setStyleSheet(sliderStyle("#50B4FF"));
    m_playTime = new QLabel(QStringLiteral("00:00:00"), m_progressArea);
    m_playTime->setObjectName(QStringLiteral("PlayTimelabel"));
    auto* slash = new QLabel(QStringLiteral("/"), m_progressArea);
    slash->setObjectName(QStringLiteral("label_2"));
    m_totalTime = new QLabel(QStringLiteral("00:00:00"), m_progressArea);
    m_totalTime->setObjectName(QStringLiteral("TotalTimelabel"));
    for (QLabel* label : {m_playTime, slash, m_totalTime})
        label->setStyleSheet(QStringLiteral("color: white;"));
    progressRow->addWidget(m_progress);
    progressRow->addWidget(m_playTime);
    progressRow->addWidget(slash);
    progressRow->addWidget(m_totalTime);
    layout->addWidget(m_progressArea);

    auto* ctrlArea = new QWidget(this);
    ctrlArea->setObjectName(QStringLiteral("MediaCtrlArea"));
    ctrlArea->setStyleSheet(
        QStringLiteral("QToolButton { color: white; background: black; border-radius: 3px; }"
                       "#mediaSizeBtn, #MediaDefinitionBtn, #MediaFullBtn, #MediaExitFullBtn, "
                       "#MediaListBtn { border: 1px solid black; }"
                       "#mediaSizeBtn:hover, #MediaDefinitionBtn:hover, #MediaFullBtn:hover, "
                       "#MediaExitFullBtn:hover, #MediaListBtn:hover { border: 1px solid "
                       "rgb(155, 155, 155); }"));
    auto* ctrlRow = new QHBoxLayout(ctrlArea);
    ctrlRow->setSpacing(2);
    ctrlRow->setContentsMargins(0, 0, 0, 0);
    m_playing = new QLabel(ctrlArea);
    m_playing->setObjectName(QStringLiteral("Playinglabel"));
    m_playing->setFixedWidth(250);
    // Holds a file name, which as plain text is shown literally even if it looks like markup.
    m_playing->setTextFormat(Qt::PlainText);
    m_playing->setStyleSheet(QStringLiteral("color: white;"));
    ctrlRow->addWidget(m_playing);
    ctrlRow->addStretch(1);
    m_stopBtn = toolButton(QStringLiteral("MediaStopBtn"), tr("Stop"), QStringLiteral(":/Res/stopBtn.png"),
                           QSize(50, 50), QSize(50, 50), true);
    m_playBtn = toolButton(QStringLiteral("MediaPlayBtn"), tr("Paly/Pause"),
                           QStringLiteral(":/Res/playBtn.png"), QSize(50, 50), QSize(50, 50), true);
    ctrlRow->addWidget(m_stopBtn);
    ctrlRow->addWidget(m_playBtn);
    ctrlRow->addStretch(1);
    m_volumeBtn = toolButton(QStringLiteral("VolumeBtn"), tr("Mute"), QStringLiteral(":/Res/volume.png"),
                             QSize(24, 24), QSize(24, 24), false);
    m_volumeBtn->setCheckable(true);
    m_volume = new QClickSlider(Qt::Horizontal, ctrlArea);
    m_volume->setObjectName(QStringLiteral("VolumeCtrlBar"));
    m_volume->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_volume->setFixedWidth(100);
    m_volume->setInvertedControls(true);
    m_volume->setCursor(Qt::PointingHandCursor);
    m_volume->setStyleSheet(sliderStyle("#4EAAFA"));
    ctrlRow->addWidget(m_volumeBtn);
    ctrlRow->addWidget(m_volume);
    ctrlRow->addSpacing(20);
    m_sizeBtn = toolButton(QStringLiteral("mediaSizeBtn"), tr("Video Size"), QString(), QSize(40, 24),
                           QSize(), false);
    m_sizeBtn->setFixedWidth(60);
    m_defBtn = toolButton(QStringLiteral("MediaDefinitionBtn"), tr("Definition"), QString(), QSize(40, 24),
                          QSize(), false);
    m_fullBtn = toolButton(QStringLiteral("MediaFullBtn"), tr("Full Screen"),
                           QStringLiteral(":/Res/fullScreen1.png"), QSize(24, 24), QSize(20, 20), true);
    m_exitFullBtn =
        toolButton(QStringLiteral("MediaExitFullBtn"), tr("Exit Full Screen"),
                   QStringLiteral(":/Res/exitFullScreen1.png"), QSize(24, 24), QSize(20, 20), true);
    m_listBtn = toolButton(QStringLiteral("MediaListBtn"), tr("Play List"),
                           QStringLiteral(":/Res/MediaList.png"), QSize(24, 24), QSize(20, 20), true);
    for (QToolButton* b : {m_sizeBtn, m_defBtn, m_fullBtn, m_exitFullBtn, m_listBtn})
        ctrlRow->addWidget(b);
    layout->addWidget(ctrlArea);

    // Neither the tip nor the two menus below get a parent, so the destructor has to delete them.
    // The action groups are children of their menus and go with them.
    m_tip = new CToolTip(nullptr);
    m_listShown = false;
    connect(m_stopBtn, &QToolButton::clicked, this, &MediaToolBar::ss_mediaStopPlay);
    connect(m_playBtn, &QToolButton::clicked, this, &MediaToolBar::ss_mediaStartPlay);
    connect(m_volumeBtn, &QToolButton::clicked, this, &MediaToolBar::ss_VolumeBtnClicked);
    connect(m_sizeBtn, &QToolButton::clicked, this, &MediaToolBar::ss_mediaSizeBtnClicked);
    connect(m_defBtn, &QToolButton::clicked, this, &MediaToolBar::ss_MediaDefBtnClicked);
    connect(m_fullBtn, &QToolButton::clicked, this, &MediaToolBar::ss_FullScreenBtnClicked);
    connect(m_exitFullBtn, &QToolButton::clicked, this, &MediaToolBar::ss_ExitFullScreenBtnClicked);
    connect(m_listBtn, &QToolButton::clicked, this, &MediaToolBar::ss_ListBtnClicked);
    qRegisterMetaType<MediaPicFrame::SHOW_MODE>("MediaPicFrame::SHOW_MODE");

    m_sizeMenu = new QMenu;
    m_sizeGroup = new QActionGroup(m_sizeMenu);
    m_sizeGroup->setExclusive(true);
    QAction* actual = m_sizeMenu->addAction(tr("original size"));
    actual->setData(int(MediaPicFrame::SHOW_ACTUAL_SIZE));
    QAction* scaling = m_sizeMenu->addAction(tr("scaling"));
    scaling->setData(int(MediaPicFrame::SHOW_SCALING));
    for (QAction* a : {actual, scaling}) {
        a->setCheckable(true);
        m_sizeGroup->addAction(a);
    }
    // setChecked does not raise the group's triggered signal, so no show mode is sent at
    // construction; the picture frame has to start in scaling mode by itself to match this entry.
    scaling->setChecked(true);
    m_sizeBtn->setText(scaling->text());
    connect(m_sizeGroup, &QActionGroup::triggered, this, &MediaToolBar::slot_onSetDisplayScale);

    m_defMenu = new QMenu;
    m_defGroup = new QActionGroup(m_defMenu);
    m_defGroup->setExclusive(true);
    // The menu ends at HD. The UD level has no entry and is reached only by following a wide
    // picture, which applyLevel handles separately.
    for (int level = MediaMgr::VDEF_LD; level <= MediaMgr::VDEF_HD; ++level) {
        QAction* a = m_defMenu->addAction(levelName(level));
        a->setCheckable(true);
        a->setData(level);
        m_defGroup->addAction(a);
    }
    connect(m_defGroup, &QActionGroup::triggered, this, &MediaToolBar::slot_onSetVideoDefinition);
    // slot_onSetVideoDefinition returns early if the chosen level equals m_level. 4 lies outside
    // the levels 0 to 3 that levelName knows, so the SD choice below counts as a change and sets
    // the button text and the module's level.
    m_level = 4;
    slot_onSetVideoDefinition(findDefinitionAction(MediaMgr::VDEF_SD));

    m_volume->setRange(0, 255);
    m_volume->setValue(255);
    // valueChanged is not connected yet, so setting the slider does not reach the service and the
    // start volume has to be sent explicitly.
    setVolume(255);
    resetTimes();
    m_muted = false;
    connect(m_volume, &QSlider::valueChanged, this, &MediaToolBar::ss_volumeVarChanged);
    connect(m_volume, &QSlider::sliderMoved, this, &MediaToolBar::ss_sliderMoved);
    connect(m_progress, &QSlider::valueChanged, this, &MediaToolBar::ss_valueChanged);
    connect(m_progress, &QSlider::sliderMoved, this, &MediaToolBar::ss_valueMoved);
    setMediaState(Conference::MEDIA_IDLE);
    setFullScreen(false);
}

MediaToolBar::~MediaToolBar()
{
    delete m_tip;
    delete m_sizeMenu;
    delete m_defMenu;
}

// The button is created as a child of the bar and moves to the control area when its row layout
// takes it in; that area's style sheet then applies. The name matters, since the style sheet
// selects some buttons by it. Without an icon the icon size is ignored, so callers pass an empty
// one.
QToolButton* MediaToolBar::toolButton(const QString& name, const QString& tip, const QString& icon,
                                      QSize size, QSize iconSize, bool autoRaise)
{
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setFixedSize(size);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoRaise(autoRaise);
    b->setFocusPolicy(Qt::NoFocus);
    if (!icon.isEmpty()) {
        b->setIcon(QIcon(icon));
        b->setIconSize(iconSize);
    }
    return b;
}

Conference::MEDIA_STATE MediaToolBar::mediaState() const
{
    MediaMgr* media = m_services.media ? m_services.media() : nullptr;
    Conference::MediaInfo* info = media ? media->getMediaState() : nullptr;
    return info ? info->state : Conference::MEDIA_IDLE;
}

// Prefers the module's name for the level. Without a module the built-in table covers 0 to 3, and
// any other level gives an empty string.
QString MediaToolBar::levelName(int level) const
{
    MediaMgr* media = m_services.media ? m_services.media() : nullptr;
    if (media)
        return media->getDefinitionName(level);
    static const char* const names[] = {"LD", "SD", "HD", "UD"};
    return level >= 0 && level <= 3 ? QString::fromLatin1(names[level]) : QString();
}

// Takes whole seconds: 3725 gives 1 hour, 62 % 60 = 2 minutes and 5 seconds, so "01:02:05". Two
// digits are a minimum, so 360000 becomes "100:00:00".
QString MediaToolBar::formatTime(int s)
{
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Judges by width alone, with each limit belonging to the lower level: 640 is still SD, 641 is HD
// and 961 is UD. An invalid size has width -1 and counts as LD.
int MediaToolBar::levelOfSize(const QSize& size)
{
    const int w = size.width();
    if (w <= 480)
        return MediaMgr::VDEF_LD;
    if (w <= 640)
        return MediaMgr::VDEF_SD;
    if (w <= 960)
        return MediaMgr::VDEF_HD;
    return MediaMgr::VDEF_UD;
}

// One button has three meanings, chosen by the module's state at the click and not by the icon.
// The icon stays until setMediaState is called, so a pause that was not carried out does not leave
// the wrong symbol.
void MediaToolBar::ss_mediaStartPlay()
{
    switch (mediaState()) {
    case Conference::MEDIA_PLAYING:
        emit s_pauseMedia(true);
        break;
    case Conference::MEDIA_PAUSED:
        emit s_pauseMedia(false);
        break;
    default:
        emit s_startPlayMedia();
        break;
    }
}

void MediaToolBar::ss_mediaStopPlay()
{
    emit s_stopPlayMedia();
}

void MediaToolBar::ss_ListBtnClicked()
{
    m_listShown = !m_listShown;
    emit s_showPlayList(m_listShown);
}

void MediaToolBar::setMediaState(Conference::MEDIA_STATE state)
{
    m_playBtn->setIcon(QIcon(state == Conference::MEDIA_PLAYING ? QStringLiteral(":/Res/pauseBtn.png")
                                                                : QStringLiteral(":/Res/playBtn.png")));
    if (state == Conference::MEDIA_IDLE) {
        // resetTimes also clears the title label, so the idle text has to be set after it.
        resetTimes();
        m_playing->setText(tr("Media"));
        return;
    }
    // The name comes from the module's media info and not from the player's own path, so it is
    // also right when another member shares. Only the last extension is cut off: "talk.part1.mp4"
    // shows as "talk.part1".
    MediaMgr* media = m_services.media ? m_services.media() : nullptr;
    Conference::MediaInfo* info = media ? media->getMediaState() : nullptr;
    const QString name = info ? QString::fromStdString(info->mediaName) : QString();
    m_playing->setText(tr("playing:%1").arg(QFileInfo(name).completeBaseName()));
}

// setValue emits valueChanged before it returns, so the mark has to be set around it. Without the
// mark, each picture that moves the bar would be sent back to the module as a seek. The label
// shows the given second even if the slider limits it to its range.
void MediaToolBar::setPosition(int s)
{
    m_playTime->setText(formatTime(s));
    m_progress->setProperty(kSelfMove, 1);
    m_progress->setValue(s);
    m_progress->setProperty(kSelfMove, 0);
}

void MediaToolBar::setDuration(int s)
{
    if (s <= 0)
        return;
    // A shorter range can push the slider value down and so emit valueChanged: with the handle at
    // 90, a new length of 60 moves it to 60, which would be sent as a seek. setPosition sets and
    // clears the mark for itself.
    m_progress->setProperty(kSelfMove, 1);
    m_progress->setRange(0, s);
    m_progress->setProperty(kSelfMove, 0);
    m_totalTime->setText(formatTime(s));
    setPosition(0);
}

void MediaToolBar::resetTimes()
{
    m_playing->clear();
    m_totalTime->setText(QStringLiteral("00:00:00"));
    setPosition(0);
}

// Reached by any change of the slider value; only unmarked ones, made by the user, become a seek.
// The range is set in seconds, so the value passed on is in seconds too.
void MediaToolBar::ss_valueChanged(int value)
{
    if (m_progress->property(kSelfMove).toInt() != 0)
        return;
    if (MediaMgr* media = m_services.media ? m_services.media() : nullptr)
        media->setPlayPos(value);
}

// While the handle is dragged, Qt emits sliderMoved before the valueChanged of the same step, so
// clearing the mark here makes sure the drag is taken as a seek.
void MediaToolBar::ss_valueMoved(int)
{
    m_progress->setProperty(kSelfMove, 0);
}

// Limits the value to the slider's range, so 300 is sent as 255 and -5 as 0. It changes neither
// the slider nor the mute flag, which lets the mute button send 0 and keep the slider's place.
void MediaToolBar::setVolume(int volume)
{
    if (m_services.setMediaVolume)
        m_services.setMediaVolume(std::clamp(volume, 0, 255));
}

void MediaToolBar::ss_VolumeBtnClicked()
{
    // clicked comes after the button has toggled, so checked means that the sound is to go off
    // now. Switching it on again takes the slider's present value: mute at 255, drag to 100,
    // unmute, and 100 is sent.
    if (m_volumeBtn->isChecked()) {
        m_volumeBtn->setIcon(QIcon(QStringLiteral(":/Res/Mute.png")));
        setVolume(0);
        m_muted = true;
    } else {
        m_volumeBtn->setIcon(QIcon(QStringLiteral(":/Res/volume.png")));
        setVolume(m_volume->value());
        m_muted = false;
    }
    m_volumeBtn->setIconSize(QSize(24, 24));
}

void MediaToolBar::ss_volumeVarChanged(int var)
{
    // While muted, the slider only remembers the new value; sending it would turn the sound on
    // with the button still showing mute.
    if (!m_muted)
        setVolume(var);
}

// sliderMoved comes only from dragging the handle, so volume changes by wheel, keys or program do
// not use up the tip.
void MediaToolBar::ss_sliderMoved(int)
{
    if (!g_volumeTipPending)
        return;
    g_volumeTipPending = false;
    ToolTipParam style;
    style.showTime = 6000;
    m_tip->setStyleInfo(style);
    m_tip->showNear(m_volume, tr("Tip: Adjust the volume will affect all participants."));
}

void MediaToolBar::ss_mediaSizeBtnClicked()
{
    // The offset is counted from the button's top left corner, so the menu opens above the button
    // and not over the area below the bar.
    m_sizeMenu->popup(m_sizeBtn->mapToGlobal(QPoint(0, 0)) + QPoint(-10, -60));
}

void MediaToolBar::ss_MediaDefBtnClicked()
{
    m_defMenu->popup(m_defBtn->mapToGlobal(QPoint(0, 0)) + QPoint(-10, -60));
}

void MediaToolBar::slot_onSetDisplayScale(QAction* action)
{
    if (!action)
        return;
    m_sizeBtn->setText(action->text());
    emit s_setShowMode(MediaPicFrame::SHOW_MODE(action->data().toInt()));
}

QAction* MediaToolBar::findDefinitionAction(int level) const
{
    for (QAction* a : m_defGroup->actions())
        if (a->data().toInt() == level)
            return a;
    return nullptr;
}

// Brings menu, button text and module to one level. action is null for a level without an entry.
// Checking an entry here does not raise the group's triggered signal, so slot_onSetVideoDefinition
// is not entered again.
void MediaToolBar::applyLevel(QAction* action, int level)
{
    if (action) {
        action->setChecked(true);
        m_defBtn->setText(action->text());
    } else if (QAction* checked = m_defGroup->checkedAction()) {
        // A level beyond the menu (pictures wider than 960): no entry stays checked.
        checked->setChecked(false);
        m_defBtn->setText(levelName(level));
    } else {
        m_defBtn->setText(levelName(level));
    }
    m_level = level;
    if (MediaMgr* media = m_services.media ? m_services.media() : nullptr)
        media->setVDefinition(level);
}

void MediaToolBar::slot_onSetVideoDefinition(QAction* action)
{
    if (!action)
        return;
    const int chosen = action->data().toInt();
    if (chosen == m_level)
        return;
    if (mediaState() != Conference::MEDIA_IDLE) {
        // While media is open, a level above that of the picture is refused: for a picture 640
        // wide, v is SD, so HD is turned down while LD is accepted. With no picture width known,
        // UD is assumed and no menu entry is refused.
        const int v = m_pictureSize.width() > 0 ? levelOfSize(m_pictureSize) : int(MediaMgr::VDEF_UD);
        if (v < chosen) {
            ToolTipParam style;
            style.showTime = 3000;
            m_tip->setStyleInfo(style);
            m_tip->showNear(
                m_defBtn,
                tr("Tip: The video is %1, %2 mode can not be set.").arg(levelName(v), levelName(chosen)));
            // The click has already checked the refused entry, so the menu must be put back.
            // Unchecking it explicitly matters when the level in use has no entry: then no other
            // entry gets checked to displace it.
            action->setChecked(false);
            if (QAction* current = findDefinitionAction(m_level))
                current->setChecked(true);
            return;
        }
    }
    applyLevel(action, chosen);
}

// Only lowers the level: at SD, a picture 480 wide brings it down to LD, while one 1280 wide
// leaves SD in place. The size is kept for the check in slot_onSetVideoDefinition.
void MediaToolBar::setVideoSize(const QSize& size)
{
    m_pictureSize = size;
    if (levelOfSize(size) < m_level)
        followPictureSize(size);
}

// Moves the level up as well as down, unlike setVideoSize. It may be called for each picture, so
// an unchanged level returns before the module is touched.
void MediaToolBar::followPictureSize(const QSize& size)
{
    const int level = levelOfSize(size);
    if (level == m_level)
        return;
    applyLevel(findDefinitionAction(level), level);
}

void MediaToolBar::setPresenterMode(bool p)
{
    // A fixed height replaces the minimum and maximum that the player gave the bar.
    setFixedHeight(p ? kPresenterHeight : kViewerHeight);
    for (QWidget* w : {static_cast<QWidget*>(m_progressArea), static_cast<QWidget*>(m_stopBtn),
                       static_cast<QWidget*>(m_playBtn), static_cast<QWidget*>(m_volumeBtn),
                       static_cast<QWidget*>(m_volume), static_cast<QWidget*>(m_listBtn)})
        w->setVisible(p);
    // Viewers still see the definition on the button but cannot open its menu; the size and
    // full-screen buttons stay usable for them.
    m_defBtn->setEnabled(p);
}

void MediaToolBar::setFullScreen(bool full)
{
    m_fullBtn->setVisible(!full);
    m_exitFullBtn->setVisible(full);
}

void MediaToolBar::ss_FullScreenBtnClicked()
{
    if (m_services.triggerAction)
        m_services.triggerAction(ACT_FULL_SCREEN);
}

void MediaToolBar::ss_ExitFullScreenBtnClicked()
{
    if (m_services.triggerAction)
        m_services.triggerAction(ACT_EXIT_FULL_SCREEN);
}

void MediaToolBar::changeFullScreenState()
{
    // isVisibleTo asks whether the button would show if the bar did, so the answer is right even
    // while the bar itself is hidden. The button pair thus serves as the record of the full-screen
    // state.
    if (m_services.triggerAction)
        m_services.triggerAction(m_fullBtn->isVisibleTo(this) ? ACT_FULL_SCREEN : ACT_EXIT_FULL_SCREEN);
}
