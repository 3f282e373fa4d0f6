/*
 * Runs a loading screen as a set of flags: SetupLoadingScreen arms it, PlayMovie starts it, and
 * Tick, StopMovie or WaitForMovieToFinish ends it through Finish once CanEnd agrees.
 */
#include "MoviePlayer.h"

#include "Math/MathUtility.h"

FMoviePlayer& FMoviePlayer::Get()
{
    static FMoviePlayer Instance;
    return Instance;
}

void FMoviePlayer::SetupLoadingScreen(const FLoadingScreenAttributes& InAttributes)
{
    if (!InAttributes.IsValid())
    {
        return;
    }
    Attributes = InAttributes;
    bPrepared = true;
}

bool FMoviePlayer::PlayMovie()
{
    if (!bPrepared)
    {
        return false;
    }
    // One setup serves one play; PlayMovie then fails until SetupLoadingScreen accepts valid
    // attributes again.
    bPrepared = false;
    bPlaying = true;
    bStopRequested = false;
    bLoadingFinished = false;
    DisplayedTime = 0.f;
    return true;
}

void FMoviePlayer::StopMovie()
{
    if (!bPlaying)
    {
        return;
    }
    bStopRequested = true;
    if (CanEnd())
    {
        Finish();
    }
}

bool FMoviePlayer::CanEnd() const
{
    // The minimum time outranks a stop request: with a minimum of 2 seconds, a stop at 0.5 stays
    // pending in bStopRequested until Tick brings DisplayedTime to 2.
    if (DisplayedTime < Attributes.MinimumLoadingScreenDisplayTime)
    {
        return false;
    }
    if (Attributes.bWaitForManualStop)
    {
        return bStopRequested;
    }
    return bStopRequested || (Attributes.bAutoCompleteWhenLoadingCompletes && bLoadingFinished);
}

void FMoviePlayer::Finish()
{
    bPlaying = false;
    bStopRequested = false;
    bLoadingFinished = true;
}

void FMoviePlayer::Tick(float DeltaTime)
{
    if (!bPlaying)
    {
        return;
    }
    if (DeltaTime > 0.f)
    {
        DisplayedTime += DeltaTime;
    }
    if (CanEnd())
    {
        Finish();
    }
}

void FMoviePlayer::WaitForMovieToFinish()
{
    if (!bPlaying)
    {
        return;
    }
    bLoadingFinished = true;
    // Credits the minimum time at once, so only the stop and completion rules in CanEnd are left
    // to decide.
    if (!Attributes.bAllowEngineTick && !Attributes.bWaitForManualStop)
    {
        DisplayedTime = FMath::Max(DisplayedTime, Attributes.MinimumLoadingScreenDisplayTime);
    }
    if (CanEnd())
    {
        Finish();
    }
}

void FMoviePlayer::Reset()
{
    *this = FMoviePlayer();
}
