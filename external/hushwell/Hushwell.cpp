#include "VoiceEngine.h"

CVoiceEng* GetVoiceEng()
{
    // Never destroyed: the program's call-back objects may be gone by the time static
    // destructors run, and the process ends the engine's threads with it.
    static hushwell::VoiceEngine* engine = new hushwell::VoiceEngine();
    return engine;
}
