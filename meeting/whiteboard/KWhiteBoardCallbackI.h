// The client's servant of the server's board announcements, published as
// "WhiteBoardCallback". It runs on Ice threads: each call writes one line and is
// re-emitted unchanged as a signal; the module receives them queued on the GUI thread.
#pragma once

#include "meeting/core/modules/WhiteBoardMgr.h"

#include <QObject>

// Bridges Ice calls to Qt signals: each override takes one announcement and, apart from the
// element batch, emits the signal of the matching name. It inherits QObject for the signals and
// the Ice servant interface for the calls. No member data is declared, so the overrides share
// nothing that needs a lock. A new announcement needs an override, a signal and a body that joins
// them, with the arguments in the same order.
class KWhiteBoardCallbackI : public QObject, public Conference::WhiteBoardCallback {
    Q_OBJECT
  public:
    // Turns off deletion by reference count, so whoever holds the object must keep it alive for as
    // long as the adapter can still call it.
    KWhiteBoardCallbackI();

    // The trailing Ice::Current is unnamed in each override because no handler uses the call's
    // context.
    void notifyCreate(const Conference::WhiteBoardDescribe& wbDesc, Ice::Short opId,
                      const Ice::Current&) override;
    void notifyImportPage(const Conference::TabID& wbId, const Conference::PageDataSeq& pages,
                          Ice::Short opId, const Ice::Current&) override;
    void notifyClose(const Conference::TabID& wbId, Ice::Short opId, const Ice::Current&) override;
    // The name arrives as a std::string and leaves as a QString, the one argument whose form
    // changes on the way.
    void notifyChangeName(const Conference::TabID& wbId, const std::string& newName, Ice::Short opId,
                          const Ice::Current&) override;
    void notifyChangeScale(const Conference::TabID& wbId, Conference::WB_SCALE_TYPE scType, Ice::Short opId,
                           const Ice::Current&) override;
    void notifyChangeRotate(const Conference::TabID& wbId, Conference::WB_ROTATE_TYPE roType, Ice::Short opId,
                            const Ice::Current&) override;
    // Three ints in a row, page, action and frames: swapping two of them would still compile, so
    // keep the order equal to that of the signal.
    void notifySetCurrentPage(const Conference::TabID& wbId, Ice::Int iPage, Ice::Int iAction,
                              Ice::Int iFrames, Ice::Short opId, const Ice::Current&) override;
    void notifyShowThumPage(const Conference::TabID& wbId, bool b, Ice::Short opId,
                            const Ice::Current&) override;
    void notifyAddElement(const Conference::TabID& wbId, Ice::Int iPage, const Conference::ElementData& e,
                          Ice::Short opId, const Ice::Current&) override;
    // The override with no signal of its own: its body is empty, so a batch sent this way reaches
    // no receiver.
    void notifyAddElementEx(const Conference::TabID& wbId, Ice::Int iPage,
                            const Conference::ElementSeq& esData, Ice::Short opId,
                            const Ice::Current&) override;
    // One call can move several elements, but all of them on the single page given.
    void notifyMoveElement(const Conference::TabID& wbId, Ice::Int iPage,
                           const Conference::ElementPosSeq& ePos, Ice::Short opId,
                           const Ice::Current&) override;
    // Takes the same arguments as notifyAddElement; only the signal emitted tells a change from a
    // new element.
    void notifyModifyElement(const Conference::TabID& wbId, Ice::Int iPage, const Conference::ElementData& e,
                             Ice::Short opId, const Ice::Current&) override;
    // Only ids are passed, so a receiver has to find the elements by termId and serial.
    void notifyDelElement(const Conference::TabID& wbId, Ice::Int iPage, const Conference::ElementIDSeq& eIds,
                          Ice::Short opId, const Ice::Current&) override;
    void notifySetElementZPos(const Conference::TabID& wbId, Ice::Int iPage, Conference::WB_ELEMENT_ZPOS ztb,
                              Ice::Short opId, const Ice::Current&) override;
    void notifySetIndicator(const Conference::TabID& wbId, const Conference::IndicatorData& indi,
                            Ice::Short opId, const Ice::Current&) override;
    void notifySetHotspot(const Conference::TabID& wbId, Ice::Int iPage, Ice::Int x, Ice::Int y,
                          Ice::Short opId, const Ice::Current&) override;
    // Has no operation id, unlike the other announcements.
    void notifySetMarkTerms(const Conference::TabID& wbId, bool bAllow, const Ice::ShortSeq& allowTermId,
                            const Ice::Current&) override;

  signals:
    // The signals take their arguments by value, while the overrides get references from Ice. A
    // queued connection stores copies, so a receiver may still read them after the Ice call has
    // returned.
    void s_notifyCreate(Conference::WhiteBoardDescribe wbDesc, short opId);
    void s_notifyImportPage(Conference::TabID wbId, Conference::PageDataSeq pages, short opId);
    void s_notifyClose(Conference::TabID wbId, short opId);
    void s_notifyChangeName(Conference::TabID wbId, QString newName, short opId);
    // Scale and rotation keep their Ice enum types; the casts to int in the implementation are for
    // the log only.
    void s_notifyChangeScale(Conference::TabID wbId, Conference::WB_SCALE_TYPE scType, short opId);
    void s_notifyChangeRotate(Conference::TabID wbId, Conference::WB_ROTATE_TYPE roType, short opId);
    void s_notifySetCurrentPage(Conference::TabID wbId, int iPage, int iAction, int iFrames, short opId);
    void s_notifyShowThumPage(Conference::TabID wbId, bool b, short opId);
    // The element's data is carried whole, so a receiver needs no further request to learn its id
    // and position.
    void s_notifyAddElement(Conference::TabID wbId, int iPage, Conference::ElementData e, short opId);
    void s_notifyMoveElement(Conference::TabID wbId, int iPage, Conference::ElementPosSeq ePos, short opId);
    void s_notifyModifyElement(Conference::TabID wbId, int iPage, Conference::ElementData e, short opId);
    void s_notifyDelElement(Conference::TabID wbId, int iPage, Conference::ElementIDSeq eIds, short opId);
    // The page and the stacking change are all that is known here; no element ids come with it.
    void s_notifySetElementZPos(Conference::TabID wbId, int iPage, Conference::WB_ELEMENT_ZPOS ztb,
                                short opId);
    void s_notifySetIndicator(Conference::TabID wbId, Conference::IndicatorData indi, short opId);
    // Emitted for each pointer move, so a slot connected here runs often and should stay cheap.
    void s_notifySetHotspot(Conference::TabID wbId, int iPage, int x, int y, short opId);
    // Passes the flag and the list on as received; how the two combine is left to the receiver.
    void s_notifySetMarkTerms(Conference::TabID wbId, bool bAllow, Ice::ShortSeq allowTermId);
};
