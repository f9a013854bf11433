// Text documents (and the other office kinds, which the instance tells by content).
#pragma once

#include "docconv/office/CBaseCtrl.h"

class CWordCtrl : public CBaseCtrl {
  public:
    ~CWordCtrl() override = default;
    bool startApp() override;
    bool openDoc(const QString& path) override;
};
