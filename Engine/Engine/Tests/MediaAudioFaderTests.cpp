/*
 * Checks the volume fader on its own, without a sound device: a fade is started with a target and
 * a time, Update moves it on by some seconds, and the volume is read between steps.
 */
#include "AudioFader.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MediaAudioFader, LinearFadesReachTheirTargetOnTime)
{
    FAudioFader Fader;
    Fader.SetVolume(0.f);
    Fader.StartFade(1.f, 2.f);
    EXPECT_TRUE(Fader.IsFading());
    // From 0 to 1 in 2 s is 0.5 per second: 0.25 after half a second, 0.75 after one more.
    Fader.Update(0.5f);
    EXPECT_NEAR(Fader.GetVolume(), 0.25f, 1e-6f);
    Fader.Update(1.f);
    EXPECT_NEAR(Fader.GetVolume(), 0.75f, 1e-6f);
    // Overshooting lands exactly on the target, hence the exact comparison.
    Fader.Update(10.f);
    EXPECT_EQ(Fader.GetVolume(), 1.f);
    EXPECT_FALSE(Fader.IsFading());

    // A fade started halfway through another starts from where the volume is.
    Fader.StartFade(0.f, 4.f);
    Fader.Update(1.f);
    EXPECT_NEAR(Fader.GetVolume(), 0.75f, 1e-6f);
    // Starts at 0.75, so halfway to 0.5 is 0.625.
    Fader.StartFade(0.5f, 1.f);
    Fader.Update(0.5f);
    EXPECT_NEAR(Fader.GetVolume(), 0.625f, 1e-6f);
}

TEST(MediaAudioFader, ZeroTimeJumpsAndBadValuesAreSafe)
{
    FAudioFader Fader;
    Fader.StartFade(0.3f, 0.f);
    EXPECT_EQ(Fader.GetVolume(), 0.3f);
    EXPECT_FALSE(Fader.IsFading());
    // A NaN target counts as silence, and a negative time acts like none.
    Fader.StartFade(std::nanf(""), -1.f);
    EXPECT_EQ(Fader.GetVolume(), 0.f);
    Fader.StartFade(-2.f, 1.f);
    EXPECT_EQ(Fader.GetTargetVolume(), 0.f);
    // A NaN step must not leak into the volume.
    Fader.Update(std::nanf(""));
    EXPECT_EQ(Fader.GetVolume(), 0.f);
}

TEST(MediaAudioFader, CurvesStartAndEndOnTheirVolumes)
{
    for (EAudioFaderCurve Curve : {EAudioFaderCurve::Linear, EAudioFaderCurve::Logarithmic, EAudioFaderCurve::SCurve,
                                   EAudioFaderCurve::Sin})
    {
        FAudioFader Fader;
        Fader.SetVolume(0.f);
        Fader.StartFade(1.f, 1.f, Curve);
        float Previous = 0.f;
        for (int32 Step = 0; Step < 10; ++Step)
        {
            Fader.Update(0.1f);
            EXPECT_GE(Fader.GetVolume(), Previous) << int(Curve);
            Previous = Fader.GetVolume();
        }
        // Ten steps of 0.1f need not add up to exactly 1, so a small tolerance is left.
        EXPECT_NEAR(Fader.GetVolume(), 1.f, 1e-6f) << int(Curve);
    }
}
