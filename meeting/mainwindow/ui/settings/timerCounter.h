// A one-second count-down shown in a label as "<prefix>(N)".
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QLabel;

class timerCounter : public QObject {
    Q_OBJECT

  public:
    timerCounter();

    // The label is not owned and must live as long as the counter uses it. A null label keeps the
    // count running without a display.
    void init(QLabel* label, int count);
    void setPrefix(const QString& prefix) { m_prefix = prefix; }
    void start();
    void stop();
    void showCount(bool show);
    // Falls below 0 if the timer isn't stopped.
    int remaining() const { return m_remaining; }

  public slots:
    void slotCounter();

  private:
    int m_remaining = 0;
    QLabel* m_label = nullptr;
    QTimer m_timer;
    QString m_prefix;
};
