// Replays one animation page into a painter at any view size: click steps, a position
// (step, milliseconds into it) and a timer that follows wall-clock time while playing.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSize>

class QPainter;

class PPTAnimDisplayBase : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    virtual bool load(int page, const QByteArray& data, int fps) = 0;
    virtual int page() = 0;
    virtual void reset() = 0;
    virtual int stepCount() = 0;
    virtual void setViewSize(const QSize& size) = 0;
    virtual QSize viewSize() = 0;
    virtual void setKeepCache(bool keep) = 0;
    virtual bool keepCache() = 0;
    virtual bool atStart() = 0;
    virtual bool atEnd() = 0;
    virtual void gotoStart() = 0;
    virtual void gotoEnd() = 0;
    virtual void gotoStep(unsigned step) = 0;
    virtual void setStepTime(unsigned timeMs) = 0;
    virtual unsigned stepLength(int step) = 0;
    virtual int currentStep() = 0;
    virtual unsigned stepTime() = 0;
    virtual bool nextStep() = 0;
    virtual bool prevStep() = 0;
    virtual bool advance(int ms) = 0;
    virtual bool rewind(unsigned ms) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() = 0;
    virtual void paint(QPainter* painter) = 0;

  signals:
    void s_AnimUpdate();
    void s_AnimFnished();
};

// A new player; the caller owns it.
PPTAnimDisplayBase* CreatePPTAnimDisplay();
