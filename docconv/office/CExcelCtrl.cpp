#include "docconv/office/CExcelCtrl.h"

#include "docconv/office/OfficeBackend.h"

bool CExcelCtrl::startApp()
{
    return startChecked("Excel.Application", "Excel ver is: %1");
}

bool CExcelCtrl::openDoc(const QString& path)
{
    return openHeld(path, "CExcelCtrl Open failed!");
}

int CExcelCtrl::sheetCount()
{
    return m_document == 0 ? 0 : backend()->sheetCount(m_document);
}

bool CExcelCtrl::setupSheets()
{
    if (m_document == 0)
        return false;
    QString reason;
    if (!backend()->setupSheets(m_document, &reason)) {
        m_lastError = "CExcelCtrl page setup failed! (" + reason + ")";
        return false;
    }
    return true;
}
