/*
 * Connects the notice and roll-call windows to the interfaces of the meeting library, which then
 * opens them without including their classes. Three small adapters forward each call to the window
 * class concerned, and registerNoticeUi hands their addresses to the interfaces.
 */
#include "meeting/notice/ui/NoticeUiRegistration.h"

#include "meeting/core/modules/NoticeBannerControl.h"
#include "meeting/core/modules/NoticeDialogs.h"
#include "meeting/core/modules/RollCallDialogs.h"
#include "meeting/notice/ui/CheckInDlg.h"
#include "meeting/notice/ui/NoticeUI.h"
#include "meeting/notice/ui/NotifyWidget.h"
#include "meeting/notice/ui/RollCallUI.h"

namespace {

class Banners : public NoticeBannerControl {
  public:
    QWidget* currentNotify() override { return NotifyWidget::currentNotify(); }
    QWidget* createNotify(QWidget* parent) override { return NotifyWidget::createNotify(parent); }
    void setNoticeInfo(QWidget* banner, const Conference::NoticeInfo& notice) override
    {
        // A null pointer or a widget of another class gives a null cast, and the call then does
        // nothing.
        if (auto* notify = qobject_cast<NotifyWidget*>(banner))
            notify->setNoticeInfo(notice);
    }
    void closeNotify(QWidget* banner) override
    {
        if (auto* notify = qobject_cast<NotifyWidget*>(banner))
            notify->closeNotify();
    }
};

class Editor : public NoticeDialogs {
  public:
    void showNoticeUI(QWidget* parent) override { NoticeUI::showNoticeUI(parent); }
};

class RollCalls : public RollCallDialogs {
  public:
    void runCheckIn(QWidget* parent, short operId, int passedTime) override
    {
        // exec() holds the caller until the check-in dialog has ended.
        CheckInDlg dialog(parent, operId, passedTime);
        dialog.exec();
    }
    void showRollCallUI(QWidget* parent) override { RollCallUI::showRollCallUI(parent); }
};

} // namespace

void registerNoticeUi()
{
    // Function-local statics outlive this call, so the registered pointers stay valid; a second
    // call registers the same objects.
    static Banners banners;
    static Editor editor;
    static RollCalls rollCalls;
    NoticeBannerControl::setInstance(&banners);
    NoticeDialogs::setInstance(&editor);
    RollCallDialogs::setInstance(&rollCalls);
}
