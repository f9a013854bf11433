/*
 * Moves pictures between caller memory and JPEG data by driving libjpeg with its own error,
 * destination and source managers. The library only sees C structs, so each manager is wrapped in
 * a record that its call-backs cast back to, and through which they reach the compressor's members
 * or the failure flag. An error inside the library reaches errorExit, which jumps to the setjmp
 * point in Compress or Decompress; each then aborts the operation and reports failure. The library
 * objects are created once in the constructors and reused from call to call, so a path that leaves
 * early aborts first.
 */
#include "meeting/screenshare/codec/StandardJpeg.h"

#include <setjmp.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "meeting/screenshare/codec/ScreenPrimitives.h"

// The records the library's call-backs reach through its pointers. The states the header
// declares hold them, so they live in a namespace of their own rather than an anonymous one.
namespace standardjpeg {

// pub has to stay the first member: the library hands back a pointer to it, and errorExit casts
// that pointer to the whole record to find jump.
struct JumpErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

struct CompressorDestination {
    jpeg_destination_mgr pub;
    StandardJpegCompressor* owner;
};

// failed records that the library asked for more bytes than the stream held; Decompress clears it
// before a decode and reads it at the end.
struct DecompressorSource {
    jpeg_source_mgr pub;
    const uint8_t* data;
    size_t size;
    bool failed;
};

} // namespace standardjpeg

namespace {

using standardjpeg::CompressorDestination;
using standardjpeg::DecompressorSource;
using standardjpeg::JumpErrorManager;

// libjpeg requires that this handler does not return. The 1 makes the pending setjmp return
// non-zero, which selects the abort branch there.
void errorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JumpErrorManager*>(cinfo->err);
    longjmp(err->jump, 1);
}

// Replaces the library's default, which prints its messages to stderr.
void silentMessage(j_common_ptr) {}

void initDestinationCb(j_compress_ptr cinfo)
{
    reinterpret_cast<CompressorDestination*>(cinfo->dest)->owner->initDestination();
}
// The library calls this as soon as the last free byte is used, so a JPEG that fills the buffer
// exactly fails as well. ERREXIT ends in errorExit and jumps away; the return only satisfies the
// signature.
boolean emptyOutputBufferCb(j_compress_ptr cinfo)
{
    StandardJpegCompressor* owner = reinterpret_cast<CompressorDestination*>(cinfo->dest)->owner;
    owner->emptyOutputBuffer();
    // The output buffer never grows: the compression is abandoned through the error path.
    ERREXIT(cinfo, JERR_BUFFER_SIZE);
    return FALSE;
}
void termDestinationCb(j_compress_ptr cinfo)
{
    reinterpret_cast<CompressorDestination*>(cinfo->dest)->owner->termDestination();
}

// Nothing to set up: Decompress points the source at the caller's bytes before it reads the
// header.
void initSourceCb(j_decompress_ptr) {}
const JOCTET kEoi[2] = {0xFF, JPEG_EOI};
// The whole stream is in the buffer from the start, so a request for more means that it ended
// early.
boolean fillInputBufferCb(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<DecompressorSource*>(cinfo->src);
    src->failed = true;
    // Hand the library an end marker so it can wind down; the decode counts as failed.
    src->pub.next_input_byte = kEoi;
    src->pub.bytes_in_buffer = 2;
    return TRUE;
}
// Skips a segment the library does not need. With 10 bytes left, a skip of 12 runs past the data
// and is treated as a truncated stream, while a skip of 4 leaves 6.
void skipInputDataCb(j_decompress_ptr cinfo, long count)
{
    auto* src = reinterpret_cast<DecompressorSource*>(cinfo->src);
    if (count <= 0)
        return;
    if (size_t(count) > src->pub.bytes_in_buffer) {
        fillInputBufferCb(cinfo);
        return;
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= size_t(count);
}
void termSourceCb(j_decompress_ptr) {}

} // namespace

// cinfo points at err and dest beside it, so the three must stay at one address for as long as the
// library object lives.
struct StandardJpegCompressorState {
    jpeg_compress_struct cinfo;
    standardjpeg::JumpErrorManager err;
    standardjpeg::CompressorDestination dest;
};

struct StandardJpegDecompressorState {
    jpeg_decompress_struct cinfo;
    standardjpeg::JumpErrorManager err;
    standardjpeg::DecompressorSource src;
};

StandardJpegCompressor::StandardJpegCompressor() : m_state(new StandardJpegCompressorState())
{
    // The error manager goes in before the create call, which can already report errors through
    // it. dest is attached afterwards because the create call clears the rest of cinfo.
    m_state->cinfo.err = jpeg_std_error(&m_state->err.pub);
    m_state->err.pub.error_exit = errorExit;
    m_state->err.pub.output_message = silentMessage;
    jpeg_create_compress(&m_state->cinfo);
    m_state->dest.pub.init_destination = initDestinationCb;
    m_state->dest.pub.empty_output_buffer = emptyOutputBufferCb;
    m_state->dest.pub.term_destination = termDestinationCb;
    m_state->dest.owner = this;
    m_state->cinfo.dest = &m_state->dest.pub;
}

StandardJpegCompressor::~StandardJpegCompressor()
{
    jpeg_destroy_compress(&m_state->cinfo);
    delete m_state;
}

// Runs inside jpeg_start_compress, so m_out and m_outSize must be set before that call.
void StandardJpegCompressor::initDestination()
{
    m_status = 0;
    m_state->dest.pub.next_output_byte = m_out;
    m_state->dest.pub.free_in_buffer = size_t(m_outSize);
}

bool StandardJpegCompressor::emptyOutputBuffer()
{
    m_status = -1;
    return false;
}

// Runs inside jpeg_finish_compress. The length is what is no longer free: a buffer of 1000 bytes
// with 400 left gives 600.
void StandardJpegCompressor::termDestination()
{
    m_status = m_outSize - int(m_state->dest.pub.free_in_buffer);
}

int StandardJpegCompressor::Compress(const uint8_t* pixels, int stride, int depth, int width, int height,
                                     int quality, uint8_t* out, int outSize)
{
    if (width <= 0 || height <= 0 || outSize <= 0 || (depth != 16 && depth != 24 && depth != 32))
        return -1;
    jpeg_compress_struct& c = m_state->cinfo;
    // Room for eight rows of three bytes per pixel. It is allocated before setjmp so that a jump
    // back does not skip its destructor.
    std::vector<uint8_t> lines(size_t(width) * 3 * 8);
    m_out = out;
    m_outSize = outSize;
    m_status = 0;
    const int clamped = quality < 0 ? 0 : quality > 100 ? 100 : quality;
    // Returns 0 when first called; a library error below comes back here with 1. The abort leaves
    // the object ready for the next call.
    if (setjmp(m_state->err.jump)) {
        jpeg_abort_compress(&c);
        return -1;
    }
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the DCT method and quality
    // follow because this call would overwrite them.
    jpeg_set_defaults(&c);
    c.dct_method = JDCT_IFAST;
    m_lastQuality = clamped;
    jpeg_set_quality(&c, clamped, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW rows[8];
        int n = 0;
        // Gathers up to eight rows and stops at the last one: a height of 20 goes out as 8, 8 and
        // 4.
        for (; n < 8 && c.next_scanline + JDIMENSION(n) < c.image_height; ++n) {
            const uint8_t* src = pixels + size_t(c.next_scanline + n) * stride;
            uint8_t* dst = lines.data() + size_t(n) * width * 3;
            rows[n] = dst;
            if (depth == 24) {
                memcpy(dst, src, size_t(width) * 3);
            } else if (depth == 32) {
                // Keeps the first three bytes of each pixel and drops the fourth.
                for (int x = 0; x < width; ++x, src += 4, dst += 3)
                    memcpy(dst, src, 3);
            } else {
                for (int x = 0; x < width; ++x, src += 2, dst += 3)
                    UnpackPixel(src, 16, dst[0], dst[1], dst[2]);
            }
        }
        // Advances next_scanline, which both loops use as their position in the picture.
        jpeg_write_scanlines(&c, rows, JDIMENSION(n));
    }
    // Flushes the remaining data and calls termDestination, which puts the length into m_status;
    // before this the status is still 0.
    jpeg_finish_compress(&c);
    return m_status > 0 ? m_status : -1;
}

StandardJpegDecompressor::StandardJpegDecompressor() : m_state(new StandardJpegDecompressorState())
{
    m_state->cinfo.err = jpeg_std_error(&m_state->err.pub);
    m_state->err.pub.error_exit = errorExit;
    m_state->err.pub.output_message = silentMessage;
    jpeg_create_decompress(&m_state->cinfo);
    m_state->src.pub.init_source = initSourceCb;
    m_state->src.pub.fill_input_buffer = fillInputBufferCb;
    m_state->src.pub.skip_input_data = skipInputDataCb;
    // The library's own recovery at restart markers is enough here, since it works on the buffer
    // through the other call-backs.
    m_state->src.pub.resync_to_restart = jpeg_resync_to_restart;
    m_state->src.pub.term_source = termSourceCb;
    m_state->cinfo.src = &m_state->src.pub;
}

StandardJpegDecompressor::~StandardJpegDecompressor()
{
    jpeg_destroy_decompress(&m_state->cinfo);
    delete m_state;
}

// The object can be used again after either result. On failure out may already hold some decoded
// rows.
bool StandardJpegDecompressor::Decompress(const uint8_t* data, int size, int width, int height, uint8_t* out)
{
    if (!data || size <= 0 || width <= 0 || height <= 0)
        return false;
    jpeg_decompress_struct& d = m_state->cinfo;
    m_state->src.pub.next_input_byte = data;
    m_state->src.pub.bytes_in_buffer = size_t(size);
    m_state->src.failed = false;
    if (setjmp(m_state->err.jump)) {
        jpeg_abort_decompress(&d);
        return false;
    }
    // TRUE makes a stream that carries only tables an error, which arrives through the jump above.
    if (jpeg_read_header(&d, TRUE) != JPEG_HEADER_OK) {
        jpeg_abort_decompress(&d);
        return false;
    }
    // The size is checked before the library sizes its buffers by the header's: a
    // progressive stream would otherwise have it hold the whole coefficient image.
    if (int(d.image_width) != width || int(d.image_height) != height) {
        jpeg_abort_decompress(&d);
        return false;
    }
    // Set between the header, which chooses a default output format, and the start of decoding,
    // which fixes it.
    d.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d);
    if (int(d.output_width) != width || int(d.output_height) != height || d.output_components != 3) {
        jpeg_abort_decompress(&d);
        return false;
    }
    // Rows are written without padding, width * 3 bytes apart; jpeg_read_scanlines advances
    // output_scanline.
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = out + size_t(d.output_scanline) * width * 3;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    // A truncated stream can still reach this point thanks to the end marker supplied for it, so
    // the flag decides the result.
    return !m_state->src.failed;
}
