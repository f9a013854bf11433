// The program picker of a program share: the programs' main windows (viewable, titled,
// neither tool windows nor owned), the topmost last, each with its title and icon. A
// double click or "Start share" on a row accepts; the panel reads the chosen window.
#pragma once

#include "meeting/screenshare/ui/ScreenViewServices.h"
#include "meeting/widgets/QNoNCDialog.h"
#include "platform/X11WindowList.h"

#include <QModelIndex>

class QPushButton;
class QStandardItemModel;
class QTableView;

class CEnumWndDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    static constexpr int kHandleRole = Qt::UserRole + 1;

    explicit CEnumWndDlg(QWidget* parent = nullptr,
                         ScreenViewServices services = ScreenViewServices::runDefaults());
    ~CEnumWndDlg() override;

    void fillWindowList();
    platform::XWindowId chosenWindow() const { return m_chosen; }
    QString chosenTitle() const { return m_chosenTitle; }
    // The process of the chosen window; -1 when the window does not say.
    int64_t chosenProcess() const { return m_chosenPid; }
    QTableView* list() const { return m_list; }
    QStandardItemModel* model() const { return m_model; }

  public slots:
    void StartShare();
    void slot_doubleClicked(QModelIndex index);

  private:
    ScreenViewServices m_services;
    QTableView* m_list = nullptr;
    QStandardItemModel* m_model = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_cancel = nullptr;
    platform::XWindowId m_chosen = 0;
    QString m_chosenTitle;
    int64_t m_chosenPid = -1;
};
