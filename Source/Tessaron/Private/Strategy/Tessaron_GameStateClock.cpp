/*
 * Runs the campaign clock and everything that hangs on it. Each tick first checks whether the game
 * is held; if not, it eases the world's time dilation toward the current mode and turns frame time
 * into hours. Every hour rolls the calendar forward, then informs listeners and runs the daily and
 * hourly work. The time mode is what the player asked for, while open widgets, prompts and screens
 * can hold the clock without changing it. The remaining methods report times and dates from the
 * same counters.
 */
#include "Strategy/Tessaron_GameState.h"

#include "AudioStatics.h"
#include "Blueprint/UserWidget.h"
#include "Characters/CharacterBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "InputController.h"
#include "Locations/LocationBase.h"
#include "Prompts/ActionPromptManager.h"
#include "Prompts/NotificationsSystem.h"
#include "Sound.h"
#include "Strategy/DayCycleInterface.h"
#include "Strategy/DaySettings.h"
#include "Strategy/StrategyPlayerController.h"
#include "World.h"

#include <cmath>
#include <limits>

namespace
{
// Saves and scripts may carry any byte: what the enumeration does not know holds the clock.
ECastrelTimeMode KnownTimeMode(ECastrelTimeMode Mode)
{
    // Paused is the highest value accepted, so the comparison covers the whole known range. A mode
    // added after it would be treated as Paused until this line changes.
    return static_cast<uint8>(Mode) <= static_cast<uint8>(ECastrelTimeMode::Paused) ? Mode : ECastrelTimeMode::Paused;
}

// Saved counters stop at the top rather than wrap.
int32 AddOneSaturating(int32 Value)
{
    return Value < std::numeric_limits<int32>::max() ? Value + 1 : Value;
}

bool IsLiveActor(const AActor* Actor)
{
    return IsValid(Actor) && !Actor->IsActorBeingDestroyed();
}
} // namespace

ATessaron_GameState::ATessaron_GameState()
{
    PrimaryActorTick.bCanEverTick = true;
    // Ticking begins later, when OnCurrentStateChanged enables it.
    PrimaryActorTick.bStartWithTickEnabled = false;
    NotificationsSystem = CreateDefaultSubobject<UNotificationsSystem>("NotificationsSystem");
}

UTessaron_GameInstance* ATessaron_GameState::GetTessaronGameInstance() const
{
    return Cast<UTessaron_GameInstance>(GetGameInstance());
}

AStrategyPlayerController* ATessaron_GameState::GetStrategyController() const
{
    AStrategyPlayerController* Controller = Cast<AStrategyPlayerController>(StatesController.Get());
    return IsLiveActor(Controller) ? Controller : nullptr;
}

void ATessaron_GameState::Tick(float DeltaSeconds)
{
    // Deliberately no Super::Tick: the clock is the whole of the campaign game state's tick.
    const UTessaron_GameInstance* Instance = GetTessaronGameInstance();
    // While a save is still attached to the game instance the clock does not move.
    if (Instance && Instance->LoadGame)
    {
        return;
    }
    // Entries of destroyed widgets would hold the game forever, since ShouldBePaused only asks
    // whether the list is empty. Going backwards keeps the remaining indices right after a
    // removal.
    for (int32 Index = TimePausedWidgets.Num() - 1; Index >= 0; --Index)
    {
        if (!IsValid(TimePausedWidgets[Index].Get()))
        {
            TimePausedWidgets.RemoveAt(Index);
        }
    }
    // A held game still eases back to normal speed, but its counters and the frame count stay
    // untouched.
    if (ShouldBePaused())
    {
        RampTimeDilation(1.f, DeltaSeconds);
        return;
    }
    // Kept from before the clock moves, so the check at the end can tell whether a month or year
    // was crossed.
    const int32 YearsBefore = Years;
    const int32 MonthsBefore = Months;
    if (KnownTimeMode(TimeMode) != ECastrelTimeMode::Paused)
    {
        FramesPerDay = AddOneSaturating(FramesPerDay);
    }
    AdvanceClock(DeltaSeconds);
    // Once per frame, after every hour of it, however many months went by.
    if ((Years != YearsBefore || Months != MonthsBefore) && SaveGameToSlot("Autosave", true))
    {
        // Reached only when the date crossed a month or year and the save succeeded, so the player
        // is not told of an autosave that failed.
        const UGameInstance* GameInstanceOfWorld = GetGameInstance();
        APlayerController* First = GameInstanceOfWorld ? GameInstanceOfWorld->GetFirstLocalPlayerController(GetWorld()) : nullptr;
        if (AInputController* Controller = Cast<AInputController>(First))
        {
            Controller->OnAutoSave();
        }
    }
}

// The game is held outside the default state, while any widget asks for it, while an urgent prompt
// is open, or while the player's fiefdom can raise a siege defender army.
bool ATessaron_GameState::ShouldBePaused() const
{
    if (!InDefaultState || !TimePausedWidgets.IsEmpty())
    {
        return true;
    }
    const UActionPromptManager* Prompts = GetActionPromptManager();
    if (IsValid(Prompts) && Prompts->HasActivePromptsForCategory(EActionPromptType::Now))
    {
        return true;
    }
    const AFiefdom* Fiefdom = GetPlayerFiefdom();
    return IsLiveActor(Fiefdom) && Fiefdom->CanCreateSiegeDefenderArmy;
}

void ATessaron_GameState::RampTimeDilation(float Target, float DeltaSeconds)
{
    const float Current = TimeDilation;
    float Next = Target;
    // The first ramp jumps; later ones move 2 x the (dilated) frame time without overshooting.
    if (Current > 0.f)
    {
        const float Step = 2.f * DeltaSeconds;
        // From 1 toward 3 with a frame of 0.1 the next value is 1.2. Min and Max stop at the
        // target from either side.
        Next = Target > Current ? FMath::Min(Current + Step, Target) : FMath::Max(Current - Step, Target);
    }
    // Once the target is reached the world is no longer called every frame.
    if (Next != Current)
    {
        TimeDilation = Next;
        if (UWorld* World = GetWorld())
        {
            World->SetTimeDilation(Next);
        }
    }
}

float ATessaron_GameState::GetFastModeDilation(float Multiplier) const
{
    const float Ratio = Multiplier / NormalMultiplier;
    // With multipliers 10 and 2 the fast mode runs at 5. A zero or negative multiplier, or a ratio
    // that is not finite, falls back to normal speed.
    return NormalMultiplier > 0.f && Ratio > 0.f && std::isfinite(Ratio) ? Ratio : 1.f;
}

void ATessaron_GameState::AdvanceClock(float DeltaSeconds)
{
    const float Delay = TimerDelay;
    // Written as a negation so that NaN is refused too. A delay of zero would also keep the hour
    // loop below from ever ending.
    if (!(Delay > 0.f))
    {
        return;
    }
    switch (KnownTimeMode(TimeMode))
    {
    // Normal and Half share the same dilation of 1.
    case ECastrelTimeMode::Normal:
    case ECastrelTimeMode::Half:
        RampTimeDilation(1.f, DeltaSeconds);
        break;
    case ECastrelTimeMode::TwoTimes:
        RampTimeDilation(GetFastModeDilation(TwoTimesMultiplier), DeltaSeconds);
        break;
    case ECastrelTimeMode::FourTimes:
        RampTimeDilation(GetFastModeDilation(FourTimesMultiplier), DeltaSeconds);
        break;
    case ECastrelTimeMode::Paused:
        RampTimeDilation(0.5f, DeltaSeconds);
        // Leaves before any time is added, so pausing only slows the world and keeps Timer as it
        // is.
        return;
    }
    // Every running mode turns frame time into clock time at the normal rate: the frame time is
    // already scaled by the dilation of the mode.
    const float ClockSeconds = DeltaSeconds * NormalMultiplier;
    // Zero, negative and NaN times are dropped, and so is infinity, which the loop below could
    // never use up.
    if (!(ClockSeconds > 0.f) || !std::isfinite(ClockSeconds))
    {
        return;
    }
    // Sends the share of an hour this frame covers: 0.5 clock seconds with a delay of 2 gives
    // 0.25.
    OnTimeChanged.Broadcast(ClockSeconds / Delay);

    // A broken saved timer starts the hour afresh. Double precision keeps the steps exact far
    // beyond any real frame.
    double Accumulated = (Timer >= 0.f && std::isfinite(Timer) ? Timer : 0.f) + static_cast<double>(ClockSeconds);
    bool HourPassed = false;
    // A long frame can hold several hours. With a delay of 2, 1.5 left over and 5 added, 6.5 gives
    // three hours and leaves 0.5.
    while (Accumulated >= Delay)
    {
        // Listeners called from AdvanceHour read the clock at the start of the new hour; the true
        // remainder is stored after the loop.
        Timer = 0.f;
        Accumulated -= Delay;
        AdvanceHour();
        HourPassed = true;
    }
    Timer = static_cast<float>(Accumulated);
    if (HourPassed)
    {
        UpdateStateWidget();
    }
    PushDayCycle();
}

// Rolls all counters over before the first broadcast, so every listener sees a complete date.
// Days, months and hours count from zero: in a day of 24 hours, hour 23 is followed by hour 0 of
// the next day.
void ATessaron_GameState::AdvanceHour()
{
    bool NewDay = false;
    bool NewMonth = false;
    bool NewYear = false;
    Hours = AddOneSaturating(Hours);
    if (Hours >= HoursPerDay)
    {
        Days = AddOneSaturating(Days);
        TotalDays.DateInDays = AddOneSaturating(TotalDays.DateInDays);
        Hours = 0;
        NewDay = true;
    }
    // A month outside the table counts as 0 days long and rolls over at once.
    if (Days >= UDaySettings::GetDaysInMonth(this, Months))
    {
        // TotalMonths keeps growing, while Months returns to zero with the new year below.
        TotalMonths = AddOneSaturating(TotalMonths);
        Months = AddOneSaturating(Months);
        Days = 0;
        NewMonth = true;
    }
    if (Months >= UDaySettings::GetNumberOfMonths(this))
    {
        Years = AddOneSaturating(Years);
        Months = 0;
        NewYear = true;
    }
    OnHourChanged.Broadcast(Years, Months, Days, Hours);
    if (NewDay)
    {
        // Running average of frames per day. Two days averaging 100 followed by one of 130 give (2
        // x 100 + 130) / 3 = 110.
        FramesPerDayAvarage = (static_cast<float>(FramesPerDayCount) * FramesPerDayAvarage + static_cast<float>(FramesPerDay)) /
                              (static_cast<float>(FramesPerDayCount) + 1.f);
        FramesPerDayCount = AddOneSaturating(FramesPerDayCount);
        FramesPerDay = 0;
        RunFamilyAndRankDay(true);
        OnDayChanged.Broadcast(Years, Months, Days, Hours);
        if (UTessaron_GameInstance* Instance = GetTessaronGameInstance())
        {
            // Works on a copy, so a daily update may add or remove characters without disturbing
            // the loop.
            const TArray<UCharacterBase*> Characters = Instance->Characters;
            for (UCharacterBase* Character : Characters)
            {
                if (IsValid(Character))
                {
                    Character->DailyUpdate();
                }
            }
        }
        if (UActionPromptManager* Prompts = GetActionPromptManager(); IsValid(Prompts))
        {
            Prompts->Update(true);
        }
        PlayDayChangedSound();
    }
    // Event checks and the families' share of work run every hour, and before the month and year
    // broadcasts.
    RunEventChecks();
    RunFamiliesAIShare();
    if (NewMonth)
    {
        OnMonthChanged.Broadcast(Years, Months, Days, Hours);
    }
    if (NewYear)
    {
        OnYearChanged.Broadcast(Years, Months, Days, Hours);
    }
}

void ATessaron_GameState::PlayDayChangedSound()
{
    if (DayChangedSound.IsNull())
    {
        return;
    }
    // Uses the sound if it is already in memory and blocks to load it only otherwise.
    USoundCue* Sound = DayChangedSound.Get();
    if (!Sound)
    {
        Sound = DayChangedSound.LoadSynchronous();
    }
    if (Sound)
    {
        FAudioStatics::PlaySound2D(this, Sound, 1.f, 1.f, 0.f);
    }
}

void ATessaron_GameState::PushDayCycle()
{
    const float DayCycle = OnDayCycle();
    // By index: an actor's handler may change the list.
    for (int32 Index = 0; Index < DayNightCycleActors.Num(); ++Index)
    {
        // Looked up afresh each time, because an earlier handler may have destroyed this actor.
        AActor* Actor = DayNightCycleActors[Index].Get();
        if (IsLiveActor(Actor) && Actor->Implements<UDayCycleInterface>())
        {
            IDayCycleInterface::Execute_OnDayCycle(Actor, DayCycle);
        }
    }
}

// Unlike ToggleTimeMode, asking for the current mode changes nothing and sends no broadcast.
void ATessaron_GameState::SetTimeMode(ECastrelTimeMode NewTimeMode)
{
    const ECastrelTimeMode Current = KnownTimeMode(TimeMode);
    const ECastrelTimeMode Requested = KnownTimeMode(NewTimeMode);
    if (Requested == Current)
    {
        // Writes the known value back, so an unknown byte in the field becomes Paused for good.
        TimeMode = Current;
        return;
    }
    if (Requested == ECastrelTimeMode::Paused)
    {
        // Remembered so that ToggleTimeMode can return to this speed.
        OldTimeMode = Current;
        TimeMode = ECastrelTimeMode::Paused;
    }
    else
    {
        TimeMode = Requested;
        // Another speed means a different number of frames per day, so the old average no longer
        // applies.
        FramesPerDayAvarage = 0.f;
        FramesPerDayCount = 0;
    }
    OnSetTimeMode();
}

void ATessaron_GameState::ToggleTimeMode(bool ForcePause)
{
    const ECastrelTimeMode Current = KnownTimeMode(TimeMode);
    if (ForcePause || Current != ECastrelTimeMode::Paused)
    {
        // A forced pause while paused remembers Paused, so the next toggle resumes Normal.
        OldTimeMode = Current;
        TimeMode = ECastrelTimeMode::Paused;
    }
    else
    {
        const ECastrelTimeMode Resume = KnownTimeMode(OldTimeMode);
        // TwoTimes is paused and comes back as TwoTimes; a remembered Paused would leave the clock
        // standing, so Normal takes its place.
        TimeMode = Resume == ECastrelTimeMode::Paused ? ECastrelTimeMode::Normal : Resume;
    }
    OnSetTimeMode();
}

void ATessaron_GameState::OnSetTimeMode_Implementation()
{
    TimeModeChanged.Broadcast(KnownTimeMode(TimeMode));
}

// Reports Paused while something holds the game but leaves TimeMode alone, so the chosen speed
// returns by itself when the hold ends.
ECastrelTimeMode ATessaron_GameState::GetEffectiveTimeMode() const
{
    return ShouldBePaused() ? ECastrelTimeMode::Paused : KnownTimeMode(TimeMode);
}

void ATessaron_GameState::AddTimePausedWidget(UUserWidget* InWidget)
{
    TimePausedWidgets.Add(InWidget);
}

void ATessaron_GameState::RemoveTimePausedWidget(UUserWidget* InWidget)
{
    // Removes every entry for the widget, so one call undoes repeated adds. A null widget clears
    // the entries whose widget is gone.
    TimePausedWidgets.RemoveAll([InWidget](const TWeakObjectPtr<UUserWidget>& Entry) { return Entry.Get() == InWidget; });
}

int32 ATessaron_GameState::GetStartTotalDays() const
{
    // Subtracted in 64 bits and then clamped, so extreme saved dates cannot overflow. Day 360005
    // with a start of 360000 gives 5.
    const int64 Elapsed = static_cast<int64>(TotalDays.DateInDays) - StartTotalDays;
    return static_cast<int32>(FMath::Clamp<int64>(Elapsed, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}

// Guards the divisions in the methods below; without a usable clock they return 0.
bool ATessaron_GameState::HasRunnableClock() const
{
    return TimerDelay > 0.f && NormalMultiplier > 0.f && HoursPerDay > 0;
}

float ATessaron_GameState::GetOneDayDurationInSeconds() const
{
    // Real seconds at normal speed: 24 hours with a delay of 2 and a multiplier of 4 last 12
    // seconds.
    return HasRunnableClock() ? static_cast<float>(HoursPerDay) * TimerDelay / NormalMultiplier : 0.f;
}

float ATessaron_GameState::GetDayProgressInSeconds() const
{
    return HasRunnableClock() ? (static_cast<float>(Hours) * TimerDelay + Timer) / NormalMultiplier : 0.f;
}

float ATessaron_GameState::GetTimeLeftInDay() const
{
    if (!HasRunnableClock())
    {
        return 0.f;
    }
    // The result is in hours, not seconds. In hour 20 of 24 with the timer half run, 3 full hours
    // and 0.5 remain, so 3.5.
    return (static_cast<float>(HoursPerDay) - static_cast<float>(Hours) - 1.f) + (TimerDelay - Timer) / TimerDelay;
}

float ATessaron_GameState::GetTimeOfDayAsFloat() const
{
    if (!HasRunnableClock())
    {
        return 0.f;
    }
    // Runs from 0 at the start of the day toward 1: hour 6 of 24 with an empty timer gives 0.25.
    return (static_cast<float>(Hours) * TimerDelay + Timer) / (static_cast<float>(HoursPerDay) * TimerDelay);
}

void ATessaron_GameState::SetupDayNightCycleSettings(AInputController* InController)
{
    // Without a valid controller the previous setting is kept.
    if (IsValid(InController))
    {
        DayNightCycle = InController->GetGameplayBooleanSetting(EGameplayOptionType::DayNightCycle);
    }
}

void ATessaron_GameState::SetDayCycleCheat(bool InCheat, float InValue)
{
    UseDayCycleCheat = InCheat;
    DayCycleCheat = InValue;
    // Pushed at once, so the change reaches the actors even while the clock is held.
    PushDayCycle();
}

float ATessaron_GameState::OnDayCycle_Implementation()
{
    // Unless overridden, this value of 0 is what PushDayCycle hands to every actor.
    return 0.f;
}

float ATessaron_GameState::GetDayCycle_Implementation() const
{
    return 0.f;
}

void ATessaron_GameState::GetTessaronDateFormat(FTessaronDate Date, FText& DateText) const
{
    if (DateFormatting.Text.IsEmpty())
    {
        DateText = FText::GetEmpty();
        return;
    }
    int32 Year = 0;
    int32 Month = 1;
    int32 Day = 0;
    UDaySettings::GetBirthdayData(this, Date, Year, Month, Day);

    FNumberFormattingOptions DayDigits;
    // Day 7 is written as 07. Grouping is off here and for the year, which would otherwise show
    // 1200 with a separator.
    DayDigits.UseGrouping = false;
    DayDigits.MinimumIntegralDigits = 2;
    DayDigits.MaximumIntegralDigits = 2;
    FNumberFormattingOptions YearDigits;
    YearDigits.UseGrouping = false;
    YearDigits.MinimumIntegralDigits = 4;
    YearDigits.MaximumIntegralDigits = 4;

    FFormatNamedArguments Arguments;
    Arguments.Add("Day", FText::AsNumber(Day, &DayDigits));
    // Month counts from one, so 1 picks the first season name. Values outside the list are clamped
    // to its ends, and an empty list yields a question mark.
    Arguments.Add("Month", Seasons.IsEmpty() ? FText::FromString("?") : Seasons[FMath::Clamp(Month - 1, 0, Seasons.Num() - 1)]);
    Arguments.Add("Year", FText::AsNumber(Year, &YearDigits));
    DateText = FText::Format(FTextFormat(DateFormatting.Text), Arguments);
}
