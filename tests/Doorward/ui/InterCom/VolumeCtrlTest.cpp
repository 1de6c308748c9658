// The two volume variants and their factory over the simulated sound card.
#include "ui/InterCom/VideoIntercom/HighWinVolumeCtrl.h"
#include "ui/InterCom/VideoIntercom/LowWinVolumeCtrl.h"
#include "ui/InterCom/VideoIntercom/VolumeCtrl.h"

#include "Win32/Audio.h"
#include "Win32/SoundCard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using Win32::AudioSide;

// Every test body runs between the two resets. The counts in TearDown are taken after the body has
// returned, when its local controls are already destroyed, so a mixer or COM object that is still
// open or alive there fails the test.
class VolumeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override { Win32::SetSoundCard(nullptr); }
    void TearDown() override
    {
        // The version set through this call outlives a test body. The factory test ends on a
        // failed query, so version 6 is put back here.
        Win32::Testing::SetWindowsVersion(6);
        Win32::SetSoundCard(nullptr);
        EXPECT_EQ(0, Win32::Testing::OpenMixers());
        EXPECT_EQ(0, Win32::Testing::LiveComObjects());
    }
    // Hands out a reference, so a test can change level, mute or presence underneath a control
    // that is already initialised.
    Win32::CSimulatedSoundCard::Device& Card(AudioSide side) { return Win32::SimulatedSoundCard()->Of(side); }
};

TEST_F(VolumeCtrlTest, TheFactoryFollowsTheVersion)
{
    struct Row {
        const char* name;
        DWORD major, platform;
        bool failed;
        const char* variant; // "high", "low" or "" for none
    };
    // Version 10 expects no variant, so the choice is not "6 or later". The last two rows keep
    // major 6, which leaves the platform or the failed query as the only reason for a refusal.
    const Row rows[] = {
        {"6.x", 6, VER_PLATFORM_WIN32_NT, false, "high"},       {"5.x", 5, VER_PLATFORM_WIN32_NT, false, "low"},
        {"10.x", 10, VER_PLATFORM_WIN32_NT, false, ""},         {"another platform", 6, 1, false, ""},
        {"a failed query", 6, VER_PLATFORM_WIN32_NT, true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Win32::Testing::SetWindowsVersion(row.major, row.platform, row.failed);
        std::unique_ptr<CVolumeCtrl> ctrl(CreateVolumeCtrl());
        // A dynamic_cast of a null pointer gives null, so a factory that returns nothing ends up
        // as "".
        const std::string got = dynamic_cast<CHighWinVolumeCtrl*>(ctrl.get())  ? "high"
                                : dynamic_cast<CLowWinVolumeCtrl*>(ctrl.get()) ? "low"
                                                                               : "";
        EXPECT_EQ(row.variant, got);
    }
}

TEST_F(VolumeCtrlTest, TheEndpointVariantScalesAndRounds)
{
    CHighWinVolumeCtrl ctrl;
    EXPECT_EQ(0, ctrl.Init());
    EXPECT_EQ(1, ctrl.SetSpeakerVolume(50));
    int volume = -1;
    EXPECT_EQ(1, ctrl.GetSpeakerVolume(&volume));
    EXPECT_EQ(50, volume);
    EXPECT_EQ(1, ctrl.SetMicrophoneVolume(0));
    EXPECT_FLOAT_EQ(0.0f, Card(AudioSide::kMicrophone).level);
    // Writing the level directly bypasses the setter and tests the read alone: 0.333 * 100 = 33.3,
    // reported as 33.
    Card(AudioSide::kSpeaker).level = 0.333f;
    EXPECT_EQ(1, ctrl.GetSpeakerVolume(&volume));
    EXPECT_EQ(33, volume);
    EXPECT_EQ(1, ctrl.IsDeviceActive());
    EXPECT_EQ(0, ctrl.IsSpeakerMute());
    Card(AudioSide::kSpeaker).mute = true;
    EXPECT_EQ(1, ctrl.IsSpeakerMute());
    // A failing read still stores a volume, from a level of 0.
    Card(AudioSide::kSpeaker).failCalls = true;
    // Starting from -1 shows that the 0 below was really stored by the failing call.
    volume = -1;
    EXPECT_EQ(0, ctrl.GetSpeakerVolume(&volume));
    EXPECT_EQ(0, volume);
    EXPECT_EQ(1, ctrl.UnInit());
}

TEST_F(VolumeCtrlTest, WithoutARecordingDevice)
{
    Card(AudioSide::kMicrophone).present = false;
    CHighWinVolumeCtrl ctrl;
    ctrl.Init();
    int volume = 77;
    EXPECT_EQ(0, ctrl.SetMicrophoneVolume(10));
    EXPECT_EQ(0, ctrl.GetMicrophoneVolume(&volume));
    EXPECT_EQ(77, volume) << "untouched without an endpoint";
    // A missing microphone counts as muted, and it also makes the device inactive.
    EXPECT_EQ(1, ctrl.IsMicrophoneMute());
    EXPECT_EQ(0, ctrl.IsDeviceActive());
    ctrl.UnInit();

    CLowWinVolumeCtrl mixer;
    mixer.Init();
    EXPECT_EQ(0, mixer.GetMicrophoneVolume(&volume));
    EXPECT_EQ(1, mixer.IsMicrophoneMute());
    // The speaker side still works when the microphone is missing.
    EXPECT_EQ(1, mixer.SetSpeakerVolume(20));
    mixer.UnInit();
}

TEST_F(VolumeCtrlTest, TheMixerVariantWritesAndReadsIn655ths)
{
    CLowWinVolumeCtrl ctrl;
    // Init returns -1 here and 0 in the endpoint variant, while the other calls return 1 on
    // success in both.
    EXPECT_EQ(-1, ctrl.Init());
    EXPECT_EQ(1, ctrl.SetSpeakerVolume(100));
    // One volume step is 655 mixer units, so 100 gives 65500 and full volume stays just below a
    // level of 1.
    EXPECT_NEAR(65500.0f / 65535.0f, Card(AudioSide::kSpeaker).level, 1e-6);
    struct Row {
        DWORD value;
        int volume;
    };
    // Reading divides by 655 and drops the remainder: 654 gives 0, 655 gives 1, 32750 gives
    // exactly 50, and 65535 gives 100 with 35 left over.
    for (const Row& row : {Row{65535, 100}, Row{654, 0}, Row{655, 1}, Row{32750, 50}}) {
        SCOPED_TRACE(row.value);
        Card(AudioSide::kMicrophone).level = row.value / 65535.0f;
        int volume = -1;
        EXPECT_EQ(1, ctrl.GetMicrophoneVolume(&volume));
        EXPECT_EQ(row.volume, volume);
    }
    EXPECT_EQ(1, ctrl.SetMicrophoneVolume(40));
    int volume = -1;
    EXPECT_EQ(1, ctrl.GetMicrophoneVolume(&volume));
    EXPECT_EQ(40, volume);
    EXPECT_EQ(0, ctrl.IsSpeakerMute());
    Card(AudioSide::kMicrophone).mute = true;
    EXPECT_EQ(1, ctrl.IsMicrophoneMute());
    EXPECT_EQ(1, ctrl.IsDeviceActive()) << "the mixer variant keeps the base's answer";
    EXPECT_EQ(1, ctrl.UnInit());
}

TEST_F(VolumeCtrlTest, ThePulseBackEndIsAbsentWithoutAServer)
{
    // A server address that answers nothing: the back end is refused, and the card stays simulated.
    setenv("PULSE_SERVER", "unix:/nonexistent/doorward-no-server", 1);
    // EXPECT lets the test continue after a failure, so the environment variable is removed either
    // way.
    EXPECT_EQ(nullptr, Win32::CreatePulseSoundCard());
    unsetenv("PULSE_SERVER");
    EXPECT_NE(nullptr, Win32::SimulatedSoundCard());
}

} // namespace
