#include "meeting/whiteboard/ui/WhiteboardUiRegistration.h"

#include "meeting/whiteboard/ui/KBoardController.h"

namespace {

KBoardUiControl* makeController()
{
    // One for the whole run: it lives until the process ends.
    return new KBoardController;
}

} // namespace

void registerWhiteboardUi()
{
    KBoardUiControl::setMaker(&makeController);
}
