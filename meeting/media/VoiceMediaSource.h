// Attaches a MediaStream to the voice engine, whose media source runs at the engine's
// 48 kHz: each pull asks the stream for a third as many 16 kHz samples and spreads them.
#pragma once

#include "meeting/media/MediaStream.h"

#include <functional>

// The function that attaches (or, with null, detaches) the file's sound; the default one
// reaches the process's voice engine.
using MediaStreamAttach = std::function<void(MediaStream*)>;
MediaStreamAttach voiceEngineAttach();

// Upsamples 16 kHz to 48 kHz by linear interpolation; prev carries the last input sample
// across calls. Returns the output sample count (3 x count).
int upsample16kTo48k(const short* in, int count, short* out, short& prev);
