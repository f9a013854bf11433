// The two question pages of the chat panel: "Pub-QA" (allQuesUi), the published questions
// with their answers, and "My-QA" (myQuesUi), the member's own questions and the button that
// asks one. Each keeps an unread count on its two badges while it is not in front; the
// count of a fresh question list is made against the page's last-seen server time.
#pragma once

#include "meeting/core/modules/CNRCMgr.h"

#include <QWidget>

class CLoginMgr;
class CMemberMgr;
class QToolButton;
class quesText;

// The modules the pages read; the registry's unless a test hands its own.
struct QuestionPagePeers {
    CNRCMgr* qa = nullptr;
    CMemberMgr* members = nullptr;
    CLoginMgr* login = nullptr;
    static QuestionPagePeers fromRegistry();
};

// What both pages share: the view, the peers and the unread count on two badges.
class QuestionPageBase : public QWidget {
    Q_OBJECT
  public:
    int unreadCount() const { return m_unread; }
    // A visible page takes 0 and records the server time as seen.
    void setUnreadCount(int count);
    quesText* view() const { return m_view; }

  protected:
    QuestionPageBase(QWidget* parent, const QuestionPagePeers& peers, int seenSetting, int tabBadge,
                     int itemBadge);
    int lastSeen() const;

    QuestionPagePeers m_peers;
    quesText* m_view = nullptr;
    int m_unread = 0;

  private:
    int m_seenSetting, m_tabBadge, m_itemBadge;
    int m_shownUnread = 0;
};

class allQuesUi : public QuestionPageBase {
    Q_OBJECT
  public:
    explicit allQuesUi(QWidget* parent, const QuestionPagePeers& peers = QuestionPagePeers::fromRegistry());

  public slots:
    void slot_getAlldata(bool bSuccess);
    void slot_publicQues(int id, bool publish);
    void slot_modifyQues(int id);
    void slot_quesTypeChangeNotify(int id, std::string typeID);
    void slot_delQues(int id);
    void slot_delAllQues();

  private:
    void refill();
};

class myQuesUi : public QuestionPageBase {
    Q_OBJECT
  public:
    explicit myQuesUi(QWidget* parent, const QuestionPagePeers& peers = QuestionPagePeers::fromRegistry());
    QToolButton* askButton() const { return m_ask; }

  public slots:
    void slot_getAlldata(bool bSuccess);
    void slot_modifyQues(int id);
    void slot_replyQues(int id);
    void slot_delQues(int id);
    void slot_askQuesFail(Conference::QuesAsk askInfo);
    void slot_Queslog();
    void slot_addQues(Conference::QuesInf ques);
    void loginSuccessSlot();
    void systemDroppedSlot();

  private:
    short myTermID() const;
    bool isOwn(int id) const;
    void refill();

    QToolButton* m_ask = nullptr;
};
