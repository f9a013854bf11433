// Keeps every file server busy between the GUI thread's turns. While a server fetches
// one range, the GUI thread reserves the range it is to fetch next; the Ice thread that
// receives the server's answer sends that reservation before it hands the answer over,
// so a round trip does not wait for the GUI thread to wake. A server still has at most
// one range outstanding, and the GUI thread still writes every block and keeps the
// tasks' books: what went out meanwhile is handed to it with the next answer.
#pragma once

#include "meeting/files/FileCallResponse.h"
#include "meeting/files/FileCookies.h"

#include <ice/FileServer/FSClient.h>

#include <IceUtil/Shared.h>

#include <QList>
#include <QString>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

struct BlockRequest {
    TransFileID fileID;
    qint64 startPos = 0;
    qint64 len = 0;
    uint32_t sentTick = 0;
    QString md5;
};

class PullChain : public IceUtil::Shared {
  public:
    explicit PullChain(FileCallResponse& response);

    // Sends a range to a server that has nothing outstanding: on the GUI thread, or on
    // the Ice thread with the answer that ended the server's last range.
    void send(const FileServer::FSClientPrx& prx, int svrId, const BlockRequest& request);
    // True when the server may be given a reservation: none is held, and nothing went
    // out that the GUI thread has not taken up yet.
    bool canReserve(int svrId) const;
    // The range the server is sent with its outstanding range's answer; false (the
    // caller keeps the range) when canReserve is false.
    bool reserve(const FileServer::FSClientPrx& prx, int svrId, const BlockRequest& request);
    // For each answer or refusal from the server, in order: the range sent on when it
    // arrived, now the server's outstanding one (sentTick: when it went out).
    std::optional<BlockRequest> takeSentOn(int svrId);
    // A reservation not sent yet, taken back.
    std::optional<BlockRequest> takeReserved(int svrId);
    // Every unsent reservation of one transfer, taken back.
    QList<BlockRequest> takeReservedOf(const TransFileID& fileID);
    // Forgets a server: its unsent reservation and a range sent on that the GUI thread
    // has not taken up, for the caller to give back.
    QList<BlockRequest> forget(int svrId);
    void forgetAll();

    // Ice threads: the completions of pullData.
    void pullData(const FileServer::DataSeq& data, const FileCookiePtr& c);
    void pullExcb(const Ice::Exception& ex, const FileCookiePtr& c);

  private:
    struct Server {
        FileServer::FSClientPrx prx;
        std::optional<BlockRequest> reserved;
        std::optional<BlockRequest> sentOn;
    };
    std::optional<BlockRequest> take(int svrId, std::optional<BlockRequest> Server::*which);

    FileCallResponse& m_response;
    mutable std::mutex m_mutex;
    std::map<int, Server> m_servers;
};
