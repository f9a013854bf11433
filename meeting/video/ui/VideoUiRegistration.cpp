#include "meeting/video/ui/VideoUiRegistration.h"

#include "meeting/video/ui/KVideoUiController.h"

void registerVideoUi()
{
    if (KVideoUiController::current())
        return;
    // Lives until the process ends: its widgets go with the application, not before it.
    auto* controller = new KVideoUiController;
    KVideoUiControl::setInstance(controller);
}
