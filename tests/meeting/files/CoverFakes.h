// The conversion client's surroundings for tests: a clock the test advances (its timers
// fire at their due times), a transfer module that records uploads and cancels, and file
// servers that record each request and answer it when the test delivers.
#pragma once

#include "meeting/core/modules/CFileTransfer.h"
#include "meeting/core/modules/FileTransferEvents.h"
#include "meeting/files/FileSvrCoverLib.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

// Lets a test play everything around the conversion client by hand: time, uploads and file
// servers. The client reaches all three through the peers() bundle; its requests are only
// recorded, and nothing is answered until the test calls finish(), fail() or deliver(). Requests
// carry the tick at which they were made, so timing can be checked against the same clock that
// fires the timers. Nothing here locks, so it is all meant for one thread, and the clock, transfer
// and servers must outlive whoever uses them.
class ManualCoverClock : public CoverClock {
  public:
    uint32_t tick() const override { return static_cast<uint32_t>(m_now); }
    // The caller owns the timer; the clock keeps a plain pointer that the timer's destructor
    // removes, so the clock has to be destroyed last.
    std::unique_ptr<CoverTimer> makeTimer(std::function<void()> onTimeout) override
    {
        auto timer = std::make_unique<Timer>(this, std::move(onTimeout));
        m_timers.push_back(timer.get());
        return timer;
    }
    // Moves time on by ms, firing every running timer at each of its due times in order;
    // between steps of stepMs the hook runs (the test delivers answers there).
    void advance(int64_t ms, int64_t stepMs = 100, const std::function<void()>& hook = {})
    {
        const int64_t end = m_now + ms;
        while (m_now < end) {
            // The last step is cut short: advance(250) stops at 100, 200 and 250. stepMs must be
            // above zero or time would not move.
            const int64_t stepEnd = std::min(end, m_now + stepMs);
            // The list is searched afresh after each firing, since a callback may start, stop,
            // create or destroy timers. On equal due times the timer made first wins.
            for (;;) {
                Timer* next = nullptr;
                for (Timer* t : m_timers)
                    if (t->active && t->due <= stepEnd && (!next || t->due < next->due))
                        next = t;
                if (!next)
                    break;
                // Time jumps to the due moment so that tick() is exact inside the callback. The
                // next due time is set beforehand, letting a start() or stop() in the callback
                // have the last word. A 300 ms timer started at 1000000 fires at 1000300, 1000600
                // and 1000900 during advance(1000).
                m_now = next->due;
                next->due += next->interval;
                next->onTimeout();
            }
            m_now = stepEnd;
            if (hook)
                hook();
        }
    }

  private:
    struct Timer : CoverTimer {
        Timer(ManualCoverClock* clock, std::function<void()> fn) : clock(clock), onTimeout(std::move(fn)) {}
        ~Timer() override
        {
            clock->m_timers.erase(std::remove(clock->m_timers.begin(), clock->m_timers.end(), this),
                                  clock->m_timers.end());
        }
        void start(int intervalMs) override
        {
            interval = intervalMs;
            // Starting a running timer again counts its interval from now and drops the earlier
            // due time.
            due = clock->m_now + intervalMs;
            active = true;
        }
        void stop() override { active = false; }
        bool isActive() const override { return active; }
        ManualCoverClock* clock;
        std::function<void()> onTimeout;
        int64_t interval = 0;
        int64_t due = 0;
        bool active = false;
    };
    int64_t m_now = 1000000;
    std::vector<Timer*> m_timers;
};

class RecordingTransfer : public CFileTransfer {
  public:
    struct Upload {
        QObject* receiver;
        TransFileID id;
        QString path;
    };
    int getModuleId() override { return 11; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    bool hasTasks() override { return false; }
    void sendFile(QObject* receiver, const TransFileID& id, const QString& src, int) override
    {
        // The receiver is kept, not owned, so that the test can hand it back to progress(),
        // finish() or fail().
        uploads.push_back({receiver, id, src});
    }
    void getFile(QObject*, const TransFileID&, const QString&, int) override {}
    void cancelFile(QObject*, const TransFileID& id) override { cancels.push_back(id); }
    void delFile(const TransFileID&) override {}
    void setFileTranPause(const TransFileID&, bool) override {}
    void listFile() override {}
    void statFileServer() override {}
    void setFileLevel(const TransFileID&, int) override {}
    FileConnectMgr* connectMgr() override { return nullptr; }

    // The transfer module's reports, as it posts them to the requester.
    void progress(QObject* to, const TransFileID& id, int percent)
    {
        // sendEvent runs the receiver's handler before returning and does not take ownership, so
        // the event can live on the stack and its effects can be checked at once.
        QFileProgressEvent e(id, percent, true);
        QCoreApplication::sendEvent(to, &e);
    }
    void finish(QObject* to, const TransFileID& id, int svrId, const std::string& md5 = "0123abcd",
                qint64 srcSize = 5000, qint64 size = 3000)
    {
        QFileFinishEvent e(id, true, md5, srcSize, size, svrId);
        QCoreApplication::sendEvent(to, &e);
    }
    void fail(QObject* to, const TransFileID& id, const QString& text)
    {
        QFileFailEvent e(id, text);
        QCoreApplication::sendEvent(to, &e);
    }

    std::vector<Upload> uploads;
    std::vector<TransFileID> cancels;
};

class RecordingServers {
  public:
    struct Call {
        int svrId;
        TransFileID fileID;
        std::string taskId;
        DocConverter::DocConvertRequest request{};
        FileCookiePtr cookie;
        uint32_t tick;
    };
    // Servers the connection manager lists with a proxy.
    std::set<int> listed{1, 2, 3};
    std::vector<Call> converts;
    std::vector<Call> queries;
    // Called by deliver() for each query not yet answered.
    std::function<void(const Call&, FileCallResponse&)> answerQuery;

    FileSvrCoverPeers peers(RecordingTransfer* transfer, CoverClock* clock, int meetId = 4242)
    {
        FileSvrCoverPeers p;
        p.transfer = [transfer] { return transfer; };
        p.meetId = [meetId] { return meetId; };
        p.clock = clock;
        p.sendConvert = [this, clock](int svrId, const DocConverter::DocConvertRequest& r,
                                      const FileCookiePtr& c, FileCallResponse& rsp) {
            // Looked up on every call, so a test can drop a server midway. A refused request
            // leaves no record.
            if (!listed.count(svrId))
                return false;
            // Each accepted request overwrites this pointer and deliver() uses the latest for
            // every answer, so callers need to pass one lasting response object.
            m_rsp = &rsp;
            converts.push_back({svrId, c->fileID, std::string(), r, c, clock->tick()});
            return true;
        };
        p.sendTaskState = [this, clock](int svrId, const std::string& taskId, const FileCookiePtr& c,
                                        FileCallResponse& rsp) {
            if (!listed.count(svrId))
                return false;
            m_rsp = &rsp;
            queries.push_back({svrId, c->fileID, taskId, {}, c, clock->tick()});
            return true;
        };
        return p;
    }
    void deliver()
    {
        // The size is read again on each pass, so a query sent from within an answer is handled in
        // the same call. Conversions are not answered here.
        while (m_answered < queries.size()) {
            // Copied because an answer may add a query and reallocate the vector. The index moves
            // first, and with no answerQuery set the query is passed over for good, like a server
            // that stays silent.
            const Call call = queries[m_answered++];
            if (answerQuery)
                answerQuery(call, *m_rsp);
        }
    }

  private:
    FileCallResponse* m_rsp = nullptr;
    size_t m_answered = 0;
};
