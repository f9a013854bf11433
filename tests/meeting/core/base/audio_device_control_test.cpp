#include "meeting/core/base/AudioDeviceControl.h"
#include "meeting/core/base/AudioDeviceNotifier.h"
#include "platform/AudioDevices.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

namespace {

class AudioDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::string reason;
        if (platform::AudioDevices::probe(&reason) != platform::AudioResult::Ok)
            GTEST_SKIP() << "PulseAudio is not reachable (" << reason
                         << "); run under scripts/with-test-env.sh";
        bool mute = false;
        if (platform::AudioDevices::playbackMute("spk", mute) != platform::AudioResult::Ok)
            GTEST_SKIP() << "the test null sink \"spk\" is missing";
    }
};

} // namespace

TEST_F(AudioDeviceTest, MuteAndVolumeOfTheNullSink)
{
    const QString spk = QStringLiteral("spk");
    setAudioDevMute(true, spk);
    EXPECT_TRUE(getAudioDevMute(spk));
    setAudioDevMute(false, spk);
    EXPECT_FALSE(getAudioDevMute(spk));

    int level = -1;
    setAudioDevVolume(255, spk);
    getAudioDevVolume(&level, spk);
    EXPECT_EQ(level, 255);
    setAudioDevVolume(128, spk); // half volume reads back as 127 or 128
    getAudioDevVolume(&level, spk);
    EXPECT_GE(level, 127);
    EXPECT_LE(level, 128);
    setAudioDevVolume(255, spk);
}

TEST_F(AudioDeviceTest, DefaultEntryAndUnknownNames)
{
    // The default entry works on the system default device, which is spk here.
    EXPECT_EQ(defaultAudioDevName(), QStringLiteral("System default device"));
    EXPECT_TRUE(realAudioDevName(defaultAudioDevName()).isEmpty());
    // The texts earlier versions stored for the entry still select the default.
    EXPECT_TRUE(realAudioDevName(QStringLiteral("Windows default device")).isEmpty());
    EXPECT_TRUE(realAudioDevName(QString::fromUtf8("\u7cfb\u7edf\u9ed8\u8ba4\u8bbe\u5907")).isEmpty());
    EXPECT_EQ(realAudioDevName(QStringLiteral("spk")), QStringLiteral("spk"));
    setAudioDevMute(true, defaultAudioDevName());
    EXPECT_TRUE(getAudioDevMute(QStringLiteral("spk")));
    setAudioDevMute(false, defaultAudioDevName());

    int level = 42;
    getAudioDevVolume(&level, QStringLiteral("no such device"));
    EXPECT_EQ(level, 42); // untouched when the device is not found
    EXPECT_FALSE(getAudioDevMute(QStringLiteral("no such device")));
    uint16_t minimum = 0, maximum = 0, step = 0, value = 0;
    EXPECT_FALSE(getMicBoostLevel(QStringLiteral("no such device"), &minimum, &maximum, &step, &value));
    // The null source has no boost stage.
    EXPECT_FALSE(getMicBoostLevel(QStringLiteral("mic"), &minimum, &maximum, &step, &value));
}

TEST_F(AudioDeviceTest, NotifierTellsAVolumeSetElsewhere)
{
    AudioDeviceNotifier notifier;
    ASSERT_TRUE(notifier.active());
    int changes = 0;
    QObject::connect(&notifier, &AudioDeviceNotifier::changed, [&] { ++changes; });
    setAudioDevVolume(200, QStringLiteral("spk"));
    EXPECT_TRUE(waitUntil([&] { return changes > 0; }, 10000));
    setAudioDevVolume(255, QStringLiteral("spk"));
}

TEST(AudioDeviceNotifierTest, NoServerMeansNoNotices)
{
    const QByteArray saved = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/zt-no-sound-server");
    AudioDeviceNotifier notifier;
    EXPECT_FALSE(notifier.active()) << "whoever needs the devices asks for them";
    if (saved.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", saved);
}
