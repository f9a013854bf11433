// The modules the video windows read, through the registry; each is null while the run
// holds none, and every caller copes with that.
#pragma once

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/VideoMgr.h"
#include "meeting/core/modules/fullMeetUi.h"

#include <QString>

namespace videoui {

// The bridge output type of an input bridge.
constexpr int kInputBridgeOutType = 4;

// The main window's widget, parent of the video windows' boxes; null without a window.
inline QWidget* mainWidget()
{
    fullMeetUi* ui = getFullMeetUi();
    return ui ? ui->getMainWidget() : nullptr;
}

inline VideoMgr* video()
{
    return moduleAs<VideoMgr>(MODULE_VIDEO);
}

inline CMemberMgr* members()
{
    return moduleAs<CMemberMgr>(MODULE_MEMBER);
}

inline short myTermId()
{
    CMemberMgr* m = members();
    return m ? m->getMyTermID() : 0;
}

inline bool videoOpen(short termId)
{
    CMemberMgr* m = members();
    return m && m->getVideoStatus(termId) == Conference::VS_OPENED;
}

inline QString nickname(short termId)
{
    CMemberMgr* m = members();
    return m ? m->getNickname(termId) : QString();
}

// A camera as menus name it: the member's nickname, followed by "-" and the camera number
// from camera 2 on.
inline QString cameraCaption(short termId, int camId)
{
    QString text = nickname(termId);
    if (camId > 1)
        text += QStringLiteral("-%1").arg(camId);
    return text;
}

// A member with a role: presenter, host, telephone host or assistant.
inline bool isPrivileged()
{
    CMemberMgr* m = members();
    return m && !m->isNormalActor();
}

// The meeting property "lubo" set to a number other than 0.
inline bool meetingHasLubo()
{
    CMemberMgr* m = members();
    return m && m->getMeetingProperty(Conference::CONFINFO_VIDEO_LUBO).trimmed().toInt() != 0;
}

// "<terminal>.<camera>", the text form of one member camera.
inline QString videoIdText(short termId, int camId)
{
    return QStringLiteral("%1.%2").arg(termId).arg(camId);
}

} // namespace videoui
