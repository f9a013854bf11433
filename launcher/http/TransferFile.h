// One file transfer, held whole in memory, with the byte ranges still to fetch.
#pragma once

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

struct CTransferFile {
    int fileId = 0;
    std::string remotePath;
    SFileTransItem* item = nullptr; // the caller's, not owned
    std::string content;
    std::string localPath;
    std::map<int, SWaitDownBlk> waitingBlocks;
};
