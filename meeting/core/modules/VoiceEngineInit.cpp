#include "meeting/core/modules/VoiceEngineInit.h"

namespace {

VoiceEngineInit g_init = nullptr;

} // namespace

void setVoiceEngineInit(VoiceEngineInit init)
{
    g_init = init;
}

void runVoiceEngineInit(int moduleHandle)
{
    if (g_init)
        g_init(moduleHandle);
}
