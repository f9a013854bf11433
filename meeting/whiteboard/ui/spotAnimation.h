// The dots after a state text: every 500 ms one more full stop, from none to six and
// round again, written into a label it does not own.
#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class spotAnimation : public QObject {
    Q_OBJECT
  public:
    static constexpr int kStepMs = 500;
    static constexpr int kMaxDots = 6;

    spotAnimation();

    void setLabel(QLabel* label) { m_label = label; }
    // Sets the base text and the count to 0; the label changes at the next refresh.
    void setText(const QString& text);
    // Starts the dots and writes the text with the current count.
    void start();
    // Stops the dots and writes the text without them.
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    int count() const { return m_count; }

  public slots:
    void slotCounter();

  private:
    void refresh(bool withDots);

    QPointer<QLabel> m_label;
    QTimer m_timer;
    QString m_text;
    int m_count = 0;
};
