// The board and the server: the element requests made of what the local member drew, and
// the whiteboard module's notifications for this board applied to its pages.
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/WhiteBoardMgr.h"
#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/BoardServices.h"
#include "meeting/whiteboard/ui/KBoard.h"
#include "meeting/whiteboard/ui/canvas/DrawingHelpers.h"
#include "meeting/whiteboard/ui/canvas/KBoardEditToolBar.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/whiteboard/ui/canvas/KPaintContainter.h"
#include "meeting/whiteboard/ui/canvas/KUndoCommand.h"
#include "meeting/whiteboard/ui/canvas/KUndoStack.h"

#include <QAction>

namespace C = Conference;
using namespace boardsvc;

// Recounts from the scenes on each call instead of keeping a running total, so items removed by
// undo or a deletion need no bookkeeping here. The cost is a walk over the board's pages, which is
// why addPeerElements calls it once and then keeps its own tally.
KBoard::PeerUsage KBoard::peerUsage() const
{
    PeerUsage used;
    for (int i = 0; i < m_container->pageCount(); ++i)
        if (const KPaintBoardScene* scene = m_container->pageScene(i)) {
            used.elements += scene->elementCount();
            used.bytes += scene->elementBytes();
        }
    return used;
}

// Adds a batch of elements under two limits: the page's element count, then the board's count and
// paint bytes. Ids the page already holds are passed over first, so a repeated answer is not
// counted as dropped. Drops are tallied and logged once per batch, not once per element.
void KBoard::addPeerElements(KPaintBoardScene* scene, const C::ElementSeq& elements, const char* what)
{
    PeerUsage used = peerUsage();
    int pastPage = 0, pastBoard = 0;
    for (const C::ElementData& e : elements) {
        if (scene->elementItem(e.id))
            continue;
        if (scene->elementCount() >= KPaintBoardScene::kPeerElementLimit) {
            ++pastPage;
            continue;
        }
        const qint64 bytes = qint64(e.paintInfo.size());
        // The loop goes on after a drop, because a later, smaller element may still fit. With 10
        // bytes left, a 12-byte element is dropped and an 8-byte one after it is taken, leaving 2.
        if (used.elements >= kBoardElementLimit || used.bytes + bytes > kBoardPaintBytes) {
            ++pastBoard;
            continue;
        }
        // The tally grows only when the scene really took the element; otherwise a rejected one
        // would use up budget meant for those that follow.
        if (scene->addElementItem(e)) {
            used.elements += 1;
            used.bytes += bytes;
        }
    }
    scene->logDroppedElements(what, pastPage);
    if (pastBoard > 0)
        zlog::WhiteBoard.warning(
            "board %d-%d page %d dropped %d elements of %s past the board's budget of %d "
            "elements and %lld paint bytes (it holds %d and %lld)",
            int(m_desc.tid.ownerID), int(m_desc.tid.index), scene->pageIndex(), pastBoard, what,
            kBoardElementLimit, static_cast<long long>(kBoardPaintBytes), used.elements,
            static_cast<long long>(used.bytes));
}

// Budget check for a single arriving element, and not a pure query: m_budgetDropping remembers
// that a refusal was already logged. A run of refused elements gives one warning, and the next
// element that fits clears the flag, so a later run warns again.
bool KBoard::roomForPeerElement(qint64 bytes)
{
    const PeerUsage used = peerUsage();
    if (used.elements < kBoardElementLimit && used.bytes + bytes <= kBoardPaintBytes) {
        m_budgetDropping = false;
        return true;
    }
    if (!m_budgetDropping)
        zlog::WhiteBoard.warning("board %d-%d holds %d elements and %lld paint bytes, the most it takes with "
                                 "%d and %lld: further elements are dropped",
                                 int(m_desc.tid.ownerID), int(m_desc.tid.index), used.elements,
                                 static_cast<long long>(used.bytes), kBoardElementLimit,
                                 static_cast<long long>(kBoardPaintBytes));
    m_budgetDropping = true;
    return false;
}

// Tells whether a changed element still fits the board's paint bytes, counting only the growth
// over what the item holds now. Going from 500 to 800 bytes asks for 300 more. An id that is not
// on the page passes, as there is no old size to compare with.
bool KBoard::roomForChange(KPaintBoardScene* scene, const C::ElementData& e)
{
    QGraphicsItem* item = scene->elementItem(e.id);
    if (!item)
        return true;
    const qint64 grows = qint64(e.paintInfo.size()) - KPaintBoardScene::paintBytesOf(item);
    // A change that keeps or shrinks the size passes before the budget is looked at, so a full
    // board can still be edited downwards. The test order also spares the walk in peerUsage.
    if (grows <= 0 || peerUsage().bytes + grows <= kBoardPaintBytes)
        return true;
    zlog::WhiteBoard.warning("board %d-%d page %d element %d-%d not changed: its %lld paint bytes pass the "
                             "board's budget of %lld",
                             int(m_desc.tid.ownerID), int(m_desc.tid.index), scene->pageIndex(),
                             int(e.id.termId), int(e.id.serial), static_cast<long long>(e.paintInfo.size()),
                             static_cast<long long>(kBoardPaintBytes));
    return false;
}

// Notifications carry a board id and reach each connected board, so the handlers here start with
// isMine. Call this once per board: Qt would make a second set of connections, and each
// notification would then be handled twice.
void KBoard::connectModule()
{
    WhiteBoardMgr* wb = module();
    if (!wb)
        return;
    connect(wb, &WhiteBoardMgr::s_changeName, this, &KBoard::ss_changeName);
    connect(wb, &WhiteBoardMgr::s_importPage, this, &KBoard::ss_importPage);
    connect(wb, &WhiteBoardMgr::s_addElement, this, &KBoard::ss_addElement);
    connect(wb, &WhiteBoardMgr::s_moveElement, this, &KBoard::ss_moveElement);
    connect(wb, &WhiteBoardMgr::s_modifyElement, this, &KBoard::ss_modifyElement);
    connect(wb, &WhiteBoardMgr::s_delElement, this, &KBoard::ss_delElement);
    connect(wb, &WhiteBoardMgr::s_setElementZPos, this, &KBoard::ss_setElementZPos);
    connect(wb, &WhiteBoardMgr::s_queryElementByIDs, this, &KBoard::ss_queryElementByIDs);
    connect(wb, &WhiteBoardMgr::s_queryPageElementByIDs, this, &KBoard::ss_queryPageElementByIDs);
    connect(wb, &WhiteBoardMgr::s_setMarkTerms, this, &KBoard::ss_setMarkTerms);
    connect(wb, &WhiteBoardMgr::s_requestFailed, this, &KBoard::ss_requestFailed);
    connect(wb, &WhiteBoardMgr::s_changeScale, this, &KBoard::ss_changeScale);
    connect(wb, &WhiteBoardMgr::s_setCurrentPage, this, &KBoard::ss_setCurrentPage);
    connect(wb, &WhiteBoardMgr::s_showThumPage, this, &KBoard::ss_showThumPage);
    connect(wb, &WhiteBoardMgr::s_changeRotate, this, &KBoard::ss_changeRotate);
}

// Asks for pages 0 to pageCount - 1 in one request; a board of 3 pages sends 0, 1, 2. The answer
// is applied by ss_queryElementByIDs, which tolerates elements that arrived in the meantime.
void KBoard::queryAllElements()
{
    if (WhiteBoardMgr* wb = module()) {
        Ice::IntSeq pages;
        for (int i = 0; i < m_desc.pageCount; ++i)
            pages.push_back(i);
        wb->queryElementByIDs(m_desc.tid, pages);
    }
}

// Both parts must match, since the index alone does not tell boards of different owners apart.
bool KBoard::isMine(const C::TabID& id) const
{
    return id.ownerID == m_desc.tid.ownerID && id.index == m_desc.tid.index;
}

// True when a notification reports this member's own operation. Such a change is already on the
// page, so the handlers mostly skip it; applying it again could undo newer local edits.
bool KBoard::isOwn(short opId) const
{
    return opId == myTermId();
}

// Sends one request per item, addressed to the current page, so it has to run while the page that
// holds the items is still the one shown. The board counts as modified even when there is no
// module to send to.
void KBoard::itemInsertedCast(const QList<QGraphicsItem*>& items)
{
    WhiteBoardMgr* wb = module();
    KPaintBoardScene* scene = m_container->currentScene();
    for (QGraphicsItem* item : items) {
        C::ElementData e;
        scene->makeElementData(item, e);
        if (wb)
            wb->addElement(m_desc.tid, currentPageIndex(), e);
    }
    m_modified = true;
}

void KBoard::itemChangedCast(const QList<QGraphicsItem*>& items)
{
    WhiteBoardMgr* wb = module();
    KPaintBoardScene* scene = m_container->currentScene();
    for (QGraphicsItem* item : items) {
        if (!item)
            continue;
        C::ElementData e;
        scene->makeElementData(item, e);
        if (wb)
            wb->modifyElement(m_desc.tid, currentPageIndex(), e);
    }
    m_modified = true;
}

// Sends the positions of all the items in a single request. Coordinates are cut to whole numbers
// towards zero, so 10.7 goes out as 10 and -3.5 as -3; other members can see an item up to one
// unit away from where it lies here.
void KBoard::itemMovedCast(const QList<QGraphicsItem*>& items)
{
    C::ElementPosSeq positions;
    for (QGraphicsItem* item : items) {
        C::ElementPos p;
        p.id.termId = short(item->data(WB_DATA_TERMID).toInt());
        p.id.serial = short(item->data(WB_DATA_SERIAL).toInt());
        p.x = int(item->pos().x());
        p.y = int(item->pos().y());
        positions.push_back(p);
    }
    if (WhiteBoardMgr* wb = module())
        wb->moveElement(m_desc.tid, currentPageIndex(), positions);
    m_modified = true;
}

// The ids come from the items' data, so the items must still exist when this runs. Deleting
// elements 3-7 and 3-8 logs "del ids: 3-7----3-8----2", the last number being the count.
void KBoard::itemDeletedCast(const QList<QGraphicsItem*>& items)
{
    C::ElementIDSeq ids;
    QString line = "del ids: ";
    for (QGraphicsItem* item : items) {
        C::ElementID id;
        id.termId = short(item->data(WB_DATA_TERMID).toInt());
        id.serial = short(item->data(WB_DATA_SERIAL).toInt());
        ids.push_back(id);
        line += QString("%1-%2----").arg(id.termId).arg(id.serial);
    }
    zlog::WhiteBoard.detail("%s%d", qPrintable(line), int(ids.size()));
    if (WhiteBoardMgr* wb = module())
        wb->delElement(m_desc.tid, currentPageIndex(), ids);
    m_modified = true;
}

// Takes out the undo commands that touch elements another member has just changed, so that a later
// undo or redo cannot put back a state from before that change. Must run before the change is
// applied to the items.
void KBoard::dropCommandsOf(const QList<C::ElementID>& ids)
{
    // Commands are collected before any is removed, because a removal shifts the stack's indices
    // under the loop. The contains test keeps a command that holds several of the ids from being
    // listed twice.
    QList<KUndoCommand*> drop;
    for (const C::ElementID& id : ids)
        for (int i = 0; i < m_stack->count(); ++i) {
            KUndoCommand* cmd = m_stack->command(i);
            if (cmd && cmd->containsElement(id) && !drop.contains(cmd))
                drop << cmd;
        }
    // Removing a command drops those on its side of the index with it.
    while (!drop.isEmpty()) {
        KUndoCommand* cmd = drop.takeFirst();
        // An earlier removal may have taken this command along, so the pointer is only compared
        // with those still on the stack and not followed. If removing A also drops B, B is no
        // longer found and is skipped.
        bool still = false;
        for (int i = 0; i < m_stack->count(); ++i)
            still = still || m_stack->command(i) == cmd;
        if (still)
            m_stack->remove(cmd);
    }
}

void KBoard::ss_changeName(C::TabID wbId, QString newName, short opId)
{
    if (!isMine(wbId))
        return;
    // Read before the new name overwrites it, as the system message shows both.
    const QString before = QString::fromStdString(m_syncDesc.name);
    m_syncDesc.name = newName.toStdString();
    if (isOwn(opId)) {
        zlog::WhiteBoard.detail("opid is myid");
        return;
    }
    emit newBoardName(wbId, newName);
    showSystemMessage(
        tr("\"%1\" change %2 name from %3 to %4")
            .arg(nicknameOf(opId), m_syncDesc.type == 1 ? tr("doc") : tr("whiteboard"), before, newName));
}

// For the importing member the notification only brings the stacking values of elements already on
// the pages. For others it starts the picture downloads and adds the elements.
void KBoard::ss_importPage(C::TabID wbId, const C::PageDataSeq& pages, short opId)
{
    if (!isMine(wbId))
        return;
    if (isOwn(opId)) {
        for (const C::PageData& page : pages)
            if (pageInRange(page.iPage))
                for (const C::ElementData& e : page.esData)
                    if (QGraphicsItem* item = m_container->pageScene(page.iPage)->elementItem(e.id))
                        item->setZValue(e.zValue);
        return;
    }
    // Old entries go first: fetchPagePicture skips a page and file already listed, so a leftover
    // entry would keep a newly imported picture from being fetched, and finished ones would be
    // counted in the progress.
    m_transfers.clear();
    startTransferProgress(int(pages.size()), false);
    for (const C::PageData& page : pages) {
        if (!pageInRange(page.iPage))
            continue;
        fetchPagePicture(m_desc.tid.ownerID, page);
        KPaintBoardScene* scene = m_container->pageScene(page.iPage);
        addPeerElements(scene, page.esData, "an imported page");
        zlog::WhiteBoard.detail("board %d-%d page %d imported %d elements", int(wbId.ownerID),
                                int(wbId.index), int(page.iPage), int(page.esData.size()));
    }
    updateTransferProgress();
}

// An own element is already drawn and just takes its stacking value. Another member's is added
// unless the page holds its id already, which happens when a query answer and this notification
// overlap.
void KBoard::ss_addElement(C::TabID wbId, int iPage, C::ElementData e, short opId)
{
    if (!isMine(wbId) || !pageInRange(iPage))
        return;
    KPaintBoardScene* scene = m_container->pageScene(iPage);
    if (isOwn(opId)) {
        // The server's stacking value for the element drawn here; it may live in an undo command only.
        QGraphicsItem* item = scene->findItem(e.id);
        // An element drawn and then undone is off the page but can come back by redo, so the undo
        // commands are searched as well. Without this it would return with an outdated stacking
        // value.
        for (int i = 0; !item && i < m_stack->count(); ++i)
            if (m_stack->command(i))
                item = m_stack->command(i)->findItem(e.id);
        if (item)
            item->setZValue(e.zValue);
    } else if (scene->elementItem(e.id)) {
        // Already on the page: the board's query answer brought it, or the news came twice.
        zlog::WhiteBoard.detail("board %d-%d page %d holds element %d-%d already", int(wbId.ownerID),
                                int(wbId.index), iPage, int(e.id.termId), int(e.id.serial));
    } else if (scene->roomForPeerElement() && roomForPeerElement(qint64(e.paintInfo.size())) &&
               scene->addElementItem(e)) {
        zlog::WhiteBoard.detail("board %d-%d page %d shows element %d-%d of %d", int(wbId.ownerID),
                                int(wbId.index), iPage, int(e.id.termId), int(e.id.serial), int(opId));
    }
    m_modified = true;
}

// Commands for the whole list are dropped once, before any item moves. Ids not found on the page
// are skipped, and the page need not be the one shown.
void KBoard::ss_moveElement(C::TabID wbId, int iPage, C::ElementPosSeq ePos, short opId)
{
    if (!isMine(wbId) || !pageInRange(iPage))
        return;
    if (isOwn(opId)) {
        zlog::WhiteBoard.detail("opid is myid");
        return;
    }
    QList<C::ElementID> ids;
    for (const C::ElementPos& p : ePos)
        ids << p.id;
    dropCommandsOf(ids);
    KPaintBoardScene* scene = m_container->pageScene(iPage);
    for (const C::ElementPos& p : ePos)
        if (QGraphicsItem* item = scene->findItem(p.id))
            item->setPos(p.x, p.y);
    m_modified = true;
}

void KBoard::ss_modifyElement(C::TabID wbId, int iPage, C::ElementData e, short opId)
{
    if (!isMine(wbId) || !pageInRange(iPage))
        return;
    if (isOwn(opId)) {
        zlog::WhiteBoard.detail("opid is myid");
        return;
    }
    KPaintBoardScene* scene = m_container->pageScene(iPage);
    // Checked before any undo command is dropped, so a refused change leaves both the element and
    // the local undo history as they were.
    if (!roomForChange(scene, e))
        return;
    dropCommandsOf({e.id});
    scene->applyElementData(e);
    m_modified = true;
}

void KBoard::ss_delElement(C::TabID wbId, int iPage, C::ElementIDSeq eIds, short opId)
{
    if (!isMine(wbId) || !pageInRange(iPage))
        return;
    if (isOwn(opId)) {
        zlog::WhiteBoard.detail("opid is myid");
        return;
    }
    // Comes before the lookup on purpose: dropping commands releases their hold on the items,
    // which lets undoItemRefCount reach zero below. Items are looked up by id afterwards, so none
    // is used that went with its command.
    dropCommandsOf(QList<C::ElementID>(eIds.begin(), eIds.end()));
    KPaintBoardScene* scene = m_container->pageScene(iPage);
    for (const C::ElementID& id : eIds)
        if (QGraphicsItem* item = scene->findItem(id)) {
            scene->cancelPictureDownload(item);
            // QGraphicsScene::removeItem hands ownership to the caller, so an item that no undo
            // command holds has to be deleted here or it would leak. Its picture download is
            // cancelled first, while the item is still valid.
            scene->removeItem(item);
            // An item still held by an undo command goes with the last command that holds it.
            if (undoItemRefCount(item) == 0)
                delete item;
        }
    m_modified = true;
}

void KBoard::ss_setElementZPos(C::TabID wbId, int, C::WB_ELEMENT_ZPOS, short opId)
{
    if (isMine(wbId) && !isOwn(opId))
        m_modified = true;
}

// Unlike an import, this keeps m_transfers. Pictures already listed are not requested again and
// elements already shown are not added again, so the same page can be answered more than once, as
// after ss_requestFailed.
void KBoard::ss_queryElementByIDs(C::TabID wbId, const C::PageToDatas& ptds)
{
    if (!isMine(wbId))
        return;
    startTransferProgress(int(ptds.size()), false);
    for (const auto& [page, data] : ptds) {
        if (!pageInRange(page))
            continue;
        fetchPagePicture(m_desc.tid.ownerID, data);
        KPaintBoardScene* scene = m_container->pageScene(page);
        addPeerElements(scene, data.esData, "the board's answer");
        zlog::WhiteBoard.detail("board %d-%d page %d holds %d elements", int(wbId.ownerID), int(wbId.index),
                                page, int(data.esData.size()));
    }
    updateTransferProgress();
}

// Each element is weighed on its own against the board's paint bytes, so one that has grown too
// large is left unchanged while the rest of the answer is still applied.
void KBoard::ss_queryPageElementByIDs(C::TabID wbId, int iPage, C::ElementSeq esData)
{
    if (!isMine(wbId) || !pageInRange(iPage))
        return;
    KPaintBoardScene* scene = m_container->pageScene(iPage);
    for (const C::ElementData& e : esData)
        if (roomForChange(scene, e))
            scene->applyElementData(e);
}

void KBoard::ss_setMarkTerms(C::TabID wbId, bool bAllAllow, Ice::ShortSeq allowTermId)
{
    if (!isMine(wbId))
        return;
    // The local and the synchronised description take the same value before updatePaintTools runs,
    // so the tools are refreshed with the new permission in place.
    m_desc.allAllow = m_syncDesc.allAllow = bAllAllow;
    m_desc.allowTermIds = m_syncDesc.allowTermIds = allowTermId;
    (bAllAllow ? m_editBar->form.wb_freeMark : m_editBar->form.wb_forbidMark)->setChecked(true);
    updatePaintTools();
}

// Recovers from a failed element request by throwing away the page's elements and asking for them
// anew. Emptying is needed because addPeerElements skips ids that are present, so stale items
// would otherwise survive the answer. Methods outside the add-to-modify range are ignored.
void KBoard::ss_requestFailed(C::TabID wbId, int method, int iPage)
{
    if (!isMine(wbId) || !pageInRange(iPage))
        return;
    if (method < WB_METHOD_ADDELEMENT || method > WB_METHOD_MODIFYELEMENT)
        return;
    // The page no longer matches the server's: it is emptied and fetched again.
    zlog::WhiteBoard.warning("board %d-%d page %d fetched again after a failed request %d", int(wbId.ownerID),
                             int(wbId.index), iPage, method);
    // Goes before the items are removed, so that the commands give up their hold on them. The
    // stack serves the whole board, so undo steps for other pages are lost too.
    m_stack->clear();
    KPaintBoardScene* scene = m_container->pageScene(iPage);
    scene->cancelTransfers();
    // items() returns a list of its own, so removing from the scene does not disturb the loop.
    // Child items are left to their parent, and items without a term id, which are not elements,
    // stay on the page.
    for (QGraphicsItem* item : scene->items())
        if (!item->parentItem() && item->data(WB_DATA_TERMID).isValid()) {
            scene->removeItem(item);
            if (undoItemRefCount(item) == 0)
                delete item;
        }
    if (WhiteBoardMgr* wb = module())
        wb->queryElementByIDs(m_desc.tid, Ice::IntSeq{iPage});
}
