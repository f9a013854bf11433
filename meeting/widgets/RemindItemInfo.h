// Count badges ("3") over the top-right corner of a widget or of one tab of a tab
// widget. Hidden while the count is 0; widens from 10 on.
#pragma once

#include <QWidget>

class QTabWidget;

class RemindItemInfo : public QWidget {
    Q_OBJECT
  public:
    RemindItemInfo(int badgeId, QWidget* anchor);
    ~RemindItemInfo() override;

    // The area whose top-right corner carries the badge, in the anchor's coordinates.
    virtual QRect anchorRect() const;
    void setCount(int count);
    int count() const { return m_count; }
    int badgeId() const { return m_badgeId; }
    QRect badgeRect() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void relayout();
    QWidget* anchor() const { return m_anchor; }

  private:
    int m_badgeId;
    int m_count = 0;
    QWidget* m_anchor;
};

class TabBarRemindItemInfo : public RemindItemInfo {
    Q_OBJECT
  public:
    TabBarRemindItemInfo(int badgeId, QTabWidget* tabs, int tabIndex);
    QRect anchorRect() const override;

  private:
    int m_tabIndex;
};
