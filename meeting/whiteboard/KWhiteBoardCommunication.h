// The whiteboard module (module 13): every board request goes out from here as an
// asynchronous call answered to one response object; the server's announcements come in
// through the servant and reach the boards only while the meeting is logged in. The module
// keeps no board state beyond the element counter and the last login's board list.
#pragma once

#include "meeting/core/modules/WhiteBoardMgr.h"
#include "meeting/whiteboard/KWbCallback.h"
#include "meeting/whiteboard/KWhiteBoardCallbackI.h"

#include <Ice/Proxy.h>

#include <functional>

// What the module takes from other modules; the registry's unless a test hands its own.
struct WhiteBoardPeers {
    // The login's "WhiteBoardCtrl" proxy (session type 4); null without a login.
    std::function<Ice::ObjectPrx()> boardProxy;
    // The login module's state (2 logged in).
    std::function<int()> loginState;
};

class KWhiteBoardCommunication : public WhiteBoardMgr {
    Q_OBJECT
  public:
    // The factory of module id 13: the process-wide module.
    static CModelBase* instance();
    explicit KWhiteBoardCommunication(const WhiteBoardPeers& peers);
    ~KWhiteBoardCommunication() override;

    int getModuleId() override { return 13; }
    bool reInit(const Conference::LoginResponse& response) override;
    void lineOff(int) override {}
    void unInit() override {}
    Ice::ObjectPtr getCallbackServant() override { return Ice::ObjectPtr(&m_servant); }

    void create(const Conference::WhiteBoardDescribe& wbDesc) override;
    void setMarkTerms(const Conference::TabID& wbId, bool bAllow, const Ice::ShortSeq& allowTermId) override;
    void importPage(const Conference::TabID& wbId, const Conference::PageDataSeq& pages) override;
    void close(const Conference::TabID& wbId) override;
    void changeName(const Conference::TabID& wbId, const QString& newName) override;
    void changeScale(const Conference::TabID& wbId, Conference::WB_SCALE_TYPE scType) override;
    void changeRatote(const Conference::TabID& wbId, Conference::WB_ROTATE_TYPE roType) override;
    void setCurrentPage(const Conference::TabID& wbId, int iPage, int iAction, int iFrames) override;
    void showThumPage(const Conference::TabID& wbId, bool b) override;
    void addElement(const Conference::TabID& wbId, int iPage, const Conference::ElementData& e) override;
    void delElement(const Conference::TabID& wbId, int iPage, const Conference::ElementIDSeq& eIds) override;
    void moveElement(const Conference::TabID& wbId, int iPage,
                     const Conference::ElementPosSeq& ePos) override;
    void modifyElement(const Conference::TabID& wbId, int iPage, const Conference::ElementData& e) override;
    void setIndicator(const Conference::TabID& wbId, const Conference::IndicatorData& indi) override;
    void setHotspot(const Conference::TabID& wbId, int iPage, int x, int y) override;
    void queryIndicator(const Conference::TabID& wbId) override;
    void queryAllBoardList() override;
    void queryElementByIDs(const Conference::TabID& wbId, const Ice::IntSeq& iPages) override;
    void queryPageElementByIDs(const Conference::TabID& wbId, int iPage,
                               const Conference::ElementIDSeq& eIds) override;
    short newElementId() override;
    Conference::WhiteBoardDescribeSeq lastBoardList() const override { return m_lastBoards; }

  protected slots:
    void slot_notifyCreate(Conference::WhiteBoardDescribe wbDesc, short opId);
    void slot_notifyImportPage(Conference::TabID wbId, Conference::PageDataSeq pages, short opId);
    void slot_notifyClose(Conference::TabID wbId, short opId);
    void slot_notifyChangeName(Conference::TabID wbId, QString newName, short opId);
    void slot_notifyChangeScale(Conference::TabID wbId, Conference::WB_SCALE_TYPE scType, short opId);
    void slot_notifyChangeRotate(Conference::TabID wbId, Conference::WB_ROTATE_TYPE roType, short opId);
    void slot_notifySetCurrentPage(Conference::TabID wbId, int iPage, int iAction, int iFrames, short opId);
    void slot_notifyShowThumPage(Conference::TabID wbId, bool b, short opId);
    void slot_notifyAddElement(Conference::TabID wbId, int iPage, Conference::ElementData e, short opId);
    void slot_notifyMoveElement(Conference::TabID wbId, int iPage, Conference::ElementPosSeq ePos,
                                short opId);
    void slot_notifyModifyElement(Conference::TabID wbId, int iPage, Conference::ElementData e, short opId);
    void slot_notifyDelElement(Conference::TabID wbId, int iPage, Conference::ElementIDSeq eIds, short opId);
    void slot_notifySetElementZPos(Conference::TabID wbId, int iPage, Conference::WB_ELEMENT_ZPOS ztb,
                                   short opId);
    void slot_notifySetIndicator(Conference::TabID wbId, Conference::IndicatorData indi, short opId);
    void slot_notifySetHotspot(Conference::TabID wbId, int iPage, int x, int y, short opId);
    void slot_notifySetMarkTerms(Conference::TabID wbId, bool bAllow, Ice::ShortSeq allowTermId);

  private:
    // The control proxy, or null after writing noProxyLine (when given).
    Conference::WhiteBoardCtrlPrx proxyOr(const char* noProxyLine) const;
    bool loggedIn() const;
    // Starts one request; a failure to marshal or send takes the road of a refusal.
    template <class Begin> void start(const KWbCookiePtr& cookie, Begin begin);

    WhiteBoardPeers m_peers;
    KWbCallbackPtr m_response;
    KWhiteBoardCallbackI m_servant;
    short m_elementCounter = 0;
    bool m_wrapLogged = false;
    Conference::WhiteBoardDescribeSeq m_lastBoards;
};
