// Worker-thread bases of the launcher: CThread (start handshake, cooperative stop and
// suspension, wait, exit code) and CMsgThread, whose body is a message loop delivering
// posted CMsg objects and thread timers to virtual handlers.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

class CThread {
  public:
    enum State { Idle = 0, Running = 1, StopRequested = 2 };

    CThread() = default;
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;
    // Waits for a thread still running; derived classes stop theirs before.
    virtual ~CThread();

    // False when not idle. Returns once the new thread runs and has done OnThreadStart; a
    // suspended start holds the body before Run until Resume.
    bool StartThread(void* param, bool suspended = false);
    virtual void StopThread(int exitCode);
    // True once the thread has ended (at once when idle); false on time-out.
    bool WaitThread(int timeoutMs);
    // Cooperative: the thread pauses where it calls waitWhileSuspended (the message loop
    // does so between messages).
    bool Suspend();
    bool Resume();
    // Whether a suspension is in force (the thread pauses at its next check).
    bool IsSuspended() const;
    int GetExitCode() const;
    bool IsRunning() const;
    int state() const;

  protected:
    // On the new thread, before StartThread returns.
    virtual void OnThreadStart() {}
    virtual int Run(void* param) = 0;
    virtual void OnThreadExit(int result);
    // Blocks while suspended; false when a stop was requested meanwhile.
    bool waitWhileSuspended();
    bool isStopRequested() const { return state() == StopRequested; }

  private:
    void body(void* param);

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    State m_state = Idle;
    int m_exitCode = 0;
    bool m_ended = true;
    bool m_suspended = false;
    std::thread m_thread;
};

// A posted message; the receiving loop deletes it after handling.
class CMsg {
  public:
    CMsg(int id, int value1 = 0, int value2 = 0) : m_id(id), m_value1(value1), m_value2(value2) {}
    virtual ~CMsg() = default;
    int id() const { return m_id; }
    int value1() const { return m_value1; }
    int value2() const { return m_value2; }

  private:
    int m_id;
    int m_value1;
    int m_value2;
};

class CMsgThread : public CThread {
  public:
    ~CMsgThread() override;
    // CThread's stop, then a quit message with the exit code ending the loop.
    void StopThread(int exitCode) override;
    // Takes the message; false (message deleted) before the thread started or after its
    // loop ended. A message posted before the loop runs (a suspended start) waits for it.
    bool PostUsrMsg(CMsg* msg);
    bool PostUsrMsg(std::unique_ptr<CMsg> msg) { return PostUsrMsg(msg.release()); }
    // A periodic timer whose ticks arrive through OnTimer on this thread; returns its id.
    int StartTimer(int hintId, int periodMs);
    void StopTimer(int timerId);
    bool isLoopRunning() const;

  protected:
    void OnThreadStart() override;
    int Run(void* param) override;
    virtual int MsgLoop();
    virtual void InitMsgLoop() {}
    virtual void OnUsrMsg(CMsg* msg) { (void)msg; }
    virtual void UninitMsgLoop() {}
    virtual void OnTimer(int timerId, int value) { (void)timerId, (void)value; }

  private:
    using Clock = std::chrono::steady_clock;
    struct Timer {
        std::chrono::milliseconds period;
        Clock::time_point next;
    };

    mutable std::mutex m_queueLock;
    std::condition_variable m_queueSignal;
    std::deque<std::unique_ptr<CMsg>> m_queue;
    std::map<int, Timer> m_timers;
    int m_nextTimerId = 1;
    bool m_loopRunning = false;
    bool m_quit = false;
    int m_quitCode = 0;
};
