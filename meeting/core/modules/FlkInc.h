// Module 4: the media transport in the meeting. Starts and stops the transport with
// the meeting connection, turns its path call-backs into signals on the GUI thread and
// rates the path to the access server from a ping every second (score 0 to 10).
#pragma once

#include "external/ferrylink/FerrylinkTypes.h"
#include "meeting/core/modules/CModelBase.h"

#include <QList>
#include <QMetaType>

#include <cstdint>
#include <string>
#include <vector>

using DLL::AccessDetectRsltMap;
using DLL::MediaAccessAddress;

class FlkInc : public CModelBase {
    Q_OBJECT
  public:
    // One ping result.
    struct DelayInfo {
        uint32_t time = 0;  // seconds since 1970 (UTC) when the result was taken
        int16_t delay = -1; // ms to the reply; -1: no reply within 3 s
    };

    virtual bool pathDetect(std::vector<MediaAccessAddress>& addresses, bool flag) = 0;
    virtual void updateTermNum(int count) = 0;
    // -1 before the first ping result.
    virtual int getNetState() = 0;
    virtual bool getLastDelay(DelayInfo& out) = 0;
    // Score to a level 0..5 for the status widgets.
    virtual int netStateToLevel(int score) = 0;
    // The kept results newer than `time`, oldest first.
    virtual void getDelayInfosSince(uint time, QList<DelayInfo>& out) = 0;
    virtual const QList<DelayInfo>& getDelayInfos() = 0;

  signals:
    void s_DetectEnd(AccessDetectRsltMap result, bool isWifiNetIF, std::string locIP);
    void s_DetectReFresh(AccessDetectRsltMap result, bool isWifiNetIF, std::string locIP);
    void s_NetStateValue(int netScore);
    void s_VocStateValue(int vocScore);
    void s_AccessEvaluated(std::string accessIP, int level);
    void s_locWiFiDetectBad();
    void s_PathBreak();
    // The HTTP proxy refused the media link's tunnel: the proxy and the access server as
    // "host:port", the proxy's status (0: no HTTP answer).
    void s_ProxyRefused(QString proxy, QString target, int status);
    void s_UpingRslt(FlkInc::DelayInfo oneRslt);
};

Q_DECLARE_METATYPE(FlkInc::DelayInfo)
Q_DECLARE_METATYPE(AccessDetectRsltMap)
