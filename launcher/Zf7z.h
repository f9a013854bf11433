// The "ZF7Z" container of downloaded files: a 17-byte header (magic, reserved word,
// uncompressed size, 5 LZMA property bytes) and one raw LZMA stream without end marker.
#pragma once

#include <cstdint>
#include <string>

inline constexpr size_t kZf7zHeaderBytes = 17;
// Unpacking allocates the size the header names; these bound it.
inline constexpr int64_t kZf7zDefaultLimitBytes = 16LL * 1024 * 1024;
inline constexpr int64_t kZf7zMaxBytes = 1024LL * 1024 * 1024;

// Uncompressed size, -1 for a wrong container (short, bad magic, size field not the
// expected size or above the limit), -2 when LZMA decoding fails. expectedSize < 0:
// the size field only has to stay within limitBytes.
int64_t zf7zUnpack(const std::string& container, std::string& out, int64_t expectedSize = -1,
                   int64_t limitBytes = kZf7zDefaultLimitBytes);
// Container size (header included), -1 when packing fails (also when the stream does not fit in the
// data size plus 10,240 bytes).
int64_t zf7zPack(const std::string& data, std::string& container);
// Uncompressed size; -4 unpack failed, -7 the file cannot be created, -8 not written. The file
// is written as the stream unpacks, so a stream found broken past its header leaves it partly
// written: the caller writes to a file of its own and removes it on failure.
int64_t zf7zUnpackToFile(const std::string& container, const std::string& path, int64_t expectedSize = -1);
// -1 input not opened, -3 not read, -4 unpack failed, -7 output not created, -8 not written;
// an output made by a failed unpack is removed.
int64_t zf7zUnpackFile(const std::string& containerPath, const std::string& outputPath);
// -1 input not opened, -3 not read, -5 packing failed, -6 output not created, -7 not written.
int64_t zf7zPackFile(const std::string& inputPath, const std::string& containerPath);
// Creates or truncates the file and writes the bytes; logs and returns false on failure.
bool writePlainFile(const std::string& path, const std::string& bytes);
// Whole file into memory, refusing files above limitBytes; 0, -1 not opened, -3 not read.
int readWholeFile(const std::string& path, std::string& data, int64_t limitBytes);
