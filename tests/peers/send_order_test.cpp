// The test control server's send order: a request decided later sends its notifications
// after one decided earlier, whichever thread reaches its send first, and a failed send
// does not hold up the ones after it.
#include "tests/peers/servers/control/SendOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(SendOrder, ALaterTurnWaitsForTheEarlierOnesAndAFailedSendPassesItOn)
{
    peers::SendOrder order;
    const peers::SendOrder::Turn first = order.take();
    const peers::SendOrder::Turn second = order.take();
    const peers::SendOrder::Turn third = order.take();
    std::mutex mutex;
    std::vector<std::string> sent;
    auto add = [&](const char* what) {
        std::lock_guard<std::mutex> lock(mutex);
        sent.push_back(what);
    };
    std::atomic<int> waiting{0};
    std::thread late([&] {
        ++waiting;
        order.send(third, [&] { add("third"); });
    });
    std::thread failing([&] {
        ++waiting;
        try {
            order.send(second, [&] {
                add("second");
                throw std::runtime_error("the member went away");
            });
        } catch (const std::runtime_error&) {
            add("failed");
        }
    });
    // Both later turns are at their sends before the first one sends.
    while (waiting.load() < 2)
        std::this_thread::yield();
    order.send(first, [&] { add("first"); });
    late.join();
    failing.join();
    // The failure reaches its sender once the turn has passed on: after "second", in any
    // order with "third".
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], "first");
    EXPECT_EQ(sent[1], "second");
    std::sort(sent.begin() + 2, sent.end());
    EXPECT_EQ(sent[2], "failed");
    EXPECT_EQ(sent[3], "third");
}

TEST(SendOrder, ThreadsSendInTheOrderTheirTurnsWereTakenUnderTheLock)
{
    peers::SendOrder order;
    std::mutex state;
    std::vector<int> decided, sent;
    std::mutex sentMutex;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                int change = 0;
                peers::SendOrder::Turn turn = 0;
                {
                    std::lock_guard<std::mutex> lock(state);
                    change = static_cast<int>(decided.size());
                    decided.push_back(change);
                    turn = order.take();
                }
                order.send(turn, [&] {
                    std::lock_guard<std::mutex> lock(sentMutex);
                    sent.push_back(change);
                });
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(sent, decided);
}

} // namespace
