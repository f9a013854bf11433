// The media module's call-back servant: the server's playback notices, each logged and
// turned into a signal that reaches the module queued on the GUI thread.
#pragma once

#include "meeting/core/modules/MediaMgr.h"

#include <ice/Control/Media.h>

#include <QObject>

class MediaCallbackI : public QObject, public Conference::MediaCallback {
    Q_OBJECT
  public:
    MediaCallbackI();

    void notifyStartPlayMedia(const Conference::MediaInfo& info, const Ice::Current&) override;
    void notifyStopPlayMedia(Ice::Short operID, const Ice::Current&) override;
    void notifyPausePlayMedia(Ice::Short operID, bool bPause, const Ice::Current&) override;
    void notifyMakeIFrame(const Ice::Current&) override;
    void notifySubscribeMedia(bool bSub, const Ice::Current&) override;

  signals:
    void s_notifyStartPlayMedia(Conference::MediaInfo info);
    void s_notifyStopPlayMedia(short termId);
    void s_notifyPausePlayMedia(short termId, bool bPause);
    void s_notifyMakeIFrame();
    void s_notifySubscribeMedia(bool bSub);
};
typedef IceUtil::Handle<MediaCallbackI> MediaCallbackIPtr;
