// The "Invite computer users" page: the meeting's subject, link and password as text to
// copy to the clipboard and pass on through any messenger.
#pragma once

#include <QWidget>

class QPushButton;
class QTextBrowser;

class linkInvite : public QWidget {
    Q_OBJECT
  public:
    explicit linkInvite(QWidget* parent);

    QTextBrowser* browser() const { return m_browser; }
    QPushButton* copyButton() const { return m_copy; }

  public slots:
    void clickedLinkBtnSlot();

  private:
    QTextBrowser* m_browser;
    QPushButton* m_copy;
};
