/*
 * Keeps one record of what plays in the meeting, m_info, and moves it from two sides: the user's
 * calls and the control server's notifications. An own playback starts here at once, with a file
 * decoder feeding an encoder, and the server is told afterwards; another member's playback changes
 * the record only through the slot_ handlers, apart from a lost line or a new login. Changes of
 * who plays go through setInfo, which also tells the film decoder whose film to accept. Requests
 * to the server are asynchronous, so a start is held while a stop is unanswered, and the login's
 * answer is merged with notifications that overtook it. When a playback stops, the server must be
 * asked before the record is reset, because stopPlayMedia sends nothing once the record is idle.
 */
#include "meeting/media/KMediaMgr.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/SecondTimers.h"
#include "meeting/core/base/SystemInfo.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/SessionPeers.h"

#include <QFile>
#include <memory>

namespace {

constexpr int kMediaSessionType = 5; // "MediaCtrl" among the login's session proxies

// The one form of "nothing plays": id 0 and an empty name as well as the idle state. resetInfo and
// the stop replayed in slot_getMediaInfo both use it, so the field-by-field comparison there finds
// them equal.
Conference::MediaInfo idleInfo()
{
    return Conference::MediaInfo{0, Conference::MEDIA_IDLE, ""};
}

} // namespace

// The functions look the member module up at each call, not once here, so the peers can be built
// before that module exists; until then the own id is 0 and isHost is false. decoderOptions stays
// empty, which makes startMediaFileDecode fall back to default options.
MediaPeers MediaPeers::program()
{
    MediaPeers peers;
    peers.myTermId = [] {
        CMemberMgr* members = memberModule();
        return members ? members->getMyTermID() : short(0);
    };
    peers.isHost = [] {
        CMemberMgr* members = memberModule();
        return members && members->isHost();
    };
    peers.mediaProxy = sessionProxyLookup(kMediaSessionType);
    // Evaluated when an encoder is made, so each playback gets the terminal id valid at that
    // moment.
    peers.encoderOptions = [] {
        MediaEncoderOptions options;
        options.processorCount = getCpuCount();
        CMemberMgr* members = memberModule();
        options.ownTermId = members ? members->getMyTermID() : short(0);
        return options;
    };
    return peers;
}

// Made on the first call and kept for the life of the process; nothing here deletes it.
CModelBase* KMediaMgr::instance()
{
    static KMediaMgr* module = new KMediaMgr(MediaPeers::program());
    return module;
}

KMediaMgr::KMediaMgr(MediaPeers peers) : m_peers(std::move(peers)), m_servant(new MediaCallbackI)
{
    // Qt can carry these types through a queued connection, as between threads, only once they are
    // registered.
    qRegisterMetaType<Conference::MediaInfo>("Conference::MediaInfo");
    qRegisterMetaType<MediaMgr::VDefinition_TYPE>("MediaMgr::VDefinition_TYPE");
    qRegisterMetaType<MediaMgr::STOP_REASON>("MediaMgr::STOP_REASON");
    qRegisterMetaType<VideoStreamStatic>("VideoStreamStatic");
    // Runs before the film decoder exists; setInfo checks for null and then sets the record alone.
    resetInfo();
    connect(&m_rsp, &KMediaCallbackRsp::s_getMediaInfo, this, &KMediaMgr::slot_getMediaInfo,
            Qt::UniqueConnection);
    // Queued, so the slot runs from this object's event loop and never inside the emitting call.
    // The stop counter and the held start are therefore touched on one thread only.
    connect(&m_rsp, &KMediaCallbackRsp::s_stopAnswered, this, &KMediaMgr::slot_stopAnswered,
            Qt::QueuedConnection);

    m_filmDecoder = new KMediaDecoderH264;
    connect(m_filmDecoder, &KMediaDecoderH264::s_decoded, this, &MediaMgr::s_memberMediaData);
    connect(m_filmDecoder, &KMediaDecoderH264::s_speedStatic, this, &MediaMgr::s_speedStatic);
    m_filmDecoder->start();
    m_filmReceiver = new KFLKMediaCallbackImpl(m_peers.registerFilmReceiver);
    m_filmDecoder->listenTo(m_filmReceiver);

    MediaCallbackI* servant = m_servant.get();
    connect(servant, &MediaCallbackI::s_notifyStartPlayMedia, this, &KMediaMgr::slot_startPlayMedia);
    connect(servant, &MediaCallbackI::s_notifyStopPlayMedia, this, &KMediaMgr::slot_stopPlayMedia);
    connect(servant, &MediaCallbackI::s_notifyPausePlayMedia, this, &KMediaMgr::slot_pausePlayMedia);
    connect(servant, &MediaCallbackI::s_notifyMakeIFrame, this, &KMediaMgr::slot_MakeIFrame);
    connect(servant, &MediaCallbackI::s_notifySubscribeMedia, this, &KMediaMgr::slot_notifySubscribeMedia);

    m_timer.setInterval(2000);
    shareSecondWakeups(m_timer);
    connect(&m_timer, &QTimer::timeout, this, &KMediaMgr::slot_checkCPUFull);
}

KMediaMgr::~KMediaMgr()
{
    m_timer.stop();
    // The receiver goes before the decoder that listens to it. After unInit the decoder pointer is
    // already null and only the receiver is left to delete.
    delete m_filmReceiver;
    m_filmReceiver = nullptr;
    if (m_filmDecoder) {
        m_filmDecoder->quitAndWait();
        delete m_filmDecoder;
    }
    m_servant = nullptr;
}

short KMediaMgr::myId()
{
    return m_peers.myTermId ? m_peers.myTermId() : short(0);
}

// Cuts after the last separator of either kind: "C:\films/a.mp4" gives "a.mp4". A path without a
// separator comes back whole, and one that ends in a separator gives an empty name.
std::string KMediaMgr::baseName(const std::string& path)
{
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

void KMediaMgr::resetInfo()
{
    setInfo(idleInfo());
}

void KMediaMgr::setInfo(const Conference::MediaInfo& info)
{
    m_info = info;
    // A received name is shown as the file's name alone, whatever the sharer sent.
    m_info.mediaName = baseName(info.mediaName);
    // Film is taken only from the member who plays, and never from ourselves.
    if (m_filmDecoder) {
        const bool other = info.state != Conference::MEDIA_IDLE && info.operID != myId();
        m_filmDecoder->setSharer(other ? info.operID : short(0));
    }
}

// Returns a null proxy, after logging the request's name, when there is no session; callers must
// test it. uncheckedCast does not contact the server, so this never blocks, but a wrong type would
// show only at the first request.
Conference::MediaCtrlPrx KMediaMgr::proxy(const char* request)
{
    const Ice::ObjectPrx base = m_peers.mediaProxy ? m_peers.mediaProxy() : Ice::ObjectPrx();
    if (!base) {
        zlog::Media.info("%s failed, no proxy!", request);
        return Conference::MediaCtrlPrx();
    }
    return Conference::MediaCtrlPrx::uncheckedCast(base);
}

// Does not wait despite its name: the answer comes later to slot_getMediaInfo. The request is
// marked as asked before it is sent, so that notifications arriving from then on are kept for
// replay, and only when there is a proxy to send it through.
void KMediaMgr::getMediaInfoSync()
{
    zlog::Media.info("getMediaInfoSync...");
    Conference::MediaCtrlPrx prx = proxy("getMediaInfoSync");
    if (!prx)
        return;
    m_sinceAsked.asked();
    prx->begin_getMediaInfo(Conference::newCallback_MediaCtrl_getMediaInfo(
                                KMediaCallbackRspPtr(&m_rsp), &KMediaCallbackRsp::getMediaInfoResp,
                                &KMediaCallbackRsp::exceptionResp),
                            new KMediaCookie("getMediaInfo", -1));
}

void KMediaMgr::setSubscribeMedia(bool bSub)
{
    zlog::Media.info("setSubscribeMedia(%d)!", bSub ? 1 : 0);
    if (Conference::MediaCtrlPrx prx = proxy("subFalseTimer"))
        prx->begin_subscribeMedia(bSub,
                                  Conference::newCallback_MediaCtrl_subscribeMedia(
                                      KMediaCallbackRspPtr(&m_rsp), &KMediaCallbackRsp::exceptionResp),
                                  new KMediaCookie("subscribeMedia", -1));
}

// Sends the start, or holds it while a stop is unanswered. Only one start is held: a later one
// replaces the name. Closing a.mp4 and starting b.mp4 at once raises the stop count to 1 and holds
// "b.mp4"; slot_stopAnswered sends it when the count is back at 0.
void KMediaMgr::requestStart(const std::string& name)
{
    if (m_stopsInFlight > 0) {
        zlog::Media.info("startPlayMedia waits for the stop's answer");
        m_startHeld = true;
        m_heldStartName = name;
        return;
    }
    if (Conference::MediaCtrlPrx prx = proxy("startPlayMedia"))
        prx->begin_startPlayMedia(name,
                                  Conference::newCallback_MediaCtrl_startPlayMedia(
                                      KMediaCallbackRspPtr(&m_rsp), &KMediaCallbackRsp::startPlayMediaResp,
                                      &KMediaCallbackRsp::exceptionResp),
                                  new KMediaCookie("startPlayMedia", -1));
}

// Releases the held start on the last outstanding answer: with two stops in flight the first
// answer takes the count from 2 to 1 and returns, the second takes it to 0 and goes on.
void KMediaMgr::slot_stopAnswered()
{
    // An answer that arrives after reInit has cleared the count must not take it below zero.
    if (m_stopsInFlight > 0)
        --m_stopsInFlight;
    if (m_stopsInFlight > 0 || !m_startHeld)
        return;
    // Cleared whether or not the start is sent: if the playback has ended or changed meanwhile,
    // the held start is dropped for good.
    m_startHeld = false;
    // Only while that playback is still this client's own.
    if (m_info.operID == myId() && m_info.state != Conference::MEDIA_IDLE &&
        m_info.mediaName == m_heldStartName)
        requestStart(m_heldStartName);
}

void KMediaMgr::requestStop()
{
    Conference::MediaCtrlPrx prx = proxy("stopPlayMedia");
    if (!prx)
        return;
    // Counted only when a request really goes out. Without a proxy no answer would come, and a
    // counted stop would hold later starts until the next login.
    ++m_stopsInFlight;
    prx->begin_stopPlayMedia(Conference::newCallback_MediaCtrl_stopPlayMedia(
                                 KMediaCallbackRspPtr(&m_rsp), &KMediaCallbackRsp::stopPlayMediaResp,
                                 &KMediaCallbackRsp::exceptionResp),
                             new KMediaCookie("stopPlayMedia", -1));
}

void KMediaMgr::requestPause(bool bPause)
{
    if (Conference::MediaCtrlPrx prx = proxy("pausePlayMedia"))
        prx->begin_pausePlayMedia(bPause,
                                  Conference::newCallback_MediaCtrl_pausePlayMedia(
                                      KMediaCallbackRspPtr(&m_rsp), &KMediaCallbackRsp::pausePlayMediaResp,
                                      &KMediaCallbackRsp::exceptionResp),
                                  new KMediaCookie("pausePlayMedia", -1));
}

// Starts each login from an idle record, then subscribes and asks what is playing. The record must
// be reset before the question, since slot_getMediaInfo compares the answer with it.
bool KMediaMgr::reInit(const Conference::LoginResponse&)
{
    resetInfo();
    // Answers of the lost connection never come.
    m_stopsInFlight = 0;
    // A start held for the lost connection is forgotten with the stops it waited for.
    m_startHeld = false;
    setSubscribeMedia(true);
    getMediaInfoSync();
    m_timer.start();
    return true;
}

// Ends whatever plays when the line is lost. The own playback is closed with its workers; another
// member's is ended as if the server had told of its sharer's stop, so listeners get the usual
// s_mediaStop.
void KMediaMgr::lineOff(int)
{
    m_timer.stop();
    if (m_info.state == Conference::MEDIA_IDLE)
        return;
    if (m_info.operID == myId())
        closeMedia();
    else
        slot_stopPlayMedia(m_info.operID);
}

void KMediaMgr::unInit()
{
    zlog::Media.info("MediaMgr destory...");
    if (!m_filmDecoder)
        return;
    KMediaDecoderH264* decoder = m_filmDecoder;
    // Cleared before the wait, so setInfo, getMediaFrame and the destructor no longer touch a
    // decoder that is ending. A second unInit returns at the check above.
    m_filmDecoder = nullptr;
    if (decoder->quitAndWait(kWorkerWaitMs)) {
        delete decoder;
        return;
    }
    // Left to end alone; deleted once its thread has finished.
    zlog::Media.error("film decoder did not end within %d ms!", kWorkerWaitMs);
    connect(
        decoder->workerThread(), &QThread::finished, this, [decoder] { delete decoder; },
        Qt::QueuedConnection);
}

// Accepts a file only while nothing plays, whoever the sharer would be. The local playback is set
// up first because it writes the record, and the bare file name sent to the server is read from
// there.
void KMediaMgr::startPlayMedia(const QString& file)
{
    if (m_info.state != Conference::MEDIA_IDLE) {
        zlog::Media.info("startPlayMedia failed! curState:%d", int(m_info.state));
        return;
    }
    startMediaFileDecode(file);
    requestStart(m_info.mediaName);
}

// Builds the workers if the playback has none, configures the encoder, writes the record and only
// then opens the file. The record must come first: slot_meidaPicReady reports pictures under
// m_info.operID, which is still 0 in an idle record.
void KMediaMgr::startMediaFileDecode(const QString& file)
{
    zlog::Media.info("startMediaFileDecode(%s)...", QFile::encodeName(file).constData());
    if (!m_fileDecoder) {
        zlog::Media.info("Make media file decoder...");
        m_fileDecoder =
            new KFileDecoders(m_peers.decoderOptions ? m_peers.decoderOptions() : FileDecoderOptions());
        connect(m_fileDecoder, &KFileDecoders::s_mediaOpened, this, &MediaMgr::s_mediaOpened);
        connect(m_fileDecoder, &KFileDecoders::s_meidaPicReady, this, &KMediaMgr::slot_meidaPicReady);
        // A decoder that closes (end of file, failure) just as the playback is stopped from
        // here tells it after its stop: that close must not end the playback a second time,
        // nor go on to the next file, nor end the playback that came next.
        connect(m_fileDecoder, &KFileDecoders::s_mediaClosed, this,
                [this, playback = m_playback](MediaMgr::STOP_REASON reason, QString desc) {
                    // disconnect does not take back a queued call already posted, so the number
                    // decides. A decoder made while m_playback was 0 captured 0; its stop raises
                    // the count to 1, and a close arriving after that is ignored even if a new
                    // decoder exists.
                    if (playback == m_playback && m_fileDecoder)
                        slot_mediaClosed(reason, desc);
                });
    }
    if (!m_encoder) {
        zlog::Media.info("Make media encoder...");
        // The encoder keeps a pointer to the file decoder as its picture source, so the decoder
        // must be made first and deleted last.
        m_encoder = new KMediaEncoderH264(m_fileDecoder, m_peers.encoderOptions ? m_peers.encoderOptions()
                                                                                : MediaEncoderOptions());
        connect(m_encoder, &KMediaEncoderH264::s_needDownVLevel, this, &KMediaMgr::slot_needDownVLevel);
        connect(m_encoder, &KMediaEncoderH264::s_speedStatic, this, &MediaMgr::s_speedStatic);
        connect(m_encoder, &KMediaEncoderH264::s_localEncodDat, this, &KMediaMgr::slot_localEncodDat);
        m_encoder->start();
    }
    configEncoder();
    Conference::MediaInfo info;
    info.operID = myId();
    info.state = Conference::MEDIA_PLAYING;
    // Only the file's name leaves this machine: the path tells user and folder names.
    info.mediaName = baseName(file.toUtf8().toStdString());
    setInfo(info);
    m_fileDecoder->initMediaFileInfo(file);
    emit s_mediaStart(info.operID);
}

// Sends the encoder its level, whether film is wanted, and the start, in that order. It runs at
// the start of a playback and again on each setVDefinition, so s_startEncode can reach an encoder
// that is already started.
void KMediaMgr::configEncoder()
{
    if (!m_encoder)
        return;
    emit m_encoder->s_setQuality(MediaMgr::VDefinition_TYPE(m_level), mediaLevelFps(m_level));
    emit m_encoder->s_SetNetOut(m_subscribed);
    emit m_encoder->s_startEncode();
}

// Ends the own playback on this machine without telling the server; callers that must tell it do
// so first. It blocks the caller while the threads end, for up to kWorkerWaitMs each, so 6000 ms
// at worst.
void KMediaMgr::stopMediaFileDecode(short operatorID, MediaMgr::STOP_REASON reason, const QString& desc)
{
    zlog::Media.info("stopMediaFileDecode...");
    KMediaEncoderH264* encoder = m_encoder;
    KFileDecoders* decoder = m_fileDecoder;
    // The members are cleared before anything is stopped, so late slots find no workers and a new
    // playback builds a fresh pair even while the old one is still ending.
    m_encoder = nullptr;
    m_fileDecoder = nullptr;
    if (decoder)
        ++m_playback;
    if (encoder)
        emit encoder->s_stopEncode();
    if (decoder) {
        disconnect(decoder, nullptr, this, nullptr);
        decoder->interrupt();
        emit decoder->s_stopMedia();
    }
    // Both are told to stop before either is waited for, so they wind down side by side.
    const bool encoderDone = !encoder || encoder->wait(kWorkerWaitMs);
    const bool decoderDone = !decoder || decoder->workerThread()->wait(QDeadlineTimer(kWorkerWaitMs));
    if (encoderDone && decoderDone) {
        delete encoder;
        delete decoder;
    } else {
        // The encoder reads the decoder's pictures: both go once both threads have ended.
        zlog::Media.error("media workers did not end within %d ms (encoder:%d, decoder:%d)!", kWorkerWaitMs,
                          encoderDone ? 1 : 0, decoderDone ? 1 : 0);
        // Shared because each connection below holds its own copy of the lambda; a plain captured
        // bool would not carry over from one to the other.
        auto done = std::make_shared<bool>(false);
        // Runs once for each thread that finishes. If the encoder ends first, the call returns
        // because the decoder still runs, and the decoder's own call deletes both. If both have
        // ended before the first call, that one deletes and the second stops at the flag.
        auto tryRelease = [encoder, decoder, done] {
            if (*done)
                return;
            if ((encoder && !encoder->workerThread()->isFinished() && encoder->workerThread()->isRunning()) ||
                (decoder && decoder->workerThread()->isRunning()))
                return;
            *done = true;
            delete encoder;
            delete decoder;
        };
        if (encoder)
            connect(encoder->workerThread(), &QThread::finished, this, tryRelease, Qt::QueuedConnection);
        if (decoder)
            connect(decoder->workerThread(), &QThread::finished, this, tryRelease, Qt::QueuedConnection);
    }
    // Reset before s_mediaStop is emitted, so a listener that starts the next file straight from
    // that signal finds the idle state startPlayMedia demands.
    resetInfo();
    zlog::Media.info("stopMediaFileDecode finished!");
    emit s_mediaStop(operatorID, reason, desc);
}

// Stops the own playback, or asks the server to stop another member's when this member is host.
// The request goes out before the local stop resets the record, and a start made right afterwards
// then waits for its answer.
void KMediaMgr::closeMedia()
{
    const bool own = m_info.state != Conference::MEDIA_IDLE && m_info.operID == myId();
    stopPlayMedia();
    // Another member's playback ends here only when the server says so: a refused stop
    // must not make this member's view claim that nothing plays.
    if (own || m_fileDecoder)
        stopMediaFileDecode(myId(), STOP_NORMAL, QStringLiteral("MEDIA_CLOSE"));
}

// Only asks the server; record and workers stay as they are. The sharer and a host may ask: with
// member 7 playing, member 12 is turned away unless host.
void KMediaMgr::stopPlayMedia()
{
    if (m_info.operID != myId() && !(m_peers.isHost && m_peers.isHost())) {
        zlog::Media.error("operator(%d) not the share(%d)!", myId(), m_info.operID);
        return;
    }
    if (m_info.state == Conference::MEDIA_IDLE) {
        zlog::Media.info("stopPlayMedia failed! curState:%d", int(m_info.state));
        return;
    }
    requestStop();
}

// The record, the file decoder and the listeners change at once, without waiting for the server. A
// notification of the pause under the own id is ignored by slot_pausePlayMedia, so listeners are
// not told twice.
void KMediaMgr::pausePlayMedia(bool bPause)
{
    zlog::Media.info("pausePlayMedia(%d)!", bPause ? 1 : 0);
    m_info.state = bPause ? Conference::MEDIA_PAUSED : Conference::MEDIA_PLAYING;
    if (m_fileDecoder) {
        if (bPause)
            emit m_fileDecoder->s_pauseMedia();
        else
            emit m_fileDecoder->s_resumMedia();
    }
    emit s_mediaPause(myId(), bPause);
    requestPause(bPause);
}

// Moves the own file only; the server is not told, and without a file decoder nothing happens.
void KMediaMgr::setPlayPos(int seconds)
{
    zlog::Media.info("setPlayPos(%d)!", seconds);
    if (m_fileDecoder)
        emit m_fileDecoder->s_setPlayPos(seconds);
}

// Without an encoder the level is just kept, and the next playback starts with it.
void KMediaMgr::setVDefinition(int level)
{
    zlog::Media.info("setVDefinition(%d)!", level);
    // The level indexes the encoder's table: anything outside it is the default level.
    m_level = normalizedMediaLevel(level);
    configEncoder();
}

QString KMediaMgr::getDefinitionName(int level)
{
    switch (level) {
    case 0:
        return tr("LD");
    case 1:
        return tr("SD");
    case 2:
        return tr("HD");
    case 3:
        return tr("UD");
    default:
        return tr("");
    }
}

// The id only chooses between the own file's picture and the received film. The film decoder
// follows one sharer at a time, set by setInfo, so any other id gets that sharer's picture.
bool KMediaMgr::getMediaFrame(short termID, MediaFrame& out)
{
    if (termID == myId())
        return m_fileDecoder ? m_fileDecoder->getRGBFrame(out) : false;
    return m_filmDecoder ? m_filmDecoder->takeFrame(out) : false;
}

void KMediaMgr::slot_meidaPicReady()
{
    emit s_memberMediaData(m_info.operID);
}

// Handles a file decoder that closed by itself. A normal stop needs nothing more here; for other
// reasons the server is asked first, since stopMediaFileDecode makes the record idle and
// stopPlayMedia would then send nothing.
void KMediaMgr::slot_mediaClosed(MediaMgr::STOP_REASON reason, QString desc)
{
    zlog::Media.info("media closed(%d, %s)!", int(reason), desc.toUtf8().constData());
    if (reason == STOP_NORMAL)
        return;
    stopPlayMedia();
    stopMediaFileDecode(myId(), reason, desc);
}

void KMediaMgr::slot_localEncodDat(QByteArray) {}

void KMediaMgr::slot_needDownVLevel(MediaMgr::VDefinition_TYPE) {}

// Merges the login's answer with what was told since the request. If the answer says member 7
// plays but 7's stop has already arrived, the replay turns the answer idle; that equals the
// record, and nothing is announced.
void KMediaMgr::slot_getMediaInfo(Conference::MediaInfo info)
{
    // The answer was asked for at login; a playback of our own started since is newer.
    if (info.operID == myId() || m_fileDecoder) {
        m_sinceAsked.forget();
        return;
    }
    // The starts, stops and pauses told since the request are made again on the answer;
    // what they told the listeners already is not told again.
    if (const size_t told = m_sinceAsked.replayOn(info)) {
        zlog::Media.info("getMediaInfo answered after %zu notifications, made again on it", told);
        // The record holds bare file names, so the answer's name is cut the same way before
        // comparing.
        if (info.operID == m_info.operID && info.state == m_info.state &&
            baseName(info.mediaName) == m_info.mediaName)
            return;
    }
    if (info.state == Conference::MEDIA_IDLE) {
        setInfo(info);
        return;
    }
    // Told as a start, then as a pause when the answer holds one.
    Conference::MediaInfo started = info;
    // slot_startPlayMedia stores the state it is given, so it gets a playing copy. With the paused
    // state already in the record, slot_pausePlayMedia would see no change and never emit
    // s_mediaPause.
    started.state = Conference::MEDIA_PLAYING;
    slot_startPlayMedia(started);
    if (info.state == Conference::MEDIA_PAUSED)
        slot_pausePlayMedia(info.operID, true);
}

// Takes up another member's playback. Own starts are ignored, because startMediaFileDecode has
// already set the record and told the listeners.
void KMediaMgr::slot_startPlayMedia(Conference::MediaInfo mInfo)
{
    if (mInfo.operID == myId())
        return;
    // The login's answer, taken after this start, can arrive before it: the playback it
    // told of is this one, and is not started a second time.
    if (!m_sinceAsked.isPending() && m_info.state != Conference::MEDIA_IDLE &&
        m_info.operID == mInfo.operID && m_info.mediaName == baseName(mInfo.mediaName)) {
        zlog::Media.detail("start of the playback known already: %d", int(mInfo.operID));
        return;
    }
    // A start replaces the whole answer on replay, whatever the answer held; a pause changes only
    // its state.
    m_sinceAsked.keep([mInfo](Conference::MediaInfo& info) { info = mInfo; });
    setInfo(mInfo);
    setSubscribeMedia(true);
    emit s_mediaStart(mInfo.operID);
}

// termId names who stopped, not who played. If host 12 stops member 7's film, the notice carries
// 12 while the record still says 7, so it is acted on; if 12 stopped its own film, the record is
// already idle and the notice is dropped.
void KMediaMgr::slot_stopPlayMedia(short termId)
{
    // A stop this client made itself ended its own playback here when it was asked for.
    // Another member's playback that this client, a host, stopped ends here only now:
    // closeMedia leaves it to the server, which names this client as the one who stopped it.
    const bool othersPlayback = m_info.state != Conference::MEDIA_IDLE && m_info.operID != myId();
    if (termId == myId() && !othersPlayback)
        return;
    // As the start: the answer may have told of the playback's end already.
    if (!m_sinceAsked.isPending() && m_info.state == Conference::MEDIA_IDLE)
        return;
    m_sinceAsked.keep([](Conference::MediaInfo& info) { info = idleInfo(); });
    // Somebody else stopped the own playback: the workers are ended here, and no request is sent,
    // because the server's notice is what brought the stop.
    if (m_info.operID == myId() && m_info.state != Conference::MEDIA_IDLE) {
        stopMediaFileDecode(termId, STOP_NORMAL, QStringLiteral("MEDIA_CLOSE"));
        return;
    }
    resetInfo();
    emit s_mediaStop(termId, STOP_NORMAL, QStringLiteral("MEDIA_CLOSE"));
}

void KMediaMgr::slot_pausePlayMedia(short termId, bool bPause)
{
    if (termId == myId())
        return;
    // Kept even while nothing plays here: the answer may hold the playback it pauses.
    m_sinceAsked.keep([bPause](Conference::MediaInfo& info) {
        if (info.state != Conference::MEDIA_IDLE)
            info.state = bPause ? Conference::MEDIA_PAUSED : Conference::MEDIA_PLAYING;
    });
    if (m_info.state == Conference::MEDIA_IDLE)
        return;
    const Conference::MEDIA_STATE state = bPause ? Conference::MEDIA_PAUSED : Conference::MEDIA_PLAYING;
    // As the start: the answer may hold this pause already.
    if (!m_sinceAsked.isPending() && m_info.state == state)
        return;
    // Set directly, without setInfo: the sharer is the same, so the film decoder needs no new
    // instruction.
    m_info.state = state;
    emit s_mediaPause(termId, bPause);
}

void KMediaMgr::slot_MakeIFrame() {}

void KMediaMgr::slot_notifySubscribeMedia(bool bSubMedia)
{
    // Kept even without an encoder, so that configEncoder can hand it to the one made for the next
    // playback.
    m_subscribed = bSubMedia;
    if (m_encoder)
        emit m_encoder->s_SetNetOut(bSubMedia);
}

void KMediaMgr::slot_checkCPUFull() {}
