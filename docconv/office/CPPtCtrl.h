// Presentations: slide count and size for the routes, the open deck for the animation
// export.
#pragma once

#include "docconv/office/CBaseCtrl.h"

class CPPtCtrl : public CBaseCtrl {
  public:
    ~CPPtCtrl() override = default;
    bool startApp() override;
    bool openDoc(const QString& path) override;
    // 0 without a presentation.
    int slideCount();
    // The shapes on the slide (from 0) as the office read them; -1 when it cannot tell.
    int shapeCount(int index);
    // The slide in pixels at dpi, unrounded; 0 by 0 without a presentation.
    QSizeF slideSizeF(int dpi);
    // Each side plus one half, cut to whole pixels.
    QSize slideSize(int dpi);
};
