// When the transport instance sets its timer: never later than the deadline wanted, not
// again while traffic only moves the deadline later, and every time on a quiet link.
#include "TickPlan.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tick_plan_test {

using flk::TickPlan;
using Action = TickPlan::Action;
using us = std::chrono::microseconds;

const flk::TimePoint kStart = flk::TimePoint() + std::chrono::hours(1);

flk::TimePoint at(long micros)
{
    return kStart + us(micros);
}

struct Step {
    long now;                // microseconds from the start
    std::optional<long> due; // the deadline wanted, nothing: none
    Action expected;
    long armedFor; // where the timer is set afterwards (when armed)
};

struct Case {
    std::string name;
    std::vector<Step> steps;
};

TEST(TickPlan, SetsTheTimerOnlyWhereADeadlineNeedsIt)
{
    const std::vector<Case> cases = {
        // A keepalive now and then: each later deadline sets the timer, so nothing wakes
        // the loop before its real deadline.
        {"quiet link",
         {{0, 1'000'000, Action::Set, 1'000'000},
          {400'000, 1'400'000, Action::Set, 1'400'000},
          {400'100, 1'400'000, Action::Keep, 1'400'000},
          {900'000, 1'900'000, Action::Set, 1'900'000}}},
        // A ping sent and acknowledged at once moves the deadline twice: still set each time.
        {"ping answered",
         {{0, 1'000'000, Action::Set, 1'000'000},
          {5'000'000, 5'300'000, Action::Set, 5'300'000},
          {5'000'200, 6'000'000, Action::Set, 6'000'000}}},
        // Frames and acknowledgements: once the deadline keeps moving, later ones leave the
        // timer where it is until it is within 5 ms, and an earlier one always sets it.
        {"traffic",
         {{0, 100'000, Action::Set, 100'000},
          {1'000, 101'000, Action::Set, 101'000},
          {2'000, 1'002'000, Action::Keep, 101'000},
          {2'250, 102'250, Action::Keep, 101'000},
          {2'500, 10'000, Action::Set, 10'000},
          {3'000, 103'000, Action::Keep, 10'000},
          {5'001, 105'001, Action::Set, 105'001},
          {5'500, 105'500, Action::Keep, 105'001}}},
        // An acknowledgement owed 2 ms ahead is always moved: the setting is near.
        {"acknowledgement delay",
         {{0, 2'000, Action::Set, 2'000},
          {250, 2'250, Action::Set, 2'250},
          {500, 2'250, Action::Keep, 2'250},
          {1'900, 1'001'900, Action::Set, 1'001'900},
          {2'000, 4'000, Action::Set, 4'000}}},
        // Moves that stopped for a while count afresh.
        {"traffic paused",
         {{0, 100'000, Action::Set, 100'000},
          {1'000, 101'000, Action::Set, 101'000},
          {2'000, 102'000, Action::Keep, 101'000},
          {30'000, 130'000, Action::Set, 130'000},
          {31'000, 131'000, Action::Set, 131'000},
          {32'000, 132'000, Action::Keep, 131'000}}},
        // No deadline disarms once; a new one sets it again.
        {"nothing to wait for",
         {{0, 100'000, Action::Set, 100'000},
          {1'000, std::nullopt, Action::Disarm, 0},
          {2'000, std::nullopt, Action::Keep, 0},
          {3'000, 500'000, Action::Set, 500'000}}},
    };
    for (const Case& c : cases) {
        TickPlan plan;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            const auto due = s.due ? std::optional<flk::TimePoint>(at(*s.due)) : std::nullopt;
            EXPECT_EQ(plan.update(due, at(s.now)), s.expected) << c.name << ", step " << i;
            EXPECT_EQ(plan.armed(), s.due.has_value()) << c.name << ", step " << i;
            if (plan.armed()) {
                EXPECT_EQ(plan.armedFor(), at(s.armedFor)) << c.name << ", step " << i;
            }
        }
    }
}

// A timer left at an earlier time goes off before the deadline wanted: early, so the
// tick only sets it again; at the deadline it is due. Once gone off, the same deadline
// sets it again.
TEST(TickPlan, ATimerLeftEarlyGoesOffEarlyAndIsSetAgain)
{
    TickPlan plan;
    EXPECT_EQ(plan.update(at(100'000), at(0)), Action::Set);
    EXPECT_EQ(plan.update(at(101'000), at(1'000)), Action::Set);
    EXPECT_EQ(plan.update(at(1'002'000), at(2'000)), Action::Keep);
    EXPECT_TRUE(plan.early(at(101'000)));
    plan.clear();
    EXPECT_FALSE(plan.armed());
    EXPECT_EQ(plan.update(at(1'002'000), at(101'000)), Action::Set);
    EXPECT_EQ(plan.armedFor(), at(1'002'000));
    EXPECT_FALSE(plan.early(at(1'002'000)));
    plan.clear();
    EXPECT_EQ(plan.update(at(1'002'000), at(1'002'000)), Action::Set);
    EXPECT_TRUE(plan.armed());
    EXPECT_EQ(plan.update(std::nullopt, at(1'003'000)), Action::Disarm);
    EXPECT_FALSE(plan.early(at(1'003'000)));
}

// Deadlines moving at random, as frames, acknowledgements and timeouts move them: the
// timer is never later than the deadline, and a setting left early is at least 5 ms off.
TEST(TickPlan, NeverSetLaterThanTheDeadline)
{
    std::mt19937 rng(134);
    std::uniform_int_distribution<long> gap(0, 3'000);
    std::uniform_int_distribution<long> ahead(0, 400'000);
    std::uniform_int_distribution<int> kind(0, 19);
    TickPlan plan;
    long now = 0;
    size_t kept = 0;
    for (int i = 0; i < 200'000; ++i) {
        now += kind(rng) == 0 ? 50'000 : gap(rng);
        std::optional<flk::TimePoint> due;
        if (kind(rng) != 0)
            due = at(now + ahead(rng));
        const bool wasArmed = plan.armed();
        const flk::TimePoint before = plan.armedFor();
        const Action action = plan.update(due, at(now));
        if (!due) {
            ASSERT_FALSE(plan.armed()) << i;
            ASSERT_EQ(action, wasArmed ? Action::Disarm : Action::Keep) << i;
            continue;
        }
        ASSERT_TRUE(plan.armed()) << i;
        ASSERT_LE(plan.armedFor(), *due) << i;
        if (action == Action::Keep && plan.armedFor() != *due) {
            ++kept;
            ASSERT_EQ(plan.armedFor(), before) << i;
            ASSERT_GE(plan.armedFor() - at(now), TickPlan::kKeepAhead) << i;
        }
        if (action == Action::Set) {
            ASSERT_EQ(plan.armedFor(), *due) << i;
        }
        if (plan.armedFor() <= at(now))
            plan.clear(); // the timer went off
    }
    // The case the plan is for happened often enough to be checked.
    EXPECT_GT(kept, 10'000u);
}

} // namespace tick_plan_test
