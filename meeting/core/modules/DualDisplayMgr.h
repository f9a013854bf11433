// The second-monitor display as the pages and the settings dialog see it: pages register
// under an item id, and one of them at a time is shown full size on another screen. The
// manager that implements it makes itself the process's instance.
#pragma once

#include "meeting/core/modules/ProcessInstance.h"

#include <QList>
#include <QObject>
#include <QString>

class QWidget;

class DualDisplayMgr : public QObject, public ProcessInstance<DualDisplayMgr> {
    Q_OBJECT

  public:
    // An item id; 0 means none.
    using DUALDISPLAY_ITEM = int;

    using QObject::QObject;
    ~DualDisplayMgr() override = default;

    virtual void registerItem(int item, const QString& name) = 0;
    virtual void unregisterItem(int item) = 0;
    virtual QList<int> getItems() = 0;
    virtual QString getItemName(int item) = 0;
    // The item shown on the second monitor (setting 1037), 0 for none.
    virtual int getCurrentItem() = 0;
    // 0 stops the display; another item replaces the current one. False when it failed.
    virtual bool startDualDisplay(int item) = 0;

  signals:
    void s_duralDisplayStart(int DualDisplayItem, QWidget* pDisplayDlg);
    void s_duralDisplayStop(int DualDisplayItem, QWidget* pDisplayDlg);
};
