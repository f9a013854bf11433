// The member search of the main window: finds a member by the exact nickname.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <QMap>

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
