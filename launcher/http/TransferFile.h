// One file transfer, held whole in memory once its data arrives, with the byte ranges
// still to fetch. Blocks arrive in any order (the helpers fetch from the end): what
// arrived behind a gap waits apart until the gap fills, so the memory held follows the
// bytes received, never the size a server announces.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>

struct SFileTransItem;
class CHttpUpDownConnection;

// A byte range [start, end); end < 0: undetermined. key: the waiting block it belongs
// to, -1 for a whole-file request.
struct SBlockRange {
    int start = 0;
    int end = -1;
    int key = -1;
    int size() const { return end < 0 ? -1 : end - start; }
};

struct SWaitDownBlk : SBlockRange {
    std::list<CHttpUpDownConnection*> connections;
};

class CTransferFile {
  public:
    static constexpr int kBlockBytes = 20480;
    static constexpr int kMaxFetchers = 3;
    // Without a size from the description a download may grow to this.
    static constexpr int64_t kDefaultLimitBytes = 16LL * 1024 * 1024;
    static constexpr int64_t kMaxBytes = 1024LL * 1024 * 1024;

    CTransferFile() = default;
    // Creates the local path's folders and resets to the item's transfer size.
    CTransferFile(int fileId, SFileTransItem* item, const std::string& localBase,
                  const std::string& remoteBase);

    bool GetNextBlock(CHttpUpDownConnection* conn, SBlockRange& range);
    void ReturnBlock(CHttpUpDownConnection* conn, int key);
    // False (nothing written) for a negative position or data past the size the file
    // may have; blocks the data covers are trimmed or, when fully covered, removed
    // with their other fetchers aborted. Data that lands whole behind a gap is kept
    // without a copy.
    bool WriteBlkData(CHttpUpDownConnection* conn, int position, std::string data);
    // Forgets what arrived; nothing is allocated before data arrives.
    void Reset(int size);
    // The download ends at size (a whole-file answer without a size ended there): the
    // bytes held are cut or padded to it and nothing waits any more.
    void EndAt(int size);
    // Bytes held for this file: the contiguous head and the pieces waiting behind gaps.
    size_t heldBytes() const;
    int FinishedSize() const;
    // Where a whole-file request starts again after one was cut short: the first byte
    // still missing (0 while the size is unknown).
    int resumePosition() const;
    bool IsFinished() const;
    int transferSize() const;
    // The largest size this file may take: the description's sizes, else 16 MiB, never
    // above 1 GiB.
    int64_t limitBytes() const;

    int fileId = 0;
    std::string remotePath;
    SFileTransItem* item = nullptr; // the caller's, not owned
    // The file from its start as far as it arrived without a gap; once the file is
    // finished, all of it.
    std::string content;
    // Bytes that arrived behind a gap, by position: disjoint, none touching the head.
    // Where two answers cover the same bytes, the first one kept counts.
    std::map<int, std::string> pieces;
    std::string localPath;
    std::map<int, SWaitDownBlk> waitingBlocks;

  private:
    // Bytes behind a piece join it even when it must grow for them.
    static constexpr size_t kSmallPieceBytes = 4096;
    // Keeps the bytes of [position, position + size) not held yet.
    void keep(int position, std::string&& data);
};
