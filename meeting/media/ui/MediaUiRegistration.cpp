#include "meeting/media/ui/MediaUiRegistration.h"

#include "meeting/core/modules/MediaPanelSource.h"
#include "meeting/media/ui/MediaShareUI.h"

namespace {

class PanelSource : public MediaPanelSource {
  public:
    QWidget* createMediaPanel(QWidget* parent) override { return new MediaShareUI(parent); }
    void setPanelFullScreen(QWidget* panel, bool full) override
    {
        if (auto* media = qobject_cast<MediaShareUI*>(panel))
            media->setFullScreen(full);
    }
};

} // namespace

void registerMediaUi()
{
    static PanelSource source;
    MediaPanelSource::setInstance(&source);
}
