// The response object of the audio module's AudioCtrl requests. Its handlers run on
// Ice client threads: they only log, hand failures to the program's Ice exception
// handling, and emit signals that reach the module queued on the GUI thread.
#pragma once

#include "meeting/core/modules/BaseCallBackCookie.h"
#include "meeting/core/modules/CModelBase.h" // std::string as a Qt meta-type

#include <ice/Control/Audio.h>

#include <QObject>
#include <QString>

#include <string>

class VoiceCallRsp : public QObject, public IceUtil::Shared {
    Q_OBJECT
  public:
    VoiceCallRsp();

    void exceptionResp(const Ice::Exception& ex, const BaseCallBackCookiePtr& cookie);
    void openMicExceptionResp(const Ice::Exception& ex, const BaseCallBackCookiePtr& cookie);
    void getMusicListResp(const Conference::MusicList& list, const BaseCallBackCookiePtr& cookie);
    void getMusicListExceptionResp(const Ice::Exception& ex, const BaseCallBackCookiePtr& cookie);
    void getPlayBGMusicResp(const std::string& name, const BaseCallBackCookiePtr& cookie);
    void getPlayBGMusicExceptionResp(const Ice::Exception& ex, const BaseCallBackCookiePtr& cookie);
    void getPlayBGMusicVolumnResp(Ice::Int volume, const BaseCallBackCookiePtr& cookie);
    void getPlayBGMusicVolumnExceptionResp(const Ice::Exception& ex, const BaseCallBackCookiePtr& cookie);
    void getRemoteAudioInfResp(const Conference::remoteAudioInf& inf, const BaseCallBackCookiePtr& cookie);
    void getRemoteAudioInfExceptionResp(const Ice::Exception& ex, const BaseCallBackCookiePtr& cookie);
    // Success of a request whose answer carries nothing.
    void doneResp(const BaseCallBackCookiePtr&) {}

  signals:
    void s_openMicErr(short id, QString err);
    void s_getMusicLstFinished(Conference::MusicList musicLst);
    void s_getPlayMusicFinished(std::string strMusic);
    void s_getPlayMusicVolumn(int volumn);
    void s_getRAudioInfFinished(short termId, Conference::remoteAudioInf rAudio);
    void s_getRAudioInfExcep(short termId);
};
typedef IceUtil::Handle<VoiceCallRsp> VoiceCallRspPtr;
