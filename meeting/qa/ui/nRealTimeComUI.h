// The answerers' panel on the questions tab: the question table with the state filters
// "All", "Unanswered", "Answered" and "Published" and their counts, a type filter, and the
// buttons "Type setting" (host), "Export All" and "Clear All". One panel for the whole run;
// it counts new questions on the questions tab's badge while it is not shown.
#pragma once

#include "meeting/qa/ui/QuestionPages.h"

class ansCombox;
class ansTableWidget;
class QPushButton;
class QRadioButton;

class nRealTimeComUI : public QWidget {
    Q_OBJECT
  public:
    enum Filter { FILTER_ALL = 0, FILTER_UNANSWERED = 1, FILTER_ANSWERED = 2, FILTER_PUBLISHED = 3 };
    // The questions tab's badge.
    static constexpr int kPanelBadge = 2;

    // The process's panel, made on the first call without parent.
    static nRealTimeComUI* instance();
    static nRealTimeComUI* current();
    explicit nRealTimeComUI(QWidget* parent,
                            const QuestionPagePeers& peers = QuestionPagePeers::fromRegistry());
    ~nRealTimeComUI() override;

    // Writes every question into "<folder>/AnswerQuestion.html"; the result tells whether it
    // was written.
    bool exportToFolder(QString folder);
    void refreshTable(int filter);
    void updateCounters(int which);
    void setUnreadCount(int count, int lastId);

    int filter() const { return m_filter; }
    int unreadCount() const { return m_unread; }
    ansTableWidget* table() const { return m_table; }
    ansCombox* typeCombo() const { return m_types; }
    QRadioButton* radio(int filter) const { return m_radios[filter]; }
    QPushButton* typeButton() const { return m_typeBtn; }
    QPushButton* exportButton() const { return m_exportBtn; }
    QPushButton* clearButton() const { return m_clearBtn; }

  signals:
    void s_tableRowChange();

  public slots:
    void slot_actorTypeChanged(short terminalId, char oldActor, char newActor);
    void slot_typeModify();
    void slot_stateChecked();
    void slot_typeIndexChange();
    void slot_getAlldata(bool bSuccess);
    void slot_addQues(int id);
    void slot_lockQues(int id, Conference::QuesDeal queDeal);
    void slot_replyQuesNotify(int id);
    void slot_publicQues(int id, bool publish);
    void slot_modifyQues(int id);
    void slot_delQues(int id);
    void slot_delAllQues();
    void slot_quesTypeChange(int id, std::string typeID);
    void slot_quesTypesChanged(Conference::QuesTypeList addType, Conference::QuesTypeList delType,
                               Conference::QuesTypeList modType);
    void slot_getTypeInf(bool success);
    void slot_exportQuesData();
    void slot_clearAllQuesData();
    void slot_lockQuesFail(int id, bool bLock, QString errStr);
    void slot_replyQuesFail(int id, QString errStr);
    void slot_modifyQuesFail(int id, QString errStr);
    void slot_delQuesFail(int id, QString errStr);
    void slot_publicQuesFail(int id, bool bPublic, QString errStr);
    void slot_modifyQuesTypeFail(int id, QString errStr);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QuesRefs recordsOf(int filter) const;
    bool isHost() const;
    void fillTypes();
    void placeBadge();
    void showFailure(const QString& message, const QString& errStr);

    QuestionPagePeers m_peers;
    int m_filter = FILTER_ALL;
    int m_unread = 0;
    QRadioButton* m_radios[4] = {};
    ansCombox* m_types = nullptr;
    QPushButton* m_typeBtn = nullptr;
    QPushButton* m_exportBtn = nullptr;
    QPushButton* m_clearBtn = nullptr;
    ansTableWidget* m_table = nullptr;
    class PlaceLogger* m_places = nullptr;
};
