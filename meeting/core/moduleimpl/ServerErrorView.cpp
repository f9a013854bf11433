#include "meeting/core/moduleimpl/IceExceptionDeal.h"

#include <ice/Common/Exception.h>

// Every refusal of the meeting servers derives from the common conference error, so one
// cast reads the code and text of all of them, including kinds this build has no class
// for (those arrive sliced down to the nearest known base and are named after it).
bool viewServerError(const Ice::Exception& e, ServerErrorView* view)
{
    const auto* error = dynamic_cast<const Common::ConferenceError*>(&e);
    if (!error)
        return false;
    if (view) {
        const std::string id = error->ice_id();
        view->name = id.compare(0, 2, "::") == 0 ? id.substr(2) : id;
        view->code = error->code;
        view->description = error->description;
    }
    return true;
}
