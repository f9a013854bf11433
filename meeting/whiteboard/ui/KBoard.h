// One shared board of the meeting as its members see it: the edit and paint tool bars over
// the page container with one page scene per page. What the local member draws becomes
// undo commands, whose announcements the board sends as element requests through the
// whiteboard module; the module's notifications for this board change its pages. It keeps
// its description twice: as shown here and as last synchronised with the server.
// GUI thread only.
#pragma once

#include "meeting/core/modules/SyncMgr.h"
#include "meeting/core/modules/WhiteBoardMgr.h"
#include "meeting/whiteboard/ui/canvas/KBoardCanvasHost.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardView.h"

#include <ice/Control/WhiteBoard.h>

#include <QGraphicsItem>
#include <QList>
#include <QSize>
#include <QWidget>

#include <functional>

class KBoardController;
class KDocThumWidget;
class KPaintContainter;
class KPaintBoardScene;
class KUndoCommand;
class PlaceLogger;
class QHBoxLayout;
class QProgressDialog;
class QStackedWidget;
class WhiteBoardMgr;

class KBoard : public QWidget, public KBoardCanvasHost {
    Q_OBJECT
  public:
    // A board the local member makes: it takes a new id and announces itself to the server.
    KBoard(KBoardController* controller, int type, int format, const QString& name, const QString& file,
           int pageCount, const QSize& pageSize);
    // A board the server announced or listed: it asks the server for its elements.
    KBoard(KBoardController* controller, const Conference::WhiteBoardDescribe& desc);

    // What a board takes from the server and the other members across all its pages (the
    // answers, imported pages, the news of added or changed elements), beside the bound of
    // each page (KPaintBoardScene::kPeerElementLimit): elements, and the bytes of their
    // paint records. What comes past either is dropped and logged.
    static constexpr int kBoardElementLimit = 4000;
    static constexpr qint64 kBoardPaintBytes = 8 * 1024 * 1024;
    struct PeerUsage {
        int elements = 0;
        qint64 bytes = 0;
    };
    // What the board's pages hold now.
    PeerUsage peerUsage() const;
    ~KBoard() override;

    // A description received again after a new login: the pages are emptied and fetched
    // again; another page count or page size rebuilds them.
    void setDescribe(const Conference::WhiteBoardDescribe& desc);
    const Conference::WhiteBoardDescribe& describe() const { return m_desc; }
    const Conference::WhiteBoardDescribe& syncDescribe() const { return m_syncDesc; }
    Conference::TabID tabId() const { return m_desc.tid; }
    int pageCount() const { return m_desc.pageCount; }
    bool isDocument() const { return m_desc.type != 0; }
    QString title() const;
    void setName(const QString& name);
    void sendClose();
    bool isModified() const { return m_modified; }
    bool canSave() const;
    // Every page picture this board sends has reached the file servers.
    bool isUploadFinished() const;
    QString filePath() const { return QString::fromStdString(m_desc.file); }
    // The converted pages become the board's pages: uploaded from these paths for the
    // others, or (download) fetched from the owner's files of these names.
    void setDocumentPages(const QStringList& files, bool download);
    void cancelTransfers();
    // Saves by the path's ending: "cbb"/"cdd" the board file, "jpg" the pages as pictures
    // ("pdf" and anything else write nothing). False when a file could not be written or
    // the save was cancelled; an existing file is then left as it was.
    bool saveToFile(const QString& path);
    // Reads a board file into this board, built from its header, and shares its pages
    // and elements; false (with the error shown) when the file is refused.
    bool loadBoardFile(const QString& path);
    // The save command: file dialog, then saveWithCompanion; false when the dialog was
    // cancelled or the save did not complete.
    bool save();
    // Saves the chosen file and its companion with a progress dialog; a save that did not
    // complete shows an error and leaves the board modified.
    bool saveWithCompanion(const QString& chosen);
    // plan.cbb or plan.cdd -> plan.jpg; plan.jpg -> plan.cbb or plan.cdd; else none.
    static QString companionPath(const QString& chosen, bool document);
    void deletePageFiles();
    bool isInSync() const;
    void resetToSynced();
    void setHotspotOnPage(int page, int x, int y);
    // Entering full screen shows a presentation as whole pages.
    void setFullScreen(bool full);
    // The page overview instead of the page; by the user, the presenter shares it.
    void showThumbView(bool show, bool byUser);
    bool isThumbViewShown() const;
    KDocThumWidget* thumbView() const { return m_thumbs; }
    // Rotation 0 to 3 (quarter turns clockwise); documents only.
    void applyRotate(int rotate);
    // The degrees of a rotation 0 to 3; -1 for any other value.
    static int rotationDegrees(int rotate);
    // Documents, for their owner or the presenter.
    bool canRotate() const;
    KPaintBoardScene* pageScene(int page) const;
    KPaintContainter* container() const { return m_container; }
    // The presenter who turns a page in free mode is asked once a run, once boards have
    // existed for 15 s, whether everybody should follow; yes makes the controller ask the
    // main window for follow mode (s_setForceMode). This starts the run's count again on
    // another clock (milliseconds; the monotonic clock when empty).
    static void setFollowQuestionClock(std::function<qint64()> nowMs);

    // KBoardCanvasHost
    Conference::TabID boardId() const override { return m_desc.tid; }
    QString boardFolder() const override { return m_folder; }
    KBoardPaintToolBar* paintToolBar() const override { return m_paintBar; }
    KBoardEditToolBar* editToolBar() const override { return m_editBar; }
    QMenu* contextMenu() const override { return m_menu; }
    KUndoStack* undoStack() const override { return m_stack; }
    DocDisplayMgr* displayMgr() const override { return m_display; }
    KPaintBoardView* boardView() const override;
    CFileTransfer* fileTransfer() const override;
    short myTermId() const override;
    short newElementId() override;
    bool isPresenter() const override;
    bool isMarkAllowed() const override;
    int currentPageIndex() const override;
    void resetToSelectTool() override;
    void updateToolCursor() override;
    void previousPage() override;
    void nextPage() override;
    void undo() override;
    void redo() override;
    void changeScaleLevel(bool bigger) override;
    void scrollStepLeft() override;
    void scrollStepRight() override;
    void refreshTurnActions() override;
    void hotspotMoved(int page, const QPointF& scenePos) override;
    KTurnPageItem* turnPageItem(int which) const override;
    KHotspotItem* hotspotItem() const override;
    WbBoardClipboard* boardClipboard() const override;
    QPointF visibleTopLeft() const override;
    QString choosePicturePath() override;
    void showElementLimit() override;
    void showStrokeLimit() override;
    // False, whatever the answer, when the board was closed while the question was open.
    bool confirmLargeDeletion() override;
    // The board goes (deleteLater) once none of the boxes its pages ask from inside their
    // view's event handling is open: another member may close the board while one is, and
    // the view's own code still runs on the view after the box returns.
    void deleteWhenUnasked();
    // The controller goes: the board gives back the items the controller shares among its
    // boards and forgets it, then goes now or, while such a box is open, once it returned.
    void releaseController();

  public slots:
    // A word on the board's full-screen button, while that button shows.
    void popFullBtnTip();

  protected:
    // Page pictures that finished their transfer.
    bool event(QEvent* event) override;

  signals:
    void newBoardName(Conference::TabID tid, QString tabName);
    void saveProgressForward();
    void s_hotspotMoved(Conference::TabID tid, int iPage, QPointF p);
    // The page view moved or changed its geometry: the hotspot marker is placed again.
    void hotspotReset();

  private slots:
    void ss_changeName(Conference::TabID wbId, QString newName, short opId);
    void ss_importPage(Conference::TabID wbId, const Conference::PageDataSeq& pages, short opId);
    void ss_addElement(Conference::TabID wbId, int iPage, Conference::ElementData e, short opId);
    void ss_moveElement(Conference::TabID wbId, int iPage, Conference::ElementPosSeq ePos, short opId);
    void ss_modifyElement(Conference::TabID wbId, int iPage, Conference::ElementData e, short opId);
    void ss_delElement(Conference::TabID wbId, int iPage, Conference::ElementIDSeq eIds, short opId);
    void ss_setElementZPos(Conference::TabID wbId, int iPage, Conference::WB_ELEMENT_ZPOS, short opId);
    void ss_queryElementByIDs(Conference::TabID wbId, const Conference::PageToDatas& ptds);
    void ss_queryPageElementByIDs(Conference::TabID wbId, int iPage, Conference::ElementSeq esData);
    void ss_setMarkTerms(Conference::TabID wbId, bool bAllAllow, Ice::ShortSeq allowTermId);
    void ss_requestFailed(Conference::TabID wbId, int method, int iPage);
    void ss_changeScale(Conference::TabID wbId, Conference::WB_SCALE_TYPE scType, short opId);
    void ss_setCurrentPage(Conference::TabID wbId, int iPage, int iAction, int iFrames, short opId);
    void itemInsertedCast(const QList<QGraphicsItem*>& items);
    void itemChangedCast(const QList<QGraphicsItem*>& items);
    void itemMovedCast(const QList<QGraphicsItem*>& items);
    void itemDeletedCast(const QList<QGraphicsItem*>& items);
    void on_clearAll();
    void on_scale_triggered(QAction* scaleAt);
    void on_mark_triggered(QAction* markAt);
    void on_addPicture();
    void ss_saveProgressForward();
    void updatePaintTools();
    void on_turnPage_valueChange(int index);
    void on_switchThum_clicked();
    void on_switchPage_clicked();
    void on_rotate_clicked(bool left);
    void on_full_clicked(bool enter);
    void on_cutScreen_clicked();
    void ss_showThumPage(Conference::TabID wbId, bool b, short opId);
    void ss_changeRotate(Conference::TabID wbId, Conference::WB_ROTATE_TYPE roType, short opId);
    // An animated page's step moved on: the page is painted again.
    void slot_PptAnimUpdate();
    // An animation step ended: the page-turn buttons follow the new position.
    void slot_PptAnimFnished();
    // The page view reached its top (previous) or bottom (next) end, or the wheel turned on a
    // page without a scroll bar: the page-turn bar of that side shows when that way is open.
    void on_showTurnPageItem(Turn_Page_Type tpt, ShowPageFrameReason reason);
    // The page view scrolled: a page-turn bar that shows moves with it.
    void on_adjustTurnPageItem();
    void on_resetHotspot();

  private:
    // One page picture the board sends, fetches or holds.
    struct PageTransfer {
        short owner = 0;
        int page = 0;
        int bgType = 0;
        QString file;      // a bare name; the file servers know the picture by it
        QString localPath; // the picture on this computer
        bool lowered = false;
        bool done = false;
        int direction = 0; // 0 upload, 1 download
    };
    bool canTurnPages() const;
    // One undo command for the selected items of the current page that keep accepts;
    // none when no item is kept.
    using MakeCommand = std::function<KUndoCommand*(KPaintBoardScene*, const QList<QGraphicsItem*>&)>;
    void changeSelected(bool (*keep)(const QGraphicsItem*), const MakeCommand& make);
    // Shows a display position; by the user, the presenter sends it and anyone else stops
    // following the presenter.
    void applyPos(int page, int step, int timeMs, bool byUser);
    void updatePageControls();
    // Previous and next from the display position, for the tool bar, the menu, the corner
    // button and the page-turn bars.
    void updatePageTurnButtons();
    // Places the hotspot marker at a page point inside the visible part of the page.
    void placeHotspot(const QPointF& point);
    void askFollowMode();
    // Appends a download entry for a page's picture and fetches it, once per page and name.
    void fetchPagePicture(short owner, const Conference::PageData& page);
    void startTransferProgress(int count, bool upload);
    void updateTransferProgress();
    void prioritiseTransfers(int page);
    bool writeBoardFile(const QString& path);
    bool exportPictures(const QString& path);
    void updateSaveButton();
    void init(KBoardController* controller);
    // Starts the run's follow-question count with the first board built.
    static void noteBoardBuilt();
    void buildInterface();
    void buildPages();
    void connectModule();
    void applyDescribe();
    void applyScale();
    void queryAllElements();
    void clearPages();
    bool isMine(const Conference::TabID& id) const;
    bool isOwn(short opId) const;
    // Removes the local undo commands that hold any of these elements.
    void dropCommandsOf(const QList<Conference::ElementID>& ids);
    bool pageInRange(int page) const { return page >= 0 && page < m_desc.pageCount; }
    // Puts the elements the page lacks on it, within the page's bound and the board's
    // budget, and logs what was dropped past either.
    void addPeerElements(KPaintBoardScene* scene, const Conference::ElementSeq& elements, const char* what);
    // Whether the board takes one more element of these bytes (the first drop of each run
    // of drops logged).
    bool roomForPeerElement(qint64 bytes);
    // Whether an element's change to these bytes stays within the board's paint bytes.
    bool roomForChange(KPaintBoardScene* scene, const Conference::ElementData& e);
    void takeSharedItems();
    void buildViewControls();
    void updateRotateControls();
    WhiteBoardMgr* module() const;

    KBoardController* m_controller = nullptr;
    KBoardEditToolBar* m_editBar = nullptr;
    KBoardPaintToolBar* m_paintBar = nullptr;
    KPaintContainter* m_container = nullptr;
    QStackedWidget* m_views = nullptr;
    QWidget* m_pageWidget = nullptr;
    QHBoxLayout* m_pageRow = nullptr;
    KDocThumWidget* m_thumbs = nullptr;
    QMenu* m_menu = nullptr;
    KUndoStack* m_stack = nullptr;
    DocDisplayMgr* m_display = nullptr;
    PlaceLogger* m_places = nullptr;
    QProgressDialog* m_saveProgress = nullptr;
    Conference::WhiteBoardDescribe m_desc;
    Conference::WhiteBoardDescribe m_syncDesc;
    QString m_folder;
    QList<PageTransfer> m_transfers;
    bool m_followScale = true;
    float m_shownFactor = 0;
    bool m_modified = false;
    // The board's budget is spent: further elements are dropped (logged at the first).
    bool m_budgetDropping = false;
    // The boxes open that a page asked from inside its view's event handling, and whether
    // the board was closed meanwhile.
    int m_asking = 0;
    bool m_closed = false;
    // Runs a box of those; true when the board is still open after it.
    bool askFromView(const std::function<void()>& ask);
};
