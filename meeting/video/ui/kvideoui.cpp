/*
 * Shows one camera in one tile and handles the labels, tool bar, menus, photos and dragging on it.
 * Changes of camera, pause, visibility or member video status lead to updateReceiving(), which
 * registers the tile with the controller or takes it out again. While registered, the tile takes
 * frames through showFrame(), and a timer turns Showing into Waiting when they stay away. Paused
 * is the third state and keeps the last picture. A drop is only reported by a signal; exchange()
 * swaps the cameras and pictures of two tiles.
 */
#include "meeting/video/ui/kvideoui.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/app/MemberMenu.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/SystemInfo.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/video/ui/KMainVideo.h"
#include "meeting/video/ui/KVideoUiController.h"
#include "meeting/video/ui/VideoUiModules.h"
#include "meeting/video/ui/videoUiBar.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/FileHelpers.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QDrag>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

using namespace videoui;

// Both flags are shared by all tiles. The first is never set back, so the notice about processor
// load starts at most once per process; the second tells whether it is being drawn now.
bool KVideoUI::s_cpuNoticeShown = false;
bool KVideoUI::s_cpuNoticeVisible = false;

namespace {
constexpr int kVideoSettingsAction = 41;
constexpr int kCpuNoticeMs = 15000;
constexpr int kCpuNoticePercent = 95;

KVideoUiController* controller()
{
    return KVideoUiController::current();
}

} // namespace

// The drag runs its own event loop, in which the source tile can be destroyed. Following its
// destroyed signal turns the pointer to null, so dropEvent() never meets a dangling one.
MyDragMimeData::MyDragMimeData(QWidget* source) : m_source(source)
{
    if (source)
        connect(source, &QObject::destroyed, this, &MyDragMimeData::slot_destroyed);
}

void MyDragMimeData::slot_destroyed()
{
    m_source = nullptr;
}

KVideoUI::KVideoUI(int kind, QWidget* parent) : QWidget(parent)
{
    // Makes the pointer type known by name, which Qt needs to carry it in a queued signal.
    qRegisterMetaType<KVideoUI*>("KVideoUI*");
    buildForm();
    // Qt no longer clears the background before painting, so paintEvent() has to cover the whole
    // rectangle each time.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_name->hide();
    m_name->clear();
    m_pause->hide();
    m_hd->hide();
    m_close->hide();
    CAppDataSaveFile* store = getAppDataSaveFile();
    // Decided once here: a later setKind() or a changed setting does not show or hide the speed
    // label of an existing tile.
    const bool speedShown = store && store->getInt(AppData::showVSpeedInfo, 0) != 0 && kind != 1;
    m_speed->clear();
    m_speed->setVisible(speedShown);
    m_noDataTimer.setInterval(kNoDataMs);

    m_saveAsAction = new QAction(tr("Photo Save As..."), this);
    m_createDocAction = new QAction(tr("Create doc presentation by photo"), this);
    m_hideLocalAction = new QAction(tr("Do not show"), this);
    m_hideLocalAction->setCheckable(true);
    // The action carries its mode as data, like the mode entries built in the context menu;
    // onLocalVideoModeChange() reads it from the sender.
    m_hideLocalAction->setData(0);
    connect(m_saveAsAction, &QAction::triggered, this, &KVideoUI::OnSaveAsClicked);
    connect(m_createDocAction, &QAction::triggered, this, &KVideoUI::OnCreateWbClicked, Qt::UniqueConnection);
    connect(m_hideLocalAction, &QAction::triggered, this, &KVideoUI::onLocalVideoModeChange);
    connect(&m_noDataTimer, &QTimer::timeout, this, &KVideoUI::slot_recvDataTimer);
    if (VideoMgr* v = video())
        connect(v, &VideoMgr::s_speedStatic, this, &KVideoUI::slot_speedStatic);
    if (CMemberMgr* m = members()) {
        connect(m, &CMemberMgr::s_nicknameChanged, this, &KVideoUI::slot_nicknameChanged);
        connect(m, &CMemberMgr::s_videoStatus, this, &KVideoUI::slot_videoStatus);
        // A tile can be given a member before the member table has them (the main video
        // follows the presenter's focus as soon as it is told): the name arrives with them.
        connect(m, &CMemberMgr::s_entered, this, [this](short termId, bool) {
            if (termId == m_termId)
                refreshName();
        });
    }
    connect(m_close, &QToolButton::clicked, this, &KVideoUI::onCloseUi);
    // Comes last because it sets up the close button and the name label, which must exist by then.
    setKind(kind);
}

KVideoUI::~KVideoUI()
{
    // Counterpart of registerTile() for a tile destroyed while receiving. The controller is looked
    // up anew, since it may be gone by now.
    if (m_registered)
        if (KVideoUiController* c = controller())
            c->unregisterTile(this);
}

void KVideoUI::buildForm()
{
    setObjectName("VideoUI");
    auto* vertical = new QVBoxLayout(this);
    vertical->setObjectName("verticalLayout");
    vertical->setSpacing(2);
    vertical->setContentsMargins(2, 2, 2, 2);
    auto* topBar = new QWidget(this);
    topBar->setObjectName("topBar");
    topBar->setFixedHeight(22);
    auto* top = new QHBoxLayout(topBar);
    top->setObjectName("horizontalLayout");
    top->setContentsMargins(0, 0, 0, 0);
    m_name = new QLabel(topBar);
    m_name->setObjectName("VUI_nikeName");
    m_name->setTextFormat(Qt::PlainText);
    m_name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pause = new QLabel(QCoreApplication::translate("VideoUI", "paused"), topBar);
    m_pause->setObjectName("VUI_pause");
    m_pause->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_hd = new QLabel(QCoreApplication::translate("VideoUI", "HD"), topBar);
    m_hd->setObjectName("VUI_HD");
    m_hd->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* closeColumn = new QVBoxLayout;
    closeColumn->setObjectName("verticalLayout_2");
    closeColumn->setSpacing(0);
    m_close = new QToolButton(topBar);
    m_close->setObjectName("Oid_UiClostBtn");
    m_close->setText(QCoreApplication::translate("VideoUI", "x"));
    m_close->setFixedSize(10, 10);
    closeColumn->addWidget(m_close);
    closeColumn->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    top->addWidget(m_name);
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    top->addWidget(m_pause);
    top->addWidget(m_hd);
    top->addLayout(closeColumn);
    auto* speedRow = new QWidget(this);
    speedRow->setObjectName("widget");
    auto* speed = new QHBoxLayout(speedRow);
    speed->setObjectName("horizontalLayout_2");
    speed->setContentsMargins(0, 0, 0, 0);
    m_speed = new QLabel(QCoreApplication::translate("VideoUI", "speed"), speedRow);
    m_speed->setObjectName("VUI_speed");
    speed->addWidget(m_speed);
    speed->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    vertical->addWidget(topBar);
    vertical->addWidget(speedRow);
    vertical->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The labels sit on the picture: light text on a shade stays readable on any video.
    setStyleSheet("QLabel#VUI_nikeName, QLabel#VUI_pause, QLabel#VUI_HD, QLabel#VUI_speed {"
                  "color: white; background: rgba(0, 0, 0, 110); padding: 0 3px; }");
}

// The kind decides what the close button means and whether it is shown; a wall tile has it only
// while it holds a member. Kinds not listed leave the button as it was.
void KVideoUI::setKind(int kind)
{
    m_kind = kind;
    switch (kind) {
    case KVideoUiControl::OwnMainTile:
        m_close->setToolTip(tr("Do not show local video"));
        m_close->show();
        break;
    case KVideoUiControl::WallTile:
        m_close->setToolTip(tr("Opt out"));
        m_close->setVisible(m_termId != 0);
        break;
    case KVideoUiControl::MainSecondTile:
        m_close->setToolTip(tr("Do not show the second video"));
        m_close->show();
        break;
    case KVideoUiControl::SettingsPreview:
    case KVideoUiControl::ThumbnailTile:
    case KVideoUiControl::WallFocusTile:
    case KVideoUiControl::MainFocusTile:
        m_close->hide();
        break;
    default:
        break;
    }
    layoutOverlays();
    refreshName();
}

QString KVideoUI::videoId() const
{
    return videoIdText(m_termId, m_camId);
}

// Reads the form that videoId() writes: "12.2" is terminal 12, camera 2. Without a dot the camera
// is 1, and an empty text gives terminal 0, which stands for an empty tile.
void KVideoUI::setVideoId(const QString& id)
{
    const QStringList parts = id.split('.');
    const short termId = parts.value(0).isEmpty() ? 0 : static_cast<short>(parts.value(0).toInt());
    const qint8 camId = parts.size() > 1 ? static_cast<qint8>(parts.value(1).toInt()) : 1;
    setTermCam(termId, camId);
}

// Setting the same camera again returns early, so it neither drops the picture nor emits a signal.
void KVideoUI::setTermCam(short termId, qint8 camId)
{
    if (termId == m_termId && camId == m_camId)
        return;
    if ((m_kind == KVideoUiControl::OwnMainTile || m_kind == KVideoUiControl::SettingsPreview) &&
        termId != myTermId())
        zlog::Video.error("Local video window set other termid!");
    // Must run while the ids still name the old camera, so that the tile is unregistered as it was
    // registered. False clears the picture even of a paused tile; otherwise the old member's image
    // would stay under the new name.
    stopReceiving(false);
    m_termId = termId;
    m_camId = camId;
    if (m_bar)
        m_bar->setTermId(termId);
    // m_receiving is false at this point, so this starts receiving anew if the new camera
    // qualifies, without a separate path for the change.
    updateReceiving();
    if (isPaused() && m_continue)
        m_continue->setVisible(termId != 0);
    if (m_kind == KVideoUiControl::WallTile)
        m_close->setVisible(termId != 0);
    m_name->setVisible(termId != 0);
    refreshName();
    updatePauseLabel();
    m_speed->clear();
    emit s_videoContextChange();
}

// The one place that decides whether the tile receives. Whatever alters one of these conditions
// calls it afterwards, and repeated calls do nothing while the answer stays the same. The settings
// preview does not depend on the member's video status.
void KVideoUI::updateReceiving()
{
    const bool want = m_termId != 0 && m_state != Paused && isVisible() &&
                      (m_kind == KVideoUiControl::SettingsPreview || videoOpen(m_termId));
    if (want == m_receiving)
        return;
    if (want)
        startReceiving();
    else
        stopReceiving(isPaused());
}

void KVideoUI::startReceiving()
{
    // Started before any frame has come, so a camera that never delivers also ends up in the
    // waiting state.
    m_noDataTimer.start();
    if (m_state == Waiting)
        m_state = Showing;
    // showFrame() drops everything while this is false, so it is set before the registration that
    // can bring frames.
    m_receiving = true;
    if (KVideoUiController* c = controller()) {
        c->registerTile(this);
        m_registered = true;
    }
}

void KVideoUI::stopReceiving(bool keepImage)
{
    m_noDataTimer.stop();
    // Only Waiting is reset; a paused tile has to stay paused through a change of camera.
    if (m_state == Waiting)
        m_state = Showing;
    if (!keepImage)
        clearImage();
    m_receiving = false;
    if (m_registered) {
        if (KVideoUiController* c = controller())
            c->unregisterTile(this);
        m_registered = false;
    }
}

// m_image only points into the bytes of m_frameData, so the two must always be dropped together.
void KVideoUI::clearImage()
{
    m_hd->hide();
    m_frameData.clear();
    m_image = QImage();
    update();
}

void KVideoUI::setImage(const QByteArray& data, const QSize& size)
{
    const bool wasNull = m_image.isNull();
    // Shared, not copied: a picture's producers write only into memory nobody else holds,
    // so these bytes stay as they are while the tile keeps them.
    m_frameData = data;
    // A picture needs four bytes per pixel: 640 x 480 takes 1228800 bytes, and a shorter buffer
    // leaves the tile without a picture rather than reading past its end. The product is taken in
    // 64 bits, as 30000 x 30000 x 4 would overflow an int.
    if (size.width() <= 0 || size.height() <= 0 ||
        static_cast<qint64>(size.width()) * size.height() * 4 > m_frameData.size()) {
        m_frameData.clear();
        m_image = QImage();
    } else {
        // This constructor copies nothing, so the image is valid only as long as m_frameData holds
        // the bytes. Rows follow each other without padding.
        m_image = QImage(reinterpret_cast<const uchar*>(m_frameData.constData()), size.width(), size.height(),
                         size.width() * 4, QImage::Format_ARGB32);
    }
    update();
    // The bar is refreshed only when the tile gains or loses a picture, not for each frame.
    if (wasNull != m_image.isNull() && m_bar)
        m_bar->refresh();
}

// Entry for live frames. Frames that still arrive after a pause, an unregistration or the closing
// of the member's video are dropped, so they cannot bring back a cleared picture. Level 1 shows
// "HD", anything higher "UD", and 0 or less hides the label.
void KVideoUI::showFrame(const QByteArray& data, const QSize& size, int level)
{
    if (!m_receiving || isPaused() || data.isEmpty())
        return;
    if (m_kind != KVideoUiControl::SettingsPreview && !videoOpen(m_termId))
        return;
    setImage(data, size);
    m_hd->setVisible(level > 0);
    const QString hdText = level == 1 ? tr("HD") : tr("UD");
    if (level > 0 && m_hd->text() != hdText)
        m_hd->setText(hdText);
    // Starting a running QTimer restarts it, so it expires only after kNoDataMs without an
    // accepted frame.
    m_noDataTimer.start();
    if (m_state == Waiting) {
        zlog::Video.warning("videoui hide wait-page, termID:%d, camID:%d", int(m_termId), int(m_camId));
        m_state = Showing;
    }
    update();
}

// Stopping the timer makes it a single shot until the next frame. The last picture is kept, and
// paintEvent() writes the loading text over it. A paused tile is left alone, as no frames are
// expected there.
void KVideoUI::slot_recvDataTimer()
{
    m_noDataTimer.stop();
    if (m_state != Showing)
        return;
    zlog::Video.warning("videoui show wait-page, termID:%d, camID:%d", int(m_termId), int(m_camId));
    m_state = Waiting;
    update();
}

// m_displayName gets the caption for every kind, even where the label shows a fixed text or
// nothing. The signal is emitted on each call, changed or not.
void KVideoUI::refreshName()
{
    m_displayName = cameraCaption(m_termId, m_camId);
    switch (m_kind) {
    case KVideoUiControl::WallFocusTile:
        m_name->setText(tr("Main video:") + m_displayName);
        break;
    case KVideoUiControl::OwnMainTile:
        m_name->setText(tr("I"));
        break;
    case KVideoUiControl::SettingsPreview:
        m_name->clear();
        break;
    default:
        m_name->setText(m_displayName);
        break;
    }
    emit s_videoContextChange();
}

void KVideoUI::slot_nicknameChanged(short, short terminalId, std::string)
{
    if (terminalId == m_termId)
        refreshName();
}

void KVideoUI::slot_videoStatus(short, short termId, Conference::VSTATUS, Conference::VSTATUS)
{
    if (termId == m_termId)
        updateReceiving();
}

void KVideoUI::setPaused(bool paused)
{
    if (paused == isPaused())
        return;
    if (paused) {
        // The state has to change first, because the label, updateReceiving() and the continue
        // button all read it.
        m_state = Paused;
        // A pointer already resting on the tile brings no new enter event, so the button is shown
        // from here.
        if (rect().contains(mapFromGlobal(QCursor::pos())))
            showContinueButton();
    } else {
        m_state = Showing;
        // The resume can be a reaction to this button's own click, so it is deleted later, not
        // while its signal is still running.
        if (m_continue)
            m_continue->deleteLater();
        m_continue = nullptr;
    }
    updatePauseLabel();
    updateReceiving();
    update();
}

void KVideoUI::updatePauseLabel()
{
    m_pause->setVisible(isPaused() && m_termId != 0);
}

// Only the two wall kinds get the button, and only when paused with a member. It is created at
// first need and lives until the pause ends; leaving the tile merely hides it.
void KVideoUI::showContinueButton()
{
    if (!isPaused() || m_termId == 0 ||
        (m_kind != KVideoUiControl::WallFocusTile && m_kind != KVideoUiControl::WallTile))
        return;
    if (!m_continue) {
        m_continue = new QToolButton(this);
        m_continue->setObjectName("VideoUIConinueBtn");
        m_continue->setFocusPolicy(Qt::NoFocus);
        m_continue->setFixedSize(80, 80);
        connect(m_continue, &QToolButton::clicked, this, &KVideoUI::s_continuePlay);
    }
    layoutOverlays();
    m_continue->show();
}

// Keeps the bar 3 pixels from the left and bottom edges and the continue button centred: in a 320
// x 240 tile the 80 x 80 button goes to (120, 80). Either may not exist yet.
void KVideoUI::layoutOverlays()
{
    if (m_bar)
        m_bar->move(3, height() - m_bar->height() - 3);
    if (m_continue)
        m_continue->move((width() - m_continue->width()) / 2, (height() - m_continue->height()) / 2);
}

// The byte array is implicitly shared, so the snapshot costs no copy of the picture and outlives a
// clearImage() of the tile.
void KVideoUI::saveFrame(FrameSnapshot& out) const
{
    out.data = m_frameData;
    out.size = m_image.size();
    out.hdShown = m_hd->isVisible();
}

// Goes through setImage(), not showFrame(), so a picture can be put back into a tile that is
// paused or not receiving.
void KVideoUI::restoreFrame(const FrameSnapshot& in)
{
    m_hd->setVisible(in.hdShown);
    if (in.data.isEmpty())
        clearImage();
    else
        setImage(in.data, in.size);
}

void KVideoUI::slot_speedStatic(VideoStreamStatic stat)
{
    // Every tile hears the figures of all streams and picks out its own camera; a negative rate is
    // ignored.
    if (stat.termID != m_termId || stat.camID != m_camId || stat.pps < 0)
        return;
    // With crf 28, pps 15 and bps 51200 the label reads "crf:28,fps:15,50.0K/s".
    m_speed->setText(
        QString::asprintf("crf:%d,fps:%d,%.1fK/s", int(stat.crf), int(stat.pps), stat.bps / 1024.0));
}

// Creates the bar at first need, so tiles never pointed at have none; other methods must therefore
// test m_bar.
void KVideoUI::ensureBar()
{
    if (!m_bar) {
        m_bar = new videoUiBar(this);
        m_bar->hide();
        // Action 0 can be the program's global action, which all tiles would share. Connecting
        // that one would make each tile with a bar emit s_switchVideo on a single click.
        if (m_bar->action(0) != ActionMgr::instance().getAction(videoUiBar::kPrimaryVideoAction))
            connect(m_bar->action(0), &QAction::triggered, this, &KVideoUI::s_switchVideo);
        connect(m_bar->action(3), &QAction::triggered, this, &KVideoUI::OnPhotoBtnClicked);
        m_bar->action(3)->setEnabled(hasFrame());
    }
    m_bar->setTermId(m_termId);
}

void KVideoUI::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Each branch fills the whole rectangle, scaling picture or pixmap to the tile without keeping
    // the proportions.
    if (m_image.isNull()) {
        KVideoUiController* c = controller();
        const QPixmap back = c ? c->defaultPixmap() : QPixmap();
        if (back.isNull())
            painter.fillRect(rect(), Qt::black);
        else
            painter.drawPixmap(rect(), back);
    } else {
        painter.drawImage(rect(), m_image);
    }
    if (m_state == Waiting) {
        QFont font(tr("Simsun"));
        font.setPixelSize(20);
        painter.setFont(font);
        painter.setPen(Qt::yellow);
        painter.drawText(rect(), Qt::AlignCenter, tr("load..."));
    }
    if (m_hd->isVisible()) {
        // Only a wall focus tile showing the HD label can start the notice, at a system load above
        // 95 percent. Once it is on, any tile with a visible HD label draws it, until the 15
        // seconds are over.
        if (!s_cpuNoticeShown && m_kind == KVideoUiControl::WallFocusTile && CCpuUsage::instance() &&
            CCpuUsage::instance()->sysCpuUsage() > kCpuNoticePercent) {
            s_cpuNoticeShown = true;
            s_cpuNoticeVisible = true;
            QTimer::singleShot(kCpuNoticeMs, this, &KVideoUI::slot_tipTimeout);
        }
        if (s_cpuNoticeVisible) {
            QFont font(tr("Simsun"));
            font.setPixelSize(18);
            painter.setFont(font);
            painter.setPen(Qt::yellow);
            painter.drawText(QRect(2, 2, width() - 4, 20), Qt::AlignCenter,
                             tr("current cpu cost high, effect hd quality"));
        }
    }
    painter.setPen(QPen(QColor(100, 100, 100, 255), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect());
}

void KVideoUI::slot_tipTimeout()
{
    // The text disappears with the next repaint, as paintEvent() reads this flag.
    s_cpuNoticeVisible = false;
}

void KVideoUI::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutOverlays();
}

void KVideoUI::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateReceiving();
}

void KVideoUI::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hidden explicitly, so the bar does not come back with the tile before the pointer enters it
    // again.
    if (m_bar)
        m_bar->hide();
    updateReceiving();
}

void KVideoUI::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // The range test relies on the order of the enumerators: a kind inserted between these two
    // gets the bar as well, here and in leaveEvent().
    if (m_kind >= KVideoUiControl::ThumbnailTile && m_kind <= KVideoUiControl::MonitorTile) {
        ensureBar();
        m_bar->show();
        m_bar->raise();
        m_bar->move(3, height() - m_bar->height() - 3);
    }
    showContinueButton();
}

void KVideoUI::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_kind >= KVideoUiControl::ThumbnailTile && m_kind <= KVideoUiControl::MonitorTile) {
        if (!m_bar)
            return;
        // A leave event alone does not hide the bar; the pointer must really be outside the tile's
        // rectangle.
        if (!rect().contains(mapFromGlobal(QCursor::pos())))
            m_bar->hide();
    }
    if (isPaused() && m_continue &&
        (m_kind == KVideoUiControl::WallFocusTile || m_kind == KVideoUiControl::WallTile))
        m_continue->hide();
}

// Builds the menu for this tile's kind from the bar's actions, so menu and bar share their state;
// that is why the bar is created first. The caller gets a menu that deletes itself on closing, or
// null for the settings preview.
QMenu* KVideoUI::buildContextMenu()
{
    if (m_kind == KVideoUiControl::SettingsPreview)
        return nullptr;
    ensureBar();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The test for 0 matters because myTermId() is also 0 without a member module, and an empty
    // tile would then pass for the user's own.
    if (m_termId != 0 && m_termId == myTermId()) {
        if (QAction* settings = ActionMgr::instance().getAction(kVideoSettingsAction)) {
            menu->addAction(settings);
            menu->addSeparator();
        }
    }
    QAction* switchAction = m_bar->action(0);
    if (m_kind == KVideoUiControl::WallFocusTile || m_kind == KVideoUiControl::MainFocusTile) {
        menu->addAction(switchAction);
    } else if (m_kind != KVideoUiControl::OwnMainTile) {
        QMenu* sub = menu->addMenu(switchAction->icon(), switchAction->text());
        sub->setObjectName("switchMenu");
        const QList<QAction*> targets =
            controller() ? controller()->tileSwitchActions(this) : QList<QAction*>();
        for (QAction* a : targets) {
            // The submenu becomes the parent, so these actions are deleted together with the menu
            // they were made for.
            a->setParent(sub);
            sub->addAction(a);
        }
        sub->setEnabled(!targets.isEmpty());
    }
    if (m_kind != KVideoUiControl::ThumbnailTile) {
        menu->addAction(m_bar->action(1));
        menu->addAction(m_bar->action(2));
    }
    QAction* photo = m_bar->action(3);
    QMenu* photoMenu = menu->addMenu(photo->icon(), photo->text());
    photoMenu->setObjectName("photoMenu");
    photoMenu->addAction(m_saveAsAction);
    photoMenu->addAction(m_createDocAction);
    photoMenu->setEnabled(photo->isEnabled());
    const bool inMainVideo = m_kind == KVideoUiControl::OwnMainTile ||
                             m_kind == KVideoUiControl::MainFocusTile ||
                             m_kind == KVideoUiControl::MainSecondTile;
    KMainVideo* area = inMainVideo && controller() ? controller()->mainVideoArea() : nullptr;
    if (area) {
        const bool classes = UIBusinessMgr::instance().businessType() == 1;
        QMenu* local = menu->addMenu(classes ? tr("The second video") : tr("Local video"));
        local->setObjectName("localVideoMenu");
        const int mode = area->showMode();
        // setChecked() does not emit triggered, so marking the current mode does not set it again.
        m_hideLocalAction->setChecked(mode == KMainVideo::FocusOnly);
        local->addAction(m_hideLocalAction);
        // The texts are only marked for translation here; tr() translates them when the menu is
        // built. Each entry carries its mode as data for onLocalVideoModeChange().
        const struct {
            const char* text;
            int mode;
        } modes[] = {{QT_TR_NOOP("PIP mode"), KMainVideo::PictureInPicture},
                     {QT_TR_NOOP("Tile mode"), KMainVideo::Tiled}};
        for (const auto& m : modes) {
            QAction* a = local->addAction(tr(m.text));
            a->setData(m.mode);
            a->setCheckable(true);
            a->setChecked(mode == m.mode);
            connect(a, &QAction::triggered, this, &KVideoUI::onLocalVideoModeChange);
        }
    }
    if (m_kind == KVideoUiControl::ThumbnailTile) {
        menu->addSeparator();
        buildMemberMenu(menu, m_termId);
    }
    return menu;
}

void KVideoUI::contextMenuEvent(QContextMenuEvent*)
{
    if (QMenu* menu = buildContextMenu())
        menu->exec(QCursor::pos());
}

// Both pictures are saved before either camera changes, because setVideoId() clears the tile's
// image. Restoring afterwards lets each tile show the moved picture at once, without a gap until
// the next frame.
void KVideoUI::exchange(KVideoUI* a, KVideoUI* b)
{
    const QString idA = a->videoId();
    const QString idB = b->videoId();
    FrameSnapshot snapA;
    FrameSnapshot snapB;
    a->saveFrame(snapA);
    b->saveFrame(snapB);
    a->setVideoId(idB);
    a->restoreFrame(snapB);
    b->setVideoId(idA);
    b->restoreFrame(snapA);
}

// Serves several actions and tells them apart by the data of the sender; called directly, without
// a sender, it does nothing.
void KVideoUI::onLocalVideoModeChange()
{
    auto* action = qobject_cast<QAction*>(sender());
    KMainVideo* area = controller() ? controller()->mainVideoArea() : nullptr;
    if (action && area)
        area->setShowMode(action->data().toInt());
}

void KVideoUI::onCloseUi()
{
    if (m_kind == KVideoUiControl::WallTile) {
        m_close->hide();
        // Terminal 0 empties the tile, which also ends receiving and clears the picture.
        setTermCam(0, 1);
    } else if (m_kind == KVideoUiControl::OwnMainTile || m_kind == KVideoUiControl::MainSecondTile) {
        // Takes the same path as the menu entry. The trigger also toggles the check mark, but the
        // handler reads only the action's data and the menu sets the mark anew when it is built.
        m_hideLocalAction->trigger();
    }
}

void KVideoUI::OnPhotoBtnClicked()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The actions belong to the tile, so they survive this menu, which deletes itself on closing.
    menu->addAction(m_saveAsAction);
    menu->addAction(m_createDocAction);
    menu->popup(QCursor::pos());
}

void KVideoUI::tellNoPicture()
{
    ZTMsgBox::information(this, tr("Tip"), tr("There is no video image!"), ZTMsgBox::Ok, 0, -1);
}

void KVideoUI::OnSaveAsClicked()
{
    if (m_image.isNull()) {
        tellNoPicture();
        return;
    }
    fullMeetUi* ui = getFullMeetUi();
    const QString name = QFileDialog::getSaveFileName(
        mainWidget(), tr("Save"), ui ? ui->lastSaveDir() : QString(), tr(";;Photo files (*.PNG)"));
    // An empty name means that the dialog was cancelled.
    if (!name.isEmpty())
        m_image.save(name);
}

// Makes a nickname usable as a single file name. Slashes, backslashes and control characters
// become "_", then each ".." becomes "__": "a/../b" gives "a____b.jpg". An empty or blank name or
// a lone "." is replaced by a fixed word.
QString KVideoUI::docFileName(const QString& nickname)
{
    QString name;
    for (const QChar c : nickname) {
        if (c == '/' || c == '\\' || c.category() == QChar::Other_Control || c == QChar(0))
            name += '_';
        else
            name += c;
    }
    name.replace(QStringLiteral(".."), QStringLiteral("__"));
    if (name.trimmed().isEmpty() || name == ".")
        name = tr("unkown");
    return name + ".jpg";
}

// Returns the path written, or an empty string on any failure. The file is named after the
// nickname alone, so a later photo under the same name replaces the earlier one.
QString KVideoUI::savePictureForDoc()
{
    if (m_termId == 0 || m_image.isNull())
        return QString();
    const QString folder = getExeDir() + "Tmp/";
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        zlog::Video.error("photo folder %s could not be made", folder.toLocal8Bit().constData());
        return QString();
    }
    const QString path = folder + docFileName(nickname(m_termId));
    if (!m_image.save(path, "JPG")) {
        zlog::Video.error("photo %s could not be saved", path.toLocal8Bit().constData());
        return QString();
    }
    return path;
}

void KVideoUI::OnCreateWbClicked()
{
    if (m_termId == 0)
        return;
    if (m_image.isNull()) {
        tellNoPicture();
        return;
    }
    const QString path = savePictureForDoc();
    // Member and picture were checked above, so an empty path means that writing failed, which has
    // been logged.
    if (path.isEmpty())
        return;
    if (KVideoUiController* c = controller())
        c->requestCreateDoc(path);
}

void KVideoUI::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // Accepting drops doubles as the permission to be dragged: a tile that takes no drops cannot
    // be a source either. Empty tiles are not dragged.
    if (m_termId == 0 || !acceptDrops() || event->button() != Qt::LeftButton)
        return;
    auto* data = new MyDragMimeData(this);
    data->setData(kDragFormat, "1");
    // With the main window as parent, the drag object does not die with the tile if that is
    // destroyed during exec(). The drag takes over the mime data.
    auto* drag = new QDrag(mainWidget() ? static_cast<QObject*>(mainWidget()) : this);
    drag->setMimeData(data);
    // The drag picture is 96 pixels wide and keeps the proportions: 640 x 480 becomes 96 x 72.
    if (!m_image.isNull())
        drag->setPixmap(QPixmap::fromImage(m_image.scaledToWidth(96, Qt::FastTransformation)));
    drag->setHotSpot(QPoint(0, 0));
    drag->exec(Qt::MoveAction);
}

void KVideoUI::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(kDragFormat))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KVideoUI::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(kDragFormat)) {
        event->ignore();
        return;
    }
    // The format name alone does not prove that the drag came from a tile of this process; the
    // cast does, and only such an object can name its source.
    const auto* data = qobject_cast<const MyDragMimeData*>(event->mimeData());
    if (!data) {
        ZT_ASSERT_LOG(false);
        event->ignore();
        return;
    }
    auto* source = qobject_cast<KVideoUI*>(data->source());
    // Refuses a source destroyed meanwhile, the tile itself, and another tile with the same
    // camera, where a swap would change nothing.
    if (!source || source == this || (source->termId() == m_termId && source->camId() == m_camId)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit s_dropEvent(source, this);
}
