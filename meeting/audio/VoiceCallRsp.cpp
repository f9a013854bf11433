#include "meeting/audio/VoiceCallRsp.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"

VoiceCallRsp::VoiceCallRsp()
{
    // The module owns it for the whole run; Ice's references must never free it.
    __setNoDelete(true);
}

void VoiceCallRsp::exceptionResp(const Ice::Exception& ex, const BaseCallBackCookiePtr& cookie)
{
    IceExceptionDeal::dealExceptionNotify(ex, MODULE_AUDIO, cookie->tag.c_str());
}

void VoiceCallRsp::openMicExceptionResp(const Ice::Exception& ex, const BaseCallBackCookiePtr& cookie)
{
    IceExceptionDeal::dealExceptionNotify(ex, MODULE_AUDIO, cookie->tag.c_str());
    QString text;
    IceExceptionDeal::getExceptionText(text, ex, 3);
    emit s_openMicErr(static_cast<short>(cookie->id), text);
}

void VoiceCallRsp::getMusicListResp(const Conference::MusicList& list, const BaseCallBackCookiePtr&)
{
    emit s_getMusicLstFinished(list);
}

void VoiceCallRsp::getMusicListExceptionResp(const Ice::Exception& e, const BaseCallBackCookiePtr&)
{
    IceExceptionDeal::noteCallFailure(e, MODULE_AUDIO, "getMusicList");
    zlog::Audio.info("get music list exception.");
}

void VoiceCallRsp::getPlayBGMusicResp(const std::string& name, const BaseCallBackCookiePtr&)
{
    emit s_getPlayMusicFinished(name);
}

void VoiceCallRsp::getPlayBGMusicExceptionResp(const Ice::Exception& e, const BaseCallBackCookiePtr&)
{
    IceExceptionDeal::noteCallFailure(e, MODULE_AUDIO, "getPlayBGMusic");
    zlog::Audio.info("get play music exception.");
}

void VoiceCallRsp::getPlayBGMusicVolumnResp(Ice::Int volume, const BaseCallBackCookiePtr&)
{
    emit s_getPlayMusicVolumn(volume);
}

void VoiceCallRsp::getPlayBGMusicVolumnExceptionResp(const Ice::Exception& e, const BaseCallBackCookiePtr&)
{
    IceExceptionDeal::noteCallFailure(e, MODULE_AUDIO, "getPlayBGMusicVolumn");
    zlog::Audio.info("get play music volumn exception.");
}

void VoiceCallRsp::getRemoteAudioInfResp(const Conference::remoteAudioInf& inf,
                                         const BaseCallBackCookiePtr& cookie)
{
    emit s_getRAudioInfFinished(static_cast<short>(cookie->id), inf);
}

void VoiceCallRsp::getRemoteAudioInfExceptionResp(const Ice::Exception& e,
                                                  const BaseCallBackCookiePtr& cookie)
{
    IceExceptionDeal::noteCallFailure(e, MODULE_AUDIO, "getRemoteAudioInf");
    emit s_getRAudioInfExcep(static_cast<short>(cookie->id));
}
