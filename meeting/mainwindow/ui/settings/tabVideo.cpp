/*
 * Lets the user choose and try the camera while the settings dialog is open. load() fills the
 * widgets and keeps the values to go back to; connectUi() follows it, so that filling the boxes
 * doesn't run the handlers. The handlers pass camera and picture changes to VideoMgr at once, and
 * VideoMgr answers through signals when a camera opens or the number of cameras changes. apply()
 * makes the present state the one that cancel() returns to and hands over the multi-camera choice.
 * Without a VideoMgr the widgets show defaults and calls to it are skipped.
 */
#include "meeting/mainwindow/ui/settings/tabVideo.h"

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/KVideoUiControl.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/VideoMgr.h"
#include "meeting/mainwindow/forms/ui_sysSettingForm.h"
#include "meeting/mainwindow/ui/settings/systemSettingDlg.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QVBoxLayout>

namespace {
// Values for showOpenState(), which clears the message for any other number.
enum OpenState { OpenFailed = 0, Opening = 1, Opened = 2 };

// A local static is built at first use, so it doesn't depend on the order in which global objects
// are set up. The reference lets setServices() replace the content.
tabVideo::Services& videoServices()
{
    static tabVideo::Services s = tabVideo::defaultServices();
    return s;
}

// Looks the module up at each call instead of keeping a pointer. The result can be null, so
// callers test it.
VideoMgr* settingsVideo()
{
    return videoServices().video ? videoServices().video() : nullptr;
}
} // namespace

tabVideo::Services tabVideo::defaultServices()
{
    Services s;
    s.video = [] { return moduleAs<VideoMgr>(MODULE_VIDEO); };
    s.members = [] { return moduleAs<CMemberMgr>(MODULE_MEMBER); };
    return s;
}

// Later lookups use the new getters, but a tab that is already built keeps its signal connections
// to the earlier VideoMgr.
void tabVideo::setServices(const Services& s)
{
    videoServices() = s;
}

tabVideo::tabVideo(systemSettingDlg* host) : tabBase(host)
{
    load();
    connectUi();
}

// Ends the local camera's preview if this tab started one.
tabVideo::~tabVideo()
{
    stopPreview();
}

// Gives 0 without a member module.
short tabVideo::myTermId() const
{
    CMemberMgr* members = videoServices().members ? videoServices().members() : nullptr;
    return members ? members->getMyTermID() : 0;
}

// Meant to run once per tab: a second call would add the definition and frame-rate entries again.
void tabVideo::load()
{
    if (KVideoUiControl* videoUi = KVideoUiControl::instance()) {
        m_preview = videoUi->createVideoUI(KVideoUiControl::SettingsPreview, ui()->uis_video, myTermId(), 1);
        if (m_preview) {
            m_preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            auto* layout = new QVBoxLayout(ui()->uis_video);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(m_preview);
        }
    }
    VideoMgr* video = settingsVideo();
    ui()->vHDMode->addItem(tr("SD video"), 0);
    ui()->vHDMode->addItem(tr("HD video"), 1);
    ui()->vHDMode->addItem(tr("UD video"), 2);
    // Entries stand in level order, so index and level are the same number (0 to 2) here, in
    // OnHDModeChanged() and in apply().
    m_hdLevel = video ? video->getHdMode() : 0;
    ui()->vHDMode->setCurrentIndex(m_hdLevel);

    m_loadedCamera = video ? video->getCurrentDev() : QString();
    m_deinterlace = video && video->isDeinterlace();
    ui()->pd_VDeInterlace->setChecked(m_deinterlace);
    m_denoise = video && video->isDeNoise();
    ui()->pd_VDeNoise->setChecked(m_denoise);
    m_fpsLevel = video ? video->getFPSType() : 0;

    ui()->vFPSMode->addItem(tr("Low video frame rate"), -1);
    ui()->vFPSMode->addItem(tr("Normal video frame rate"), 0);
    ui()->vFPSMode->addItem(tr("High video frame rate"), 1);
    // Frame-rate levels start at -1, so the index is the level plus one: -1 is entry 0, 0 is entry
    // 1, 1 is entry 2. OnFpsChanged() and apply() subtract the one again.
    ui()->vFPSMode->setCurrentIndex(m_fpsLevel + 1);
    updateFpsVisible();

    // The cameras must be listed before the level is checked below, because
    // selectedDevsMaxHdLevel() reads the selection and ticks from the widgets.
    fillDevices(m_loadedCamera);
    fillCameraList();
    updateAdvVisible();
    // A level above what the cameras can do drops to 0, not to the nearest one: level 2 with a
    // maximum of 1 shows SD. No signal is connected yet, so the frame-rate box is updated by hand.
    if (selectedDevsMaxHdLevel() < m_hdLevel) {
        m_hdLevel = 0;
        ui()->vHDMode->setCurrentIndex(0);
        updateFpsVisible();
    }
    // If the dialog already shows this tab, no currentChanged signal will come to start the
    // preview.
    if (ui()->tabWidCon->currentIndex() == systemSettingDlg::TabVideo)
        startPreview();
}

void tabVideo::connectUi()
{
    connect(ui()->pb_videoAdv, &QPushButton::clicked, this, &tabVideo::advbtn_clicked);
    connect(ui()->tabWidCon, &QTabWidget::currentChanged, this, &tabVideo::slot_tabChange);
    // clicked comes from the user only, so setChecked() in load() would not reach these handlers
    // even when connected.
    connect(ui()->pd_VDeInterlace, &QCheckBox::clicked, this, &tabVideo::on_pb_deinterlace_clicked);
    connect(ui()->pd_VDeNoise, &QCheckBox::clicked, this, &tabVideo::on_pb_denoise_clicked);
    // currentIndexChanged is also sent when code changes the index. dev_Changed() and
    // OnCameraChanged() rely on this when they set vHDMode to 0, which takes the new level to
    // VideoMgr through OnHDModeChanged().
    connect(ui()->vis_devs, &QComboBox::currentIndexChanged, this, &tabVideo::dev_Changed);
    connect(ui()->pd_VMultiCamera, &QCheckBox::stateChanged, this, &tabVideo::slot_MultiCameraChecked);
    connect(ui()->vHDMode, &QComboBox::currentIndexChanged, this, &tabVideo::OnHDModeChanged);
    connect(ui()->vFPSMode, &QComboBox::currentIndexChanged, this, &tabVideo::OnFpsChanged);
    if (VideoMgr* video = settingsVideo()) {
        connect(video, &VideoMgr::s_cammeraNumberChanged, this, &tabVideo::OnCameraChanged);
        connect(video, &VideoMgr::s_openDevRslt, this, &tabVideo::ss_openDevRslt);
    }
}

void tabVideo::updateFpsVisible()
{
    // The frame rate can be chosen only above SD, which is index 0.
    ui()->vFPSMode->setVisible(ui()->vHDMode->currentIndex() > 0);
}

void tabVideo::updateAdvVisible()
{
    VideoMgr* video = settingsVideo();
    const int index = ui()->vis_devs->currentIndex();
    ui()->pb_videoAdv->setVisible(video && index >= 0 &&
                                  video->hasAdvOption(ui()->vis_devs->itemData(index).toString()));
}

void tabVideo::showOpenState(int state)
{
    switch (state) {
    case OpenFailed:
        ui()->label_errMsg->setText(tr("Open the camera fails!"));
        break;
    case Opening:
        ui()->label_errMsg->setText(tr("Opening the camera..."));
        break;
    case Opened:
        ui()->label_errMsg->setText(tr("Open the camera successfully!"));
        break;
    default:
        ui()->label_errMsg->clear();
        break;
    }
}

// Returns -1 for an unknown id, which setCurrentIndex() takes as no selection.
int tabVideo::findDevIndex(const QString& id) const
{
    for (int i = 0; i < ui()->vis_devs->count(); ++i) {
        if (ui()->vis_devs->itemData(i).toString() == id)
            return i;
    }
    return -1;
}

// Lists the cameras again and selects the preferred one, else VideoMgr's current one, else none.
void tabVideo::fillDevices(const QString& preferred)
{
    VideoMgr* video = settingsVideo();
    {
        // A combo box selects its first entry by itself when it is filled. Unblocked, that would
        // run dev_Changed() and switch to a camera nobody chose.
        const QSignalBlocker block(ui()->vis_devs);
        ui()->vis_devs->clear();
        if (video) {
            for (const QString& id : video->getDevList())
                ui()->vis_devs->addItem(video->getDevName(id), id);
        }
    }
    int index = findDevIndex(preferred);
    if (index < 0 && video)
        index = findDevIndex(video->getCurrentDev());
    ui()->vis_devs->setCurrentIndex(index);
}

// Takes the multi-camera state and the ticks from VideoMgr, not from what the widgets show. The
// camera selected in vis_devs is left out, as it is already in use as the main one.
void tabVideo::fillCameraList()
{
    VideoMgr* video = settingsVideo();
    const bool multi = video && video->isMultiCamera();
    {
        const QSignalBlocker block(ui()->pd_VMultiCamera);
        ui()->pd_VMultiCamera->setChecked(multi);
    }
    ui()->pd_CameraList->setVisible(multi);
    ui()->pd_CameraList->clear();
    if (!video)
        return;
    m_chosen = video->getSortedDevList();
    const QString selected = ui()->vis_devs->currentData().toString();
    for (const QString& id : video->getDevList()) {
        if (id != selected)
            addCameraItem(id, m_chosen.contains(id));
    }
}

void tabVideo::addCameraItem(const QString& id, bool checked)
{
    if (id.isEmpty())
        return;
    VideoMgr* video = settingsVideo();
    auto* item = new QListWidgetItem(video ? video->getDevName(id) : id, ui()->pd_CameraList);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    // The text is the display name, so the id travels in the item's data, where checkedCameras()
    // reads it.
    item->setData(Qt::UserRole, id);
    ui()->pd_CameraList->update();
}

// Gives no ids while the multi-camera box is off, even if items are ticked.
QStringList tabVideo::checkedCameras() const
{
    QStringList ids;
    if (!ui()->pd_VMultiCamera->isChecked())
        return ids;
    for (int i = 0; i < ui()->pd_CameraList->count(); ++i) {
        const QListWidgetItem* item = ui()->pd_CameraList->item(i);
        const QString id = item->data(Qt::UserRole).toString();
        if (item->checkState() == Qt::Checked && !ids.contains(id))
            ids << id;
    }
    return ids;
}

int tabVideo::selectedDevsMaxHdLevel() const
{
    VideoMgr* video = settingsVideo();
    if (!video)
        return 0;
    // The selected camera goes first and appears once: with A selected and B ticked, the list is
    // A, B. Without a selection only the ticked cameras count.
    QStringList ids = checkedCameras();
    if (ui()->vis_devs->currentIndex() >= 0) {
        const QString selected = ui()->vis_devs->currentData().toString();
        ids.removeAll(selected);
        ids.prepend(selected);
    }
    return video->getDevsMaxHdLevel(ids);
}

void tabVideo::applyMultiCamera(bool on)
{
    // With the multi-camera box off this is an empty list, so the earlier choice is dropped.
    m_chosen = checkedCameras();
    if (VideoMgr* video = settingsVideo())
        video->setMultiCamera(on, m_chosen);
}

void tabVideo::startPreview()
{
    m_previewing = true;
    if (VideoMgr* video = settingsVideo())
        video->startLocalSetting();
}

void tabVideo::stopPreview()
{
    // Without this test, closing a dialog that never showed the camera tab would stop a local
    // setting it had not started.
    if (!m_previewing)
        return;
    m_previewing = false;
    if (VideoMgr* video = settingsVideo())
        video->stopLocalSetting();
}

// Switches to the newly selected camera at once. A negative index means that no camera is left to
// select, so just the list of further cameras is emptied.
void tabVideo::dev_Changed(int ind)
{
    updateAdvVisible();
    if (ind < 0) {
        ui()->pd_CameraList->clear();
        return;
    }
    VideoMgr* video = settingsVideo();
    if (!video)
        return;
    const QString id = ui()->vis_devs->itemData(ind).toString();
    video->setCurrentDev(id);
    fillCameraList();
    // A camera that is already capturing counts as opened now. For another one the message stays
    // at "Opening" until ss_openDevRslt() brings the result.
    showOpenState(video->isDevCapturing(id) ? Opened : Opening);
    if (selectedDevsMaxHdLevel() < ui()->vHDMode->currentIndex())
        ui()->vHDMode->setCurrentIndex(0);
}

// A result can arrive after the user has moved on to another camera, so the message changes only
// if the id is still VideoMgr's current camera and the preview runs.
void tabVideo::ss_openDevRslt(QString devID, bool bSuccess)
{
    VideoMgr* video = settingsVideo();
    if (ui()->vis_devs->currentData().toString() == devID)
        updateAdvVisible();
    if (!m_previewing || !video || video->getCurrentDev() != devID)
        return;
    showOpenState(bSuccess ? Opened : OpenFailed);
}

void tabVideo::OnCameraChanged(short, short termId)
{
    // The signal also names other members' terminals, whose cameras don't belong in this list.
    if (termId != myTermId())
        return;
    fillDevices(ui()->vis_devs->currentData().toString());
    updateAdvVisible();
    if (selectedDevsMaxHdLevel() < ui()->vHDMode->currentIndex())
        ui()->vHDMode->setCurrentIndex(0);
}

void tabVideo::OnHDModeChanged(int ind)
{
    VideoMgr* video = settingsVideo();
    if (!video || ind == video->getHdMode())
        return;
    // No level change reaches VideoMgr when the cameras can't do it. With mode 0 set, a maximum of
    // 1 and entry 2 chosen, the box returns to entry 0 and the message names entry 2.
    if (selectedDevsMaxHdLevel() < ind) {
        {
            // Blocked so that putting the old entry back doesn't call this handler again; the
            // frame-rate box then has to be updated by hand.
            const QSignalBlocker block(ui()->vHDMode);
            ui()->vHDMode->setCurrentIndex(video->getHdMode());
        }
        updateFpsVisible();
        ZTMsgBox::information(host(), tr("Tip"),
                              tr("No device supports '%1'").arg(ui()->vHDMode->itemText(ind)), 1, 0, -1);
        return;
    }
    updateFpsVisible();
    video->setHdMode(ind);
}

void tabVideo::OnFpsChanged(int ind)
{
    updateFpsVisible();
    if (VideoMgr* video = settingsVideo())
        video->setFPSType(ind - 1);
}

void tabVideo::on_pb_denoise_clicked()
{
    if (VideoMgr* video = settingsVideo())
        video->setDeNoise(ui()->pd_VDeNoise->isChecked());
}

void tabVideo::on_pb_deinterlace_clicked()
{
    if (VideoMgr* video = settingsVideo())
        video->setDeinterlace(ui()->pd_VDeInterlace->isChecked());
}

void tabVideo::slot_MultiCameraChecked(int)
{
    // Only shows or hides the list. The mode itself goes to VideoMgr in apply().
    ui()->pd_CameraList->setVisible(ui()->pd_VMultiCamera->isChecked());
}

void tabVideo::advbtn_clicked()
{
    VideoMgr* video = settingsVideo();
    if (!video || ui()->vis_devs->count() == 0)
        return;
    video->createAdvOption(ui()->vis_devs->currentData().toString(),
                           reinterpret_cast<void*>(host()->winId()));
}

void tabVideo::slot_tabChange(int index)
{
    if (index == systemSettingDlg::TabVideo)
        startPreview();
}

// Camera and picture settings are already in effect, so they are just recorded as the values for a
// later cancel().
int tabVideo::apply()
{
    VideoMgr* video = settingsVideo();
    m_loadedCamera = video ? video->getCurrentDev() : QString();
    m_deinterlace = ui()->pd_VDeInterlace->isChecked();
    m_denoise = ui()->pd_VDeNoise->isChecked();
    m_hdLevel = ui()->vHDMode->currentIndex();
    m_fpsLevel = ui()->vFPSMode->currentIndex() - 1;
    applyMultiCamera(ui()->pd_VMultiCamera->isChecked());
    return 0;
}

// Writes back the values kept by load() or the last apply(). The multi-camera choice needs no
// undoing, as it is set in apply() alone.
void tabVideo::cancel()
{
    VideoMgr* video = settingsVideo();
    if (!video)
        return;
    video->setDeinterlace(m_deinterlace);
    video->setDeNoise(m_denoise);
    video->setCurrentDev(m_loadedCamera);
    video->setHdMode(m_hdLevel);
    video->setFPSType(m_fpsLevel);
}
