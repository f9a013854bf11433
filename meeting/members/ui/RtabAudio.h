// The "Audio" tab: the target's input and output devices, microphone boost, echo
// cancellation and play volume; echo delay and device type only in service mode.
#pragma once

#include "meeting/members/ui/RtabBase.h"

#include <ice/Control/Audio.h>

class RtabAudio : public RtabBase {
    Q_OBJECT
  public:
    RtabAudio(remoteSettingDlg* owner, short termId);

    void applySetting() override;
    void requestRemote() override;
    void connectSlots() override;

    void setControlsDisabled(bool disabled);

  public slots:
    void slot_getRAudioInfFinished(short termId, Conference::remoteAudioInf rAudio);
    void slot_getRAudoiInfExcp(short termId);
    void slot_currentIndexChanged(const QString& text);
};
