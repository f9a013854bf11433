// The confirmation after a problem report was sent.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

class FeedbackResReportDlag : public QNoNCDialog {
    Q_OBJECT
  public:
    explicit FeedbackResReportDlag(QWidget* parent);
};
