/*
 * Connects the loading widget to the movie player through one module object. Each kind of screen
 * starts from NewScreen, sets its own timing and ending flags, and goes to SetupLoadingScreen; the
 * in-game one is then played at once. The module keeps no state of its own, so whatever is showing
 * lives in the movie player. A start-up step, registered while statics initialise, later runs
 * StartupModule.
 */
#include "TessaronLoadingScreen.h"

#include "EngineLoop.h"
#include "MoviePlayer.h"
#include "STessaronLoadingScreen.h"
#include "UObject/SoftObjectPath.h"

namespace
{
constexpr float StartupScreenMinimumTime = 3.f;

class FTessaronLoadingScreenModule : public ITessaronLoadingScreenModule
{
public:
    void PlayLoadingScreen(bool PlayUntilStopped, float MinimumDisplayTime) override
    {
        FLoadingScreenAttributes Screen = NewScreen();
        Screen.MinimumLoadingScreenDisplayTime = MinimumDisplayTime;
        // The two ending flags are always opposites, so a screen ends either with loading or by
        // StopLoadingScreen.
        Screen.bAutoCompleteWhenLoadingCompletes = !PlayUntilStopped;
        Screen.bWaitForManualStop = PlayUntilStopped;
        Screen.bAllowEngineTick = PlayUntilStopped;
        GetMoviePlayer()->SetupLoadingScreen(Screen);
        // The controller's staged loads run while the screen shows, so it must be up now, not
        // only at the next map load.
        GetMoviePlayer()->PlayMovie();
    }

    void StopLoadingScreen() override { GetMoviePlayer()->StopMovie(); }

    void StartupModule() override
    {
        for (const char* Path : {STessaronLoadingScreen::BackgroundTexturePath, STessaronLoadingScreen::HintTablePath, STessaronLoadingScreen::FontPath})
        {
            // The loaded objects are not kept here; Construct resolves the same paths again for
            // each widget.
            FSoftObjectPath(Path).TryLoad();
        }
        if (IsMoviePlayerEnabled())
        {
            SetupStartupScreen();
        }
    }

    void SetupStartupScreen() override
    {
        FLoadingScreenAttributes Screen = NewScreen();
        Screen.MinimumLoadingScreenDisplayTime = StartupScreenMinimumTime;
        Screen.bAutoCompleteWhenLoadingCompletes = true;
        Screen.bWaitForManualStop = false;
        Screen.bAllowEngineTick = false;
        // There is no PlayMovie here: the screen stays pending until the movie player is told to
        // play.
        GetMoviePlayer()->SetupLoadingScreen(Screen);
    }

private:
    // Every screen gets a widget of its own.
    static FLoadingScreenAttributes NewScreen()
    {
        FLoadingScreenAttributes Screen;
        const auto Widget = std::make_shared<STessaronLoadingScreen>();
        // Construct is a separate step because shared_from_this works only once make_shared has
        // handed over ownership; inside a constructor it would throw.
        Widget->Construct();
        Screen.WidgetLoadingScreen = Widget;
        Screen.bMoviesAreSkippable = true;
        return Screen;
    }
};
} // namespace

ITessaronLoadingScreenModule& ITessaronLoadingScreenModule::Get()
{
    // Created on the first call, so Get does not depend on the order in which statics of other
    // source files initialise.
    static FTessaronLoadingScreenModule Module;
    return Module;
}

namespace
{
// The module starts with the engine, once the content is mounted.
[[maybe_unused]] const bool GStartsWithTheEngine = (FEngineLoop::AddStartupStep("loading screen", [](FString&) {
                                                        ITessaronLoadingScreenModule::Get().StartupModule();
                                                        return true;
                                                    }),
                                                    true);
} // namespace
