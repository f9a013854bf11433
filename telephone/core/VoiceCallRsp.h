// Response object of the voice control's requests: its handlers run on Ice threads,
// only log and emit; the module receives the signals queued.
#pragma once

#include "meeting/core/modules/BaseCallBackCookie.h"
// The std::string metatype a signal below carries.
#include "meeting/core/modules/CModelBase.h"

#include <IceUtil/Shared.h>
#include <QObject>
#include <QString>

#include <ice/Control/Audio.h>

#include <string>

namespace telcon {

class VoiceCallRsp : public QObject, public IceUtil::Shared {
    Q_OBJECT
  public:
    VoiceCallRsp();

    // Requests without a result of their own.
    void doneRsp(const BaseCallBackCookiePtr& cookie);
    void genericExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);
    // A refused close: generic handling, then the member's state before (the cookie's
    // value) goes back to the module.
    void closeMicExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);
    void isRecordingRsp(bool recording, const BaseCallBackCookiePtr& cookie);
    void startRecordRsp(const BaseCallBackCookiePtr& cookie);
    void startRecordExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);
    void stopRecordRsp(const BaseCallBackCookiePtr& cookie);
    void stopRecordExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);
    void getMusicListRsp(const Conference::MusicList& list, const BaseCallBackCookiePtr& cookie);
    void getMusicListExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);
    void getPlayBGMusicRsp(const std::string& name, const BaseCallBackCookiePtr& cookie);
    void getPlayBGMusicExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);
    void getPlayBGMusicVolumnRsp(Ice::Int volume, const BaseCallBackCookiePtr& cookie);
    void getPlayBGMusicVolumnExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);

  signals:
    void s_openMicErr(short id, QString err);
    void s_recordStateChange(bool bRecording);
    void s_getRecordState(bool bRecording);
    void s_startRecordFailed(QString err);
    void s_stopRecordFailed(QString err);
    void s_getMusicLstFinished(Conference::MusicList musicLst);
    void s_getPlayMusicFinished(std::string strMusic);
    void s_getPlayMusicVolumn(int volumn);
    void s_closeMicRefused(short id, int oldState);

  private:
    // A recording failure the server reported is told to the user; anything else only
    // goes to the generic handler.
    bool recordFailed(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie, const char* line,
                      QString& text);
};
typedef IceUtil::Handle<VoiceCallRsp> VoiceCallRspPtr;

} // namespace telcon
