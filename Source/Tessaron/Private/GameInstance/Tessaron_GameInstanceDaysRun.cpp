/*
 * Plays the campaign for a set number of days without a player and reports on the result.
 * BeginDaysRun resets the run's state and then loads a save or sets the seed. After that
 * TickDaysRun is called again and again: it answers Starting until the level is ready, then
 * Running, and ends with Done, Stalled or Refused. A tick that sees a new year raises a flag,
 * which TakeDaysRunYear collects. DaysRunFramesWaiting counts first the frames before the start
 * and later the frames without a new day, so it is reset between the two.
 */
#include "GameInstance/Tessaron_GameInstance.h"
#include "AI/FamilyAISummary.h"
#include "Locations/EconomySummary.h"

#include "Characters/CharacterBase.h"
#include "Events/Tessaron_EventManager.h"
#include "GameInstance/Tessaron_SaveGame.h"
#include "Map/MapManager.h"
#include "Prompts/ActionPromptManager.h"
#include "Prompts/NotificationsSystem.h"
#include "Strategy/DaySettings.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Widgets/MapWidgetSummary.h"
#include "World.h"

#include <cmath>

namespace
{
// The loading stages of the default campaign take a few dozen frames; far more means a stage
// waits for something that never comes.
constexpr int32 MaxFramesToStart = 20000;
// At one in-game hour a frame, a clock that stays on one day this long is held.
constexpr int32 HeldDaysBeforeStall = 10;

// Set once, on the tick that finds the campaign ready. Later ticks do not set it again, so a
// change of mode after the start stays in force.
constexpr ECastrelTimeMode FastestTimeMode = ECastrelTimeMode::FourTimes;
} // namespace

ATessaron_GameState* UTessaron_GameInstance::GetDaysRunGameState() const
{
    // Null without a world, and also when the level's game state is of another class, so callers
    // have to test the result.
    UWorld* World = GetWorld();
    return World ? World->GetGameState<ATessaron_GameState>() : nullptr;
}

FString UTessaron_GameInstance::GetDaysRunDateText(int32 DateInDays) const
{
    int32 Year = 0;
    int32 Month = 1;
    int32 Day = 0;
    UDaySettings::GetBirthdayData(this, FTessaronDate(DateInDays), Year, Month, Day);
    return FString::Printf("%04d-%02d-%02d", Year, Month, Day);
}

bool UTessaron_GameInstance::BeginDaysRun(const FLaunchOptions& Options, FString& OutError)
{
    // Reset before anything can fail: after a failed begin GetDaysRunDaysPlayed then gives 0 and
    // not a figure from an earlier run.
    bDaysRunStarted = false;
    bDaysRunNewYear = false;
    DaysRunTarget = Options.Days;
    DaysRunSeed = Options.Seed;
    DaysRunFramesWaiting = 0;
    // Nobody sits at the screen: the player's events are answered as an AI family's would be.
    ATessaron_EventManager::SetAnswerPlayerEvents(true);
    if (!GetDaysRunGameState())
    {
        OutError = "the level has no campaign game state (ATessaron_GameState): check GlobalDefaultGameMode of the "
                   "Engine ini and the game mode's GameStateClass";
        return false;
    }
    // A loaded campaign returns from here, so the seed below is applied to a new campaign alone.
    if (!Options.LoadSlot.IsEmpty())
    {
        return UTessaron_SaveGame::LoadGameWithReason(this, Options.LoadSlot, OutError);
    }
    if (Options.bHasSeed)
    {
        GetDaysRunGameState()->ConflictResolutionSeed = Options.Seed;
    }
    return true;
}

// Gives the frame length at which one frame covers one TimerDelay at the highest multiplier. With
// a TimerDelay of 2 and multipliers 1, 2 and 4 this is 2 / 4 = 0.5 seconds. Until the level has
// its game state, the class defaults supply the numbers.
float UTessaron_GameInstance::GetDaysRunFrameSeconds() const
{
    const ATessaron_GameState* Defaults = GetDefault<ATessaron_GameState>();
    if (const ATessaron_GameState* GameState = GetDaysRunGameState())
    {
        Defaults = GameState;
    }
    const float Fastest = FMath::Max(Defaults->NormalMultiplier, FMath::Max(Defaults->TwoTimesMultiplier, Defaults->FourTimesMultiplier));
    const float Seconds = Defaults->TimerDelay / Fastest;
    // A multiplier of 0 makes the division infinite or not a number, and a delay of 0 gives 0;
    // such results fall back to the parent's frame length. The class name in the call is needed,
    // as without it the method would call itself.
    return Seconds > 0.f && std::isfinite(Seconds) ? Seconds : UGameInstance::GetDaysRunFrameSeconds();
}

// The order of the steps matters: wait for the start, answer prompts, play a battle, test the
// target, note a new year, and last see whether the day has moved. Each of the early returns keeps
// the later steps from judging a clock that has good reason to stand still.
EDaysRunState UTessaron_GameInstance::TickDaysRun(FString& OutMessage)
{
    ATessaron_GameState* GameState = GetDaysRunGameState();
    UWorld* World = GetWorld();
    auto* Controller = World ? World->GetFirstPlayerController<AStrategyPlayerController>() : nullptr;
    if (!bDaysRunStarted)
    {
        // The start needs all of these at once, since a controller can be ready while a save is
        // still being restored. The wait is counted in calls, so call 20001 is the first to report
        // a stall.
        if (!GameState || !Controller || !Controller->IsFullyInitialized() || IsLoading())
        {
            if (++DaysRunFramesWaiting > MaxFramesToStart)
            {
                OutMessage = FString::Printf("the campaign did not start within %d frames: %s", MaxFramesToStart,
                                             !GameState    ? "the level has no campaign game state"
                                             : !Controller ? "the level has no strategy player controller"
                                             : IsLoading() ? "the save is still being restored"
                                                           : "the controller's loading stages did not finish");
                return EDaysRunState::Stalled;
            }
            return EDaysRunState::Starting;
        }
        bDaysRunStarted = true;
        DaysRunFramesWaiting = 0;
        // The start day is read after loading has finished, so the days already in a save do not
        // count as played. A save at day 400 with a target of 30 is done at day 430.
        DaysRunStartDay = GameState->GetTotalDays();
        DaysRunLastDay = DaysRunStartDay;
        DaysRunLastYear = GameState->Years;
        GameState->SetTimeMode(FastestTimeMode);
    }
    // Before the start a null game state means waiting; once the run is under way it ends the run.
    if (!GameState)
    {
        OutMessage = "the campaign game state is gone";
        return EDaysRunState::Refused;
    }
    // Nobody answers the immediate prompts of a run without a player: the prompts' own answers do.
    if (UActionPromptManager* Prompts = Controller ? Controller->ActionPromptManager : nullptr)
    {
        // Repeated on each tick, so a prompt manager that appears later in the run gets the
        // setting too.
        Prompts->SetAnswersNowPrompts(true);
        if (!Prompts->CheckHeadlessClock(OutMessage))
        {
            return EDaysRunState::Stalled;
        }
    }
    // Nobody sits at the set-up screen: the player's conflict is fought by the battle tree, and
    // the campaign clock waits while the battle runs.
    bool Fighting = false;
    if (!GameState->PlayHeadlessBattle(Fighting, OutMessage))
    {
        return EDaysRunState::Stalled;
    }
    GameState->AnswerConflictSetup();
    // Battle frames clear the waiting counter, because the held clock would otherwise look like a
    // stall in a long battle. Returning here also keeps the run from being reported as done in the
    // middle of a fight.
    if (Fighting)
    {
        DaysRunFramesWaiting = 0;
        return EDaysRunState::Running;
    }
    // Uses "at least" because the clock may pass more than one day between two calls. A target of
    // 0 is met by the first tick that gets this far.
    if (GetDaysRunDaysPlayed() >= DaysRunTarget)
    {
        return EDaysRunState::Done;
    }
    // The flag stays up until TakeDaysRunYear collects it; two new years without a call in between
    // are reported as one.
    if (GameState->Years != DaysRunLastYear)
    {
        DaysRunLastYear = GameState->Years;
        bDaysRunNewYear = true;
    }
    // A new day restarts the count, so DaysRunFramesWaiting measures the frames since the day last
    // changed.
    if (GameState->GetTotalDays() != DaysRunLastDay)
    {
        DaysRunLastDay = GameState->GetTotalDays();
        DaysRunFramesWaiting = 0;
        return EDaysRunState::Running;
    }
    // With 24 hours per day the limit is 10 * 24 = 240 frames, and the 241st frame without a new
    // day is a stall. The lower bound of 1 keeps HoursPerDay 0 from making the limit 0, which
    // would stop the run on its first waiting frame.
    const int32 FramesPerDay = FMath::Max(GameState->HoursPerDay, 1);
    if (++DaysRunFramesWaiting > HeldDaysBeforeStall * FramesPerDay)
    {
        const FString Reason = GetDaysRunHoldReason();
        OutMessage = FString::Printf("the clock stood still for %d in-game days at %s: %s", HeldDaysBeforeStall,
                                     *GetDaysRunDateText(GameState->GetTotalDays()),
                                     Reason.IsEmpty() ? "the clock does not run (check TimerDelay, the multipliers and HoursPerDay)" : *Reason);
        return EDaysRunState::Stalled;
    }
    return EDaysRunState::Running;
}

// Names the first cause that applies, so a state that does not tick hides an open widget or a
// paused mode behind it. An empty result means none of these causes was found, and TickDaysRun
// then puts its own text about the clock settings in its place.
FString UTessaron_GameInstance::GetDaysRunHoldReason() const
{
    const ATessaron_GameState* GameState = GetDaysRunGameState();
    if (!GameState)
    {
        return "there is no campaign game state";
    }
    if (!GameState->IsActorTickEnabled())
    {
        return "the campaign game state does not tick: its clock starts at the first state change, which has not come";
    }
    if (!GameState->InDefaultState)
    {
        return "a state other than the map's default state is current and waits for the player";
    }
    if (!GameState->TimePausedWidgets.IsEmpty())
    {
        return FString::Printf("%d open widget(s) hold the clock and wait for the player", GameState->TimePausedWidgets.Num());
    }
    if (GameState->GetEffectiveTimeMode() == ECastrelTimeMode::Paused)
    {
        return "the time mode is paused";
    }
    return FString();
}

int32 UTessaron_GameInstance::GetDaysRunDaysPlayed() const
{
    const ATessaron_GameState* GameState = GetDaysRunGameState();
    // DaysRunStartDay holds a usable value once the run has started; before that the difference
    // would be meaningless, so 0 is returned.
    return bDaysRunStarted && GameState ? GameState->GetTotalDays() - DaysRunStartDay : 0;
}

// Collecting the year lowers the flag, so one new year gives true once. Without a game state the
// flag is left up for a later call, since no date can be given yet. The date is that of the call,
// not of the tick that saw the year change.
bool UTessaron_GameInstance::TakeDaysRunYear(FString& OutDate)
{
    const ATessaron_GameState* GameState = GetDaysRunGameState();
    if (!bDaysRunNewYear || !GameState)
    {
        return false;
    }
    bDaysRunNewYear = false;
    OutDate = GetDaysRunDateText(GameState->GetTotalDays());
    return true;
}

void UTessaron_GameInstance::GetDaysRunSummary(TArray<FString>& OutLines) const
{
    const ATessaron_GameState* GameState = GetDaysRunGameState();
    OutLines.Add(FString::Printf("seed: %d", DaysRunSeed));
    // The seed is known without a level; the rest of the report needs the game state.
    if (!GameState)
    {
        return;
    }
    OutLines.Add(FString::Printf("start date: %s", *GetDaysRunDateText(DaysRunStartDay)));
    OutLines.Add(FString::Printf("end date: %s", *GetDaysRunDateText(GameState->GetTotalDays())));
    OutLines.Add(FString::Printf("days run: %d", GetDaysRunDaysPlayed()));
    // Born in this campaign: the birthday is on or after the campaign's first day.
    int32 Born = 0;
    // The dead are searched too, so that someone born and lost within the campaign still counts.
    // The limit is StartTotalDays and not DaysRunStartDay: after loading a save, births from
    // before the load are included.
    for (const TArray<UCharacterBase*>* List : {&Characters, &DeadCharacters})
    {
        for (const UCharacterBase* Character : *List)
        {
            Born += IsValid(Character) && Character->Birthday.DateInDays >= GameState->StartTotalDays ? 1 : 0;
        }
    }
    OutLines.Add(FString::Printf("characters alive: %d", Characters.Num()));
    OutLines.Add(FString::Printf("characters born: %d", Born));
    OutLines.Add(FString::Printf("characters died: %d", DeadCharacters.Num()));
    GetCharacterRunSummary(OutLines);
    GetDelegationRunSummary(OutLines);
    GetFamilyEventSummary(OutLines);
    GetDiplomacySummary(OutLines);
    GetSpySummary(OutLines);
    FamilyAISummary::GetLines(*this, OutLines);
    GetFamilyProgressSummary(OutLines);
    GameState->GetConflictSummary(OutLines);
    const UWorld* World = GetWorld();
    // The map's own lines.
    const auto* MapController = World ? World->GetFirstPlayerController<AStrategyPlayerController>() : nullptr;
    // Without a controller or a map manager these three sets of lines are left out and the report
    // goes on.
    if (const AMapManager* Map = MapController ? MapController->MapManager.Get() : nullptr)
    {
        Map->GetMapSummary(OutLines);
        TessaronEconomySummary::GetLines(*Map, MapController->GetPlayerFamilyBase(), OutLines);
        MapWidgetSummary::GetLines(*MapController, OutLines);
    }
    if (GameState->NotificationsSystem)
    {
        GameState->NotificationsSystem->GetRunSummary(OutLines);
    }
    if (const auto* Controller = World ? World->GetFirstPlayerController<AStrategyPlayerController>() : nullptr; Controller && Controller->ActionPromptManager)
    {
        Controller->ActionPromptManager->GetRunSummary(OutLines);
    }
}

bool UTessaron_GameInstance::SaveDaysRun(const FString& Slot, FString& OutError)
{
    if (!UTessaron_SaveGame::SaveGame(this, Slot, false))
    {
        OutError = FString::Printf("the campaign could not be written to the save slot \"%s\" (see the log)", *Slot);
        return false;
    }
    return true;
}

// Puts the run back to not started, even when the load then fails. The next tick waits for the
// level again and takes a new start day from the loaded campaign. As the target is now 0, that run
// is done as soon as it is ready and no battle is being fought.
bool UTessaron_GameInstance::LoadDaysRun(const FString& Slot, FString& OutError)
{
    bDaysRunStarted = false;
    bDaysRunNewYear = false;
    DaysRunTarget = 0;
    DaysRunFramesWaiting = 0;
    return UTessaron_SaveGame::LoadGameWithReason(this, Slot, OutError);
}
