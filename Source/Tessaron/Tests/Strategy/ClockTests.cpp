/*
 * Checks the campaign clock in small steps: a test sets the date, timer, mode or multipliers on
 * State, calls a getter, an hour step or a frame, then compares fields and the shared log. Most
 * tests loop over a table of cases on one State, so a case has to set again whatever an earlier
 * one may have changed and empty the log before it acts. With the default settings an hour is 0.05
 * seconds of clock time, so a frame of 0.1 runs two hours. Months and days count from 0, and a
 * year is 31 + 28 + 31 = 90 days.
 */
#include "AudioDevice.h"
#include "ClockWorld.h"
#include "GameInstance/Tessaron_SaveGame.h"
#include "Sound.h"

#include <cmath>
#include <functional>
#include <limits>

namespace
{
using FLines = std::vector<std::string>;
// Comparisons such as NaN <= 0 are false, so a guard written that way lets NaN through; the tables
// below therefore try it beside zero and negative values.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// A mode read from saved bytes can hold a number that no enumerator has, and the clock has to cope
// with it.
ECastrelTimeMode OutsideTheEnum()
{
    return static_cast<ECastrelTimeMode>(9);
}

// Counts by the start of the line, so "Hour " finds the hour events whatever their date.
int32 CountOf(const FLines& Log, const std::string& Prefix)
{
    int32 Count = 0;
    for (const std::string& Line : Log)
    {
        Count += Line.starts_with(Prefix) ? 1 : 0;
    }
    return Count;
}
} // namespace

using ClockTest = FClockWorldTest;

// Reads the class default object, with no world or fixture, so these are the values before any
// set-up. An OldTimeMode of Normal means the first toggle out of the pause resumes at normal
// speed.
TEST(ClockDefaults, ANewGameStateIsPausedAtDayZeroAndDoesNotTick)
{
    const ATessaron_GameState* Defaults = ATessaron_GameState::StaticClass()->GetDefaultObject<ATessaron_GameState>();
    EXPECT_EQ(Defaults->TimeMode, ECastrelTimeMode::Paused);
    EXPECT_EQ(Defaults->OldTimeMode, ECastrelTimeMode::Normal);
    EXPECT_FLOAT_EQ(Defaults->TimerDelay, 0.05f);
    EXPECT_EQ(Defaults->HoursPerDay, 24);
    EXPECT_FLOAT_EQ(Defaults->NormalMultiplier, 1.f);
    EXPECT_FLOAT_EQ(Defaults->TwoTimesMultiplier, 2.f);
    EXPECT_FLOAT_EQ(Defaults->FourTimesMultiplier, 4.f);
    EXPECT_EQ(Defaults->TotalDays.DateInDays, 0);
    EXPECT_FALSE(Defaults->IsActorTickEnabled());
}

// The carries are finished before the first broadcast: stepping from 960-2-30 23, even the hour
// event already says 961-0-0 0. The order is hour, day, event checks, month, year, and a listener
// may depend on it.
TEST_F(ClockTest, AnHourStepCarriesAndBroadcastsTheValuesAfterAllCarries)
{
    const struct
    {
        int32 Year, Month, Day, Hour;
        FLines Expected;
        // Expected growth of the running totals. The month outside the table adds a month but no
        // day, because its hour goes from 5 to 6 without passing midnight.
        int32 DaysAdded, MonthsAdded;
    } Cases[] = {
        {960, 0, 5, 10, {"Hour 960-0-5 11", "Events"}, 0, 0},
        {960, 0, 5, 23, {"Hour 960-0-6 0", "Day 960-0-6 0", "Events"}, 1, 0},
        {960, 0, 30, 23, {"Hour 960-1-0 0", "Day 960-1-0 0", "Events", "Month 960-1-0 0"}, 1, 1},
        // The last hour of the year.
        {960, 2, 30, 23, {"Hour 961-0-0 0", "Day 961-0-0 0", "Events", "Month 961-0-0 0", "Year 961-0-0 0"}, 1, 1},
        // A month outside the table is 0 days long and rolls over at the next hour.
        {960, 7, 3, 5, {"Hour 961-0-0 6", "Events", "Month 961-0-0 6", "Year 961-0-0 6"}, 0, 1},
    };
    for (const auto& Case : Cases)
    {
        SetDate(Case.Year, Case.Month, Case.Day, Case.Hour);
        // 500 and 20 don't match the case's date, so the test passes only if the totals are
        // stepped by one and not worked out again from the calendar.
        State->TotalDays.DateInDays = 500;
        State->TotalMonths = 20;
        TakeLog();
        State->AdvanceHour();
        EXPECT_EQ(TakeLog(), Case.Expected) << Case.Year << "-" << Case.Month << "-" << Case.Day << " " << Case.Hour;
        EXPECT_EQ(State->TotalDays.DateInDays, 500 + Case.DaysAdded);
        EXPECT_EQ(State->TotalMonths, 20 + Case.MonthsAdded);
    }
}

// Frame time x NormalMultiplier is added to the timer and split into whole hours and a rest. With
// 0.05 per hour, 0.12 gives two hours and leaves 0.02. The time delta is the frame's own share in
// hours, 0.12 / 0.05 = 2.4, and leaves out what the timer held before: 0.03 on top of 0.03 runs
// one hour but reports 0.6.
TEST_F(ClockTest, AFrameRunsEveryWholeHourItsClockTimeHoldsWithTheTimerAtZero)
{
    const struct
    {
        float Timer, NormalMultiplier, DeltaSeconds;
        int32 Hours;
        float TimerAfter, TimeDelta;
    } Cases[] = {
        {0.f, 1.f, 0.12f, 2, 0.02f, 2.4f},
        {0.f, 1.f, 0.049f, 0, 0.049f, 0.98f},
        {0.03f, 1.f, 0.03f, 1, 0.01f, 0.6f},
        {0.f, 2.f, 0.06f, 2, 0.02f, 2.4f},   // clock time is frame time x NormalMultiplier
        {0.f, 1.f, 1.21f, 24, 0.01f, 24.2f}, // a whole day in one frame
        // A broken saved timer starts the hour afresh.
        {NaN, 1.f, 0.12f, 2, 0.02f, 2.4f},
        {-3.f, 1.f, 0.12f, 2, 0.02f, 2.4f},
    };
    for (const auto& Case : Cases)
    {
        SetDate(960, 0, 0, 0);
        State->Timer = Case.Timer;
        State->NormalMultiplier = Case.NormalMultiplier;
        State->TimersSeenByHours.Empty();
        Listener->TimeDeltas.Empty();
        TakeLog();
        Frame(Case.DeltaSeconds);
        const FLines Log = TakeLog();
        EXPECT_EQ(CountOf(Log, "Hour "), Case.Hours) << Case.DeltaSeconds;
        EXPECT_NEAR(State->Timer, Case.TimerAfter, 1e-5f) << Case.DeltaSeconds;
        // One time event per frame, however many hours it held; the 0.049 case sends one with no
        // hour completed.
        ASSERT_EQ(Listener->TimeDeltas.Num(), 1);
        EXPECT_NEAR(Listener->TimeDeltas[0], Case.TimeDelta, 1e-4f);
        // Code called from an hour step sees a timer of 0, also in a frame of 24 hours; the rest
        // is stored after the last step.
        for (const float Seen : State->TimersSeenByHours)
        {
            EXPECT_EQ(Seen, 0.f);
        }
    }
}

// A delay or multiplier that is zero, negative or NaN stops the clock without touching date or
// timer. With usable settings the same 0.5 second frame would run 0.5 / 0.05 = 10 hours. In the
// last case the largest float x 4 becomes infinite, which has no countable number of hours.
TEST_F(ClockTest, AClockThatCannotRunAdvancesNothing)
{
    const struct
    {
        const char* Name;
        float TimerDelay, NormalMultiplier, DeltaSeconds;
    } Cases[] = {
        {"TimerDelay 0", 0.f, 1.f, 0.5f},    {"TimerDelay -1", -1.f, 1.f, 0.5f},  {"TimerDelay NaN", NaN, 1.f, 0.5f},
        {"NormalMultiplier 0", 0.05f, 0.f, 0.5f}, {"NormalMultiplier -2", 0.05f, -2.f, 0.5f},
        {"NormalMultiplier NaN", 0.05f, NaN, 0.5f}, {"no frame time", 0.05f, 1.f, 0.f},
        {"clock time beyond a float", 0.05f, std::numeric_limits<float>::max(), 4.f},
    };
    AClockTestDayCycleActor* Actor = World->SpawnActor<AClockTestDayCycleActor>();
    // Registered so that a push of the time of day would be noticed. Its list and the time deltas
    // aren't emptied between cases, since a single entry is already a failure.
    State->DayNightCycleActors.Add(Actor);
    for (const auto& Case : Cases)
    {
        State->TimerDelay = Case.TimerDelay;
        State->NormalMultiplier = Case.NormalMultiplier;
        SetDate(960, 0, 0, 0);
        State->Timer = 0.f;
        TakeLog();
        Frame(Case.DeltaSeconds);
        EXPECT_EQ(TakeLog(), FLines()) << Case.Name;
        EXPECT_EQ(State->Hours, 0) << Case.Name;
        EXPECT_EQ(State->Timer, 0.f) << Case.Name;
        EXPECT_TRUE(Listener->TimeDeltas.IsEmpty()) << Case.Name;
        EXPECT_TRUE(Actor->Received.IsEmpty()) << Case.Name;
    }
}

// A day lasts HoursPerDay x TimerDelay / NormalMultiplier seconds: 24 x 0.05 = 1.2, or 0.6 at
// multiplier 2. Progress is (6 x 0.05 + 0.025) / multiplier. The time left is in hours, not
// seconds: 24 - 6.5 = 17.5, so the multiplier doesn't change it. The time of day is progress / day
// length, a fraction. Settings that would make these divisions meaningless give 0 for all four.
TEST_F(ClockTest, ClockGettersAreZeroWhileTheClockCannotRun)
{
    const struct
    {
        const char* Name;
        float TimerDelay, NormalMultiplier;
        int32 HoursPerDay;
        float OneDay, Progress, TimeLeft, TimeOfDay;
    } Cases[] = {
        // Hour 6 and half an hour of clock time.
        {"normal", 0.05f, 1.f, 24, 1.2f, 0.325f, 17.5f, 0.325f / 1.2f},
        {"faster clock", 0.05f, 2.f, 24, 0.6f, 0.1625f, 17.5f, 0.325f / 1.2f},
        {"short day", 0.05f, 1.f, 8, 0.4f, 0.325f, 1.5f, 0.325f / 0.4f},
        {"TimerDelay 0", 0.f, 1.f, 24, 0.f, 0.f, 0.f, 0.f},
        {"TimerDelay -1", -1.f, 1.f, 24, 0.f, 0.f, 0.f, 0.f},
        {"TimerDelay NaN", NaN, 1.f, 24, 0.f, 0.f, 0.f, 0.f},
        {"NormalMultiplier 0", 0.05f, 0.f, 24, 0.f, 0.f, 0.f, 0.f},
        {"NormalMultiplier -1", 0.05f, -1.f, 24, 0.f, 0.f, 0.f, 0.f},
        {"HoursPerDay 0", 0.05f, 1.f, 0, 0.f, 0.f, 0.f, 0.f},
        {"HoursPerDay -24", 0.05f, 1.f, -24, 0.f, 0.f, 0.f, 0.f},
    };
    for (const auto& Case : Cases)
    {
        State->TimerDelay = Case.TimerDelay;
        State->NormalMultiplier = Case.NormalMultiplier;
        State->HoursPerDay = Case.HoursPerDay;
        State->Hours = 6;
        State->Timer = 0.025f;
        EXPECT_NEAR(State->GetOneDayDurationInSeconds(), Case.OneDay, 1e-5f) << Case.Name;
        EXPECT_NEAR(State->GetDayProgressInSeconds(), Case.Progress, 1e-5f) << Case.Name;
        EXPECT_NEAR(State->GetTimeLeftInDay(), Case.TimeLeft, 1e-5f) << Case.Name;
        EXPECT_NEAR(State->GetTimeOfDayAsFloat(), Case.TimeOfDay, 1e-5f) << Case.Name;
    }
}

// The plain difference would overflow in the last two cases, which is undefined for signed
// integers in C++. The result stops at the limit instead: the maximum minus -5 stays the maximum.
TEST_F(ClockTest, DaysSinceTheStartDoNotOverflow)
{
    const struct
    {
        int32 Today, Start, Expected;
    } Cases[] = {
        {86410, 86400, 10},
        {86400, 86400, 0},
        {std::numeric_limits<int32>::max(), -5, std::numeric_limits<int32>::max()},
        {std::numeric_limits<int32>::min(), 5, std::numeric_limits<int32>::min()},
    };
    for (const auto& Case : Cases)
    {
        State->TotalDays.DateInDays = Case.Today;
        State->StartTotalDays = Case.Start;
        EXPECT_EQ(State->GetStartTotalDays(), Case.Expected) << Case.Today << " " << Case.Start;
    }
}

// The dilation moves by 2 per second of frame time and stops at the target: from 0.5, a frame of
// 0.1 gives 0.7, then 0.9, then 1.0 and not 1.1. A dilation of 0 counts as not yet set and takes
// the target at once, which is why the first step of a case lands on it directly.
TEST_F(ClockTest, TheTimeDilationRampsTowardTheTargetOfEachModeAndHold)
{
    struct FStep
    {
        ECastrelTimeMode Mode;
        bool Held;
        float DeltaSeconds;
        float Dilation;
    };
    // The steps of a case build on each other, so their order matters. The fast target is the
    // mode's multiplier over the normal one: 4 / 2 = 2 in the third case. A normal multiplier of 0
    // can't be divided by and gives 1.
    const struct
    {
        const char* Name;
        float NormalMultiplier;
        std::vector<FStep> Steps;
    } Cases[] = {
        {"paused idles at half speed; a hold ramps to normal speed",
         1.f,
         {{ECastrelTimeMode::Paused, false, 0.1f, 0.5f},
          {ECastrelTimeMode::Paused, true, 0.1f, 0.7f},
          {ECastrelTimeMode::Paused, true, 0.1f, 0.9f},
          {ECastrelTimeMode::Paused, true, 0.1f, 1.0f},
          {ECastrelTimeMode::Paused, true, 0.1f, 1.0f},
          {ECastrelTimeMode::Paused, false, 0.05f, 0.9f}}},
        {"fast modes run at their multiplier's ratio",
         1.f,
         {{ECastrelTimeMode::FourTimes, false, 0.1f, 4.f},
          {ECastrelTimeMode::Normal, false, 0.5f, 3.f},
          {ECastrelTimeMode::Half, false, 1.5f, 1.f},
          {ECastrelTimeMode::TwoTimes, false, 0.2f, 1.4f},
          {ECastrelTimeMode::TwoTimes, false, 0.5f, 2.f}}},
        {"the ratio is to the normal multiplier", 2.f, {{ECastrelTimeMode::FourTimes, false, 0.1f, 2.f}}},
        {"no usable ratio keeps normal speed", 0.f, {{ECastrelTimeMode::FourTimes, false, 0.1f, 1.f}}},
        {"a saved mode outside the enum idles like Paused", 1.f, {{OutsideTheEnum(), false, 0.1f, 0.5f}}},
    };
    for (const auto& Case : Cases)
    {
        // Back to the unset value, so that a case doesn't ramp from where the previous one ended.
        State->TimeDilation = 0.f;
        State->NormalMultiplier = Case.NormalMultiplier;
        for (size_t Index = 0; Index < Case.Steps.size(); ++Index)
        {
            const FStep& Step = Case.Steps[Index];
            State->TimeMode = Step.Mode;
            State->InDefaultState = !Step.Held;
            Frame(Step.DeltaSeconds);
            EXPECT_NEAR(State->TimeDilation, Step.Dilation, 1e-5f) << Case.Name << ", step " << Index;
            // The state's own value and the one applied to the world have to agree after each
            // frame.
            EXPECT_NEAR(WorldDilation(), Step.Dilation, 1e-5f) << Case.Name << ", step " << Index;
        }
    }
}

// A toggle while running stores the mode in OldTimeMode and pauses; while paused it returns to the
// stored mode. A forced pause stores the current mode even if that is Paused. So from TwoTimes,
// "FFT" first stores TwoTimes, then overwrites it with Paused, and the toggle, finding no speed to
// resume, falls back to Normal.
TEST_F(ClockTest, TimeModeChangesRememberTheSpeedToResume)
{
    // T: toggle, F: forced pause, N/H/2/4/P/X: set Normal, Half, TwoTimes, FourTimes, Paused,
    // a value outside the enum.
    const auto ModeOf = [](char Code) {
        switch (Code)
        {
        case 'N': return ECastrelTimeMode::Normal;
        case 'H': return ECastrelTimeMode::Half;
        case '2': return ECastrelTimeMode::TwoTimes;
        case '4': return ECastrelTimeMode::FourTimes;
        case 'P': return ECastrelTimeMode::Paused;
        default: return OutsideTheEnum();
        }
    };
    const struct
    {
        char Mode, OldMode;
        const char* Operations;
        ECastrelTimeMode Expected, ExpectedOld;
        // Broadcasts in order, with the mode as a number. An empty list means that setting Paused
        // on a clock already paused, or in an unknown mode, is silent.
        FLines Events;
    } Cases[] = {
        {'2', 'N', "T", ECastrelTimeMode::Paused, ECastrelTimeMode::TwoTimes, {"TimeMode 4"}},
        {'2', 'N', "TT", ECastrelTimeMode::TwoTimes, ECastrelTimeMode::TwoTimes, {"TimeMode 4", "TimeMode 2"}},
        {'2', 'N', "FFT", ECastrelTimeMode::Normal, ECastrelTimeMode::Paused, {"TimeMode 4", "TimeMode 4", "TimeMode 0"}},
        {'P', 'N', "P", ECastrelTimeMode::Paused, ECastrelTimeMode::Normal, {}},
        {'N', 'N', "4P", ECastrelTimeMode::Paused, ECastrelTimeMode::FourTimes, {"TimeMode 3", "TimeMode 4"}},
        {'P', '4', "T", ECastrelTimeMode::FourTimes, ECastrelTimeMode::FourTimes, {"TimeMode 3"}},
        {'P', 'N', "H", ECastrelTimeMode::Half, ECastrelTimeMode::Normal, {"TimeMode 1"}},
        // Saved bytes outside the enum count as Paused.
        {'X', 'X', "T", ECastrelTimeMode::Normal, OutsideTheEnum(), {"TimeMode 0"}},
        {'X', '2', "T", ECastrelTimeMode::TwoTimes, ECastrelTimeMode::TwoTimes, {"TimeMode 2"}},
        {'X', 'N', "P", ECastrelTimeMode::Paused, ECastrelTimeMode::Normal, {}},
        {'N', 'N', "X", ECastrelTimeMode::Paused, ECastrelTimeMode::Normal, {"TimeMode 4"}},
    };
    // Both modes are written straight to the fields, as a loaded save could leave them, so the
    // set-up sends no event.
    for (const auto& Case : Cases)
    {
        State->TimeMode = ModeOf(Case.Mode);
        State->OldTimeMode = ModeOf(Case.OldMode);
        TakeLog();
        for (const char* Operation = Case.Operations; *Operation; ++Operation)
        {
            if (*Operation == 'T' || *Operation == 'F')
            {
                State->ToggleTimeMode(*Operation == 'F');
            }
            else
            {
                State->SetTimeMode(ModeOf(*Operation));
            }
        }
        EXPECT_EQ(State->TimeMode, Case.Expected) << Case.Mode << " " << Case.Operations;
        EXPECT_EQ(State->OldTimeMode, Case.ExpectedOld) << Case.Mode << " " << Case.Operations;
        EXPECT_EQ(TakeLog(), Case.Events) << Case.Mode << " " << Case.Operations;
    }
}

// A hold changes the effective mode and leaves TimeMode alone, so the chosen speed is still there
// once the reason is gone. The paused widgets behave as a set: adding one twice counts once, and a
// single removal releases the clock.
TEST_F(ClockTest, EachPauseReasonHoldsTheClock)
{
    UUserWidget* Widget = CreateWidget<UClockTestWidget>(GameInstance);
    UUserWidget* Other = CreateWidget<UClockTestWidget>(GameInstance);
    ASSERT_TRUE(Widget && Other);
    UClockTestPrompts* Prompts = NewObject<UClockTestPrompts>(State);
    AFiefdom* Fiefdom = World->SpawnActor<AFiefdom>();
    const struct
    {
        const char* Name;
        // The lambdas capture the test's locals by reference, which is fine as they run inside
        // this function.
        std::function<void()> Arrange;
        bool Held;
    } Cases[] = {
        {"default state, no widget", [] {}, false},
        {"another state is current", [this] { State->InDefaultState = false; }, true},
        {"a time-pausing widget", [&] { State->AddTimePausedWidget(Widget); }, true},
        {"a widget added twice is removed at once",
         [&] {
             State->AddTimePausedWidget(Widget);
             State->AddTimePausedWidget(Widget);
             State->RemoveTimePausedWidget(Widget);
         },
         false},
        {"removing one widget keeps the others",
         [&] {
             State->AddTimePausedWidget(Widget);
             State->AddTimePausedWidget(Other);
             State->RemoveTimePausedWidget(Widget);
         },
         true},
        {"an immediate prompt",
         [&] {
             State->TestPrompts = Prompts;
             Prompts->HasNowPrompt = true;
         },
         true},
        {"prompts, none immediate", [&] { State->TestPrompts = Prompts; }, false},
        {"the fiefdom waits for its siege defenders",
         [&] {
             State->TestPlayerFiefdom = Fiefdom;
             Fiefdom->CanCreateSiegeDefenderArmy = true;
         },
         true},
        {"the fiefdom does not wait", [&] { State->TestPlayerFiefdom = Fiefdom; }, false},
    };
    for (const auto& Case : Cases)
    {
        // The cases leave their reasons in place, so all of them are cleared here; one left over
        // would hold the clock in the next case.
        State->InDefaultState = true;
        State->TestPrompts = nullptr;
        Prompts->HasNowPrompt = false;
        State->TestPlayerFiefdom = nullptr;
        Fiefdom->CanCreateSiegeDefenderArmy = false;
        State->TimePausedWidgets.Empty();
        State->TimeMode = ECastrelTimeMode::Normal;
        SetDate(960, 0, 0, 0);
        Case.Arrange();
        EXPECT_EQ(State->ShouldBePaused(), Case.Held) << Case.Name;
        EXPECT_EQ(State->GetEffectiveTimeMode(), Case.Held ? ECastrelTimeMode::Paused : ECastrelTimeMode::Normal) << Case.Name;
        Frame(0.1f);
        EXPECT_EQ(State->Hours, Case.Held ? 0 : 2) << Case.Name;
        EXPECT_EQ(State->TimeMode, ECastrelTimeMode::Normal) << Case.Name;
    }
}

// The widget is marked as gone but never removed by its owner, so its entry is still in the list.
// The frame has to drop such entries before it decides on the hold, or it would run no hours
// instead of two.
TEST_F(ClockTest, AGoneWidgetStopsHoldingTheClockAtTheNextFrame)
{
    UUserWidget* Widget = CreateWidget<UClockTestWidget>(GameInstance);
    ASSERT_TRUE(Widget);
    State->AddTimePausedWidget(Widget);
    Widget->MarkPendingKill();
    Frame(0.1f);
    EXPECT_TRUE(State->TimePausedWidgets.IsEmpty());
    EXPECT_EQ(State->Hours, 2);
}

// The month change is remembered during the hour steps and acted on once they are done. Saving
// inside the step would write a date in the middle of the frame, and several times in a long one.
TEST_F(ClockTest, OneAutosavePerFrameInWhichTheMonthChangesAfterItsBroadcasts)
{
    State->TimeMode = ECastrelTimeMode::FourTimes;
    // Two hours into the next month.
    SetDate(960, 0, 30, 22);
    // Two hours despite FourTimes: the speed reaches the clock through the world's dilation of the
    // frame time, and here the frame time is given directly.
    Frame(0.1f);
    EXPECT_EQ(TakeLog(), (FLines{"Hour 960-0-30 23", "Events", "Hour 960-1-0 0", "Day 960-1-0 0", "Events", "Month 960-1-0 0",
                               "Save Autosave quick"}));

    // A frame within the month saves nothing.
    Frame(0.1f);
    EXPECT_EQ(CountOf(TakeLog(), "Save"), 0);

    // Ninety days in one frame: three months and a year, still one save, at the end.
    SetDate(960, 0, 0, 0);
    // Saves fail from here to the end of the test.
    State->SaveSucceeds = false;
    // 90 x 24 x 0.05 = 108 seconds; the extra 0.01 keeps float rounding from losing the last hour.
    Frame(90 * 24 * 0.05f + 0.01f);
    FLines Log = TakeLog();
    EXPECT_EQ(CountOf(Log, "Month "), 3);
    EXPECT_EQ(CountOf(Log, "Year "), 1);
    ASSERT_FALSE(Log.empty());
    EXPECT_EQ(Log.back(), "Save Autosave quick");
    EXPECT_EQ(CountOf(Log, "Save"), 1);
    EXPECT_EQ(State->Years, 961);

    // A failed save does not stop the clock.
    SetDate(960, 0, 30, 23);
    Frame(0.05f);
    EXPECT_EQ(State->Months, 1);
}

// The frame would otherwise run 20 hours, cross into the next month and autosave over a game that
// is still being loaded. The dilation staying at 0 shows that the ramp is skipped as well, not
// just the hours.
TEST_F(ClockTest, NothingRunsWhileASaveIsBeingLoaded)
{
    GameInstance->LoadGame = NewObject<UTessaron_SaveGame>(GameInstance);
    SetDate(960, 0, 30, 23);
    State->InDefaultState = false;
    Frame(1.f);
    EXPECT_EQ(TakeLog(), FLines());
    EXPECT_EQ(State->Hours, 23);
    EXPECT_EQ(State->TimeDilation, 0.f);
    GameInstance->LoadGame = nullptr;
}

// FramesPerDay counts the current day and returns to 0 when the day ends; the mean is taken over
// FramesPerDayCount finished days.
TEST_F(ClockTest, FramesPerDayCountTheFramesInWhichTheClockRan)
{
    // A day of 24 one-hour frames, the frame that ends the day included.
    for (int32 Frames = 0; Frames < 24; ++Frames)
    {
        Frame(0.05f);
    }
    EXPECT_EQ(State->FramesPerDayCount, 1);
    EXPECT_FLOAT_EQ(State->FramesPerDayAvarage, 24.f);
    EXPECT_EQ(State->FramesPerDay, 0);

    // Held and paused frames do not count.
    State->InDefaultState = false;
    Frame(0.05f);
    State->InDefaultState = true;
    // Pausing doesn't clear the mean, unlike the change between running speeds at the end.
    State->SetTimeMode(ECastrelTimeMode::Paused);
    Frame(0.05f);
    EXPECT_EQ(State->FramesPerDay, 0);
    EXPECT_EQ(State->FramesPerDayCount, 1);

    // Resuming by toggle keeps the mean; a day of 12 two-hour frames makes it 18.
    State->ToggleTimeMode(false);
    for (int32 Frames = 0; Frames < 12; ++Frames)
    {
        Frame(0.1f);
    }
    // (24 + 12) / 2 = 18.
    EXPECT_EQ(State->FramesPerDayCount, 2);
    EXPECT_FLOAT_EQ(State->FramesPerDayAvarage, 18.f);

    // A change of running speed starts the mean again.
    State->SetTimeMode(ECastrelTimeMode::TwoTimes);
    EXPECT_EQ(State->FramesPerDayCount, 0);
    EXPECT_EQ(State->FramesPerDayAvarage, 0.f);
}

TEST_F(ClockTest, DayNightActorsGetTheTimeOfDayOnEveryFrameTheClockAdvances)
{
    AClockTestDayCycleActor* Actor = World->SpawnActor<AClockTestDayCycleActor>();
    AClockTestDayCycleActor* Gone = World->SpawnActor<AClockTestDayCycleActor>();
    State->DayNightCycleActors.Add(Actor);
    State->DayNightCycleActors.Add(Gone);
    // A destroyed actor and a null entry sit beside the live one; a push has to step over both and
    // still reach the live actor.
    State->DayNightCycleActors.Add(nullptr);
    Gone->Destroy();
    // What OnDayCycle answers is what the actors receive, so a fixed value makes the pushes easy
    // to recognise.
    State->DayCycleValue = 0.25f;

    Frame(0.01f); // no whole hour, still a push
    State->InDefaultState = false;
    Frame(0.01f); // held: no push
    State->InDefaultState = true;
    State->SetTimeMode(ECastrelTimeMode::Paused);
    Frame(0.01f); // paused: no push
    EXPECT_EQ(Actor->Received, (TArray<float>{0.25f}));

    State->DayCycleValue = 0.5f;
    // Pushes at once, although the clock is paused. The actors get 0.5 and not 0.75, because the
    // test's OnDayCycle returns its own value and takes no notice of the cheat.
    State->SetDayCycleCheat(true, 0.75f);
    EXPECT_TRUE(State->UseDayCycleCheat);
    EXPECT_EQ(State->DayCycleCheat, 0.75f);
    EXPECT_EQ(Actor->Received, (TArray<float>{0.25f, 0.5f}));
    EXPECT_TRUE(Gone->Received.IsEmpty());
}

// Day 238 is 2 x 90 + 58: year 2, and 58 - 31 = 27 in the second month, shown as 28 because the
// text counts days from 1. Negative dates round down, so -1 is the last day of year -1. With too
// few seasons an existing name is used, with none a question mark.
TEST_F(ClockTest, DateTextFillsDayMonthAndYearIntoTheFormat)
{
    const TArray<FText> Seasons = {FText::FromString("Frost"), FText::FromString("Thaw"), FText::FromString("Bloom")};
    const struct
    {
        const char* Format;
        TArray<FText> Seasons;
        int32 Date;
        const char* Expected;
    } Cases[] = {
        {"{Day} {Month} {Year}", Seasons, 238, "28 Thaw 0002"},
        {"{Day} {Month} {Year}", Seasons, 86404, "05 Frost 0960"},
        {"{Day}.{Month}.{Year}", Seasons, -1, "31.Bloom.-0001"},
        {"{Month} {Day}", {FText::FromString("Frost")}, 89, "Frost 31"}, // fewer seasons than months
        {"{Month} {Day}", {}, 31, "? 01"},
        {"", Seasons, 238, ""},
    };
    for (const auto& Case : Cases)
    {
        State->DateFormatting.Text = FText::FromString(Case.Format);
        State->Seasons = Case.Seasons;
        // A filled text, so the empty format has to overwrite it and not just leave it alone.
        FText Text = FText::FromString("unset");
        State->GetTessaronDateFormat(FTessaronDate(Case.Date), Text);
        EXPECT_EQ(Text.ToString(), FString(Case.Expected)) << Case.Date;
    }
}

TEST_F(ClockTest, EachNewDayPlaysTheDaySound)
{
    // The audio device is shared by the whole process, so sounds from earlier tests would be
    // counted too.
    FAudioDevice::Get().Reset();
    USoundCue* Sound = NewObject<USoundCue>(GameInstance);
    Sound->Duration = 100.f;
    State->DayChangedSound = Sound;
    SetDate(960, 0, 4, 22);
    // From 22 to 23: no new day, so no sound yet. The next step passes midnight.
    State->AdvanceHour();
    EXPECT_EQ(FAudioDevice::Get().NumActiveComponents(), 0);
    State->AdvanceHour();
    EXPECT_EQ(FAudioDevice::Get().NumActiveComponents(), 1);

    // A sound that cannot be loaded plays nothing.
    State->DayChangedSound = TSoftObjectPtr<USoundCue>(FSoftObjectPath(FString("/Game/Missing/DaySound.DaySound")));
    SetDate(960, 0, 4, 23);
    State->AdvanceHour();
    // Still 1: the first sound, 100 seconds long, is playing on and the missing one added nothing.
    EXPECT_EQ(FAudioDevice::Get().NumActiveComponents(), 1);
    FAudioDevice::Get().Reset();
}
