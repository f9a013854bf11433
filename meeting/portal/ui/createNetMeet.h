// The dialogs that gather a new meeting's options before the meeting list page asks the
// portal to create it: a network meeting and a telephone meeting.
#pragma once

#include "meeting/portal/HttpCmdMgr.h"
#include "meeting/widgets/QNoNCDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class labelTips;

class createNetMeet : public QNoNCDialog {
    Q_OBJECT
  public:
    explicit createNetMeet(QWidget* parent);
    httpCmdMgr::createNetMeetReq getRequest() const { return m_request; }

    QLineEdit* subjectEdit() const { return m_subject; }
    QCheckBox* passwordBox() const { return m_pswdBox; }
    QCheckBox* regularBox() const { return m_regular; }
    QToolButton* startButton() const { return m_start; }
    QLabel* optionsLink() const { return m_link; }

  public slots:
    void slot_getPswdRsp(const httpCmdMgr::meetPswdRsp& rsp, const QVariant& cookie);
    void slot_cbPswdStateChange(int state);
    void slot_getPswdFailed(const QString& errDesc, const QVariant& cookie);
    void slot_start();
    void slot_cancel();
    void slot_linkClick(const QString& link);

  private:
    QString m_meetPswd;
    bool m_pswdFailed = false;
    httpCmdMgr::createNetMeetReq m_request;
    QLineEdit* m_subject;
    QCheckBox* m_pswdBox;
    QCheckBox* m_regular;
    QToolButton* m_start;
    QToolButton* m_cancel;
    QLabel* m_link;
};

class createPstnMeet : public QNoNCDialog {
    Q_OBJECT
  public:
    explicit createPstnMeet(QWidget* parent);
    httpCmdMgr::createPstnMeetReq getRequest() const { return m_request; }

    QLineEdit* subjectEdit() const { return m_subject; }
    QLineEdit* telephoneEdit() const { return m_telephone; }
    QToolButton* startButton() const { return m_start; }

  public slots:
    void slot_start();
    void slot_cancel();
    void slot_linkClick(const QString& link);

  private:
    httpCmdMgr::createPstnMeetReq m_request;
    QLineEdit* m_subject;
    QLineEdit* m_telephone;
    QCheckBox* m_sendMsg;
    QCheckBox* m_allowSpeak;
    QCheckBox* m_acceptApply;
    QToolButton* m_start;
    QToolButton* m_cancel;
    QLabel* m_link;
};
