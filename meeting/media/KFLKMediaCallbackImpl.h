// The media transport's film receiver: copies each received film packet and passes it on
// as a signal (queued to the film decoder's thread).
#pragma once

#include "meeting/core/transport/FlkFacade.h"

#include <QByteArray>
#include <QObject>

class KFLKMediaCallbackImpl : public QObject, public FLKReceiveCallback {
    Q_OBJECT
  public:
    // register false leaves the transport's film receiver alone (tests feed it directly).
    explicit KFLKMediaCallbackImpl(bool registerWithTransport = true);
    ~KFLKMediaCallbackImpl() override;

    void OnRecvData(unsigned short termId, const unsigned char* data, unsigned len) override;
    void OnPauseSend() override;
    void OnResumeSend() override;

  signals:
    void s_recvData(short termId, QByteArray data);
    void s_pause();
    void s_resume();

  private:
    bool m_registered;
};
