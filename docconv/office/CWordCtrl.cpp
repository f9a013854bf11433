#include "docconv/office/CWordCtrl.h"

bool CWordCtrl::startApp()
{
    return startChecked("Word.Application", "Word ver is: %1");
}

bool CWordCtrl::openDoc(const QString& path)
{
    return openHeld(path, "CWordCtrl Open failed!");
}
