/*
 * Turns each incoming Ice call into a log line and one Qt signal with the same arguments. The
 * object keeps no playback state, so everything that follows a notice happens in the slots
 * connected to the signals.
 */
#include "meeting/media/MediaCallbackI.h"

#include "meeting/core/base/ModuleLog.h"

MediaCallbackI::MediaCallbackI()
{
    // A queued signal stores a copy of its arguments, which Qt can do only for a type registered
    // under the name used in the signal.
    qRegisterMetaType<Conference::MediaInfo>("Conference::MediaInfo");
}

void MediaCallbackI::notifyStartPlayMedia(const Conference::MediaInfo& info, const Ice::Current&)
{
    zlog::Media.info("notifyStartPlayMedia, operID:%d", info.operID);
    emit s_notifyStartPlayMedia(info);
}

void MediaCallbackI::notifyStopPlayMedia(Ice::Short operID, const Ice::Current&)
{
    zlog::Media.info("notifyStopPlayMedia, operID:%d", operID);
    emit s_notifyStopPlayMedia(operID);
}

void MediaCallbackI::notifyPausePlayMedia(Ice::Short operID, bool bPause, const Ice::Current&)
{
    zlog::Media.info("notifyPausePlayMedia, operID:%d, bPause:%d", operID, bPause ? 1 : 0);
    emit s_notifyPausePlayMedia(operID, bPause);
}

void MediaCallbackI::notifyMakeIFrame(const Ice::Current&)
{
    zlog::Media.info("notifyMakeIFrame");
    emit s_notifyMakeIFrame();
}

void MediaCallbackI::notifySubscribeMedia(bool bSub, const Ice::Current&)
{
    zlog::Media.info("notifySubscribeMedia(%d)", bSub ? 1 : 0);
    emit s_notifySubscribeMedia(bSub);
}
