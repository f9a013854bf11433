#include "telephone/core/VoiceCallRsp.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/CModelBase.h"
#include "meeting/core/modules/ModuleRegistry.h"

namespace telcon {

VoiceCallRsp::VoiceCallRsp()
{
    // A member of the voice control: the counts the Ice callbacks hold never free it.
    __setNoDelete(true);
}

void VoiceCallRsp::doneRsp(const BaseCallBackCookiePtr&) {}

void VoiceCallRsp::genericExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    IceExceptionDeal::dealExceptionNotify(e, MODULE_AUDIO, cookie ? cookie->tag.c_str() : "");
}

void VoiceCallRsp::closeMicExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    genericExcb(e, cookie);
    if (cookie)
        emit s_closeMicRefused(static_cast<short>(cookie->id), cookie->value);
}

void VoiceCallRsp::isRecordingRsp(bool recording, const BaseCallBackCookiePtr&)
{
    zlog::Audio.info("getRecordState:%d", recording ? 1 : 0);
    emit s_getRecordState(recording);
}

void VoiceCallRsp::startRecordRsp(const BaseCallBackCookiePtr&)
{
    zlog::Audio.info("startRecord Success.");
    emit s_recordStateChange(true);
}

bool VoiceCallRsp::recordFailed(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie,
                                const char* line, QString& text)
{
    ServerErrorView view;
    if (!viewServerError(e, &view)) {
        genericExcb(e, cookie);
        return false;
    }
    zlog::Audio.error(line, view.description.empty() ? e.what() : view.description.c_str());
    IceExceptionDeal::getExceptionText(text, e, IceExceptionDeal::ServerErrors | IceExceptionDeal::IceErrors);
    return true;
}

void VoiceCallRsp::startRecordExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    QString text;
    if (recordFailed(e, cookie, "startRecordFailed! (%s)", text))
        emit s_startRecordFailed(text);
}

void VoiceCallRsp::stopRecordRsp(const BaseCallBackCookiePtr&)
{
    zlog::Audio.info("stopRecord Success.");
    emit s_recordStateChange(false);
}

void VoiceCallRsp::stopRecordExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    QString text;
    if (recordFailed(e, cookie, "stopRecordFailed! (%s)", text))
        emit s_stopRecordFailed(text);
}

void VoiceCallRsp::getMusicListRsp(const Conference::MusicList& list, const BaseCallBackCookiePtr&)
{
    emit s_getMusicLstFinished(list);
}

void VoiceCallRsp::getMusicListExcb(const Ice::Exception& e, const BaseCallBackCookiePtr&)
{
    IceExceptionDeal::noteCallFailure(e, MODULE_AUDIO, "getMusicList");
    zlog::Audio.info("get music list exception.");
}

void VoiceCallRsp::getPlayBGMusicRsp(const std::string& name, const BaseCallBackCookiePtr&)
{
    emit s_getPlayMusicFinished(name);
}

void VoiceCallRsp::getPlayBGMusicExcb(const Ice::Exception& e, const BaseCallBackCookiePtr&)
{
    IceExceptionDeal::noteCallFailure(e, MODULE_AUDIO, "getPlayBGMusic");
    zlog::Audio.info("get play music exception.");
}

void VoiceCallRsp::getPlayBGMusicVolumnRsp(Ice::Int volume, const BaseCallBackCookiePtr&)
{
    emit s_getPlayMusicVolumn(volume);
}

void VoiceCallRsp::getPlayBGMusicVolumnExcb(const Ice::Exception& e, const BaseCallBackCookiePtr&)
{
    IceExceptionDeal::noteCallFailure(e, MODULE_AUDIO, "getPlayBGMusicVolumn");
    zlog::Audio.info("get play music volumn exception.");
}

} // namespace telcon
