/*
 * Receives the transport's film callbacks and passes them on as Qt signals.
 */
#include "meeting/media/KFLKMediaCallbackImpl.h"

KFLKMediaCallbackImpl::KFLKMediaCallbackImpl(bool registerWithTransport) : m_registered(registerWithTransport)
{
    if (m_registered)
        ::FLKSetFilmCallback(this);
}

KFLKMediaCallbackImpl::~KFLKMediaCallbackImpl()
{
    // Unregisters only what the constructor registered, so the transport doesn't keep a pointer to
    // a destroyed object.
    if (m_registered)
        ::FLKSetFilmCallback(nullptr);
}

void KFLKMediaCallbackImpl::OnRecvData(unsigned short termId, const unsigned char* data, unsigned len)
{
    // Null data with a length is dropped; with length 0 it goes on as an empty packet.
    if (!data && len > 0)
        return;
    emit s_recvData(static_cast<short>(termId),
                    QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(len)));
}

void KFLKMediaCallbackImpl::OnPauseSend()
{
    emit s_pause();
}

void KFLKMediaCallbackImpl::OnResumeSend()
{
    emit s_resume();
}
