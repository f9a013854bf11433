// The client's servant of MS::Ferrylink: the meeting server allocates, points, changes
// and frees our media streams through it. Each request is handed to the media
// transport's own event loop and answered from there, so an Ice thread never waits on
// the transport.
#pragma once

#include <ice/MS/MS.h>

// Holds no data members: what a request needs travels in its handler, so requests dispatched at
// the same time share nothing through this object. The methods use Ice's asynchronous dispatch:
// they return once the work is posted, and cb is answered later, with a result or an exception.
class FerrylinkI : public MS::Ferrylink {
  public:
    // Allocates without a peer address; the answer carries the transport's return value.
    void AudioAllocRaw_async(const MS::AMD_Ferrylink_AudioAllocRawPtr& cb, const MS::AudioStreamParam& param,
                             const Ice::Current& current) override;
    // peer is only read during the call, so the implementation copies it before posting.
    void AudioAlloc_async(const MS::AMD_Ferrylink_AudioAllocPtr& cb, const MS::AudioStreamParam& param,
                          const MS::MediaStreamAddr& peer, const Ice::Current& current) override;
    // Also announces the video source to the transport, ahead of the allocation.
    void VideoAllocRaw_async(const MS::AMD_Ferrylink_VideoAllocRawPtr& cb, const MS::VideoStreamParam& param,
                             bool srcSelf, const Ice::Current& current) override;
    void VideoAlloc_async(const MS::AMD_Ferrylink_VideoAllocPtr& cb, const MS::VideoStreamParam& param,
                          bool srcSelf, const MS::MediaStreamAddr& peer,
                          const Ice::Current& current) override;
    // Answers without a value, after the transport's Free has returned.
    void Free_async(const MS::AMD_Ferrylink_FreePtr& cb, Ice::Int msid, const Ice::Current& current) override;
    // Points an existing stream at another peer; msid names our stream, peer.msid the other
    // side's.
    void ModifyPeerAddr_async(const MS::AMD_Ferrylink_ModifyPeerAddrPtr& cb, Ice::Int msid,
                              const MS::MediaStreamAddr& peer, const Ice::Current& current) override;
    // ioMode reaches the transport as its plain number.
    void ModifyIOMode_async(const MS::AMD_Ferrylink_ModifyIOModePtr& cb, Ice::Int msid,
                            MS::MediaStreamIOMode ioMode, const Ice::Current& current) override;
    // Takes a stream id from each side; StopLanThrough_async needs the local one alone.
    void StartLanThrough_async(const MS::AMD_Ferrylink_StartLanThroughPtr& cb, Ice::Int localMSID,
                               Ice::Int peerMSID, const std::string& peerIP,
                               const Ice::Current& current) override;
    void StopLanThrough_async(const MS::AMD_Ferrylink_StopLanThroughPtr& cb, Ice::Int localMSID,
                              const Ice::Current& current) override;
    // An empty terms list is still passed on to the detect service.
    void LanDetect_async(const MS::AMD_Ferrylink_LanDetectPtr& cb, const MS::TermSeq& terms,
                         const Ice::Current& current) override;
    // This and the switches below take no arguments and share one implementation path, so a new
    // one needs only its trace name and library method.
    void EnableSendVideo2Internet_async(const MS::AMD_Ferrylink_EnableSendVideo2InternetPtr& cb,
                                        const Ice::Current& current) override;
    void DisableSendVideo2Internet_async(const MS::AMD_Ferrylink_DisableSendVideo2InternetPtr& cb,
                                         const Ice::Current& current) override;
    void EnableSendScreen2Internet_async(const MS::AMD_Ferrylink_EnableSendScreen2InternetPtr& cb,
                                         const Ice::Current& current) override;
    void DisableSendScreen2Internet_async(const MS::AMD_Ferrylink_DisableSendScreen2InternetPtr& cb,
                                          const Ice::Current& current) override;
    void EnableSendFilm2Internet_async(const MS::AMD_Ferrylink_EnableSendFilm2InternetPtr& cb,
                                       const Ice::Current& current) override;
    void DisableSendFilm2Internet_async(const MS::AMD_Ferrylink_DisableSendFilm2InternetPtr& cb,
                                        const Ice::Current& current) override;
};

// Counts references through the servant's Ice base class; the object should be held by this handle
// and never deleted directly.
typedef IceUtil::Handle<FerrylinkI> FerrylinkIPtr;

// The process's one servant; the same object on every call.
FerrylinkIPtr FerrylinkServantGet();
