// The member search of the main window: finds a member by the exact nickname.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <QAbstractButton>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

class QFindEdit;

class QFindDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    // Built on first use under the main meeting window.
    static QFindDlg* instance();
    explicit QFindDlg(QWidget* parent);
    ~QFindDlg() override;

    // Refills the word list from the members this user can see.
    void refreshMemberList();
    QFindEdit* findEdit() const { return m_edit; }

  public slots:
    void findFinishedSlot(QString str);

  signals:
    void s_findtermID(short id);

  private:
    QFindEdit* m_edit;
    QMap<QString, short> m_members;
};

// Buttons of which exactly one is current.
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
