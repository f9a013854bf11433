// The "Camera" tab: the target's cameras; "Ok" switches it to the chosen one.
#pragma once

#include "meeting/members/ui/RtabBase.h"

#include <ice/Control/Video.h>

class RtabVideo : public RtabBase {
    Q_OBJECT
  public:
    RtabVideo(remoteSettingDlg* owner, short termId);

    void applySetting() override;
    void requestRemote() override;
    void connectSlots() override;

    void setComboDisabled(bool disabled);

  public slots:
    void slot_getVideoDeviceList(Conference::VideoDeviceList vdevs, short termId);
    void slot_currentIndexChanged(const QString& text);
};
