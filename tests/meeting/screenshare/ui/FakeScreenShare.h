// The screen-share module as the views see it: records the requests, keeps the share,
// control and mark state it is told and lends the picture it holds.
#pragma once

#include "meeting/core/modules/VScreenShare.h"

#include <QImage>
#include <QStringList>

class FakeScreenShare : public VScreenShare {
  public:
    QStringList calls;
    Conference::ScreenShareInfo info{"", "", true, 0, 0, 0, false};
    bool othersMayMark = false;
    bool tmpStopped = false;
    bool sharingAtLineOff = false;
    QImage picture;
    QList<Conference::MarkData> sentMarks;
    VScreenShare::SSCFG lastCfg;
    int maxWidth = 1920, maxHeight = 1440;

    int getModuleId() override { return 14; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    bool isSharing() override { return (info.state & Conference::SSST_SHARING) != 0; }
    bool getCtrlReqState() override { return info.ctrlReqState; }
    void setCtrlReqState(bool allow) override
    {
        calls << QString("setCtrlReqState %1").arg(allow);
        info.ctrlReqState = allow;
    }
    void startScreenShare() override { calls << "start"; }
    void stopScreenShare() override { calls << "stop"; }
    short getSharerID() override { return isSharing() ? info.sharer : 0; }
    void getSharerSrcPic() override { calls << "getSharerSrcPic"; }
    void setShareCfg(const VScreenShare::SSCFG& cfg) override
    {
        lastCfg = cfg;
        calls << QString("cfg monitor=%1 areas=%2 programs=%3")
                     .arg(cfg.monitorIndex)
                     .arg(cfg.areaRects.size())
                     .arg(cfg.shareProcesses.size());
    }
    void requestCtrlRight() override { calls << "requestCtrl"; }
    void cancelCtrlReq() override { calls << "cancelCtrl"; }
    void rejectCtrlReq(short target, Ice::Byte reason) override
    {
        calls << QString("rejectCtrl %1 %2").arg(target).arg(int(reason));
    }
    void giveCtrlRight(short target) override { calls << QString("giveCtrl %1").arg(target); }
    void releaseCtrlRight(short target) override { calls << QString("releaseCtrl %1").arg(target); }
    void ctrlMsg(const Ice::ByteSeq&) override {}
    short getCtrlerID() override { return info.controller; }
    bool isRemoteCtrlTmpStopped() override { return tmpStopped; }
    void requestMarked() override {}
    void cancelMarkedReq() override {}
    void startMarked() override { calls << "startMark"; }
    void stopMarked() override { calls << "stopMark"; }
    void enableOtherMark(bool on) override { calls << QString("enableOtherMark %1").arg(on); }
    bool isMarking() override { return false; }
    bool markState() override { return othersMayMark; }
    void getAllMarkData() override {}
    void sendMarkData(const Conference::MarkData& mark) override { sentMarks << mark; }
    void clearAllMarks() override { calls << "clearMarks"; }
    void sendMouseMsg(int action, int button, const QPoint& pos) override
    {
        calls << QString("mouse %1 %2 %3,%4").arg(action).arg(button).arg(pos.x()).arg(pos.y());
    }
    QString mouseMsgText(int, int) override { return {}; }
    void sendKeyMsg(bool up, int virtualKey, bool extended) override
    {
        calls << QString("key %1 %2 %3").arg(up ? "up" : "down").arg(virtualKey).arg(extended);
    }
    bool wasSharingAtLineOff() override { return sharingAtLineOff; }
    void maxShareSize(int& w, int& h) override { w = maxWidth, h = maxHeight; }
    QImage getScreenImage() override { return picture; }

    // The server's notices as the module passes them on.
    void started(short sharer)
    {
        info.state = Conference::SSST_SHARING;
        info.sharer = sharer;
        emit s_notifyStartScreenShare(info);
    }
    void stopped(short op)
    {
        info.state = 0;
        info.sharer = 0;
        info.controller = 0;
        emit s_notifyStopScreenShare(op);
    }
    // A new frame of the given size, all of it changed.
    void frame(const QSize& size, QColor colour = Qt::darkCyan)
    {
        picture = QImage(size, QImage::Format_RGB32);
        picture.fill(colour);
        QRect all(QPoint(0, 0), size);
        emit s_notifyFameData(info.sharer, all);
    }
};
