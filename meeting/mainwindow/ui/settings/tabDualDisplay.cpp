#include "meeting/mainwindow/ui/settings/tabDualDisplay.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/DualDisplayMgr.h"
#include "meeting/mainwindow/forms/ui_sysSettingForm.h"
#include "meeting/mainwindow/ui/settings/systemSettingDlg.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {
int screenCount()
{
    return static_cast<int>(QGuiApplication::screens().size());
}
} // namespace

tabDualDisplay::tabDualDisplay(systemSettingDlg* host) : tabBase(host)
{
    // The page places its widgets by hand; the box around the choice is made as tall as its
    // margins and the combo box need, or the combo box is squeezed to a sliver.
    QGroupBox* box = ui()->groupBox_6;
    box->resize(box->width(), std::max(box->height(), box->sizeHint().height()));
    load();
    connectUi();
}

void tabDualDisplay::load()
{
    DualDisplayMgr* mgr = DualDisplayMgr::instance();
    int found = -1;
    if (mgr) {
        const int current = mgr->getCurrentItem();
        for (int item : mgr->getItems()) {
            ui()->displayCombBox->addItem(mgr->getItemName(item), item);
            if (item == current)
                found = ui()->displayCombBox->count() - 1;
        }
    }
    if (ui()->displayCombBox->count() == 0)
        ui()->displayCombBox->addItem(QStringLiteral(" "), 0);
    ui()->displayCombBox->setCurrentIndex(0);
    if (found >= 0 && screenCount() > 1) {
        ui()->dualDisplayCBox->setChecked(true);
        ui()->displayCombBox->setCurrentIndex(found);
    }
}

void tabDualDisplay::connectUi()
{
    connect(ui()->dualDisplayCBox, &QCheckBox::stateChanged, this, &tabDualDisplay::slot_stateChanged);
}

void tabDualDisplay::slot_stateChanged(int nState)
{
    if (nState == 0 || screenCount() > 1)
        return;
    ui()->dualDisplayCBox->setCheckState(Qt::Unchecked);
    ZTMsgBox::information(
        host(), tr("Tip"),
        tr("To turn on this feature: you need to have multiple monitors and then configured as an "
           "extended desktop."),
        1, 0, -1);
}

int tabDualDisplay::apply()
{
    const int item = ui()->dualDisplayCBox->isChecked() ? ui()->displayCombBox->currentData().toInt() : 0;
    DualDisplayMgr* mgr = DualDisplayMgr::instance();
    if (!mgr) {
        zlog::Main.info("second monitor: no display manager, item %d not shown", item);
        return 0;
    }
    // A refused start is not the settings' failure: OK still closes, the log says why.
    if (!mgr->startDualDisplay(item))
        zlog::Main.warning("second monitor: showing item %d failed", item);
    return 0;
}
