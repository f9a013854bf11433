// The media sharing module (module 9): keeps the meeting's playback record, talks to the
// control server's media protocol, runs the file decoder and film encoder of the own
// playback and, for the whole run, the film receiver and decoder of everybody else's.
// The login's playback answer can come after notifications the server sent later (they
// travel apart): those told since it was asked for are made again on it.
#pragma once

#include "meeting/core/modules/ChangesSinceAsked.h"
#include "meeting/core/modules/MediaMgr.h"
#include "meeting/media/KFLKMediaCallbackImpl.h"
#include "meeting/media/KFileDecoders.h"
#include "meeting/media/KMediaCallbackRsp.h"
#include "meeting/media/KMediaDecoderH264.h"
#include "meeting/media/KMediaEncoderH264.h"
#include "meeting/media/MediaCallbackI.h"

#include <QTimer>

#include <functional>

// What the module needs of the rest of the meeting run; tests give their own.
struct MediaPeers {
    std::function<short()> myTermId;
    std::function<bool()> isHost;
    std::function<Ice::ObjectPrx()> mediaProxy;
    // Workers of one playback; empty: the real ones.
    std::function<FileDecoderOptions()> decoderOptions;
    std::function<MediaEncoderOptions()> encoderOptions;
    bool registerFilmReceiver = true;

    // The registry's member and login modules, the voice engine and the transport.
    static MediaPeers program();
};

class KMediaMgr : public MediaMgr {
    Q_OBJECT
  public:
    // A worker that has not ended this long after being told to is left to end alone.
    static constexpr int kWorkerWaitMs = 3000;

    explicit KMediaMgr(MediaPeers peers);
    ~KMediaMgr() override;

    static CModelBase* instance();

    int getModuleId() override { return 9; }
    bool reInit(const Conference::LoginResponse& response) override;
    void lineOff(int reason) override;
    void unInit() override;
    Ice::ObjectPtr getCallbackServant() override { return m_servant; }

    void startPlayMedia(const QString& file) override;
    void closeMedia() override;
    void pausePlayMedia(bool bPause) override;
    void setPlayPos(int seconds) override;
    Conference::MediaInfo* getMediaState() override { return &m_info; }
    void setVDefinition(int level) override;
    int getVDefinition() override { return m_level; }
    QString getDefinitionName(int level) override;
    bool getMediaFrame(short termID, MediaFrame& out) override;

    // For checks: the objects of the run and of the own playback.
    KMediaDecoderH264* filmDecoder() { return m_filmDecoder; }
    KFLKMediaCallbackImpl* filmReceiver() { return m_filmReceiver; }
    MediaCallbackI* servant() { return m_servant.get(); }
    KFileDecoders* fileDecoder() { return m_fileDecoder; }
    KMediaEncoderH264* encoder() { return m_encoder; }
    bool subscribed() const { return m_subscribed; }

    // The part of a path that names the file alone ("/" and "\" both separate).
    static std::string baseName(const std::string& path);

  protected slots:
    void slot_meidaPicReady();
    void slot_mediaClosed(MediaMgr::STOP_REASON reason, QString desc);
    void slot_localEncodDat(QByteArray dat);
    void slot_needDownVLevel(MediaMgr::VDefinition_TYPE lv);
    void slot_getMediaInfo(Conference::MediaInfo info);
    void slot_startPlayMedia(Conference::MediaInfo mInfo);
    void slot_stopPlayMedia(short termId);
    void slot_pausePlayMedia(short termId, bool bPause);
    void slot_MakeIFrame();
    void slot_notifySubscribeMedia(bool bSubMedia);
    void slot_checkCPUFull();

  private:
    Conference::MediaCtrlPrx proxy(const char* request);
    void requestStart(const std::string& name);
    void requestStop();
    void slot_stopAnswered();
    void requestPause(bool bPause);
    void getMediaInfoSync();
    void setSubscribeMedia(bool bSub);
    void stopPlayMedia();
    void startMediaFileDecode(const QString& file);
    void stopMediaFileDecode(short operatorID, MediaMgr::STOP_REASON reason, const QString& desc);
    void configEncoder();
    void resetInfo();
    void setInfo(const Conference::MediaInfo& info);
    short myId();

    MediaPeers m_peers;
    Conference::MediaInfo m_info;
    ChangesSinceAsked<Conference::MediaInfo> m_sinceAsked;
    int m_level = 1;
    bool m_subscribed = false;
    KFileDecoders* m_fileDecoder = nullptr;
    // Counts the own playbacks stopped: what a file decoder tells after its stop is stale.
    unsigned m_playback = 0;
    KMediaEncoderH264* m_encoder = nullptr;
    KMediaDecoderH264* m_filmDecoder = nullptr;
    KFLKMediaCallbackImpl* m_filmReceiver = nullptr;
    MediaCallbackIPtr m_servant;
    KMediaCallbackRsp m_rsp;
    // Stop requests the server has not answered yet. The server may handle two requests at
    // once: a start sent while a stop is on its way could be handled first, and the stop
    // would then end the new playback for everybody else. Such a start waits here.
    int m_stopsInFlight = 0;
    bool m_startHeld = false;
    std::string m_heldStartName;
    QTimer m_timer;
};
