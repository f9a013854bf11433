// A source of the shared file's sound: 16 kHz mono 16-bit PCM, pulled by the voice engine.
#pragma once

class MediaStream {
  public:
    virtual ~MediaStream() = default;
    // Copies up to len bytes; returns how many (fewer than asked is normal).
    virtual int GetAudioData(char* buf, int len) = 0;
};
