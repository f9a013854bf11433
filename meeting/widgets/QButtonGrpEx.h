// Buttons of which exactly one is current: a click makes a button current, and the
// change is told once, with the button before and the one after.
#pragma once

#include <QAbstractButton>
#include <QList>
#include <QObject>
#include <QPointer>

class QButtonGrpEx : public QObject {
    Q_OBJECT
  public:
    explicit QButtonGrpEx(QObject* parent = nullptr) : QObject(parent) {}

    void addButton(QAbstractButton* button);
    void setCurrentButton(QAbstractButton* button, int changeType);
    QAbstractButton* currentButton() const { return m_current; }

  public slots:
    void OnBtnClicked();

  signals:
    void s_curBtnChanged(QAbstractButton* pOld, QAbstractButton* pCur, int changeType);

  private:
    QList<QAbstractButton*> m_buttons;
    QPointer<QAbstractButton> m_current;
};
