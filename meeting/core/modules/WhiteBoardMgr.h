// The whiteboard module's interface (module 13 "WHITE_BOARD"): the one road between the
// boards and the server's board service. Requests return at once on the GUI thread;
// the server's announcements of every board change, and the answers of the four
// queries, come back as the signals below on the GUI thread.
#pragma once

#include "meeting/core/modules/CModelBase.h"
#include "meeting/core/modules/SyncMgr.h"

#include <ice/Control/WhiteBoard.h>

#include <QMetaType>
#include <QString>

// The operation of a whiteboard request, as failures name it.
enum WB_METHOD : int {
    WB_METHOD_CREATE = 0,
    WB_METHOD_SETMARKTERMS = 1,
    WB_METHOD_IMPORTPAGE = 2,
    WB_METHOD_CLOSE = 3,
    WB_METHOD_CHANGENAME = 4,
    WB_METHOD_CHANGESCALE = 5,
    WB_METHOD_CHANGEROTATE = 6,
    WB_METHOD_SETFULLSCREEN = 7,
    WB_METHOD_SETCURRENTPAGE = 8,
    WB_METHOD_SHOWTHUMPAGE = 9,
    WB_METHOD_ADDELEMENT = 10,
    WB_METHOD_DELELEMENT = 11,
    WB_METHOD_MOVEELEMENT = 12,
    WB_METHOD_MODIFYELEMENT = 13,
    WB_METHOD_SETINDICATOR = 14,
    WB_METHOD_SETHOTSPOT = 15,
    WB_METHOD_QUERYINDICATOR = 16,
    WB_METHOD_QUERYALLBOARDLIST = 17,
    WB_METHOD_QUERYELEMENTBYIDS = 18,
    WB_METHOD_QUERYPAGEELEMENTBYIDS = 19,
};

class WhiteBoardMgr : public CModelBase {
    Q_OBJECT
  public:
    virtual void create(const Conference::WhiteBoardDescribe& wbDesc) = 0;
    virtual void setMarkTerms(const Conference::TabID& wbId, bool bAllow,
                              const Ice::ShortSeq& allowTermId) = 0;
    virtual void importPage(const Conference::TabID& wbId, const Conference::PageDataSeq& pages) = 0;
    virtual void close(const Conference::TabID& wbId) = 0;
    virtual void changeName(const Conference::TabID& wbId, const QString& newName) = 0;
    virtual void changeScale(const Conference::TabID& wbId, Conference::WB_SCALE_TYPE scType) = 0;
    virtual void changeRatote(const Conference::TabID& wbId, Conference::WB_ROTATE_TYPE roType) = 0;
    virtual void setCurrentPage(const Conference::TabID& wbId, int iPage, int iAction, int iFrames) = 0;
    virtual void showThumPage(const Conference::TabID& wbId, bool b) = 0;
    virtual void addElement(const Conference::TabID& wbId, int iPage, const Conference::ElementData& e) = 0;
    virtual void delElement(const Conference::TabID& wbId, int iPage,
                            const Conference::ElementIDSeq& eIds) = 0;
    virtual void moveElement(const Conference::TabID& wbId, int iPage,
                             const Conference::ElementPosSeq& ePos) = 0;
    virtual void modifyElement(const Conference::TabID& wbId, int iPage,
                               const Conference::ElementData& e) = 0;
    virtual void setIndicator(const Conference::TabID& wbId, const Conference::IndicatorData& indi) = 0;
    virtual void setHotspot(const Conference::TabID& wbId, int iPage, int x, int y) = 0;
    virtual void queryIndicator(const Conference::TabID& wbId) = 0;
    virtual void queryAllBoardList() = 0;
    // The board asks for all its pages at once; the answer travels compressed.
    virtual void queryElementByIDs(const Conference::TabID& wbId, const Ice::IntSeq& iPages) = 0;
    virtual void queryPageElementByIDs(const Conference::TabID& wbId, int iPage,
                                       const Conference::ElementIDSeq& eIds) = 0;
    // The serial of the next element this member draws (16 bits, wrapping).
    virtual short newElementId() = 0;
    // The boards of the meeting as the last login announced them, for a board controller
    // made after that login (empty before the first).
    virtual Conference::WhiteBoardDescribeSeq lastBoardList() const = 0;

  signals:
    // The server's announcements, only while logged in. opId: the member whose request
    // caused the change.
    void s_create(Conference::WhiteBoardDescribe wbDesc, short opId);
    void s_importPage(Conference::TabID wbId, Conference::PageDataSeq pages, short opId);
    void s_close(Conference::TabID wbId, short opId);
    void s_changeName(Conference::TabID wbId, QString newName, short opId);
    void s_changeScale(Conference::TabID wbId, Conference::WB_SCALE_TYPE scType, short opId);
    void s_changeRotate(Conference::TabID wbId, Conference::WB_ROTATE_TYPE roType, short opId);
    void s_setCurrentPage(Conference::TabID wbId, int iPage, int iAction, int iFrames, short opId);
    void s_showThumPage(Conference::TabID wbId, bool b, short opId);
    void s_addElement(Conference::TabID wbId, int iPage, Conference::ElementData e, short opId);
    void s_moveElement(Conference::TabID wbId, int iPage, Conference::ElementPosSeq ePos, short opId);
    void s_modifyElement(Conference::TabID wbId, int iPage, Conference::ElementData e, short opId);
    void s_delElement(Conference::TabID wbId, int iPage, Conference::ElementIDSeq eIds, short opId);
    void s_setElementZPos(Conference::TabID whiteBoardId, int iPage, Conference::WB_ELEMENT_ZPOS ztb,
                          short opId);
    void s_setIndicator(Conference::TabID wbId, Conference::IndicatorData indi, short opId);
    void s_setHotspot(Conference::TabID wbId, int iPage, int x, int y, short opId);
    void s_setMarkTerms(Conference::TabID wbId, bool bAllow, Ice::ShortSeq allowTermId);
    // A request the server refused or that never arrived (hotspot moves excepted): the
    // user's text, then the board, the operation and the page (-1 for none), so that a
    // board can say so and fetch the server's state again.
    void s_exceptionMsg(QString errorMsg);
    void s_requestFailed(Conference::TabID wbId, int method, int iPage);
    // Query answers, unfiltered.
    void s_queryIndicator(Conference::TabID wbId, Conference::IndicatorDataSeq indicators);
    void s_queryAllBoardList(Conference::WhiteBoardDescribeSeq wbDescs);
    void s_initAllBoardList(Conference::WhiteBoardDescribeSeq wbDesc);
    void s_queryElementByIDs(Conference::TabID wbId, Conference::PageToDatas ptds);
    void s_queryPageElementByIDs(Conference::TabID wbId, int iPage, Conference::ElementSeq esData);
};

Q_DECLARE_METATYPE(Conference::WhiteBoardDescribe)
Q_DECLARE_METATYPE(Conference::WhiteBoardDescribeSeq)
Q_DECLARE_METATYPE(Conference::WB_SCALE_TYPE)
Q_DECLARE_METATYPE(Conference::WB_ROTATE_TYPE)
Q_DECLARE_METATYPE(Conference::WB_ELEMENT_ZPOS)
Q_DECLARE_METATYPE(Conference::ElementData)
Q_DECLARE_METATYPE(Conference::ElementSeq)
Q_DECLARE_METATYPE(Conference::ElementPosSeq)
Q_DECLARE_METATYPE(Conference::ElementIDSeq)
Q_DECLARE_METATYPE(Conference::PageDataSeq)
Q_DECLARE_METATYPE(Conference::PageToDatas)
Q_DECLARE_METATYPE(Conference::IndicatorData)
Q_DECLARE_METATYPE(Conference::IndicatorDataSeq)
