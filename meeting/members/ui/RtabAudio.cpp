/*
 * Drives the audio controls that live in the owner dialog. Construction asks the target for its
 * state and locks the controls; the answer arrives as a signal from the audio module, unlocks them
 * and fills them in. A failure signal shows a message and closes the owner instead. applySetting
 * then gathers the controls into one request. Signals carry a terminal id, and those for other
 * terminals are dropped.
 */
#include "meeting/members/ui/RtabAudio.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/AudioMgr.h"
#include "meeting/members/ui/MemberDlgPeers.h"
#include "meeting/members/ui/remoteSettingDlg.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace {

// The item that stands for the target's system default device (an empty name).
QString defaultDeviceText()
{
    return RtabAudio::tr("System default device");
}

// Expects an empty box. For the names A and B the items are default, A, B: a current device B
// selects index 2, and a name not in the list falls back to the default at index 0.
void fillDevices(QComboBox* box, const Conference::deviceLst& names, const std::string& current)
{
    // With no names the box stays empty and nothing is selected; deviceOf then returns an empty
    // name, just as for the default.
    if (!names.empty())
        box->addItem(defaultDeviceText(), QVariant());
    for (const std::string& name : names)
        box->addItem(QString::fromStdString(name), QVariant());
    const int found =
        box->findText(QString::fromStdString(current), Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(found >= 0 ? found : 0);
}

std::string deviceOf(const QComboBox* box)
{
    const QString text = box->currentText();
    // Recognises the default by its translated text, so filling and reading must both use
    // defaultDeviceText().
    if (text == defaultDeviceText())
        return {};
    return text.toStdString();
}

} // namespace

RtabAudio::RtabAudio(remoteSettingDlg* owner, short termId) : RtabBase(owner, termId)
{
    // The base constructor cannot make these calls, because both are pure virtual there. The query
    // goes out before the slots are connected, so the answer has to arrive after this constructor
    // has finished.
    requestRemote();
    connectSlots();
}

void RtabAudio::requestRemote()
{
    if (AudioMgr* audio = memberdlg::audio())
        audio->getRAudioInf(m_termId);
    // Stays locked until an answer comes, so that OK cannot send values that were never loaded.
    setControlsDisabled(true);
    if (!memberdlg::isServiceMode()) {
        m_owner->control<QLabel>("l_eDelay")->hide();
        m_owner->control<QLineEdit>("lineEdit_delay")->hide();
        m_owner->control<QWidget>("widget_7")->hide();
    }
    // Must be set before a volume arrives: a QSlider ends at 99 by default and would cut a volume
    // of 200 to 99.
    m_owner->control<QSlider>("horizontalSlider")->setRange(0, 255);
}

void RtabAudio::connectSlots()
{
    for (const char* name : {"QB_inputDev", "QB_outputDev"})
        connect(m_owner->control<QComboBox>(name), &QComboBox::currentTextChanged, this,
                &RtabAudio::slot_currentIndexChanged);
    if (AudioMgr* audio = memberdlg::audio()) {
        connect(audio, &AudioMgr::s_getRAudioInfFinished, this, &RtabAudio::slot_getRAudioInfFinished);
        connect(audio, &AudioMgr::s_getRAudioInfExcep, this, &RtabAudio::slot_getRAudoiInfExcp);
    }
}

void RtabAudio::setControlsDisabled(bool disabled)
{
    m_owner->control<QCheckBox>("cb_mb")->setDisabled(disabled);
    m_owner->control<QCheckBox>("rb_et")->setDisabled(disabled);
    m_owner->control<QComboBox>("QB_inputDev")->setDisabled(disabled);
    m_owner->control<QComboBox>("QB_outputDev")->setDisabled(disabled);
    // The OK button is the owner's, so locking it here holds for the whole dialog.
    m_owner->control<QPushButton>("btn_ok")->setDisabled(disabled);
}

void RtabAudio::slot_getRAudioInfFinished(short termId, Conference::remoteAudioInf rAudio)
{
    if (termId != m_termId)
        return;
    setControlsDisabled(false);
    const Conference::remoteAudio& s = rAudio.setting;
    m_owner->control<QCheckBox>("cb_mb")->setChecked(s.bMicBoost);
    // The target reports its loudspeaker flag in the first integer of an answer.
    m_owner->control<QCheckBox>("rb_et")->setChecked(s.echoCancel != 0);
    auto* slider = m_owner->control<QSlider>("horizontalSlider");
    slider->setValue(s.volume);
    if (s.outputDType == 5)
        m_owner->control<QRadioButton>("rbt_p")->setChecked(true);
    else
        m_owner->control<QRadioButton>("rbt_h")->setChecked(true);
    auto* delay = m_owner->control<QLineEdit>("lineEdit_delay");
    // isHidden() tells whether requestRemote hid the field. isVisible() would also be false while
    // a parent is not shown, and the value would then be skipped in service mode too.
    if (!delay->isHidden())
        delay->setText(QString::number(s.echoDelay));
    slider->setValue(s.volume);
    fillDevices(m_owner->control<QComboBox>("QB_inputDev"), rAudio.inputDevices, s.inputDevice);
    fillDevices(m_owner->control<QComboBox>("QB_outputDev"), rAudio.outputDevices, s.outputDevice);
}

void RtabAudio::slot_getRAudoiInfExcp(short termId)
{
    if (termId != m_termId)
        return;
    setControlsDisabled(false);
    ZTMsgBox::critical(m_owner, tr("Tips"), tr("Net work exception, get remote information failure!"),
                       ZTMsgBox::Ok, ZTMsgBox::Ok, -1);
    // Closes the whole settings dialog, not just this tab.
    m_owner->close();
}

void RtabAudio::slot_currentIndexChanged(const QString& text)
{
    // sender() is set only while a signal is being delivered, so a direct call does nothing. One
    // slot serves both boxes this way.
    if (auto* box = qobject_cast<QComboBox*>(sender()))
        box->setToolTip(text);
}

void RtabAudio::applySetting()
{
    Conference::remoteAudio s;
    s.inputDevice = deviceOf(m_owner->control<QComboBox>("QB_inputDev"));
    s.outputDevice = deviceOf(m_owner->control<QComboBox>("QB_outputDev"));
    s.bMicBoost = m_owner->control<QCheckBox>("cb_mb")->isChecked();
    s.echoCancel = 0;
    // ... and reads it from the second integer of a set request.
    s.outputDType = m_owner->control<QCheckBox>("rb_et")->isChecked() ? 1 : 0;
    s.echoDelay = 0;
    auto* delay = m_owner->control<QLineEdit>("lineEdit_delay");
    if (!delay->isHidden()) {
        bool ok = false;
        // Takes whole decimal numbers only: " 120 " gives 120, while "12ms" or an empty field
        // gives 0.
        const int value = delay->text().trimmed().toInt(&ok, 10);
        s.echoDelay = ok ? value : 0;
    }
    s.volume = m_owner->control<QSlider>("horizontalSlider")->value();
    s.reserved = 0;
    if (AudioMgr* audio = memberdlg::audio())
        audio->RAudioInfSetting(m_termId, s);
    // Written even when there is no audio module to take the request. The temporary byte arrays
    // live until the end of this statement, which keeps the constData() pointers valid.
    zlog::Member.info("Remote audio setting: bMicBoost(%d),inputDevice(%s),outputDevice(%s),outputDType(%d),"
                      "echoDelay(%d),volume(%d).",
                      int(s.bMicBoost), QString::fromStdString(s.inputDevice).toLocal8Bit().constData(),
                      QString::fromStdString(s.outputDevice).toLocal8Bit().constData(), s.outputDType,
                      s.echoDelay, s.volume);
}
