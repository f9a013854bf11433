// The camera watcher: at most eight listed cameras, a number for every camera seen that
// it keeps across a replug, no two listed cameras with numbers the packet header cannot
// tell apart, a signal for every changed list, and a changed test-settings file as a
// camera event.
#include "VideoModuleTestSupport.h"

#include "meeting/video/VideoDevices.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace videomodtest;

namespace {

// Builds one camera per number, in the order given, so the same numbers in another order make a
// different list. Number 2 alone gets 1080 and the rest 480, which the support1080P and
// support720P checks rely on: {1, 2} gives cam1 at 480 and cam2 at 1080.
QList<FakeCameras::Camera> numbered(const QList<int>& which)
{
    QList<FakeCameras::Camera> out;
    for (int n : which)
        out.append({QString("cam%1").arg(n), QString("Camera %1").arg(n), n == 2 ? 1080 : 480});
    return out;
}

// The environment holds only a pointer to the cameras, so each test declares its FakeCameras
// before the watch, which is then destroyed first.
DeviceWatchEnv fakeEnv(FakeCameras& cameras)
{
    DeviceWatchEnv env;
    env.enumerator = &cameras;
    env.useUdev = false;
    env.rereadDelayMs = 0;
    return env;
}

} // namespace

TEST(DeviceWatch, ListsEightNumbersEveryCameraAndKeepsNumbersAcrossReplugs)
{
    FakeCameras cameras;
    cameras.set(numbered({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    KDeviceWatch watch(fakeEnv(cameras));
    // Connected before startWatch, so a signal sent by the first reading would be counted.
    QSignalSpy changes(&watch, &KDeviceWatch::s_deviceChange);
    watch.startWatch();
    EXPECT_EQ(changes.count(), 0) << "the first reading announces nothing";
    ASSERT_EQ(watch.devList().size(), 8);
    EXPECT_FALSE(watch.devList().contains("cam9"));
    EXPECT_EQ(watch.getLUUID("cam9"), 9) << "the ninth still gets a record";
    EXPECT_EQ(watch.getDevName("cam9"), "Camera 9");
    EXPECT_EQ(watch.getDevIdByLUUID(1), "cam1");
    EXPECT_TRUE(watch.support1080P("cam2"));
    EXPECT_FALSE(watch.support720P("cam3"));

    struct Step {
        const char* what;
        QList<int> present;
        bool changed;
    };
    // Each step is compared with the reading before it. Unplugging 3 leaves eight listed, because
    // cam9 moves up, yet the list counts as changed; so does the same set of cameras in another
    // order.
    const Step steps[] = {
        {"unplug 3", {1, 2, 4, 5, 6, 7, 8, 9}, true},
        {"same list", {1, 2, 4, 5, 6, 7, 8, 9}, false},
        {"plug 3 back", {1, 2, 3, 4, 5, 6, 7, 8, 9}, true},
        {"other order", {2, 1, 3, 4, 5, 6, 7, 8, 9}, true},
    };
    for (const Step& s : steps) {
        // Clearing here makes the count below cover this step alone.
        changes.clear();
        cameras.set(numbered(s.present));
        watch.slot_getDevs();
        EXPECT_EQ(changes.count(), s.changed ? 1 : 0) << s.what;
    }
    EXPECT_EQ(watch.getLUUID("cam3"), 3) << "a replugged camera keeps its number";
}

TEST(DeviceWatch, ListedCamerasNeverShareTheNumbersThePacketHeaderCarries)
{
    FakeCameras cameras;
    cameras.set(numbered({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    KDeviceWatch watch(fakeEnv(cameras));
    watch.startWatch();
    // Camera 5 goes: the ninth joins the list, and its number 9 would look like 1.
    cameras.set(numbered({1, 2, 3, 4, 6, 7, 8, 9}));
    watch.slot_getDevs();
    ASSERT_TRUE(watch.devList().contains("cam9"));
    // The mask keeps the low three bits, so 9 & 7 gives 1, the same as camera 1, and 8 & 7 gives
    // 0. The set drops duplicates, so it is as large as the list only when no two listed cameras
    // collide.
    QSet<int> lowBits;
    for (const QString& id : watch.devList())
        lowBits.insert(watch.getLUUID(id) & 7);
    EXPECT_EQ(lowBits.size(), watch.devList().size());
    EXPECT_EQ(watch.getLUUID("cam1"), 1) << "the earlier camera keeps its number";
    // Looks the number up and back again, so the test does not depend on which new number cam9 was
    // given.
    EXPECT_EQ(watch.getDevIdByLUUID(watch.getLUUID("cam9")), "cam9");

    // Eight or fewer cameras in a fresh run number 1 to 8 as before.
    FakeCameras few;
    few.set(numbered({1, 2, 3}));
    KDeviceWatch fresh(fakeEnv(few));
    fresh.startWatch();
    EXPECT_EQ(fresh.getLUUID("cam3"), 3);
}

TEST(DeviceWatch, AFailedEnumerationEmptiesTheListAndUnknownIdsAnswerEmpty)
{
    FakeCameras cameras;
    cameras.set(numbered({1}));
    KDeviceWatch watch(fakeEnv(cameras));
    watch.startWatch();
    QSignalSpy changes(&watch, &KDeviceWatch::s_deviceChange);
    // The fake still holds cam1; the failure alone must empty the list, and that counts as one
    // change.
    cameras.fail = true;
    watch.slot_getDevs();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(watch.devList().isEmpty());
    EXPECT_EQ(watch.getDevIdByLUUID(1), "") << "only listed cameras are found by number";
    // An unknown id comes back as its own name, and its number is 0, which no camera here has
    // since numbering starts at 1.
    EXPECT_EQ(watch.getDevName("nope"), "nope");
    EXPECT_EQ(watch.getLUUID("nope"), 0);
    EXPECT_EQ(watch.GetDevInfo("nope"), nullptr);
    EXPECT_EQ(watch.getDevCaps("nope"), nullptr);
    EXPECT_FALSE(watch.support720P("nope"));
}

TEST(DeviceWatch, AChangedTestSettingsFileIsACameraEvent)
{
    const QString path = programDir() + "TestCfg.ini";
    QFile::remove(path);
    {
        // The inner scope closes the file, so its text is written out before the watch starts.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[CFG]\n");
    }
    FakeCameras cameras;
    cameras.set(numbered({1}));
    DeviceWatchEnv env = fakeEnv(cameras);
    env.testCfgPath = path;
    env.rereadDelayMs = 50;
    KDeviceWatch watch(env);
    watch.startWatch();
    QSignalSpy changes(&watch, &KDeviceWatch::s_deviceChange);
    // The cameras change before the file does, because rereading an unchanged list sends no
    // signal. Nothing here calls slot_getDevs, so the file must set off the reading.
    cameras.set(numbered({1, 2}));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write("syntheticCamera=2\n");
    }
    EXPECT_TRUE(waitUntil([&] { return changes.count() >= 1; }, 20000));
    EXPECT_EQ(watch.devList(), (QStringList{"cam1", "cam2"}));
}

TEST(DeviceWatch, TheSyntheticBackendListsEachCameraWithItsOwnPattern)
{
    CAppDataSaveFileI settings(programDir() + "synth/");
    QDir().mkpath(programDir() + "synth");
    settings.setInt(AppData::syntheticCamera, 3);
    QList<QPair<QString, QString>> found;
    listVideoDevices(found, VideoDeviceContext{&settings, nullptr});
    QStringList paths;
    // Entries without the synthetic prefix are skipped, so real cameras on the machine cannot
    // upset the comparison.
    for (const auto& [name, path] : found)
        if (path.startsWith("synthetic:"))
            paths << path;
    EXPECT_EQ(paths, (QStringList{"synthetic:camera", "synthetic:camera2", "synthetic:camera3"}));
    // Both the display name and the path are understood. A path without a number means camera 1,
    // and a leading zero is refused with 0.
    EXPECT_EQ(KVideoInputDeviceSynthetic::numberOf("Synthetic camera 3"), 3);
    EXPECT_EQ(KVideoInputDeviceSynthetic::numberOf("synthetic:camera"), 1);
    EXPECT_EQ(KVideoInputDeviceSynthetic::numberOf("synthetic:camera02"), 0);
    EXPECT_STRNE(KVideoInputDeviceSynthetic::patternOf(1), KVideoInputDeviceSynthetic::patternOf(2));
    std::unique_ptr<KVideoInputDevice> fourth(
        createVideoInputDevice("synthetic:camera4", {&settings, nullptr}));
    EXPECT_EQ(fourth, nullptr) << "only the cameras the settings ask for";
}
