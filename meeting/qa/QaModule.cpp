/*
 * Enters the questions module's factory in the registry under MODULE_NRTCOMM.
 */
#include "meeting/qa/QaModule.h"

#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/qa/AnswerQuestionLib.h"

void registerQaModule()
{
    addModuleFactory(MODULE_NRTCOMM, &AnswerQuestionLib::instance);
}
