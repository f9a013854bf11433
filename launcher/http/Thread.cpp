#include "launcher/http/Thread.h"

#include "launcher/LauncherLog.h"

CThread::~CThread()
{
    if (m_thread.joinable()) {
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }
}

bool CThread::StartThread(void* param, bool suspended)
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_state != Idle)
        return false;
    // A thread that ended without anybody waiting is joined here before the next start.
    if (m_thread.joinable()) {
        lock.unlock();
        m_thread.join();
        lock.lock();
        if (m_state != Idle)
            return false;
    }
    m_suspended = suspended;
    m_ended = false;
    m_state = Running;
    bool ready = false;
    try {
        m_thread = std::thread([this, param, &ready] {
            // What the thread sets up first (a message queue) is there once StartThread returns.
            OnThreadStart();
            {
                std::lock_guard<std::mutex> guard(m_lock);
                ready = true;
            }
            m_changed.notify_all();
            body(param);
        });
    } catch (...) {
        m_state = Idle;
        m_ended = true;
        return false;
    }
    m_changed.wait(lock, [&ready] { return ready; });
    return true;
}

void CThread::body(void* param)
{
    waitWhileSuspended();
    OnThreadExit(Run(param));
}

void CThread::OnThreadExit(int result)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_exitCode = result;
    m_state = Idle;
    m_ended = true;
    m_suspended = false;
    m_changed.notify_all();
}

void CThread::StopThread(int exitCode)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_state == Running)
        m_state = StopRequested;
    m_exitCode = exitCode;
    m_changed.notify_all();
}

bool CThread::WaitThread(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    const auto ended = [this] { return m_ended; };
    if (timeoutMs < 0)
        m_changed.wait(lock, ended);
    else if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ended))
        return false;
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) {
        std::thread ending = std::move(m_thread);
        lock.unlock();
        ending.join();
    }
    return true;
}

bool CThread::Suspend()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_ended)
        return false;
    m_suspended = true;
    return true;
}

bool CThread::Resume()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_ended)
        return false;
    m_suspended = false;
    m_changed.notify_all();
    return true;
}

bool CThread::IsSuspended() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_suspended;
}

bool CThread::waitWhileSuspended()
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [this] { return !m_suspended || m_state == StopRequested; });
    return m_state != StopRequested;
}

int CThread::GetExitCode() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_exitCode;
}

bool CThread::IsRunning() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_state == Running;
}

int CThread::state() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_state;
}

CMsgThread::~CMsgThread()
{
    if (state() != Idle) {
        StopThread(GetExitCode());
        WaitThread(-1);
    }
}

void CMsgThread::StopThread(int exitCode)
{
    CThread::StopThread(exitCode);
    std::lock_guard<std::mutex> lock(m_queueLock);
    if (!m_loopRunning)
        return;
    m_quit = true;
    m_quitCode = exitCode;
    m_queueSignal.notify_all();
}

bool CMsgThread::isLoopRunning() const
{
    std::lock_guard<std::mutex> lock(m_queueLock);
    return m_loopRunning;
}

bool CMsgThread::PostUsrMsg(CMsg* msg)
{
    std::unique_ptr<CMsg> owned(msg);
    if (!owned)
        return false;
    std::lock_guard<std::mutex> lock(m_queueLock);
    if (!m_loopRunning || m_quit) {
        logDownLoadError("PostUsrMsg to threadid:%d, msg:%d, failed!", 0, owned->id());
        return false;
    }
    m_queue.push_back(std::move(owned));
    m_queueSignal.notify_all();
    return true;
}

int CMsgThread::StartTimer(int hintId, int periodMs)
{
    (void)hintId;
    std::lock_guard<std::mutex> lock(m_queueLock);
    const int id = m_nextTimerId++;
    const std::chrono::milliseconds period(periodMs > 0 ? periodMs : 1);
    m_timers[id] = Timer{period, Clock::now() + period};
    m_queueSignal.notify_all();
    return id;
}

void CMsgThread::StopTimer(int timerId)
{
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_timers.erase(timerId);
}

void CMsgThread::OnThreadStart()
{
    // Messages posted from now on wait in the queue for the loop.
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_loopRunning = true;
    m_quit = false;
}

int CMsgThread::Run(void* param)
{
    (void)param;
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        // A stop requested before the loop ran still ends it.
        if (isStopRequested()) {
            m_quit = true;
            m_quitCode = GetExitCode();
        }
    }
    InitMsgLoop();
    const int result = MsgLoop();
    UninitMsgLoop();
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_loopRunning = false;
    m_queue.clear();
    m_timers.clear();
    return result;
}

int CMsgThread::MsgLoop()
{
    for (;;) {
        waitWhileSuspended();
        std::unique_ptr<CMsg> msg;
        int timerId = 0;
        {
            std::unique_lock<std::mutex> lock(m_queueLock);
            for (;;) {
                // Like a quit message, a stop takes effect after the messages posted before it.
                if (!m_queue.empty()) {
                    msg = std::move(m_queue.front());
                    m_queue.pop_front();
                    break;
                }
                if (m_quit)
                    return m_quitCode;
                const auto now = Clock::now();
                Clock::time_point wake = Clock::time_point::max();
                for (auto& [id, timer] : m_timers) {
                    if (timer.next <= now) {
                        timerId = id;
                        timer.next = now + timer.period;
                        break;
                    }
                    wake = std::min(wake, timer.next);
                }
                if (timerId)
                    break;
                if (wake == Clock::time_point::max())
                    m_queueSignal.wait(lock);
                else
                    m_queueSignal.wait_until(lock, wake);
            }
        }
        if (msg)
            OnUsrMsg(msg.get());
        else
            OnTimer(timerId, 0);
    }
}
