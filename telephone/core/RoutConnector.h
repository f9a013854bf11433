// One attempt to reach the meeting servers through an access server's router: tries
// the candidates in order on its own thread, blocking in the router calls, until one
// gives a session, its call-back category and a call-back adapter.
#pragma once

#include "meeting/login/AccessTypes.h"

#include <Glacier2/Router.h>
#include <Ice/Ice.h>
#include <QThread>

#include <atomic>
#include <mutex>
#include <vector>

namespace telcon {

class RoutConnector : public QThread {
    Q_OBJECT
  public:
    enum RSLT_CODE : int {
        Connected = 0,
        // The access server refused the session because the meeting is full.
        MemberOverflow = 1,
        Failed = 2,
    };

    struct ConnectResult {
        AccessDetectRslt access;
        Glacier2::RouterPrx router;
        Ice::ObjectAdapterPtr adapter;
        std::string category;
    };

    // The session user names carry meetId.
    RoutConnector(const std::vector<AccessDetectRslt>& candidates, bool tmpConn, int meetId);
    ~RoutConnector() override;

    // Read only after the thread has ended.
    RSLT_CODE resultCode() const { return m_code; }
    const ConnectResult& connectResult() const { return m_result; }

    // The session user name of a connection to a meeting: "T<id>" for the temporary
    // connection that asks the resource manager, "N<id>" for the meeting's own.
    static std::string userName(bool tmpConn, int meetId);

    // The connector is no longer wanted: a connection it reaches from now on is torn
    // down on its own thread, and nothing of it is taken over.
    void abandon();
    bool isAbandoned() const { return m_abandoned.load(); }
    // Destroys the adapter and closes the router connection that the run reached; for a
    // connector whose result nobody takes over, once it has ended.
    void releaseResult();

  protected:
    void run() override;

  private:
    RSLT_CODE connectOne(const AccessDetectRslt& candidate);
    // Destroys the adapter and closes the router's connection of the result.
    void dropResult();

    std::vector<AccessDetectRslt> m_candidates;
    bool m_tmpConn;
    int m_meetId;
    ConnectResult m_result;
    RSLT_CODE m_code = Failed;
    std::mutex m_lock;
    std::atomic<bool> m_abandoned{false};
};

} // namespace telcon

Q_DECLARE_METATYPE(telcon::RoutConnector::RSLT_CODE)
