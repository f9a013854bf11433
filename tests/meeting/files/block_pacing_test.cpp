// Upload blocks start at the lower limit, grow by the growth step while the network
// score is 10 and never past the upper limit, and fall back at any other score.
#include "meeting/files/ShareFile.h"

#include "tests/support/TempProgramDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(BlockPacingTest, GrowsAtTheBestScoreOnly)
{
    TempProgramDir dir;
    const struct {
        const char* name;
        const char* settings;
        std::vector<int> scores; // -1: the growth timer fires, when it runs
        std::vector<int> sizes;  // block size after each entry
    } cases[] = {
        {"defaults", "", {10, -1, -1, -1, -1}, {5120, 10240, 15360, 15360, 15360}},
        {"a limit between two steps", "upperLimit=15000\n", {10, -1, -1}, {5120, 10240, 10240}},
        {"any other score falls back", "", {10, -1, 9, -1, 10, -1}, {5120, 10240, 5120, 5120, 5120, 10240}},
        {"zero and negative settings mean the defaults",
         "upperLimit=0\nlowerLimit=-4\ngrowRate=0\n",
         {10, -1},
         {5120, 10240}},
        {"one fixed size", "upperLimit=1048576\nlowerLimit=1048576\n", {10, -1}, {1048576, 1048576}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile cfg(dir.file("TestCfg.ini"));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cfg.write(QByteArray("[CFG]\n") + c.settings);
        cfg.close();
        ShareFile engine{FilePeers{}};
        EXPECT_EQ(engine.blockSizeBytes(), c.sizes.front() == 1048576 ? 1048576 : 5120);
        for (size_t i = 0; i < c.scores.size(); ++i) {
            if (c.scores[i] < 0) {
                if (engine.blockGrowing())
                    engine.slot_updateSpeed();
            } else
                engine.slot_netState(c.scores[i]);
            EXPECT_EQ(engine.blockSizeBytes(), c.sizes[i]) << "step " << i;
        }
    }
}

} // namespace
