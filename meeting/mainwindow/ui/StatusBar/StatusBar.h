// The bottom edge of the main meeting window: the bar that fits the business mode, and
// the message history that every bar shares.
#pragma once

#include <QWidget>

class QVBoxLayout;
class SysInfoHistoryWighet;

class StatusBar : public QWidget {
    Q_OBJECT
  public:
    enum Kind { KindNormal = 0, KindTeach1V1 = 1, KindNone = 2 };

    explicit StatusBar(QWidget* parent = nullptr, Qt::WindowFlags f = {});

    void showSysMsg(const QString& text);
    // Actor bits: 1 presenter, 2 host, 4 telephone host, 8 assistant.
    void updateSyncMode(uchar actorFlags);

    int kind() const { return m_kind; }
    QWidget* bar() const { return m_bar; }
    SysInfoHistoryWighet* history() const { return m_history; }
    static int wantedKind();
    void setKind(int kind);
    QWidget* barOfKind(int kind) const;
    // The messages kept in the history, oldest first, without their time.
    QStringList sysMsgs() const;

  public slots:
    void slot_BusinessChanged();
    // The program begins to quit: the recording strip of the bar finishes its recording.
    void slot_AppStart2Quit();

  private:
    QVBoxLayout* m_layout = nullptr;
    int m_kind = KindNone;
    QWidget* m_bar = nullptr;
    SysInfoHistoryWighet* m_history = nullptr;
};
