/*
 * Fills the owner's camera box from the target's device list and sends the chosen camera back. As
 * in the audio tab, the constructor sends the query and locks the box, and the list arrives later
 * by signal, filtered by terminal id.
 */
#include "meeting/members/ui/RtabVideo.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/VideoMgr.h"
#include "meeting/members/ui/MemberDlgPeers.h"
#include "meeting/members/ui/remoteSettingDlg.h"

#include <QComboBox>

RtabVideo::RtabVideo(remoteSettingDlg* owner, short termId) : RtabBase(owner, termId)
{
    requestRemote();
    connectSlots();
}

void RtabVideo::requestRemote()
{
    if (VideoMgr* video = memberdlg::video())
        video->getVideoDeviceList(m_termId);
    setComboDisabled(true);
}

void RtabVideo::connectSlots()
{
    connect(m_owner->control<QComboBox>("QB_CamareDev"), &QComboBox::currentTextChanged, this,
            &RtabVideo::slot_currentIndexChanged);
    if (VideoMgr* video = memberdlg::video())
        connect(video, &VideoMgr::s_getVideoDeviceList, this, &RtabVideo::slot_getVideoDeviceList);
}

void RtabVideo::setComboDisabled(bool disabled)
{
    m_owner->control<QComboBox>("QB_CamareDev")->setDisabled(disabled);
}

void RtabVideo::slot_getVideoDeviceList(Conference::VideoDeviceList vdevs, short termId)
{
    if (termId != m_termId)
        return;
    setComboDisabled(false);
    auto* box = m_owner->control<QComboBox>("QB_CamareDev");
    // The name is the item's text and the device id its user data; applySetting reads both back
    // from there. QComboBox selects the first item added to an empty box, so that camera is sent
    // if the user picks no other.
    for (const Conference::VideoDeviceInfo& dev : vdevs)
        box->addItem(QString::fromStdString(dev.devName), QString::fromStdString(dev.devID));
}

void RtabVideo::slot_currentIndexChanged(const QString& text)
{
    if (auto* box = qobject_cast<QComboBox*>(sender()))
        box->setToolTip(text);
}

void RtabVideo::applySetting()
{
    auto* box = m_owner->control<QComboBox>("QB_CamareDev");
    // Nothing is selected until a list with at least one camera has arrived, so there is nothing
    // to send.
    if (box->currentIndex() < 0)
        return;
    Conference::VideoDeviceInfo info;
    info.devName = box->currentText().toStdString();
    info.devID = box->currentData(Qt::UserRole).toString().toStdString();
    if (VideoMgr* video = memberdlg::video())
        video->setCamera(m_termId, info);
    zlog::Member.info("Remote video setting: devName(%s)", box->currentText().toLocal8Bit().constData());
}
