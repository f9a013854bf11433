/*
 * Receives the server's board announcements and passes each on as a Qt signal, usually after a
 * detail line in the whiteboard log. The handlers keep no state and decide nothing about the
 * boards, so calls do not depend on one another here. Two differ from the pattern: pointer moves
 * are not logged, and element batches are dropped. The log lines share the form
 * "tabid:owner-index", which lets one board be followed through them.
 */
#include "meeting/whiteboard/KWhiteBoardCallbackI.h"

#include "meeting/core/base/ModuleLog.h"

#include <string>

namespace C = Conference;

namespace {

// "3.9-3.10-": each element as termId.serial followed by a dash.
template <class Seq, class IdOf> std::string idList(const Seq& seq, IdOf idOf)
{
    // An empty sequence gives an empty text, and the last element keeps its dash. idOf picks the
    // id out of an item, so that positions and bare ids can share this loop.
    std::string text;
    for (const auto& item : seq) {
        const C::ElementID& id = idOf(item);
        text += std::to_string(id.termId) + "." + std::to_string(id.serial) + "-";
    }
    return text;
}

} // namespace

KWhiteBoardCallbackI::KWhiteBoardCallbackI()
{
    // Held by value in the module: the adapter's handle must never free it.
    __setNoDelete(true);
}

// The log names only the board and the operation id; the full description travels in the signal.
void KWhiteBoardCallbackI::notifyCreate(const C::WhiteBoardDescribe& wbDesc, Ice::Short opId,
                                        const Ice::Current&)
{
    zlog::WhiteBoard.detail("notifyCreate tabid:%d-%d, operId: %d", wbDesc.tid.ownerID, wbDesc.tid.index,
                            opId);
    emit s_notifyCreate(wbDesc, opId);
}

void KWhiteBoardCallbackI::notifyImportPage(const C::TabID& wbId, const C::PageDataSeq& pages,
                                            Ice::Short opId, const Ice::Current&)
{
    // The pages themselves are not logged, only the board they were imported into.
    zlog::WhiteBoard.detail("notifyImportPage tabid:%d-%d, operId: %d", wbId.ownerID, wbId.index, opId);
    emit s_notifyImportPage(wbId, pages, opId);
}

void KWhiteBoardCallbackI::notifyClose(const C::TabID& wbId, Ice::Short opId, const Ice::Current&)
{
    zlog::WhiteBoard.detail("notifyClose tabid:%d-%d, operId: %d", wbId.ownerID, wbId.index, opId);
    emit s_notifyClose(wbId, opId);
}

void KWhiteBoardCallbackI::notifyChangeName(const C::TabID& wbId, const std::string& newName, Ice::Short opId,
                                            const Ice::Current&)
{
    zlog::WhiteBoard.detail("notifyChangeName tabid:%d-%d, operId: %d, newname:%s", wbId.ownerID, wbId.index,
                            opId, newName.c_str());
    // fromStdString reads the bytes as UTF-8, whereas the log line above prints them unconverted.
    emit s_notifyChangeName(wbId, QString::fromStdString(newName), opId);
}

void KWhiteBoardCallbackI::notifyChangeScale(const C::TabID& wbId, C::WB_SCALE_TYPE scType, Ice::Short opId,
                                             const Ice::Current&)
{
    // The enum is cast because the format expects a plain int for %d.
    zlog::WhiteBoard.detail("notifyChangeScale tabid:%d-%d, operId: %d, st:%d", wbId.ownerID, wbId.index,
                            opId, static_cast<int>(scType));
    emit s_notifyChangeScale(wbId, scType, opId);
}

void KWhiteBoardCallbackI::notifyChangeRotate(const C::TabID& wbId, C::WB_ROTATE_TYPE roType, Ice::Short opId,
                                              const Ice::Current&)
{
    // Here "wt" labels the rotation value, as "st" labels the scale value in the handler above.
    zlog::WhiteBoard.detail("notifyChangeRotate tabid:%d-%d, operId: %d, wt:%d", wbId.ownerID, wbId.index,
                            opId, static_cast<int>(roType));
    emit s_notifyChangeRotate(wbId, roType, opId);
}

void KWhiteBoardCallbackI::notifySetCurrentPage(const C::TabID& wbId, Ice::Int iPage, Ice::Int iAction,
                                                Ice::Int iFrames, Ice::Short opId, const Ice::Current&)
{
    // Page, action and frames share one field: page 4, action 2 and frames 0 read "curPage:
    // 4:2:0".
    zlog::WhiteBoard.detail("notifySetCurrentPage tabid:%d-%d, operId: %d, curPage: %d:%d:%d", wbId.ownerID,
                            wbId.index, opId, iPage, iAction, iFrames);
    emit s_notifySetCurrentPage(wbId, iPage, iAction, iFrames, opId);
}

void KWhiteBoardCallbackI::notifyShowThumPage(const C::TabID& wbId, bool b, Ice::Short opId,
                                              const Ice::Current&)
{
    // The flag is written as 1 or 0; the signal carries the bool itself.
    zlog::WhiteBoard.detail("notifyShowThumPage tabid:%d-%d, operId: %d, Show: %d", wbId.ownerID, wbId.index,
                            opId, b ? 1 : 0);
    emit s_notifyShowThumPage(wbId, b, opId);
}

void KWhiteBoardCallbackI::notifyAddElement(const C::TabID& wbId, Ice::Int iPage, const C::ElementData& e,
                                            Ice::Short opId, const Ice::Current&)
{
    // The element id is printed as termId-serial here, "3-9", but as "3.9" in the move and delete
    // lines. A search of the log for one element has to try both forms.
    zlog::WhiteBoard.detail("notifyAddElement tabid:%d-%d, operId: %d, curPage: %d, elId: %d-%d, pos:%d-%d",
                            wbId.ownerID, wbId.index, opId, iPage, e.id.termId, e.id.serial, e.x, e.y);
    emit s_notifyAddElement(wbId, iPage, e, opId);
}

// Several elements at once come only from clients that send them at once; this one
// never does and takes its elements one by one.
void KWhiteBoardCallbackI::notifyAddElementEx(const C::TabID&, Ice::Int, const C::ElementSeq&, Ice::Short,
                                              const Ice::Current&)
{
}

void KWhiteBoardCallbackI::notifyMoveElement(const C::TabID& wbId, Ice::Int iPage,
                                             const C::ElementPosSeq& ePos, Ice::Short opId,
                                             const Ice::Current&)
{
    // The spelled-out return type makes the lambda hand back a reference to the id inside the
    // item; without it each id would be copied. The named string also keeps the characters alive
    // for c_str() below.
    const std::string ids = idList(ePos, [](const C::ElementPos& p) -> const C::ElementID& { return p.id; });
    zlog::WhiteBoard.detail("notifyMoveElement tabid:%d-%d, operId: %d, moveId: %s", wbId.ownerID, wbId.index,
                            opId, ids.c_str());
    // The page is missing from the log line and is found only in the signal.
    emit s_notifyMoveElement(wbId, iPage, ePos, opId);
}

void KWhiteBoardCallbackI::notifyModifyElement(const C::TabID& wbId, Ice::Int iPage, const C::ElementData& e,
                                               Ice::Short opId, const Ice::Current&)
{
    // The same fields as for an added element except the position, which is not logged for a
    // change.
    zlog::WhiteBoard.detail("notifyModifyElement tabid:%d-%d, operId: %d, curPage: %d, elId: %d-%d",
                            wbId.ownerID, wbId.index, opId, iPage, e.id.termId, e.id.serial);
    emit s_notifyModifyElement(wbId, iPage, e, opId);
}

void KWhiteBoardCallbackI::notifyDelElement(const C::TabID& wbId, Ice::Int iPage, const C::ElementIDSeq& eIds,
                                            Ice::Short opId, const Ice::Current&)
{
    // Deleting 3.9 and 3.10 logs "3.9-3.10-size: 2". An empty request still logs "size: 0", so it
    // can be told from a missing line.
    const std::string ids = idList(eIds, [](const C::ElementID& id) -> const C::ElementID& { return id; }) +
                            "size: " + std::to_string(eIds.size());
    zlog::WhiteBoard.detail("notifyDelElement tabid:%d-%d, operId: %d, curPage: %d, delId: %s", wbId.ownerID,
                            wbId.index, opId, iPage, ids.c_str());
    emit s_notifyDelElement(wbId, iPage, eIds, opId);
}

// The announcement names a page and a stacking change but no elements. The stacking value is not
// in the log line; it goes out with the signal.
void KWhiteBoardCallbackI::notifySetElementZPos(const C::TabID& wbId, Ice::Int iPage, C::WB_ELEMENT_ZPOS ztb,
                                                Ice::Short opId, const Ice::Current&)
{
    zlog::WhiteBoard.detail("notifySetElementZPos tabid:%d-%d, operId: %d", wbId.ownerID, wbId.index, opId);
    emit s_notifySetElementZPos(wbId, iPage, ztb, opId);
}

void KWhiteBoardCallbackI::notifySetIndicator(const C::TabID& wbId, const C::IndicatorData& indi,
                                              Ice::Short opId, const Ice::Current&)
{
    // The indicator's contents are left out of the line and passed on in the signal.
    zlog::WhiteBoard.detail("notifySetIndicator tabid:%d-%d, operId: %d", wbId.ownerID, wbId.index, opId);
    emit s_notifySetIndicator(wbId, indi, opId);
}

void KWhiteBoardCallbackI::notifySetHotspot(const C::TabID& wbId, Ice::Int iPage, Ice::Int x, Ice::Int y,
                                            Ice::Short opId, const Ice::Current&)
{
    // The presenter's pointer moves often: no line.
    emit s_notifySetHotspot(wbId, iPage, x, y, opId);
}

// The only announcement here without an operation id, so neither the log line nor the signal has
// one.
void KWhiteBoardCallbackI::notifySetMarkTerms(const C::TabID& wbId, bool bAllow,
                                              const Ice::ShortSeq& allowTermId, const Ice::Current&)
{
    // Ids are joined with a dot after each: 3 and 7 become "3.7.", and an empty list leaves the
    // field blank.
    std::string terms;
    for (short id : allowTermId)
        terms += std::to_string(id) + ".";
    zlog::WhiteBoard.detail("notifySetMarkTerms tabid:%d-%d, allow: %d, termId: %s", wbId.ownerID, wbId.index,
                            bAllow ? 1 : 0, terms.c_str());
    emit s_notifySetMarkTerms(wbId, bAllow, allowTermId);
}
