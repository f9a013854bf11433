// The whiteboard and document board controller as the main window's pages see it: it owns
// the boards, their widgets, titles and permissions, and announces boards coming and going.
// The board widgets register a maker (setMaker); the main window makes the controller
// (make) before its board pages, which without one show only their home area.
#pragma once

#include "meeting/core/modules/ProcessInstance.h"

#include "meeting/core/modules/SyncMgr.h"

#include <QMetaType>
#include <QObject>
#include <QSize>
#include <QString>

class QWidget;

// 0 whiteboard, 1 document.
using BoardTabType = int;

struct BoardInfo {
    Conference::TabID tid{};
    BoardTabType type = 0;
    QWidget* board = nullptr;
    QString title;
};

class KBoardUiControl : public QObject, public ProcessInstance<KBoardUiControl> {
    Q_OBJECT
  public:
    using QObject::QObject;
    ~KBoardUiControl() override = default;

    virtual QWidget* homeWidget(bool document) = 0;
    virtual bool canCloseBoard(const Conference::TabID& tid) = 0;
    virtual bool canRenameBoard(const Conference::TabID& tid) = 0;
    // Asks for confirmation (and to save, with askSave); false when refused or cancelled.
    virtual bool closeBoard(const Conference::TabID& tid, bool askSave) = 0;
    virtual void renameBoard(const Conference::TabID& tid, const QString& title) = 0;
    virtual bool isBoardTitleUsed(const QString& title, int kind) = 0;
    virtual void setBoardFullScreen(const Conference::TabID& tid, bool full) = 0;
    virtual void refreshAllBoards() = 0;
    virtual bool isBoardValid(const Conference::TabID& tid) = 0;
    virtual void setPageSize(const QSize& size) = 0;
    // Saving every board the local member may save into folder, one sub-folder each, with
    // saveProgressForward once per step; saveStepCount() steps in all.
    virtual int saveStepCount() = 0;
    virtual void saveAllBoards(const QString& folder) = 0;
    // Document boards whose page pictures are still being uploaded, and closing them.
    virtual bool hasUploadingDocuments() = 0;
    virtual void closeUploadingDocuments() = 0;

    using Maker = KBoardUiControl* (*)();
    static void setMaker(Maker maker) { s_maker = maker; }
    // The process's controller: the registered one, else one the maker builds now; null
    // when no maker is registered.
    static KBoardUiControl* make()
    {
        if (!instance() && s_maker)
            setInstance(s_maker());
        return instance();
    }

  signals:
    void s_newBoard(BoardInfo binfo, bool bLocal, BoardTabType bt);
    void s_delBoard(Conference::TabID tid, BoardTabType bt);
    void s_titleChanged(Conference::TabID tid, QString newTitle, BoardTabType bt);
    void s_setCurrentTab(const Conference::TabID& tid, BoardTabType bt);
    void s_showBoard();
    void s_setForceMode();
    void saveProgressForward();

  private:
    static inline Maker s_maker = nullptr;
};

Q_DECLARE_METATYPE(BoardInfo)
