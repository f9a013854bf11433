// Writes an image held as 32-bit BGRA rows (the renderer's layout) as an 8-bit RGB
// PNG at zlib level 1.
#pragma once

#include <string>

namespace printer {

// False (with the cause) when the file cannot be created or written. The file is
// created with mode 0600 and never through a symbolic link.
bool writeBgraPng(const std::string& path, const unsigned char* pixels, int widthPx, int heightPx,
                  int bytesPerRow, std::string* error);

} // namespace printer
