/*
 * Encodes one picture of four-byte pixels as an 8-bit RGB PNG without alpha. writeBgraPng owns the
 * file and the libpng structures, while writeRows makes the encoding calls that may jump out on an
 * error. A failure after the file is opened leaves it, perhaps incomplete, for the caller to
 * remove.
 */
#include "printer/backend/PngWriter.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

namespace printer {

namespace {
// Also covers the case where png was created but info was not.
struct PngWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWrite()
    {
        if (png)
            png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

struct FileCloser {
    FILE* file = nullptr;
    ~FileCloser()
    {
        if (file)
            std::fclose(file);
    }
};

// libpng reports errors by longjmp: everything that needs a destructor lives in
// the caller, so the jump skips none.
bool writeRows(png_structp png, png_infop info, FILE* file, const unsigned char* pixels, int widthPx,
               int heightPx, int bytesPerRow)
{
    // An error in a libpng call below returns here a second time with a nonzero value, which
    // becomes false.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(widthPx), static_cast<png_uint_32>(heightPx), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Both settings must follow png_write_info: the header already says RGB, and they make libpng
    // swap blue and red and drop each pixel's fourth byte.
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    // Rows may be padded, so the step is bytesPerRow, not widthPx * 4. The cast keeps the offset
    // from overflowing int: row 30000 at 80000 bytes starts at 2.4 billion.
    for (int y = 0; y < heightPx; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels + static_cast<size_t>(y) * bytesPerRow));
    png_write_end(png, nullptr);
    return true;
}
} // namespace

bool writeBgraPng(const std::string& path, const unsigned char* pixels, int widthPx, int heightPx,
                  int bytesPerRow, std::string* error)
{
    if (widthPx <= 0 || heightPx <= 0 || bytesPerRow < widthPx * 4) {
        if (error)
            *error = "empty image";
        return false;
    }
    // O_NOFOLLOW makes the open fail when the path's last part is a symbolic link.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error)
            *error = std::string("cannot create ") + path + ": " + std::strerror(errno);
        return false;
    }
    // From here the stream owns fd and fclose closes both; only when fdopen fails must fd be
    // closed by hand.
    FileCloser file{fdopen(fd, "wb")};
    if (!file.file) {
        ::close(fd);
        if (error)
            *error = "cannot open stream";
        return false;
    }
    PngWrite write;
    write.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (write.png)
        write.info = png_create_info_struct(write.png);
    if (!write.png || !write.info) {
        if (error)
            *error = "out of memory";
        return false;
    }
    if (!writeRows(write.png, write.info, file.file, pixels, widthPx, heightPx, bytesPerRow)) {
        if (error)
            *error = "cannot encode " + path;
        return false;
    }
    // Buffered data may reach the disk only now, so a full disk can first show here; the
    // destructor's fclose cannot report it.
    const bool flushed = std::fflush(file.file) == 0 && !std::ferror(file.file);
    if (!flushed && error)
        *error = std::string("cannot write ") + path;
    return flushed;
}

} // namespace printer
