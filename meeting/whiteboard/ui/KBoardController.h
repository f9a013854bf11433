// The meeting's boards as this member holds them: it makes a KBoard for every board the
// member creates or imports and for every board the server announces or lists at a login,
// closes and renames them within the per-kind limit and the member's rights, saves them
// all at the end of a meeting, relays the presenter's hotspot, and owns what all boards
// share (the page-turn overlays, the hotspot marker, the element clipboard) and the two
// home pages. Every server request goes through the whiteboard module. GUI thread only.
#pragma once

#include "meeting/core/modules/KBoardUiControl.h"

#include "meeting/core/modules/FileSvrCover.h"
#include "meeting/whiteboard/ui/canvas/KBoardCanvasHost.h"
#include <ice/Control/ConferenceShared.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QPointer>
#include <QTimer>

class KBoard;
class KDocHomeWidget;
class KHotspotItem;
class PagemillItem;
class PagemillRslt;
class QProgressDialog;
class KTurnPageItem;
class KWbHomeWidget;
class QAction;

class KBoardController : public KBoardUiControl {
    Q_OBJECT
  public:
    static constexpr int kMaxBoardsPerKind = 20;
    static constexpr int kHotspotPeriodMs = 300;
    static const QSize kWhiteboardPageSize;
    // Above this a document is not handed to the conversion servers.
    static constexpr qint64 kMaxServerDocumentBytes = 104857600;
    // The extension module that prints documents into pages.
    static constexpr int kVirtualPrinterModule = 0;

    explicit KBoardController(QObject* parent = nullptr);
    ~KBoardController() override;

    // KBoardUiControl
    QWidget* homeWidget(bool document) override;
    bool canCloseBoard(const Conference::TabID& tid) override;
    bool canRenameBoard(const Conference::TabID& tid) override;
    bool closeBoard(const Conference::TabID& tid, bool askSave) override;
    void renameBoard(const Conference::TabID& tid, const QString& title) override;
    bool isBoardTitleUsed(const QString& title, int kind) override { return titleExists(title, kind); }
    void setBoardFullScreen(const Conference::TabID& tid, bool full) override;
    void refreshAllBoards() override;
    bool isBoardValid(const Conference::TabID& tid) override { return hasBoard(tid); }
    void setPageSize(const QSize& size) override { m_pageAreaSize = size; }
    int saveStepCount() override;
    void saveAllBoards(const QString& folder) override;
    bool hasUploadingDocuments() override;
    void closeUploadingDocuments() override;

    QString boardFolder() const { return m_folder; }
    void setBoardFolder(const QString& folder) { m_folder = folder; }
    bool canAddBoard(int type) const;
    bool canSwitchBoards() const;
    bool hasBoard(const Conference::TabID& tid) const { return indexOf(tid) >= 0; }
    bool hasBoardWidget(const KBoard* board) const;
    bool titleExists(const QString& title, int type) const;
    const QList<BoardInfo>& boards() const { return m_boards; }
    KBoard* board(const Conference::TabID& tid) const;
    // The default title of the next board of a kind ("<nick>-Whitboard1"); counts it.
    QString nextDefaultTitle(int type);

    KTurnPageItem* turnPageItem(int type) const;
    KHotspotItem* hotspotItem();
    KHotspotItem* hotspotItemIfAny() const { return m_hotspot; }
    void setHotspotPicture(int index);
    void lastHotspot(Conference::TabID& tid, int& page, QPointF& point) const;

    // The board clipboard every board of the run copies into and pastes from.
    WbBoardClipboard& boardClipboard() { return m_clipboard; }

    // Documents: the file being converted and whether a conversion is shown.
    QString currentDocument() const { return m_docPath; }
    bool isConverting() const { return m_progress != nullptr || m_svrConverting; }
    // Turns a document into a document board on this computer (kind checks, questions,
    // progress dialog, then the conversion library).
    void startLocalConversion(const QString& path);
    // A conversion this computer could not make (or setting 2026 sends every one there):
    // the document goes to a file server for conversion, through its progress window.
    void startServerConversion(const QString& reason);
    void convertOnServer(const QString& path, const QString& reason)
    {
        m_docPath = path;
        startServerConversion(reason);
    }
    // A board of this kind built from a board file's header and filled from the file.
    void openBoardFile(const QString& path, int type);

  signals:
    void s_finishPrint();
    void s_covDocReady();

  public slots:
    void ss_createDocboardFromUi();
    // A camera photo (a picture file) made into a document board.
    void ss_createDocboardFromImg(const QString& fName);
    void ss_loadWbFile();
    void ss_covDocEnded(const PagemillItem& covItem, const PagemillRslt& rslt);
    void ss_covDoc2EmfOk(const PagemillItem& covItem, const PagemillRslt& rslt);
    void ss_covDoc2EmfFails(const PagemillItem& covItem, int errCode);
    void ss_covDoc2EmfProgress(const PagemillItem& covItem, const QString& progressInfo);
    void ss_covDocReady();
    void ss_covDocFinished();
    void ss_covDoc2EmfSvrOk(DocConverter::DocConvertResponse rslt);
    void slot_svrTransfFail();
    // The virtual printer's installation ended: the document is converted here after
    // all, or goes to the conversion servers.
    void ss_installModuleRslt(int type, bool bSuccess, QString errInfo);
    void ss_initAllBoardList(Conference::WhiteBoardDescribeSeq descs);
    void ss_createWbboardFromUi();
    void ss_createBoardFromNet(Conference::WhiteBoardDescribe desc, short opId);
    void ss_close(Conference::TabID tid, short opId);
    void ss_newBoardName(Conference::TabID tid, QString title);
    void ss_exceptionMsg(QString text);
    void hotspotMoved(Conference::TabID tid, int page, QPointF point);
    void ss_boardcastPos();
    void ss_setHotspot(Conference::TabID tid, int page, int x, int y, short opId);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showConversionProgress(const QString& path);
    void openCddFile(const QString& path);
    // Says why no further document can start now (the limit, or a running conversion).
    bool refuseNewDocument();
    // A document board of converted pages: from files here, or names on the file servers.
    KBoard* addDocumentBoard(int format, const QSize& size, const QStringList& pages, bool download);
    void queueConversion(const QString& path);
    int indexOf(const Conference::TabID& tid) const;
    // A description within the bounds every board can show.
    static bool isShowable(const Conference::WhiteBoardDescribe& desc);
    // A board from the server past the meeting's bound of its kind (the boards of every
    // member count, kMaxBoardsPerKind): not shown, logged.
    bool refuseNetworkBoard(const Conference::WhiteBoardDescribe& desc);
    KBoard* addBoard(KBoard* board, int type, bool local);
    void connectBoard(KBoard* board);
    void removeEntry(int at);
    bool refuseInSyncMode(const QString& text);
    void updateHomeButtons();
    // Meeting actions 45 and 47 and the video windows' photos to their handlers; repeated
    // logins add nothing.
    void connectActions();

    QList<BoardInfo> m_boards;
    short m_wbCounter = 1;
    short m_docCounter = 1;
    QSize m_pageAreaSize;
    QString m_folder;
    KWbHomeWidget* m_wbHome = nullptr;
    KDocHomeWidget* m_docHome = nullptr;
    QString m_docPath;
    QMap<QString, QString> m_convParams;
    QProgressDialog* m_progress = nullptr;
    bool m_svrConverting = false;
    Conference::TabID m_hotspotTab{};
    QPointF m_hotspotPoint;
    int m_hotspotPage = -1;
    Conference::TabID m_sentTab{};
    QPointF m_sentPoint;
    int m_sentPage = -1;
    bool m_sentAny = false;
    QTimer m_broadcast;
    WbBoardClipboard m_clipboard;
    Conference::TabID m_recvTab{};
    QPointF m_recvPoint;
    int m_recvPage = -1;
    QMap<int, QString> m_hotspotPictures;
    int m_hotspotPicture = 0;
    KHotspotItem* m_hotspot = nullptr;
    KTurnPageItem* m_turn1 = nullptr;
    KTurnPageItem* m_turn2 = nullptr;
    bool m_watchingPhotos = false;
};
