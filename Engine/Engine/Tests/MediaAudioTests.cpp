/*
 * Plays made-up sounds on the one shared FAudioDevice and checks play state, position, fades,
 * sound class volumes and lifetime. Time moves only when Advance passes seconds to Device.Update,
 * so every result is exact and needs no real waiting. The device outlives the tests, so it is
 * reset before and after each one; otherwise a sound or mix left over from one test would show up
 * in the next.
 */
#include "AudioComponent.h"
#include "AudioDevice.h"
#include "AudioStatics.h"
#include "MediaTestTypes.h"
#include "Sound.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

namespace
{
class MediaAudio : public ::testing::Test
{
protected:
    FAudioDevice& Device = FAudioDevice::Get();

    void SetUp() override { Device.Reset(); }
    void TearDown() override { Device.Reset(); }

    static USoundCue* Cue(float Duration, bool bLooping)
    {
        USoundCue* Sound = NewObject<USoundCue>();
        Sound->Duration = Duration;
        Sound->bLooping = bLooping;
        return Sound;
    }

    static UAudioComponent* Component(USoundBase* Sound)
    {
        UAudioComponent* Audio = NewObject<UAudioComponent>();
        Audio->Sound = Sound;
        return Audio;
    }

    // Splits Seconds evenly over Steps updates, so a test can take one big jump or many small
    // ones.
    void Advance(float Seconds, int32 Steps = 1)
    {
        for (int32 i = 0; i < Steps; ++i)
        {
            Device.Update(Seconds / Steps);
        }
    }
};
} // namespace

TEST_F(MediaAudio, PlayTimeAdvancesAndASoundEndsByItself)
{
    UAudioComponent* Audio = Component(Cue(2.f, false));
    UMediaTestListener* Listener = NewObject<UMediaTestListener>();
    Audio->OnAudioFinished.AddDynamic(Listener, &UMediaTestListener::OnEvent);
    EXPECT_FALSE(Audio->IsPlaying());
    // Starting 0.5 s into a 2 s sound leaves 1.5 s: after 1 s the position is 1.5, and 0.6 s more
    // runs past the end.
    Audio->Play(0.5f);
    EXPECT_TRUE(Audio->IsPlaying());
    EXPECT_EQ(Audio->GetPlayState(), EAudioComponentPlayState::Playing);
    Advance(1.f);
    EXPECT_NEAR(Audio->GetPlaybackTime(), 1.5f, 1e-5f);
    // Measures time since Play was called, so the start offset does not count: 1.0, not 1.5.
    EXPECT_NEAR(Device.GetAudioTimeSeconds() - Audio->TimeAudioComponentPlayed, 1.0, 1e-6);
    Advance(0.6f);
    EXPECT_FALSE(Audio->IsPlaying());
    EXPECT_EQ(Listener->Calls, 1);
    EXPECT_EQ(Device.NumActiveComponents(), 0);
}

TEST_F(MediaAudio, LoopingSoundsPlayUntilStopped)
{
    UAudioComponent* Audio = Component(Cue(3.f, true));
    UMediaTestListener* Listener = NewObject<UMediaTestListener>();
    Audio->OnAudioFinished.AddDynamic(Listener, &UMediaTestListener::OnEvent);
    Audio->Play();
    // 10 s of a 3 s loop is three full rounds and 1 s into the fourth.
    Advance(10.f, 10);
    EXPECT_TRUE(Audio->IsPlaying());
    EXPECT_NEAR(Audio->GetPlaybackTime(), 1.f, 1e-4f); // the position inside the loop
    Audio->Stop();
    EXPECT_FALSE(Audio->IsPlaying());
    EXPECT_EQ(Listener->Calls, 1);
    Audio->Stop(); // a second stop reports nothing
    EXPECT_EQ(Listener->Calls, 1);
}

TEST_F(MediaAudio, FadeInAndFadeOutFollowTheLinearCurve)
{
    // Looping, so the sound cannot end by itself and only the fades decide when it stops.
    UAudioComponent* Audio = Component(Cue(0.f, true));
    Audio->FadeIn(2.f, 1.f);
    EXPECT_EQ(Audio->GetPlayState(), EAudioComponentPlayState::FadingIn);
    EXPECT_EQ(Audio->GetFadeVolume(), 0.f);
    Advance(0.5f);
    EXPECT_NEAR(Audio->GetFadeVolume(), 0.25f, 1e-5f);
    Advance(1.5f);
    EXPECT_NEAR(Audio->GetFadeVolume(), 1.f, 1e-5f);
    EXPECT_EQ(Audio->GetPlayState(), EAudioComponentPlayState::Playing);

    Audio->FadeOut(4.f, 0.f);
    EXPECT_EQ(Audio->GetPlayState(), EAudioComponentPlayState::FadingOut);
    Advance(1.f);
    EXPECT_NEAR(Audio->GetFadeVolume(), 0.75f, 1e-5f);
    EXPECT_TRUE(Audio->IsPlaying());
    Advance(3.f);
    EXPECT_FALSE(Audio->IsPlaying()); // a fade to silence stops the sound
}

TEST_F(MediaAudio, AdjustVolumeAndPartialFadeOutKeepPlaying)
{
    UAudioComponent* Audio = Component(Cue(0.f, true));
    Audio->Play();
    // Unlike FadeOut, adjusting the volume to 0 leaves the sound playing silently.
    Audio->AdjustVolume(1.f, 0.f);
    Advance(2.f);
    EXPECT_TRUE(Audio->IsPlaying());
    EXPECT_EQ(Audio->GetFadeVolume(), 0.f);
    Audio->AdjustVolume(0.f, 0.6f);
    EXPECT_NEAR(Audio->GetFadeVolume(), 0.6f, 1e-6f);
    // Fading out to a volume above zero does not stop the sound either; only a target of 0 does.
    Audio->FadeOut(1.f, 0.3f);
    Advance(1.f);
    EXPECT_TRUE(Audio->IsPlaying());
    EXPECT_NEAR(Audio->GetFadeVolume(), 0.3f, 1e-6f);
    Audio->FadeOut(0.f, 0.f); // no time: at once
    EXPECT_FALSE(Audio->IsPlaying());
}

TEST_F(MediaAudio, NothingPlaysWithoutASoundAndFadesOfStoppedSoundsDoNothing)
{
    UAudioComponent* Audio = Component(nullptr);
    Audio->Play();
    Audio->FadeIn(1.f);
    EXPECT_FALSE(Audio->IsPlaying());
    // The sound arrives after the play calls, which are not remembered, and neither fading out nor
    // adjusting the volume starts it.
    Audio->Sound = Cue(5.f, false);
    Audio->FadeOut(1.f, 0.f);
    Audio->AdjustVolume(1.f, 0.5f);
    EXPECT_FALSE(Audio->IsPlaying());
    Audio->SetVolumeMultiplier(-3.f);
    EXPECT_EQ(Audio->VolumeMultiplier, 0.f);
}

TEST_F(MediaAudio, PausedSoundsHoldTheirPosition)
{
    UAudioComponent* Audio = Component(Cue(10.f, false));
    Audio->FadeIn(2.f);
    Advance(1.f);
    Audio->SetPaused(true);
    EXPECT_EQ(Audio->GetPlayState(), EAudioComponentPlayState::Paused);
    // Paused time counts for neither position nor fade: both stay at 1 s, which is half of the 2 s
    // fade. Resuming goes back to FadingIn and needs the remaining second.
    Advance(5.f);
    EXPECT_NEAR(Audio->GetPlaybackTime(), 1.f, 1e-5f);
    EXPECT_NEAR(Audio->GetFadeVolume(), 0.5f, 1e-5f);
    Audio->SetPaused(false);
    EXPECT_EQ(Audio->GetPlayState(), EAudioComponentPlayState::FadingIn);
    Advance(1.f);
    EXPECT_NEAR(Audio->GetFadeVolume(), 1.f, 1e-5f);
}

TEST_F(MediaAudio, SoundMixOverridesSetClassVolumesWhileTheMixIsPushed)
{
    USoundClass* Master = NewObject<USoundClass>();
    USoundClass* Music = NewObject<USoundClass>();
    Music->ParentClass = Master;
    Master->ChildClasses.Add(Music);
    USoundMix* Mix = NewObject<USoundMix>();
    USoundCue* Song = Cue(0.f, true);
    Song->SoundClassObject = Music;

    // Volume 0.5, pitch 1, a fade of 1 s, and true to include child classes, which is how Music is
    // affected through Master.
    FAudioStatics::SetSoundMixClassOverride(nullptr, Mix, Master, 0.5f, 1.f, 1.f, true);
    EXPECT_EQ(Device.GetSoundClassVolume(Music), 1.f); // the mix is not pushed
    FAudioStatics::PushSoundMixModifier(nullptr, Mix);
    EXPECT_NEAR(Device.GetSoundClassVolume(Music), 1.f, 1e-6f); // the fade starts at the old value
    // Halfway from 1 to 0.5 is 0.75.
    Advance(0.5f);
    EXPECT_NEAR(Device.GetSoundClassVolume(Music), 0.75f, 1e-5f);
    Advance(0.5f);
    EXPECT_NEAR(Device.GetSoundClassVolume(Master), 0.5f, 1e-5f);
    EXPECT_NEAR(Device.GetSoundClassVolume(Music), 0.5f, 1e-5f);

    // The child's own override multiplies with the one it inherits: 0.4 * 0.5 = 0.2. With no fade
    // time it applies at once, and Master keeps its 0.5.
    FAudioStatics::SetSoundMixClassOverride(nullptr, Mix, Music, 0.4f, 1.f, 0.f, false);
    EXPECT_NEAR(Device.GetSoundClassVolume(Music), 0.2f, 1e-5f);
    EXPECT_NEAR(Device.GetSoundClassVolume(Master), 0.5f, 1e-5f);

    UAudioComponent* Audio = Component(Song);
    Audio->SetVolumeMultiplier(0.5f);
    Audio->Play();
    EXPECT_NEAR(Audio->GetEffectiveVolume(), 0.5f * 0.2f, 1e-5f);

    // Popping the mix drops both overrides at once, without a fade.
    FAudioStatics::PopSoundMixModifier(nullptr, Mix);
    EXPECT_EQ(Device.GetSoundClassVolume(Music), 1.f);
}

TEST_F(MediaAudio, ParentLoopsInContentDoNotHang)
{
    USoundClass* A = NewObject<USoundClass>();
    USoundClass* B = NewObject<USoundClass>();
    A->ParentClass = B;
    B->ParentClass = A;
    A->Properties.Volume = 0.5f;
    // The two classes are each other's parent, so a plain walk up the chain would never end. The
    // test asks only that both calls return, with a volume that is not negative.
    EXPECT_FALSE(A->IsChildOf(NewObject<USoundClass>()));
    EXPECT_GE(Device.GetSoundClassVolume(A), 0.f);
}

TEST_F(MediaAudio, PlayingSoundsSurviveCollectionAndAutoDestroyWhenDone)
{
    TWeakObjectPtr<UAudioComponent> Weak;
    {
        // The raw pointer goes out of scope and would not hold the object anyway, so only the
        // device can keep it through the first collection.
        UAudioComponent* Audio = Component(Cue(1.f, false));
        Audio->bAutoDestroy = true;
        Audio->Play();
        Weak = Audio;
    }
    CollectGarbage();
    ASSERT_TRUE(Weak.IsValid()); // held by the device while it plays
    Advance(2.f);
    // Right after the sound ends the component may be gone or merely stopped; both are accepted.
    // Only the collection after this must remove it.
    EXPECT_FALSE(Weak.IsValid() && Weak.Get()->IsPlaying());
    CollectGarbage();
    EXPECT_FALSE(Weak.IsValid());
}
