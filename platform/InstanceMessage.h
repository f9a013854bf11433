// Messages between instances of the program: each instance serves a local socket
// identified by a 32-bit token (the value its main-window word in the shared block
// holds); another instance of the same user sends it a message and waits, at most a
// given time, for the answer. Stands in for window messages sent with a time-out.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace platform {

// The message a new run sends to the instance that holds its slot.
constexpr uint32_t kInstanceMessage = 1424;

class InstanceMessageServer {
  public:
    // Runs on the server's own thread, one message at a time; the sender is blocked
    // until it returns (or the sender's time-out passes).
    using Handler = std::function<int64_t(uint32_t message, int64_t wParam, int64_t lParam)>;

    InstanceMessageServer() = default;
    ~InstanceMessageServer();
    InstanceMessageServer(const InstanceMessageServer&) = delete;
    InstanceMessageServer& operator=(const InstanceMessageServer&) = delete;

    // Starts serving; returns the token (never 0), or 0 when no socket could be served.
    uint32_t start(Handler handler);
    void stop();
    uint32_t token() const { return m_token; }

  private:
    void serve();

    Handler m_handler;
    uint32_t m_token = 0;
    int m_listenFd = -1;
    int m_wakeFd = -1;
    std::thread m_thread;
};

enum class SendResult { Ok, NoInstance, TimedOut, Failed };

// Sends one message to the instance serving the token and waits at most timeoutMs
// for its answer, which is stored in result on Ok. Only an instance of the same
// user is talked to.
SendResult sendInstanceMessage(uint32_t token, uint32_t message, int64_t wParam, int64_t lParam,
                               uint32_t timeoutMs, int64_t* result);

} // namespace platform
