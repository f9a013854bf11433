// Turns to send a decided request's notifications in: a request takes its turn under its
// servant's lock, once it has changed the state, and sends after every request that took
// one before it. Two requests decided one after the other on two threads otherwise race
// to their sends once the lock is released, and members would hear of the later change
// first: the host's opening of a camera, then the owner's older "closed".
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace peers {

class SendOrder {
  public:
    typedef std::uint64_t Turn;

    // Under the lock that orders the state's changes.
    Turn take()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return next_++;
    }

    // After the lock is released: waits for the turns taken before, runs send, and lets
    // the next turn go, also when send throws.
    template <class Send> void send(Turn turn, Send&& send)
    {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            turnDone_.wait(lock, [&] { return serving_ == turn; });
        }
        struct Next {
            SendOrder& order;
            ~Next()
            {
                {
                    std::lock_guard<std::mutex> lock(order.mutex_);
                    ++order.serving_;
                }
                order.turnDone_.notify_all();
            }
        } next{*this};
        send();
    }

  private:
    std::mutex mutex_;
    std::condition_variable turnDone_;
    Turn next_ = 0;
    Turn serving_ = 0;
};

} // namespace peers
