// The one controller of the video windows: builds the videos page, keeps the registry of
// tiles that show a camera, hands each new picture to the tiles of that camera, keeps
// the video module's subscription equal to the members some tile shows (coalesced over
// 10 ms), lists the cameras that can be shown and runs the camera-open conversations.
#pragma once

#include "meeting/core/modules/KVideoUiControl.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class KMainVideo;
class KVideoThumbnail;
class KVideoUI;
class KVideoTabWidget;
class KVideoWall;
class QAction;
struct MemberInfo;

// One member camera.
struct VideoCamKey {
    short termId = 0;
    qint8 camId = 1;
    QString text() const { return QStringLiteral("%1.%2").arg(termId).arg(int(camId)); }
    bool operator==(const VideoCamKey& o) const { return termId == o.termId && camId == o.camId; }
};

class KVideoUiController : public QObject, public KVideoUiControl {
    Q_OBJECT
  public:
    static constexpr int kSubscribeDelayMs = 10;

    KVideoUiController();
    ~KVideoUiController() override;
    // The registered controller, null when the run has other video windows or none.
    static KVideoUiController* current();

    // KVideoUiControl
    QWidget* videoTabWidget() override;
    void setVideoTabFullScreen(bool full) override;
    QWidget* createVideoUI(int kind, QWidget* parent, short termId, signed char camId) override;
    bool isVideoPageCurrent() override;
    void watchVideoPage(QObject* receiver, std::function<void(bool current)> changed) override;
    bool createDocFromTile(QWidget* tile) override;
    bool savePictureOfTile(QWidget* tile) override;
    void watchCreateDoc(QObject* receiver, std::function<void(const QString& path)> created) override;
    void openOwnCamera(bool silent) override;
    void requestMemberCamera(short termId) override;
    QWidget* mainVideo() override;
    QSize mainVideoSizeForWidth(int width) override;
    QWidget* mainVideoFocusTile() override;
    QWidget* mainVideoSecondTile() override;
    QString mainVideoCaption() override;
    void watchMainVideo(QObject* receiver, std::function<void()> showTypeChanged,
                        std::function<void()> contextChanged) override;
    QWidget* videoThumbnail() override;

    KMainVideo* mainVideoArea();
    KVideoThumbnail* thumbnailList();

    KVideoTabWidget* tabWidget();
    KVideoWall* videoWall();
    QPixmap defaultPixmap() const { return m_defaultPixmap ? *m_defaultPixmap : QPixmap(); }
    void registerTile(KVideoUI* tile);
    void unregisterTile(KVideoUI* tile);
    // The whole set of members with a receiving tile goes to the video module shortly.
    void scheduleSubscription();
    QList<KVideoUI*> tilesOf(short termId) const { return m_tiles.value(termId); }
    QList<QAction*> tileSwitchActions(KVideoUI* tile);
    void videoCameraKeys(QList<VideoCamKey>& out);
    QStringList videoCameraKeyTexts();
    QStringList videoCameraKeyTextsOf(short termId);
    void splitMembersByVideo(QList<MemberInfo*>& open, QList<MemberInfo*>& others);
    void requestCreateDoc(const QString& path);
    bool isAsking() const { return m_asking; }

  signals:
    void s_createDoc(QString fpath);

  public slots:
    void ss_loginSuccess();
    void ss_notifyOpenVideo(short opId);
    void ss_notifyEnableVideo(short termId, bool b, short opId);
    void on_ocv_video(bool b);
    void ss_memberVideoData(short id, qint8 camID);
    void ss_actorTypeChanged(short terminalId, char oldActor, char newActor);
    void ss_refuseOpenVideo(short opId);
    void ss_openDevRslt(QString devID, bool bSuccess);
    void ss_makeSubInfoAfterUIChange();
    void ss_mainVideoSet();

  private:
    // Builds the page and connects the modules on the first use inside a running
    // application, when the modules exist.
    void init();
    bool openLocalVideo();
    void refreshPrimaryVideoAction();

    bool m_initDone = false;
    QMap<short, QList<KVideoUI*>> m_tiles;
    bool m_refreshArmed = true;
    bool m_asking = false;
    // The outcome of the question on screen, for requests that arrive meanwhile.
    QList<short> m_waitingRequesters;
    QPointer<KVideoTabWidget> m_tabWidget;
    QPointer<KMainVideo> m_mainVideo;
    QPointer<KVideoThumbnail> m_thumbnail;
    // Made by init: no picture may exist before the application does.
    std::unique_ptr<QPixmap> m_defaultPixmap;
};
