// Digest, compression and address helpers shared by the launcher's update flow.
#pragma once

#include <string>

// MD5 of the whole file as 32 upper-case hexadecimal digits; false when it cannot be
// opened or read (a symbolic link is not opened).
bool FileMd5Text(const std::string& path, std::string& text);
// zlib at level into at most src.size() bytes; 0, or the zlib error (-5 when the
// stream does not fit) with dst emptied.
int CompressBuffer(const std::string& src, std::string& dst, int level);
// The first local IPv4 address in dotted form; false (text empty) when there is none.
bool LocalIpText(std::string& text);
