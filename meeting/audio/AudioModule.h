// Joins the audio module to the meeting run: its factory for module 8, the voice
// engine's start-up, and the services it reaches through the module table.
#pragma once

void registerAudioModule();
