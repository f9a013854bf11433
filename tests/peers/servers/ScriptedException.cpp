/*
 * Turns an exception's type name into an object the caller owns, with the scripted values filled
 * in. The name is brought to the "::" form, the factory registered for it throws an instance, and
 * a clone of that instance is kept. Casts to the known types then decide which fields receive the
 * arguments; an exception that matches none of them is returned as the factory made it.
 */
#include "ScriptedException.h"

#include <Ice/FactoryTableInit.h>

#include <ice/Common/Exception.h>
#include <ice/Control/Conference.h>
#include <ice/Resm/resm.h>

namespace peers {

std::unique_ptr<Ice::UserException> makeUserException(const std::string& name, int code,
                                                      const std::string& description,
                                                      const std::string& extra1, const std::string& extra2)
{
    const std::string typeId = name.rfind("::", 0) == 0 ? name : "::" + name;
    // The run time's own factory table knows every exception of the linked protocols.
    Ice::UserExceptionFactoryPtr factory = IceInternal::factoryTable->getExceptionFactory(typeId);
    if (!factory)
        return nullptr;
    std::unique_ptr<Ice::UserException> made;
    try {
        // The factory hands out an instance only by throwing it, hence the catch. The clone is
        // needed because the caught object ends with the handler.
        factory->createAndThrow(typeId);
    } catch (const Ice::UserException& ex) {
        made.reset(ex.ice_clone());
    }
    if (!made)
        return nullptr;
    // The casts are separate tests and not a chain, so an exception that matches several types
    // gets the fields of each.
    if (auto* conf = dynamic_cast<Common::ConferenceError*>(made.get())) {
        conf->code = code;
        conf->description = description;
    }
    if (auto* resm = dynamic_cast<Resm::ResmError*>(made.get())) {
        resm->code = code;
        resm->reason = description;
    }
    if (auto* dup = dynamic_cast<Conference::FieldDuplicatedError*>(made.get())) {
        dup->name = extra1;
        dup->value = extra2;
    }
    if (auto* version = dynamic_cast<Conference::MismatchClientVersion*>(made.get()))
        version->newVer = extra1;
    return made;
}

} // namespace peers
