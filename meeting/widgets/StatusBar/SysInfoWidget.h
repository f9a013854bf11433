// The status bar's one-line message ticker: each new message scrolls in from the bottom
// and pushes the previous one out at the top; waiting messages follow faster the more
// are waiting. A press opens the shared history above the ticker.
#pragma once

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QTimer>
#include <QWidget>

class SysInfoHistoryWighet;

class SysInfoWidget : public QWidget {
    Q_OBJECT
  public:
    explicit SysInfoWidget(QWidget* parent = nullptr);

    void addMessage(const QString& text);
    void setHistory(SysInfoHistoryWighet* history);

    // Scroll step and pause lengths, ms.
    static constexpr int kScrollStepMs = 20;
    int pauseInterval() const;

    QString currentText() const { return m_currentText; }
    QString previousText() const { return m_previousText; }
    int currentTop() const { return m_currentTop; }
    int queuedCount() const { return int(m_queue.size()); }
    const QTimer& scrollTimer() const { return m_timer; }
    bool isResting() const { return m_resting; }
    bool historyArrowDown() const { return m_arrowDown; }

  public slots:
    void slot_hideHistoryWndSlot();
    void slot_scrollTxt();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

  private:
    void showNext();

    QList<QString> m_queue;
    int m_currentTop = 0;
    int m_lineHeight = 0;
    QTimer m_timer;
    bool m_resting = false;
    QString m_previousText;
    QString m_currentText;
    bool m_arrowDown = false;
    QPixmap m_up;
    QPixmap m_down;
    int m_hoverOffset = 0;
    QPoint m_closingPress{-1, -1};
    SysInfoHistoryWighet* m_history = nullptr;
};
