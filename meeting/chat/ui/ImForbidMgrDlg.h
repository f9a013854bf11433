// The chat-ban dialog: the members forbidden to chat when it opened, each with a link
// that allows them again, and "Remove all". A snapshot: it does not follow the list.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

class CIMMgr;
class CMemberMgr;
class QTableWidget;

class ImForbidMgrDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    ImForbidMgrDlg(QWidget* parent, CIMMgr* chat, CMemberMgr* members);

    QTableWidget* table() const { return list; }

  public slots:
    void slot_removeAllBtnClicked();
    void slot_clickedLink(const QString& link);

  private:
    void fillList();
    int findRow(short termID) const;

    CIMMgr* chat = nullptr;
    CMemberMgr* members = nullptr;
    QTableWidget* list = nullptr;
};
