// The public-notice banner as the main window drives it: at most one banner exists; the
// notice widgets make themselves the process's instance. Without one a notice is logged
// and announced in the system messages only.
#pragma once

#include "meeting/core/modules/ProcessInstance.h"

namespace Conference {
struct NoticeInfo;
}

class QWidget;

class NoticeBannerControl : public ProcessInstance<NoticeBannerControl> {
  public:
    virtual ~NoticeBannerControl() = default;

    // The current banner, null when there is none.
    virtual QWidget* currentNotify() = 0;
    // Closes a current banner, then makes a new one with that parent (null allowed).
    virtual QWidget* createNotify(QWidget* parent) = 0;
    // Prepares the banner for the notice and starts it; the caller shows it.
    virtual void setNoticeInfo(QWidget* banner, const Conference::NoticeInfo& notice) = 0;
    // Hides the banner, deletes it later and forgets it.
    virtual void closeNotify(QWidget* banner) = 0;
};
