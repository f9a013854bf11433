#include "meeting/core/IceExceptionDeal.h"

#include <Ice/Exception.h>

// The server's exception family is the common conference error and the conference
// exceptions, all derived from it; until their generated classes are compiled into
// the core they are recognised by their type ids, and their members are not read.
bool viewServerError(const Ice::Exception& e, ServerErrorView* view)
{
    if (!dynamic_cast<const Ice::UserException*>(&e))
        return false;
    const std::string id = e.ice_id();
    const bool family = id == "::Common::ConferenceError" || id.rfind("::Conference::", 0) == 0;
    if (!family)
        return false;
    if (view) {
        view->name = id.substr(2);
        view->code = 0;
        view->description.clear();
    }
    return true;
}
