// The program's second-monitor manager: keeps the registered display items, opens the
// display window on the screen that does not hold the main window and remembers the
// chosen item for the next login.
#pragma once

#include "meeting/core/modules/DualDisplayMgr.h"

#include <QMap>
#include <QPointer>

class DualDisplayDlg;
class QScreen;

class DualDisplayMgr_impl : public DualDisplayMgr {
    Q_OBJECT
  public:
    // Created on first use and registered as the process's manager; lives to the end.
    static DualDisplayMgr_impl* instance();

    explicit DualDisplayMgr_impl(QObject* parent = nullptr);
    ~DualDisplayMgr_impl() override;

    void registerItem(int item, const QString& name) override;
    void unregisterItem(int item) override;
    QList<int> getItems() override;
    QString getItemName(int item) override;
    int getCurrentItem() override;
    bool startDualDisplay(int item) override;

    // The item shown now (0 none) and its window.
    int shownItem() const { return m_currentItem; }
    QWidget* displayWindow() const;

  public slots:
    void ss_DisplayDlgClosing();
    void ss_AppStart2Quit();

  private:
    bool startDisplay(int item);
    void stopDualDisplay();
    QScreen* targetScreen() const;

    int m_currentItem = 0;
    QPointer<DualDisplayDlg> m_displayDlg;
    QMap<int, QString> m_items;
};
