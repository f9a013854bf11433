// The pop-up list of the last system messages, each with its time of arrival. One
// history serves every ticker the status bar makes, so it outlives bar changes.
#pragma once

#include <QWidget>

class QListWidget;

class SysInfoHistoryWighet : public QWidget {
    Q_OBJECT
  public:
    explicit SysInfoHistoryWighet(QWidget* parent = nullptr);

    void addMessage(const QString& text);
    QString lastMessage() const { return m_lastMessage; }
    // The kept messages, oldest first, without their time.
    QStringList messages() const;
    QListWidget* list() const { return m_list; }
    void scrollToEndIfAtEnd();

  signals:
    void s_hideWndSig();

  protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    QListWidget* m_list = nullptr;
    QString m_lastMessage;
};
