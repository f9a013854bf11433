// The pop-up above the recording strip: recording status, recorded time, file size, and
// the buttons "Open dir" and "Config...". Shown 200 ms after the mouse rests on the strip.
#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QToolButton;
class RecordPage;

class RecordDescPage : public QDialog {
    Q_OBJECT
  public:
    explicit RecordDescPage(RecordPage* owner);

    void showPopup();
    void updateInfo();
    static QString sizeText(int64_t bytes);

    QLabel* statusLabel() const { return m_status; }
    QLabel* timeLabel() const { return m_time; }
    QLabel* fileSizeLabel() const { return m_fileSize; }

  signals:
    void s_OpenVideoFile();
    void s_Config();

  public slots:
    void slot_Timeout();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

  private:
    void schedule(bool show);

    QTimer m_timer;
    bool m_pendingShow = false;
    RecordPage* m_owner;
    QLabel* m_status = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_fileSize = nullptr;
};
