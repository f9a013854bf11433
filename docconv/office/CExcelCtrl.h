// Workbooks: every sheet gets the same page layout before the one export that gives each
// sheet once.
#pragma once

#include "docconv/office/CBaseCtrl.h"

class CExcelCtrl : public CBaseCtrl {
  public:
    ~CExcelCtrl() override = default;
    bool startApp() override;
    bool openDoc(const QString& path) override;
    // 0 without a workbook.
    int sheetCount();
    // A blank in an empty A1; portrait, 100 %, no margins, headers, footers, print areas
    // or titles; grid and headings printed; comments not printed.
    bool setupSheets();
};
