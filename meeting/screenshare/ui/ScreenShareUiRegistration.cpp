#include "meeting/screenshare/ui/ScreenShareUiRegistration.h"

#include "meeting/core/modules/ScreenShareViewSource.h"
#include "meeting/screenshare/ui/ReceiveScreen.h"
#include "meeting/screenshare/ui/ResolutionSetting.h"
#include "meeting/screenshare/ui/ScreenSharer.h"

namespace {

class ViewSource : public ScreenShareViewSource {
  public:
    QWidget* createView(int kind, QWidget* page, bool fullScreen,
                        std::function<void(bool on)> pageFullScreen) override
    {
        if (kind == ReceiveView) {
            auto* view = new ReceiveScreen(page);
            view->setFullScreen(fullScreen);
            view->setHostPage(std::move(pageFullScreen));
            return view;
        }
        auto* panel = new ScreenSharer(page);
        panel->setFullScreen(fullScreen);
        return panel;
    }

    void setViewFullScreen(QWidget* view, bool on) override
    {
        if (auto* receive = qobject_cast<ReceiveScreen*>(view))
            receive->setFullScreen(on);
        else if (auto* panel = qobject_cast<ScreenSharer*>(view))
            panel->setFullScreen(on);
    }
};

} // namespace

void registerScreenShareUi()
{
    static ViewSource source;
    ScreenShareViewSource::setInstance(&source);
    // A display mode a crashed share left switched comes back.
    ResolutionSetting::restoreAfterCrash();
}
