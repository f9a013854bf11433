// Builds any registered user exception of the protocols by its name, so scenarios can
// name the refusal a peer sends.
#pragma once

#include <Ice/Ice.h>

#include <memory>
#include <string>

namespace peers {

// name: the type id with or without the leading "::". Returns nullptr for an unknown name.
// code/description fill a Common::ConferenceError or Resm::ResmError base; extra1/extra2
// the own members of Conference::FieldDuplicatedError (name, value) and
// Conference::MismatchClientVersion (newVer).
std::unique_ptr<Ice::UserException> makeUserException(const std::string& name, int code,
                                                      const std::string& description,
                                                      const std::string& extra1 = std::string(),
                                                      const std::string& extra2 = std::string());

} // namespace peers
