// The non-modal window with one member's system status: network summary, quality word
// and delay list, processor and memory figures. Polls the member module every 2 s while
// open; at most one exists, and asking for another member retargets it.
#pragma once

#include "meeting/members/ui/DelayRows.h"
#include "meeting/widgets/QNoNCDialog.h"

#include <QFrame>
#include <QStringList>
#include <QTimer>

#include <ice/Control/ConferenceMember.h>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;

class userUpingPage : public QFrame {
  public:
    static constexpr int kRowLimit = 100;

    explicit userUpingPage(QWidget* parent = nullptr);
    void clear();
    void addInfo(int score, const QString& delayInfo);
    void addText(const QString& text);

    int score() const { return m_score; }
    QLabel* title() const { return m_title; }
    QListWidget* list() const { return m_list; }

  private:
    void appendRow(const QString& text);

    QLabel* m_title;
    QListWidget* m_list;
    int m_score = -1;
};

class userStatusWidget : public QNoNCDialog {
    Q_OBJECT
  public:
    userStatusWidget(short termID, QWidget* parent);
    ~userStatusWidget() override;

    static void showStatus(QWidget* parent, short termID);
    // The open dialog, or null.
    static userStatusWidget* current();

    short termID() const { return m_termID; }
    int valueTime() const { return m_valueTime; }
    userUpingPage* upingPage() const { return m_uping; }
    QString fieldText(const QString& objectName) const;
    QString networkingTitle() const;

  protected slots:
    void slot_getUserStatusRsp(Conference::StringStringMap status, int lastTime, short termID);
    void slot_getUserStatusFailed(short termID, int lastTime);
    void leftSlot(short operationId, Conference::Member member, std::string reason);
    void systemDroppedSlot();
    void OnCountDown();

  private:
    void reset();

    short m_termID;
    int m_valueTime = 0;
    QTimer m_pollTimer;
    QGroupBox* m_networking;
    userUpingPage* m_uping;
    QLabel* m_sysInfo;
};
