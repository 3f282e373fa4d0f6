/*
 * Keeps two records of what happens in a game: a list of dated notifications, newest first, and a
 * log of categorised entries in the order they were added. The variants that take names fill a
 * template and pass the result on, so the checks, storage and broadcasts sit in AddNotification
 * and AddSystemLogMessage. A log entry can also be posted as a notification. Both paths need a
 * game state, but a notification without one is refused, while a log entry without one is fatal.
 * GetRunSummary reports on both records as text lines.
 */
#include "Prompts/NotificationsSystem.h"

#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Misc/FatalError.h"
#include "Misc/MessageQuote.h"
#include "Strategy/Tessaron_GameState.h"
#include "Widgets/MarkupText.h"

#include <iterator>

namespace
{
// Limits only what the summary prints, not how many notifications are kept.
constexpr int32 NewestNotificationsInSummary = 5;

// Each name must match a placeholder that the template writes in braces: with Name1 bound to Ada,
// "{Name1} has died" becomes "Ada has died".
FText FormatWithNames(const FText& InText, std::initializer_list<std::pair<const char*, FFormatArgumentValue>> Arguments)
{
    FFormatNamedArguments Named;
    for (const auto& [Name, Value] : Arguments)
    {
        Named.Add(FString(Name), Value);
    }
    return FText::Format(FTextFormat(InText), Named);
}

// One fraction digit at most, ties to the even digit, grouped as the culture writes numbers.
FText ProgressAsText(float InValue)
{
    // With these options 0.25 gives 0.2, 0.75 gives 0.8 and 3 gives 3 without a fraction. A float
    // has at most 39 integral digits, so the upper limit cuts none off.
    FNumberFormattingOptions Options;
    Options.RoundingMode = ERoundingMode::HalfToEven;
    Options.UseGrouping = true;
    Options.MinimumIntegralDigits = 1;
    Options.MaximumIntegralDigits = 324;
    Options.MinimumFractionalDigits = 0;
    Options.MaximumFractionalDigits = 1;
    return FText::AsNumber(InValue, &Options);
}
} // namespace

UNotificationsSystem::UNotificationsSystem()
{
    PrimaryComponentTick.bCanEverTick = false;
}

// Without a game state the result is an empty text rather than an error.
FText UNotificationsSystem::GetCurrentDateText() const
{
    FText Date;
    if (const ATessaron_GameState* GameState = Tessaron_GameState.Get())
    {
        GameState->GetTessaronDateFormat(GameState->TotalDays, Date);
    }
    return Date;
}

// Returns false and changes nothing when there is no game state or the text is empty, even though
// the caller supplies the date.
bool UNotificationsSystem::AddNotification(FText InDate, FText InText)
{
    if (!Tessaron_GameState.Get() || InText.IsEmpty())
    {
        return false;
    }
    // The newest entry goes to index 0, so shortening the array drops the oldest. With a limit of
    // 3 and C, B, A stored, adding D leaves D, C, B. A limit of 0 or less keeps everything.
    NewNotifications.Insert(FNotification{InDate, InText}, 0);
    if (MaxNotifications > 0 && NewNotifications.Num() > MaxNotifications)
    {
        NewNotifications.SetNum(MaxNotifications);
    }
    // Counts every accepted notification, including those trimmed later, so it can exceed the
    // number kept. It is raised before the broadcast so that listeners see the finished state.
    ++PostedNotifications;
    OnNotificationAdded.Broadcast();
    return true;
}

bool UNotificationsSystem::AddNotificationWithDate(FText InText)
{
    return AddNotification(GetCurrentDateText(), InText);
}

bool UNotificationsSystem::AddNotificationWithName(FText InText, FText InTitle, int32 InProgress)
{
    return AddNotificationWithDate(FormatWithNames(InText, {{"Name", InTitle}, {"Progress", InProgress}}));
}

bool UNotificationsSystem::AddNotificationWithNameFloat(FText InText, FText InTitle, float InValue)
{
    // The value is turned into text first, so the rounding is decided here and not by the template
    // formatting.
    return AddNotificationWithDate(FormatWithNames(InText, {{"Name", InTitle}, {"Progress", ProgressAsText(InValue)}}));
}

bool UNotificationsSystem::AddNotificationWithTwoNames(FText InText, FText InTitle1, FText InTitle2, int32 InProgress)
{
    return AddNotificationWithDate(FormatWithNames(InText, {{"Name1", InTitle1}, {"Name2", InTitle2}, {"Progress", InProgress}}));
}

bool UNotificationsSystem::AddNotificationWithThreeNames(FText InText, FText InTitle1, FText InTitle2, FText InTitle3, int32 InProgress)
{
    return AddNotificationWithDate(
        FormatWithNames(InText, {{"Name1", InTitle1}, {"Name2", InTitle2}, {"Name3", InTitle3}, {"Progress", InProgress}}));
}

// The game state is checked before the text, so even an empty message is fatal without one. The
// result tells whether the entry was logged; whether the extra notification was accepted does not
// affect it.
bool UNotificationsSystem::AddSystemLogMessage(FText InText, ESystemLogCategory InCategory, UCharacterBase* Owner, UCharacterBase* OtherOwner,
                                               bool ShowInAllMessagesLog)
{
    const ATessaron_GameState* GameState = Tessaron_GameState.Get();
    if (!GameState)
    {
        LowLevelFatalError("No game state!");
    }
    if (InText.IsEmpty())
    {
        return false;
    }
    // This reference points into the array and would dangle if the array grew. All fields are
    // therefore filled before the broadcast, whose listeners might log further messages, and the
    // code below uses InText instead of the entry.
    FSystemLogMessage& Entry = SystemLog.AddDefaulted_GetRef();
    Entry.Message = InText;
    Entry.DayNumber = GameState->TotalDays;
    Entry.Owner = Owner;
    Entry.OtherOwner = OtherOwner;
    Entry.Category = InCategory;
    Entry.ShowInAllMessagesLog = ShowInAllMessagesLog;
    OnSystemLogChanged.Broadcast();
    if (ShowInAllMessagesLog)
    {
        AddNotificationWithDate(InText);
    }
    return true;
}

bool UNotificationsSystem::AddSystemLogMessageWithOneName(FText InText, FText InName1, ESystemLogCategory InCategory, UCharacterBase* Owner,
                                                          UCharacterBase* OtherOwner, bool ShowInAllMessagesLog)
{
    return AddSystemLogMessage(FormatWithNames(InText, {{"Name1", InName1}}), InCategory, Owner, OtherOwner, ShowInAllMessagesLog);
}

bool UNotificationsSystem::AddSystemLogMessageWithTwoNames(FText InText, FText InName1, FText InName2, ESystemLogCategory InCategory,
                                                           UCharacterBase* Owner, UCharacterBase* OtherOwner, bool ShowInAllMessagesLog)
{
    return AddSystemLogMessage(FormatWithNames(InText, {{"Name1", InName1}, {"Name2", InName2}}), InCategory, Owner, OtherOwner,
                               ShowInAllMessagesLog);
}

bool UNotificationsSystem::AddSystemLogMessageWithThreeNames(FText InText, FText InName1, FText InName2, FText InName3,
                                                             ESystemLogCategory InCategory, UCharacterBase* Owner, UCharacterBase* OtherOwner,
                                                             bool ShowInAllMessagesLog)
{
    return AddSystemLogMessage(FormatWithNames(InText, {{"Name1", InName1}, {"Name2", InName2}, {"Name3", InName3}}), InCategory, Owner,
                               OtherOwner, ShowInAllMessagesLog);
}

// Builds the entry from the template in the delegation's data and returns false if the delegation
// or its data is not valid. A missing character, family or fiefdom is no failure: its placeholder
// is filled with empty text.
bool UNotificationsSystem::AddSystemLogMessageWithDelegation(UDelegationBase* InDelegation)
{
    const UDelegationData* Data = IsValid(InDelegation) ? InDelegation->DelegationData : nullptr;
    if (!IsValid(Data))
    {
        return false;
    }
    UCharacterBase* Character = InDelegation->CharacterBase.Get();
    UCharacterBase* Other = InDelegation->OtherCharacter.Get();
    const UFamilyBase* Family = Character ? Character->GetFamily() : nullptr;
    const UFamilyBase* OtherFamily = Other ? Other->GetFamily() : nullptr;
    const auto Surname = [](const UFamilyBase* Of) { return Of ? Of->Surname : FText(); };
    const auto Seat = [](const UFamilyBase* Of) {
        const AFiefdom* Fiefdom = Of ? Of->Fiefdom.Get() : nullptr;
        return IsValid(Fiefdom) ? Fiefdom->GetTitle() : FText();
    };
    const FText& Template = Data->SystemLogMessage.Text;
    const FString Search = Template.ToString();
    // Names come from saves and mods, and the journal shows the text as rich text.
    const std::pair<const char*, FText> Placeholders[] = {
        {"character", Character ? Character->GetTitle() : FText()},
        {"other_character", Other ? Other->GetTitle() : FText()},
        {"family", Surname(Family)},
        {"other_family", Surname(OtherFamily)},
        {"family_fiefdom", Seat(Family)},
        {"other_family_fiefdom", Seat(OtherFamily)},
        {"delegation", InDelegation->GetTitle()},
    };
    FFormatNamedArguments Arguments;
    for (const auto& [Name, Value] : Placeholders)
    {
        // Both braces belong to the search, so {family_fiefdom} does not count as a use of
        // {family}, nor {other_character} as a use of {character}. Case is ignored, so {Family}
        // does count.
        if (Search.Contains(FString("{") + Name + "}", ESearchCase::IgnoreCase))
        {
            // Only the inserted values are escaped. The template itself passes through unchanged,
            // so markup written there still works.
            Arguments.Add(FString(Name), TessaronMarkup::EscapeLinked(Value));
        }
    }
    // The last argument keeps delegation entries in the log alone, without a notification.
    return AddSystemLogMessage(FText::Format(FTextFormat(Template), Arguments), ESystemLogCategory::Delegation, Character, Other, false);
}

// Removes only the bindings that belong to the given object; other listeners stay bound.
void UNotificationsSystem::ClearAllEvents(UObject* Object)
{
    OnNotificationAdded.RemoveAll(Object);
    OnSystemLogChanged.RemoveAll(Object);
}

int32 UNotificationsSystem::CountSystemLogMessages(ESystemLogCategory InCategory) const
{
    int32 Count = 0;
    for (const FSystemLogMessage& Entry : SystemLog)
    {
        Count += Entry.Category == InCategory ? 1 : 0;
    }
    return Count;
}

// Appends to OutLines without clearing it, so lines the caller already has are kept.
void UNotificationsSystem::GetRunSummary(TArray<FString>& OutLines) const
{
    // The position of a name is the numeric value of its category, because the loop below casts
    // the index to the enum. A new or moved category needs the same change here.
    static const char* const CategoryNames[] = {"Life", "Fiefdom", "Trade", "War", "Conflict", "Intrigue", "Delegation"};
    OutLines.Add(FString::Printf("notifications posted: %d", PostedNotifications));
    OutLines.Add(FString::Printf("notifications kept: %d", NewNotifications.Num()));
    OutLines.Add(FString::Printf("system log entries: %d", SystemLog.Num()));
    for (int32 Category = 0; Category < static_cast<int32>(std::size(CategoryNames)); ++Category)
    {
        // Each category walks the whole log again, which costs seven passes for one summary.
        OutLines.Add(FString::Printf("system log %s: %d", CategoryNames[Category], CountSystemLogMessages(static_cast<ESystemLogCategory>(Category))));
    }
    // Names in messages come from saves and mods: quoted, so they cannot steer the terminal.
    for (int32 Index = 0; Index < FMath::Min(NewNotifications.Num(), NewestNotificationsInSummary); ++Index)
    {
        const FNotification& Entry = NewNotifications[Index];
        OutLines.Add(FString::Printf("notification: %s: %s", *QuoteForMessage(Entry.Time.ToString()), *QuoteForMessage(Entry.Message.ToString(), 200)));
    }
}
