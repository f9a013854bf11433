#include "meeting/video/ui/VideoUiRegistration.h"

#include "meeting/video/ui/KCameraSettingsDlg.h"
#include "meeting/video/ui/KVideoUiController.h"

void registerVideoUi()
{
    static KCameraSettingsOpener cameraSettings;
    CameraSettingsWindow::setInstance(&cameraSettings);
    if (KVideoUiController::current())
        return;
    // Lives until the process ends: its widgets go with the application, not before it.
    auto* controller = new KVideoUiController;
    KVideoUiControl::setInstance(controller);
}
