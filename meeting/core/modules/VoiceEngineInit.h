// The meeting run initialises the voice engine once, before it creates the modules;
// the audio module says how when it registers.
#pragma once

using VoiceEngineInit = void (*)(int moduleHandle);

void setVoiceEngineInit(VoiceEngineInit init);
// Runs the registered initialisation (and returns once it is done); nothing without one.
void runVoiceEngineInit(int moduleHandle);
