// The page shown while a portal account login runs: sends the login and relays the
// command client's answer.
#pragma once

#include "meeting/portal/HttpCmdMgr.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

class logging : public QWidget {
    Q_OBJECT
  public:
    explicit logging(QWidget* parent);
    QPushButton* cancelButton() const { return m_cancel; }

  signals:
    void s_cancelLogin();
    void s_loginSuccess(const httpCmdMgr::LoginResp& rsp);
    void s_loginFailed(const QString& err);

  public slots:
    void doLogin();

  private:
    QLabel* m_label;
    QProgressBar* m_progress;
    QPushButton* m_cancel;
};
