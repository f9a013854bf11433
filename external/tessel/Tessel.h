// Tessel: the video codec library. H.264 encoding (libx264 through libavcodec) and
// decoding, MJPEG decoding, pixel-format conversion, scaling, cropping, padding and
// deinterlacing of contiguous pictures.
//
// Pixel formats are libavutil AVPixelFormat values (AV_PIX_FMT_YUV420P, AV_PIX_FMT_BGRA,
// ...). A picture is one contiguous buffer: its planes follow each other without padding
// (libavutil's layout with alignment 1), so getPicSize() is its exact byte size.
//
// Threads: the stateless functions may be called from any thread; a coder handle belongs
// to one thread at a time.
#pragma once

#include <stdint.h>

#if defined(TESSEL_BUILDING)
#define TESSEL_API __attribute__((visibility("default")))
#else
#define TESSEL_API
#endif

extern "C" {

// Once per process before any other call: quiets the codec libraries' own console log.
TESSEL_API void initCoder();

// Byte size of a contiguous picture; 0 for an unknown format or an empty size.
TESSEL_API int getPicSize(int format, int width, int height);

// Converts a picture to another format of the same size; flip turns it upside down.
// Returns false for a format pair that cannot be converted.
TESSEL_API bool fmtCov(int srcFormat, const uint8_t* src, int dstFormat, uint8_t* dst, int width, int height,
                       bool flip);

// Scales (and converts) a picture to another size.
TESSEL_API bool scaleCov(int srcFormat, const uint8_t* src, int srcWidth, int srcHeight, int dstFormat,
                         uint8_t* dst, int dstWidth, int dstHeight);

// Copies a decoded libavcodec picture (an AVFrame of any planar or packed format) into a
// contiguous picture of the given format and size, scaling when the sizes differ.
// False for a null or empty frame, an unknown format or a failed conversion.
TESSEL_API bool getDat(const void* avFrame, int format, uint8_t* dst, int width, int height);

// Cuts the centre of a picture to a size no larger than the source. mode is reserved (0).
TESSEL_API bool cropCov(int format, const uint8_t* src, int srcWidth, int srcHeight, uint8_t* dst,
                        int dstWidth, int dstHeight, int mode);

// Places a picture in the centre of a larger one with black borders.
TESSEL_API bool padCov(int format, const uint8_t* src, int srcWidth, int srcHeight, uint8_t* dst,
                       int dstWidth, int dstHeight);

// Deinterlaced copy: every line blended with its neighbours (1-2-1 vertical filter).
TESSEL_API bool deinterlaceFrame(int format, const uint8_t* src, uint8_t* dst, int width, int height);

// Swaps the two chroma planes of a planar 4:2:0 picture in place (YV12 <-> I420).
TESSEL_API bool exchange420UV(uint8_t* data, int width, int height);

// MJPEG decoder. decodeMjpg returns the decoded picture (contiguous, valid until the
// next call on the handle) and fills its byte length, size and pixel format; on failure
// it returns null with length 0. inFormat is the camera's announced format (not needed).
TESSEL_API void* openDecMjpg();
TESSEL_API void closeDecMjpg(void* handle);
TESSEL_API const uint8_t* decodeMjpg(void* handle, int inFormat, const uint8_t* data, int size, int* length,
                                     int* width, int* height, int* outFormat);

// H.264 encoder (4:2:0, one packet per frame, no B-frames).
//   threads    encoder threads; 1 keeps all work on the caller's thread, so a frame's
//              packet comes back from the same call (the camera and screen paths pass 1).
//   crf        constant rate factor (quality: lower is better).
//   bitrate    bits per second; the VBV cap (maximum rate, one-second buffer) on top of
//              the crf. 0 leaves the rate uncapped.
//   keyIntMax  longest distance between key frames, in frames; callers pass a large
//              value (16000, 3600) so that key frames come when they demand them.
//   preset, tune, profile  x264's names ("superfast", "zerolatency", "high444").
// Returns null on failure.
TESSEL_API void* openEncH264(int width, int height, int threads, float crf, int bitrate, int fps,
                             int keyIntMax, const char* preset, const char* tune, const char* profile);
// Takes a new crf (and VBV cap) on an open encoder without a key frame. The size and
// the frame rate must stay; false otherwise or when the encoder refuses.
TESSEL_API bool reconfigEncH264(void* handle, int width, int height, int threads, float crf, int bitrate,
                                int fps, int keyIntMax, const char* preset, const char* tune,
                                const char* profile);
// Encodes one picture of the encoder's size. *frameType on entry: 1 demands a key frame;
// on return 1 when the packet is a key frame, else 0. Returns the bytes written to out,
// 0 when the encoder gave no packet for this picture, < 0 on failure (-2: out too small).
// A YUV420P picture is read in place during the call, others are converted first.
TESSEL_API int encodeH264(void* handle, int format, const uint8_t* src, int width, int height, int* frameType,
                          uint8_t* out, int capacity);
// Encodes a decoded libavcodec picture (an AVFrame in YUV420P of the encoder's size, its
// lines at any stride) where it is: its buffers are referenced, not copied, until libx264
// has taken the picture within this call. Returns and fills as encodeH264; -1 for a frame
// of another format or size.
TESSEL_API int encodeFrameH264(void* handle, const void* avFrame, int* frameType, uint8_t* out, int capacity);
// The encoder's next input picture, for a caller that scales or converts into it: a buffer
// of the encoder's size in YUV420P (planes packed tight, as getPicSize counts them). Passed
// back to encodeH264 as src (format YUV420P) it is encoded without a copy. Valid until
// that call or closeEncH264; null on failure.
TESSEL_API uint8_t* encoderPictureH264(void* handle);
// Drains the encoder before closing: call until *done is non-zero; *size is the size of
// the packet drained by this call (discarded). Returns *size.
TESSEL_API int encodeFlushH264(void* handle, int* done, int* size);
TESSEL_API void closeEncH264(void* handle);
TESSEL_API int getEncWidth(void* handle);
TESSEL_API int getEncHeight(void* handle);

// H.264 decoder. decodeH264 is true when the packet completed a picture, whose size it
// reports; getDecodeDat converts that picture into a contiguous buffer of the given
// format (getPicSize(format, width, height) bytes).
TESSEL_API void* openDecH264();
TESSEL_API void closeDecH264(void* handle);
TESSEL_API bool decodeH264(void* handle, const uint8_t* data, int size, int* width, int* height);
TESSEL_API bool getDecodeDat(void* handle, int format, uint8_t* buffer);
}
