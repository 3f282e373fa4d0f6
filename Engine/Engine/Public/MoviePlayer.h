#pragma once

#include "CoreMinimal.h"

#include <memory>

class SWidget;

// How a loading screen shows and when it may end.
struct FLoadingScreenAttributes
{
    std::shared_ptr<SWidget> WidgetLoadingScreen;
    TArray<FString> MoviePaths;
    float MinimumLoadingScreenDisplayTime = -1.f;
    // Ends by itself once loading has finished.
    bool bAutoCompleteWhenLoadingCompletes = true;
    // Ends only after StopMovie.
    bool bWaitForManualStop = false;
    // The engine keeps ticking while the screen shows.
    bool bAllowEngineTick = false;
    bool bMoviesAreSkippable = true;

    bool IsValid() const { return WidgetLoadingScreen != nullptr || !MoviePaths.IsEmpty(); }
};

// The loading-screen player: shows a widget over the game while loading runs. No movie file is
// ever decoded here; a screen with movies only shows its widget. The screen's clock is real
// time, advanced by the engine loop through Tick.
class FMoviePlayer
{
    FLoadingScreenAttributes Attributes;
    bool bPrepared = false;
    bool bPlaying = false;
    bool bStopRequested = false;
    bool bLoadingFinished = true;
    float DisplayedTime = 0.f;

    bool CanEnd() const;
    void Finish();

public:
    static FMoviePlayer& Get();

    // Remembers the screen PlayMovie shows next; an invalid set-up (no widget, no movie) is ignored.
    void SetupLoadingScreen(const FLoadingScreenAttributes& InAttributes);
    // Shows the prepared screen; false when none is prepared.
    bool PlayMovie();
    // Asks the screen to end; it goes once its minimum display time has passed.
    void StopMovie();
    void Tick(float DeltaTime);

    // The engine's loading is done (a map load or a staged load has completed). A screen that
    // does not let the engine tick is then brought down: headless there are no frames to show
    // its remaining minimum time in, so that time counts as passed.
    void WaitForMovieToFinish();

    bool IsMovieCurrentlyPlaying() const { return bPlaying; }
    bool IsLoadingFinished() const { return bLoadingFinished; }
    float GetDisplayedTime() const { return DisplayedTime; }
    const FLoadingScreenAttributes& GetAttributes() const { return Attributes; }
    std::shared_ptr<SWidget> GetWidget() const { return bPlaying ? Attributes.WidgetLoadingScreen : nullptr; }

    // Takes the screen down and forgets the set-up (engine shutdown, tests).
    void Reset();
};

inline FMoviePlayer* GetMoviePlayer()
{
    return &FMoviePlayer::Get();
}

inline bool IsMoviePlayerEnabled()
{
    return true;
}
