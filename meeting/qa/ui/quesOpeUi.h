// The operation dialog in which an answerer works on one question: it takes the answering
// lock, submits an answer (and publishes it once the answer is stored), changes an answer,
// publishes or withdraws it, changes the question's type, or only shows the question. It
// waits for the module's result for its own question, then closes on success or becomes
// idle again on a failure. One program-wide instance; it deletes itself when closed.
#pragma once

#include "meeting/qa/ui/QuestionPages.h"
#include "meeting/widgets/QNoNCDialog.h"

class ansCombox;
class QLabel;
class QPushButton;
class QTextBrowser;

class quesOpeUi : public QNoNCDialog {
    Q_OBJECT
  public:
    enum Mode { MODE_ANSWER = 0, MODE_PUBLISH = 1, MODE_UNPUBLISH = 3, MODE_MODIFY = 4, MODE_DETAIL = 6 };
    enum Busy { BUSY_NONE = 0, BUSY_LOCK = 1, BUSY_REPLY = 2, BUSY_PUBLISH = 3, BUSY_MODIFY = 4 };
    // The dialog's own state of its copy: an existing answer being changed.
    static constexpr int kStateChanging = 5;

    // Builds the dialog; null while another one is open.
    static quesOpeUi* openDialog(int id, int mode, QWidget* parent, const QuestionPagePeers& peers);
    static quesOpeUi* openedDialog();
    quesOpeUi(int id, int mode, QWidget* parent, const QuestionPagePeers& peers);
    ~quesOpeUi() override;

    int questionId() const { return m_id; }
    int mode() const { return m_mode; }
    int busy() const { return m_busy; }
    const Conference::QuesInf& copy() const { return m_ques; }
    QTextBrowser* answerEdit() const { return m_answer; }
    QTextBrowser* questionView() const { return m_question; }
    QLabel* askInfo() const { return m_askInfo; }
    QLabel* dealInfo() const { return m_dealInfo; }
    ansCombox* typeCombo() const { return m_types; }
    QPushButton* button(const char* objectName) const;

  public slots:
    void slot_answerQues();
    void slot_modifyQues();
    void slot_UnpublishQues();
    void slot_publishQues();
    void slot_detail();
    void slot_submit();
    void slot_submitPublish();
    void slot_cancel();
    void slot_changeQuesType();
    void slot_lockQuesNotify(int id, Conference::QuesDeal queDeal);
    void slot_lockQuesFail(int id, bool bLock, QString errStr);
    void slot_replyQuesNotify(int id);
    void slot_replyQuesFail(int id, QString errStr);
    void slot_modifyQuesNotify(int id);
    void slot_modifyQuesFail(int id, QString errStr);
    void slot_publicQuesNotify(int id, bool bPulic);
    void slot_publicQuesFail(int id, bool bPulic, QString errStr);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void initUi();
    void fillQuesInfo();
    void initTypeCombo();
    void updateButtons();
    void setBusy(int code);
    void setAnswerReadOnly(bool readOnly);
    void submitAnswer(bool publish);
    // After a stored answer: publish it when asked to, else close.
    void answerStored();

    QuestionPagePeers m_peers;
    int m_id;
    int m_mode;
    int m_busy = BUSY_NONE;
    bool m_detail = false;
    // "Submit and publish": the publication waits for the stored answer.
    bool m_publishAfter = false;
    // Changing an answer that is not published yet offers "Submit and publish" too.
    bool m_offerSubPublish = false;
    Conference::QuesInf m_ques{};
    QLabel* m_askInfo = nullptr;
    QLabel* m_dealInfo = nullptr;
    QLabel* m_typeLabel = nullptr;
    ansCombox* m_types = nullptr;
    QTextBrowser* m_question = nullptr;
    QTextBrowser* m_answer = nullptr;
    QPushButton* m_answerBtn = nullptr;
    QPushButton* m_publishBtn = nullptr;
    QPushButton* m_unpublishBtn = nullptr;
    QPushButton* m_modifyBtn = nullptr;
    QPushButton* m_subPublishBtn = nullptr;
    QPushButton* m_submitBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
    class PlaceLogger* m_places = nullptr;
};
