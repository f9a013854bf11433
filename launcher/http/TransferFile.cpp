#include "launcher/http/TransferFile.h"

#include "launcher/LauncherLog.h"
#include "launcher/SysUtils.h"
#include "launcher/http/HttpUpDownConnection.h"
#include "launcher/update/UpdateItems.h"

#include <algorithm>
#include <unistd.h>

CTransferFile::CTransferFile(int fileId_, SFileTransItem* item_, const std::string& localBase,
                             const std::string& remoteBase)
    : fileId(fileId_), item(item_)
{
    remotePath = remoteBase + item->remoteName;
    localPath = localBase.empty() ? std::string() : joinPath(localBase, item->name);
    const size_t slash = localPath.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
        makeDirs(localPath.substr(0, slash));
    Reset(item->transferSize);
}

int CTransferFile::transferSize() const
{
    return item ? item->transferSize : -1;
}

int64_t CTransferFile::limitBytes() const
{
    int64_t limit = kDefaultLimitBytes;
    if (item && item->transferSize >= 0)
        limit = item->transferSize;
    else if (item && item->size > 0)
        limit = std::max<int64_t>(item->size + item->size / 16 + 64 * 1024,
                                  64 * 1024); // packing may grow a little
    return std::min(limit, kMaxBytes);
}

void CTransferFile::Reset(int size)
{
    if (item && item->kind == ItemDownload && !localPath.empty())
        ::unlink(localPath.c_str());
    if (item)
        item->transferSize = size;
    waitingBlocks.clear();
    // Nothing is allocated for the announced size: the buffer grows as data arrives,
    // and only while this file is being transferred.
    std::string().swap(content);
    pieces.clear();
    SWaitDownBlk block;
    block.start = 0;
    block.end = size;
    block.key = 0;
    waitingBlocks[0] = block;
}

bool CTransferFile::GetNextBlock(CHttpUpDownConnection* conn, SBlockRange& range)
{
    if (!item || item->kind != ItemDownload)
        return false;
    auto handOut = [&](SWaitDownBlk& block) {
        block.connections.push_back(conn);
        range.start = block.start;
        range.end = block.end;
        range.key = block.key;
        return true;
    };
    for (auto& [key, block] : waitingBlocks) {
        if (!block.connections.empty())
            continue;
        if (block.size() <= kBlockBytes)
            return handOut(block);
        const int oldEnd = block.end;
        block.end = oldEnd - kBlockBytes;
        SWaitDownBlk tail;
        tail.start = oldEnd - kBlockBytes;
        tail.end = oldEnd;
        tail.key = tail.start;
        return handOut(waitingBlocks[tail.key] = tail);
    }
    for (auto& [key, block] : waitingBlocks) {
        if (static_cast<int>(block.connections.size()) < kMaxFetchers)
            return handOut(block);
    }
    return false;
}

void CTransferFile::ReturnBlock(CHttpUpDownConnection* conn, int key)
{
    const auto it = waitingBlocks.find(key);
    if (it != waitingBlocks.end())
        it->second.connections.remove(conn);
}

bool CTransferFile::WriteBlkData(CHttpUpDownConnection* conn, int position, std::string data)
{
    const int64_t end64 = static_cast<int64_t>(position) + static_cast<int64_t>(data.size());
    const int size = transferSize();
    // The caller logs the refusal (a server that repeats it is logged once).
    if (position < 0 || end64 > limitBytes() || (size >= 0 && end64 > size))
        return false;
    const int end = static_cast<int>(end64);
    keep(position, std::move(data));
    for (auto it = waitingBlocks.begin(); it != waitingBlocks.end();) {
        SWaitDownBlk& block = it->second;
        const int blockEnd = block.end < 0 ? INT32_MAX : block.end;
        const int start = std::max(block.start, position);
        const int stop = std::max(start, std::min(blockEnd, end));
        if (stop - start <= 0) {
            ++it;
            continue;
        }
        if (start == block.start && stop == blockEnd) {
            for (CHttpUpDownConnection* other : block.connections) {
                if (other != conn)
                    other->Abort();
            }
            it = waitingBlocks.erase(it);
            continue;
        }
        if (block.start == start)
            block.start = stop;
        else if (blockEnd == stop)
            block.end = start;
        else
            logDownLoadWarn("File[%d] WriteBlkData waitDownBlk:%d-%d, dataRange:%d-%d)", fileId, block.start,
                            block.end, position, end);
        ++it;
    }
    return true;
}

void CTransferFile::keep(int position, std::string&& data)
{
    const int end = position + static_cast<int>(data.size());
    const auto held = [&] { return static_cast<int>(content.size()); };
    if (position <= held()) {
        if (end > held())
            content.append(data, static_cast<size_t>(held() - position), std::string::npos);
    } else {
        // Only the gaps between the pieces held are filled, each at most once per write;
        // a gap right behind a piece extends it while the piece has room or the bytes are
        // few. Pieces are never joined to the piece behind them: the helpers fetch
        // backwards, and each join would copy the tail.
        int at = position;
        auto next = pieces.upper_bound(at);
        if (next != pieces.begin()) {
            const auto before = std::prev(next);
            at = std::max(at, before->first + static_cast<int>(before->second.size()));
        }
        while (at < end) {
            next = pieces.lower_bound(at);
            const int gapEnd = next == pieces.end() ? end : std::min(end, next->first);
            if (gapEnd > at) {
                const size_t from = static_cast<size_t>(at - position);
                const size_t length = static_cast<size_t>(gapEnd - at);
                std::string* behind = nullptr;
                if (next != pieces.begin() &&
                    std::prev(next)->first + static_cast<int>(std::prev(next)->second.size()) == at)
                    behind = &std::prev(next)->second;
                if (behind && (length < kSmallPieceBytes || behind->capacity() - behind->size() >= length))
                    behind->append(data, from, length);
                else if (from == 0 && length == data.size() &&
                         data.capacity() <= 2 * length + kSmallPieceBytes)
                    pieces.emplace(at, std::move(data));
                else
                    pieces.emplace(at, data.substr(from, length));
            }
            if (next == pieces.end() || next->first >= end)
                break;
            at = next->first + static_cast<int>(next->second.size());
        }
    }
    // Pieces the head reaches now join it, in a buffer grown once to the bytes they bring.
    size_t reach = content.size();
    for (auto it = pieces.begin(); it != pieces.end() && static_cast<size_t>(it->first) <= reach; ++it)
        reach = std::max(reach, static_cast<size_t>(it->first) + it->second.size());
    if (reach > content.capacity())
        content.reserve(reach);
    while (!pieces.empty() && pieces.begin()->first <= held()) {
        const auto first = pieces.begin();
        const size_t covered = static_cast<size_t>(held() - first->first);
        if (covered < first->second.size())
            content.append(first->second, covered, std::string::npos);
        pieces.erase(first);
    }
}

void CTransferFile::EndAt(int size)
{
    waitingBlocks.clear();
    pieces.clear();
    content.resize(static_cast<size_t>(std::max(0, size)));
}

size_t CTransferFile::heldBytes() const
{
    size_t bytes = content.capacity();
    for (const auto& [position, piece] : pieces)
        bytes += piece.capacity();
    return bytes;
}

int CTransferFile::FinishedSize() const
{
    const int size = transferSize();
    if (size < 0)
        return -1;
    int waiting = 0;
    for (const auto& [key, block] : waitingBlocks)
        waiting += block.size();
    return size - waiting;
}

int CTransferFile::resumePosition() const
{
    if (transferSize() < 0 || waitingBlocks.empty())
        return 0;
    int first = waitingBlocks.begin()->second.start;
    for (const auto& [key, block] : waitingBlocks)
        first = std::min(first, block.start);
    return first;
}

bool CTransferFile::IsFinished() const
{
    const int size = transferSize();
    return size >= 0 && FinishedSize() >= size;
}
