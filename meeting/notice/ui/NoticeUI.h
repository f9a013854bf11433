// The host's notice editor: the text (at most 150 characters), its size, speed,
// closability and passes, and "Broadcast" and "Stop". At most one exists; it closes
// itself after either button and is rebuilt, filled from the current notice, next time.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <QList>

class QAbstractButton;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

class NoticeUI : public QNoNCDialog {
    Q_OBJECT
  public:
    // Builds the editor with that parent when none is open, then shows it, modeless.
    static void showNoticeUI(QWidget* parent);
    static NoticeUI* current();

    static constexpr int kMaxChars = 150;

    // The position of the checked button among the given ones; 0 when none is.
    static int checkedIndex(const QList<QAbstractButton*>& buttons);

  protected slots:
    void startBtnSlot();
    void stopBtnSlot();
    void textChangedSlot();
    void noticeReceivedSlot();

  private:
    explicit NoticeUI(QWidget* parent);
    ~NoticeUI() override;
    QWidget* buildForm();

    QTextEdit* m_noticeEdit = nullptr;
    QRadioButton* m_fontSmall = nullptr;
    QRadioButton* m_fontNormal = nullptr;
    QRadioButton* m_fontBig = nullptr;
    QRadioButton* m_speedSlow = nullptr;
    QRadioButton* m_speedNormal = nullptr;
    QRadioButton* m_speedFast = nullptr;
    QRadioButton* m_allowClose = nullptr;
    QRadioButton* m_notAllowClose = nullptr;
    QLineEdit* m_timesEdit = nullptr;
    QPushButton* m_publish = nullptr;
    QPushButton* m_stop = nullptr;
};
