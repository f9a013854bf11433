/*
 * Converts between plain data and the ZF7Z container, in memory or from file to file, using
 * liblzma's raw coder. Both ways of unpacking start in openUnpack, which checks the header and
 * leaves a decoder ready to run: zf7zUnpack then decodes into a string in one call, while
 * unpackIntoFile decodes in pieces straight to disk. Packing is done in memory, and zf7zPackFile
 * writes the finished container afterwards. No state outlives a call.
 */
#include "launcher/Zf7z.h"

#include "launcher/LauncherLog.h"
#include "launcher/http/WinFile.h"

#include <cerrno>
#include <cstring>
#include <lzma.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr unsigned char kMagic[4] = {'Z', 'F', '7', 'Z'};
constexpr uint32_t kPackDictBytes = 16u * 1024 * 1024;
// Room beyond the data size for the header and for data that LZMA makes longer instead of shorter.
// A container that would outgrow it counts as a packing failure.
constexpr size_t kPackSlackBytes = 10240;

// Put together byte by byte, so neither the alignment of p nor the machine's byte order matters:
// 00 00 10 00 reads as 0x00100000.
uint32_t readLe32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void writeLe32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Releases the coder on every way out of a function. LZMA_STREAM_INIT makes lzma_end harmless on a
// stream that was never started, as after a refused header.
struct LzmaStream {
    lzma_stream strm = LZMA_STREAM_INIT;
    ~LzmaStream() { lzma_end(&strm); }
};

// Checks the header and starts the stream's decoder: the uncompressed size, or -1 for a
// wrong container and -2 when the decoder refuses the stream's properties.
int64_t openUnpack(const std::string& container, int64_t expectedSize, int64_t limitBytes, LzmaStream& stream)
{
    if (container.size() < kZf7zHeaderBytes)
        return -1;
    const auto* bytes = reinterpret_cast<const unsigned char*>(container.data());
    if (std::memcmp(bytes, kMagic, 4) != 0)
        return -1;
    const uint32_t size = readLe32(bytes + 8);
    // A known size has to match exactly, and limitBytes then plays no part; only kZf7zMaxBytes
    // still applies. Without one, a header naming 20 MiB is refused under the default limit of 16
    // MiB.
    if (expectedSize >= 0 && size != expectedSize)
        return -1;
    if (static_cast<int64_t>(size) > std::min(limitBytes, kZf7zMaxBytes) && expectedSize < 0)
        return -1;
    if (static_cast<int64_t>(size) > kZf7zMaxBytes)
        return -1;

    // liblzma reads the filter array up to the LZMA_VLI_UNKNOWN entry, so the terminator has to
    // stay last.
    lzma_filter filters[2];
    filters[0].id = LZMA_FILTER_LZMA1;
    filters[0].options = nullptr;
    filters[1].id = LZMA_VLI_UNKNOWN;
    if (lzma_properties_decode(&filters[0], nullptr, bytes + 12, 5) != LZMA_OK)
        return -2;
    // The window also has a floor, the smallest liblzma accepts: a size of 100 with a 16 MiB
    // window in the header gives 4096, not 100.
    auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
    // The stream never reaches further back than the output it produced, so a window
    // larger than the output would only waste memory a hostile header asks for.
    options->dict_size = std::max<uint32_t>(LZMA_DICT_SIZE_MIN, std::min<uint32_t>(options->dict_size, size));
    // A raw stream does not say how long its output is. The extended filter takes the size from
    // the options and stops there; ALLOW_EOPM makes it accept a stream that does carry an end
    // marker as well.
    filters[0].id = LZMA_FILTER_LZMA1EXT;
    options->ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    lzma_set_ext_size(*options, size);

    const lzma_ret init = lzma_raw_decoder(&stream.strm, filters);
    // lzma_properties_decode allocated the options with the default allocator, hence free(). The
    // decoder needs them only while it is set up, so they go before the result is looked at,
    // whichever way it turned out.
    free(options);
    if (init != LZMA_OK)
        return -2;
    // The decoder reads straight from the container's memory, so the container must stay alive and
    // unchanged as long as the stream is in use.
    stream.strm.next_in = bytes + kZf7zHeaderBytes;
    stream.strm.avail_in = container.size() - kZf7zHeaderBytes;
    return size;
}

// Unpacks the container into the file a piece at a time, as the pieces come out of the
// decoder: the whole output is never held in memory, and each piece is written while it is
// still in the processor's cache. The file is created only once the header checks out;
// what a broken stream left in it is the caller's to remove.
int64_t unpackIntoFile(const std::string& container, int64_t expectedSize, int64_t limitBytes,
                       const std::string& path, bool& created)
{
    created = false;
    LzmaStream stream;
    const int64_t size = openUnpack(container, expectedSize, limitBytes, stream);
    // Both header results become -4 here. The output has not been opened yet, so whatever stood at
    // path is untouched.
    if (size < 0)
        return -4;
    CWinFile file;
    if (!file.Open(path, CWinFile::AccessWrite, true, true))
        return -7;
    created = true;
    constexpr size_t kPieceBytes = 256 * 1024;
    std::unique_ptr<uint8_t[]> piece(new uint8_t[kPieceBytes]);
    // An empty output needs no decoding: the loop is skipped, the new file stays empty and the
    // result is 0.
    lzma_ret ret = size == 0 ? LZMA_STREAM_END : LZMA_OK;
    while (ret == LZMA_OK) {
        stream.strm.next_out = piece.get();
        stream.strm.avail_out = kPieceBytes;
        ret = lzma_code(&stream.strm, LZMA_FINISH);
        // The last piece is usually short: 600 KiB comes out as 256, 256 and 88 KiB. Bytes from a
        // call that reported an error are not written.
        const size_t made = kPieceBytes - stream.strm.avail_out;
        if ((ret == LZMA_OK || ret == LZMA_STREAM_END) && made > 0 && !file.Write(piece.get(), made))
            return -8;
        if (ret == LZMA_OK && made == 0)
            ret = LZMA_BUF_ERROR; // no progress: the input ended before the size was reached
    }
    // Both have to hold: the decoder saw the end of the stream, and the bytes it made add up to
    // the size in the header.
    if (ret != LZMA_STREAM_END || static_cast<int64_t>(stream.strm.total_out) != size)
        return -4;
    return size;
}

} // namespace

int64_t zf7zUnpack(const std::string& container, std::string& out, int64_t expectedSize, int64_t limitBytes)
{
    out.clear();
    LzmaStream stream;
    const int64_t size = openUnpack(container, expectedSize, limitBytes, stream);
    if (size < 0)
        return size;
    out.resize(static_cast<size_t>(size));
    stream.strm.next_out = reinterpret_cast<uint8_t*>(&out[0]);
    stream.strm.avail_out = static_cast<size_t>(size);
    // The buffer holds the whole output, so a single call has to finish. LZMA_OK would mean that
    // the input ran out early, and it fails like any error code.
    const lzma_ret ret = size == 0 ? LZMA_STREAM_END : lzma_code(&stream.strm, LZMA_FINISH);
    if (ret != LZMA_STREAM_END) {
        out.clear();
        return -2;
    }
    out.resize(stream.strm.total_out);
    return static_cast<int64_t>(out.size());
}

int64_t zf7zPack(const std::string& data, std::string& container)
{
    container.clear();
    // The bound also keeps the size within the header's 32-bit field.
    if (data.size() > static_cast<size_t>(kZf7zMaxBytes))
        return -1;
    lzma_options_lzma options;
    // lzma_lzma_preset returns true on failure. It fills the whole structure, so the assignments
    // below have to come after it.
    if (lzma_lzma_preset(&options, 5))
        return -1;
    options.dict_size = kPackDictBytes;
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    options.nice_len = 32;
    options.ext_flags = 0; // no end marker: the header carries the size
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};

    container.assign(data.size() + kPackSlackBytes, '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(&container[0]);
    std::memcpy(bytes, kMagic, 4);
    writeLe32(bytes + 4, 0);
    writeLe32(bytes + 8, static_cast<uint32_t>(data.size()));
    // The property byte packs three settings into one number, here (2 * 5 + 0) * 9 + 3 = 93. It
    // has to come from the same options the encoder runs with, since openUnpack sets up its
    // decoder from it.
    bytes[12] = static_cast<unsigned char>((options.pb * 5 + options.lp) * 9 + options.lc);
    writeLe32(bytes + 13, options.dict_size);

    LzmaStream stream;
    if (lzma_raw_encoder(&stream.strm, filters) != LZMA_OK) {
        container.clear();
        return -1;
    }
    stream.strm.next_in = reinterpret_cast<const uint8_t*>(data.data());
    stream.strm.avail_in = data.size();
    stream.strm.next_out = bytes + kZf7zHeaderBytes;
    stream.strm.avail_out = container.size() - kZf7zHeaderBytes;
    const lzma_ret ret = lzma_code(&stream.strm, LZMA_FINISH);
    // LZMA_OK here means that the buffer was full before the stream ended.
    if (ret != LZMA_STREAM_END) {
        container.clear();
        return -1;
    }
    container.resize(kZf7zHeaderBytes + stream.strm.total_out);
    return static_cast<int64_t>(container.size());
}

bool writePlainFile(const std::string& path, const std::string& bytes)
{
    CWinFile file;
    if (!file.Open(path, CWinFile::AccessWrite, true, true)) {
        logDownLoadError("Open file to write failed! (err:%d, file:%s)", errno, path.c_str());
        return false;
    }
    if (!file.Write(bytes.data(), bytes.size())) {
        logDownLoadError("WriteData To File failed(err:%d)", errno);
        return false;
    }
    file.Close();
    return true;
}

int readWholeFile(const std::string& path, std::string& data, int64_t limitBytes)
{
    data.clear();
    CWinFile file;
    if (!file.Open(path, CWinFile::AccessRead, false, false))
        return -1;
    const int64_t size = file.size64();
    // Tested before the resize, so the limit bounds the memory taken as well.
    if (size < 0 || size > limitBytes)
        return -3;
    data.resize(static_cast<size_t>(size));
    if (!file.Read(&data[0], data.size())) {
        data.clear();
        return -3;
    }
    return 0;
}

int64_t zf7zUnpackToFile(const std::string& container, const std::string& path, int64_t expectedSize)
{
    bool created;
    return unpackIntoFile(container, expectedSize, expectedSize >= 0 ? expectedSize : kZf7zDefaultLimitBytes,
                          path, created);
}

int64_t zf7zUnpackFile(const std::string& containerPath, const std::string& outputPath)
{
    std::string container;
    const int read = readWholeFile(containerPath, container, kZf7zMaxBytes);
    if (read != 0)
        return read;
    bool created;
    const int64_t result = unpackIntoFile(container, -1, kZf7zMaxBytes, outputPath, created);
    // Only an output that this call opened is removed. After a refused header, created is false
    // and a file already at outputPath survives.
    if (result < 0 && created)
        ::unlink(outputPath.c_str());
    return result;
}

int64_t zf7zPackFile(const std::string& inputPath, const std::string& containerPath)
{
    std::string data;
    const int read = readWholeFile(inputPath, data, kZf7zMaxBytes);
    if (read != 0)
        return read;
    std::string container;
    if (zf7zPack(data, container) < 0)
        return -5;
    CWinFile file;
    if (!file.Open(containerPath, CWinFile::AccessWrite, true, true))
        return -6;
    if (!file.Write(container.data(), container.size()))
        return -7;
    return static_cast<int64_t>(container.size());
}
