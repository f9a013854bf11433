/*
 * Shows the saved recording quality and region as radio buttons and turns the checked buttons back
 * into numbers. The constructor loads the settings, and nothing is stored until apply() runs, so a
 * cancelled dialog has nothing to undo. load() and the two getters must agree on the numbers, or a
 * saved choice would come back on another button.
 */
#include "meeting/mainwindow/ui/settings/tabRecord.h"

#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/mainwindow/forms/ui_sysSettingForm.h"

tabRecord::tabRecord(systemSettingDlg* host) : tabBase(host)
{
    load();
    connectUi();
}

void tabRecord::load()
{
    // An absent setting reads 0 and shows the default choice; an unknown value checks none.
    switch (getAppDataSaveFile()->getInt(AppData::recordQuality, 0)) {
    case 1:
        ui()->radioButton_l->setChecked(true);
        break;
    case 0:
    case 2:
        ui()->radioButton_m->setChecked(true);
        break;
    case 3:
        ui()->radioButton_h->setChecked(true);
        break;
    case 4:
        ui()->radioButton_h2->setChecked(true);
        break;
    default:
        break;
    }
    switch (getAppDataSaveFile()->getInt(AppData::recordRegion, 0)) {
    case 0:
    case 1:
        ui()->radioButton_e->setChecked(true);
        break;
    case 2:
        ui()->radioButton_o->setChecked(true);
        break;
    default:
        break;
    }
}

int tabRecord::recordQuality() const
{
    // Tests from the highest number down and ends at 1, so radioButton_l needs no test.
    if (ui()->radioButton_h2->isChecked())
        return 4;
    if (ui()->radioButton_h->isChecked())
        return 3;
    if (ui()->radioButton_m->isChecked())
        return 2;
    return 1;
}

int tabRecord::recordRegion() const
{
    return ui()->radioButton_o->isChecked() ? 2 : 1;
}

int tabRecord::apply()
{
    // A default becomes explicit here: a quality read as 0 shows radioButton_m and is stored as 2.
    getAppDataSaveFile()->setInt(AppData::recordQuality, recordQuality());
    getAppDataSaveFile()->setInt(AppData::recordRegion, recordRegion());
    return 0;
}
