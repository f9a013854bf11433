// A board file (".cbb", ".cdd") may come from anywhere. Input: the file's bytes. An
// accepted file holds pages and sizes within bounds and writes and reads back the same.
#include "meeting/whiteboard/BoardFile.h"

#include "fuzz/FuzzQtApp.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzQtApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    BoardFileHeader header;
    const bool headerOk = readBoardHeader(bytes, header);
    BoardFileContent content;
    if (!readBoardFile(bytes, content))
        return 0;
    const BoardFileHeader& h = content.header;
    if (!headerOk || h.pageCount < 1 || h.pageCount > kBoardFileMaxPages || h.width > kBoardFileMaxSide ||
        h.height > kBoardFileMaxSide || content.pageElements.size() != qsizetype(h.pageCount))
        std::abort();
    for (const BoardPagePicture& p : content.pictures)
        if (pictureSuffix(p.fileName).size() > 4)
            std::abort();
    BoardFileContent back;
    if (!readBoardFile(writeBoardFile(content), back) || back.pageElements != content.pageElements ||
        back.pictures.size() != content.pictures.size())
        std::abort();
    return 0;
}
