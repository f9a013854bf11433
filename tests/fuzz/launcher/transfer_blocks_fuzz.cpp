// The blocks of an update file as the servers send them: any announced size, blocks handed
// out and given back, answers at any place, of any length, overlapping or repeated. Input:
// the announced size, then steps of one byte (what, which connection) and their numbers.
// Whatever arrives, the bytes held never pass what arrived (with the buffers' growth), no
// byte is held twice, each byte held is the one sent for its place, and a finished file
// holds exactly its size.
#include "launcher/http/HttpUpDownConnection.h"
#include "launcher/http/TransferFile.h"
#include "launcher/update/UpdateItems.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class BlockSteps {
  public:
    BlockSteps(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool more() const { return m_at < m_size; }
    uint32_t take(int bytes)
    {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | (m_at < m_size ? m_data[m_at++] : 0u);
        return value;
    }

  private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// The byte every server sends for a place of the file.
char sentByte(int64_t place)
{
    return static_cast<char>((static_cast<uint64_t>(place) * 2654435761u) >> 24);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ZT_WinHttpSession session;
    static std::vector<std::unique_ptr<CHttpUpDownConnection>> connections = [] {
        std::vector<std::unique_ptr<CHttpUpDownConnection>> made;
        for (int i = 0; i < 3; ++i)
            made.push_back(std::make_unique<CHttpUpDownConnection>(&session));
        return made;
    }();
    BlockSteps steps(data, size);
    SFileTransItem item("f", false);
    const uint32_t announced = steps.take(4);
    // The top bit: no size described; else up to 2 GiB - 1 (the limits refuse what is more).
    item.transferSize = (announced & 0x80000000u) ? -1 : static_cast<int>(announced);
    CTransferFile file(1, &item, "", "");
    std::vector<SBlockRange> handed;
    size_t received = 0;
    while (steps.more()) {
        const uint32_t step = steps.take(1);
        CHttpUpDownConnection* conn = connections[(step >> 2) % connections.size()].get();
        switch (step & 3) {
        case 0: {
            SBlockRange range;
            if (file.GetNextBlock(conn, range))
                handed.push_back(range);
            break;
        }
        case 1:
        case 2: {
            int64_t place;
            if ((step & 3) == 1 && !handed.empty()) {
                const SBlockRange& range = handed[steps.take(1) % handed.size()];
                place = int64_t(range.start) + int64_t(steps.take(2)) - 1024;
            } else {
                place = static_cast<int32_t>(steps.take(4));
            }
            const int length = static_cast<int>(steps.take(2) % 4097);
            std::string bytes(static_cast<size_t>(length), '\0');
            if (length % 3 == 0) // a reader's buffer may be larger than what it read
                bytes.reserve(static_cast<size_t>(length) * 3 + 8192);
            for (int i = 0; i < length; ++i)
                bytes[static_cast<size_t>(i)] = sentByte(place + i);
            if (place < INT32_MIN || place > INT32_MAX)
                break;
            if (file.WriteBlkData(conn, static_cast<int>(place), std::move(bytes)))
                received += static_cast<size_t>(length);
            break;
        }
        default:
            if (!handed.empty())
                file.ReturnBlock(conn, handed[steps.take(1) % handed.size()].key);
            break;
        }
        size_t held = file.content.size();
        for (const auto& [place, piece] : file.pieces)
            held += piece.size();
        if (held > received || file.heldBytes() > 2 * received + 4096 * (file.pieces.size() + 1))
            std::abort();
    }
    for (size_t i = 0; i < file.content.size(); ++i)
        if (file.content[i] != sentByte(static_cast<int64_t>(i)))
            std::abort();
    // Pieces lie apart from the head, in order, none over another (they may touch: a
    // piece is never joined to the one behind it).
    int64_t after = static_cast<int64_t>(file.content.size()) + 1;
    for (const auto& [place, piece] : file.pieces) {
        if (place < after || piece.empty())
            std::abort();
        for (size_t i = 0; i < piece.size(); ++i)
            if (piece[i] != sentByte(int64_t(place) + int64_t(i)))
                std::abort();
        after = int64_t(place) + int64_t(piece.size());
    }
    if (file.IsFinished() && (!file.pieces.empty() || int64_t(file.content.size()) != item.transferSize))
        std::abort();
    return 0;
}
