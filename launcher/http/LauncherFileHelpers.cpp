/*
 * These helpers empty or overwrite their output before working, so a call that fails leaves no
 * value from an earlier one behind.
 */
#include "launcher/http/LauncherFileHelpers.h"

#include "launcher/http/Md5.h"
#include "launcher/http/WinFile.h"
#include "platform/NetworkIdentity.h"

#include <vector>
#include <zlib.h>

bool FileMd5Text(const std::string& path, std::string& text)
{
    text.clear();
    CWinFile file;
    if (!file.Open(path, CWinFile::AccessRead, false, false))
        return false;
    // Large reads: the digest runs over whole program files during every update.
    CMD5 md5;
    std::vector<unsigned char> chunk(256 * 1024);
    for (;;) {
        const int64_t n = file.ReadSome(chunk.data(), chunk.size());
        // A read error part way returns with text still empty, because the digest is copied out
        // only after the whole file was read.
        if (n < 0)
            return false;
        if (n == 0)
            break;
        md5.add(chunk.data(), static_cast<size_t>(n));
    }
    md5.finish();
    text = md5.hexText();
    return true;
}

int CompressBuffer(const std::string& src, std::string& dst, int level)
{
    dst.assign(src.size(), '\0');
    uLongf size = static_cast<uLongf>(dst.size());
    const int result =
        compress2(reinterpret_cast<Bytef*>(&dst[0]), &size, reinterpret_cast<const Bytef*>(src.data()),
                  static_cast<uLong>(src.size()), level);
    // compress2 changes size from the room offered to the bytes written: 1,000 bytes that pack
    // into 300 cut dst from 1,000 to 300.
    if (result == Z_OK)
        dst.resize(size);
    else
        dst.clear();
    return result;
}

bool LocalIpText(std::string& text)
{
    // Holds the longest dotted address, 15 characters, and its terminator.
    char buffer[16] = {};
    text.clear();
    if (!getLocalIPAddr(buffer))
        return false;
    text = buffer;
    return !text.empty();
}
