// The operation cell of an invitee row: the action link ("Calling", "Hang up" or
// "Send") and "Delete". A click reports the row's number and a code: 0 call or send,
// 1 hang up, 2 delete. A greyed link looks like one but reports nothing.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;

class operateWidget : public QWidget {
    Q_OBJECT
  public:
    enum LinkCode { LinkCall = 0, LinkCancel = 1, LinkRemove = 2 };

    operateWidget(const QString& phoneNumber, bool callKind, QWidget* parent = nullptr);

    void updateLinks(bool inCall, bool actionEnabled, bool deleteEnabled);
    QLabel* actionLabel() const { return m_label1; }
    QLabel* deleteLabel() const { return m_label2; }

  signals:
    void clickedSig(QString strPhoneNum, int btnIndex);

  public slots:
    void clickedLinkSlot(QString link);

  private:
    QString m_phoneNumber;
    bool m_callKind;
    QLabel* m_label1;
    QLabel* m_label2;
};
