// The sliding-window packet and byte rate of a stream, on a scripted tick count.
#include "meeting/core/base/KSpeedStatic.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

struct ScriptedTicks {
    std::atomic<uint32_t> now{0};
    KSpeedStatic::TickSource source()
    {
        return [this] { return now.load(); };
    }
};

TEST(KSpeedStatic, RatesOverTheWindow)
{
    ScriptedTicks t;
    t.now = 50000;
    KSpeedStatic s(t.source());
    for (int i = 0; i < 30; ++i) {
        s.addSample(1000);
        t.now += 490;
    }
    float pps = -1;
    int bps = -1;
    s.getSpeed(pps, bps);
    EXPECT_EQ(pps, 0.f); // nothing computed yet
    s.calc();
    s.getSpeed(pps, bps);
    EXPECT_FLOAT_EQ(pps, 2.f);
    EXPECT_EQ(bps, 2000);
    // Samples added after calc() do not move the figures until the next calc().
    s.addSample(50000);
    s.getSpeed(pps, bps);
    EXPECT_EQ(bps, 2000);
    // The eleven oldest samples (15 s old or older) leave the window.
    t.now += 15000 - 30 * 490 + 490 * 10;
    s.calc();
    s.getSpeed(pps, bps);
    EXPECT_FLOAT_EQ(pps, 20 / 15.f);
    EXPECT_EQ(bps, (19 * 1000 + 50000) * 1000 / 15000);
    s.clear();
    s.getSpeed(pps, bps);
    EXPECT_EQ(pps, 0.f);
    EXPECT_EQ(bps, 0);
}

TEST(KSpeedStatic, WindowZeroKeepsNothing)
{
    ScriptedTicks t;
    KSpeedStatic s(t.source());
    s.setWindow(0);
    s.addSample(1000);
    s.addSample(1000);
    s.calc();
    float pps;
    int bps;
    s.getSpeed(pps, bps);
    EXPECT_EQ(pps, 0.f);
    EXPECT_EQ(bps, 0);
}

TEST(KSpeedStatic, TickWrapKeepsPruningRight)
{
    ScriptedTicks t;
    t.now = 0xFFFFFFFFu - 1000;
    KSpeedStatic s(t.source());
    s.setWindow(4000);
    s.addSample(100);
    t.now += 2000; // wrapped
    s.addSample(300);
    s.calc();
    float pps;
    int bps;
    s.getSpeed(pps, bps);
    EXPECT_FLOAT_EQ(pps, 0.5f);
    EXPECT_EQ(bps, 100);
    t.now += 2500; // the first sample is 4500 ms old
    s.calc();
    s.getSpeed(pps, bps);
    EXPECT_FLOAT_EQ(pps, 0.25f);
    EXPECT_EQ(bps, 75);
}

} // namespace
