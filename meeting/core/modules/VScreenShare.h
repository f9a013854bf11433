// The screen-share module's interface (module 14 "SCREEN_SHARE"): what the sharer panel,
// the receiving views, the mark layer, the main window and the member list reach through
// the registry. The capture configuration that the panel fills and the capture thread
// takes belongs to it.
#pragma once

#include "meeting/core/modules/CModelBase.h"

#include <ice/Control/ScreenShare.h>

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>

#include <stdint.h>

class VScreenShare : public CModelBase {
    Q_OBJECT
  public:
    // X11 window ids of shared top-level windows.
    using WindowHandle = unsigned long;

    // The commands as the module sends them; the value travels in the request's cookie and
    // comes back with a failure.
    enum SC_CMD_DEF {
        SC_START = 1,
        SC_STOP = 2,
        SC_SETCTRLREQSTATE = 3,
        SC_REQCTRL = 4,
        SC_CANCELCTRLREQ = 5,
        SC_REJECTCTRLREQ = 6,
        SC_GIVECTRL = 7,
        SC_RELEASECTRL = 8,
        SC_CTRLMSG = 9,
        SC_TMPCTRLRIGHT = 10,
        SC_REQMARK = 11,
        SC_CANCELMARKREQ = 12,
        SC_STARTMARK = 13,
        SC_STOPMARK = 14,
        SC_ENABLEMARK = 15,
    };

    struct SSCFG {
        int monitorIndex = -1; // -1: the primary monitor
        int imageMode = 0;     // 1: H.264 frames
        QList<QRect> areaRects;
        QSet<WindowHandle> shareWindows;
        QMap<int64_t, WindowHandle> shareProcesses; // process id -> one of its windows

        // Whole-screen sharing again; the image mode stays.
        void reset()
        {
            monitorIndex = -1;
            areaRects.clear();
            shareWindows.clear();
            shareProcesses.clear();
        }
    };

    ~VScreenShare() override = default;

    virtual bool isSharing() = 0;
    virtual bool getCtrlReqState() = 0;
    virtual void setCtrlReqState(bool bAllow) = 0;
    virtual void startScreenShare() = 0;
    virtual void stopScreenShare() = 0;
    virtual short getSharerID() = 0;
    virtual void getSharerSrcPic() = 0;
    virtual void setShareCfg(const VScreenShare::SSCFG& cfg) = 0;
    virtual void requestCtrlRight() = 0;
    virtual void cancelCtrlReq() = 0;
    virtual void rejectCtrlReq(short target, Ice::Byte reason) = 0;
    virtual void giveCtrlRight(short target) = 0;
    virtual void releaseCtrlRight(short target) = 0;
    virtual void ctrlMsg(const Ice::ByteSeq& cmdData) = 0;
    virtual short getCtrlerID() = 0;
    virtual bool isRemoteCtrlTmpStopped() = 0;
    virtual void requestMarked() = 0;
    virtual void cancelMarkedReq() = 0;
    virtual void startMarked() = 0;
    virtual void stopMarked() = 0;
    virtual void enableOtherMark(bool bEnable) = 0;
    virtual bool isMarking() = 0;
    virtual bool markState() = 0;
    virtual void getAllMarkData() = 0;
    virtual void sendMarkData(const Conference::MarkData& mkdat) = 0;
    virtual void clearAllMarks() = 0;
    virtual void sendMouseMsg(int action, int button, const QPoint& pos) = 0;
    virtual QString mouseMsgText(int action, int button) = 0;
    virtual void sendKeyMsg(bool up, int virtualKey, bool extended) = 0;
    virtual bool wasSharingAtLineOff() = 0;
    virtual void maxShareSize(int& width, int& height) = 0;
    // Uses the decoder's pixels without a copy: paint it at once.
    virtual QImage getScreenImage() = 0;

  signals:
    void s_notifyCtrlReqState(bool bAllow);
    void s_notifyStartScreenShare(const Conference::ScreenShareInfo& info);
    void s_notifyStopScreenShare(short operID);
    void s_GetSharerSrcPicRsp(const QByteArray& picDat, const QSize& picSZ);
    void s_notifyRequestCtrlRight(short operID);
    void s_notifyCancelCtrlReq(short operID);
    void s_notifyRejctCtrlReq(short operID, short target, Ice::Byte reason);
    void s_notifyGiveCtrlRight(short operID, short target);
    void s_notifyReleaseCtrlRight(short operID, short target);
    void s_notifyTmpSetRemoteCtrlState(short operID, bool bTmpStop);
    void s_notifyRequestMark(short operID);
    void s_notifyCancelMarkReq(short operID);
    void s_notifyStartMark(short operID);
    void s_notifyStopMark(short operID);
    void s_notifyMarkData(const Conference::MarkData& mkdat);
    void s_sendAllMarkData(const Conference::MarkDataSeq& seq);
    void s_notifyClearAllMarks();
    void s_notifyEnableOtherMarked(short operID, bool bEnable);
    void s_notifyMakeIFrame();
    void s_notifyMousePos(short shareID, int x, int y);
    void s_notifyFameData(short shareID, QRect& rtChanged);
    void s_frameRate(float frameRate, float dataKBRate);
    void s_callFailed(VScreenShare::SC_CMD_DEF cmd, const QString& errInfo);
};

Q_DECLARE_METATYPE(VScreenShare::SSCFG)
Q_DECLARE_METATYPE(VScreenShare::SC_CMD_DEF)
Q_DECLARE_METATYPE(Conference::ScreenShareInfo)
Q_DECLARE_METATYPE(Conference::MarkData)
Q_DECLARE_METATYPE(Conference::MarkDataSeq)
