/*
 * Follows notifications and system log entries from the Add calls through formatting, storage and
 * events to the saved record and the widget that listens to them. An Add call fills the template,
 * refuses an empty result, stores the entry and only then broadcasts; log entries flagged for all
 * messages are stored as notifications too. The tests read the two arrays directly, while a
 * listener notes their sizes during each broadcast to prove that order. Dates come from the game
 * state, so it must be present whenever an entry is dated.
 */
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Misc/FatalError.h"
#include "NotificationsTestTypes.h"
#include "PromptsWorldFixture.h"
#include "SaveUtils.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
// Used for templates as well as values: the braces stay plain characters until the system formats
// the text.
FText Text(const char* String)
{
    return FText::FromString(String);
}

// Gives the notification texts in stored order, newest first, as standard strings that compare in
// one step.
std::vector<std::string> Messages(const UNotificationsSystem* System)
{
    std::vector<std::string> Result;
    for (const FNotification& Entry : System->NewNotifications)
    {
        // The temporary string lives until the end of this statement, so its characters are copied
        // before it goes.
        Result.emplace_back(*Entry.Message.ToString());
    }
    return Result;
}
} // namespace

// Adds nothing to the base; it only gives these tests a suite of their own.
class FNotificationsTest : public FPromptsWorldTest
{
};

TEST_F(FNotificationsTest, NotificationsAreNewestFirstAndCutToTheCapAfterTheInsert)
{
    struct FCase
    {
        int32 Max;
        int32 Added;
        int32 Kept;
    };
    // A cap of 0 or below means no cap, so all 60 stay. With cap 1 the second insert makes the
    // list two long and the cut then drops the older entry; cutting before the insert would leave
    // both.
    for (const FCase& Case : {FCase{50, 51, 50}, FCase{3, 5, 3}, FCase{0, 60, 60}, FCase{-1, 60, 60}, FCase{1, 2, 1}})
    {
        // All cases share one component, so leftovers of the previous case would spoil the count.
        Notifications->NewNotifications.Empty();
        Notifications->MaxNotifications = Case.Max;
        for (int32 Index = 0; Index < Case.Added; ++Index)
        {
            ASSERT_TRUE(Notifications->AddNotification(Text("d"), FText::AsNumber(Index)));
        }
        ASSERT_EQ(Notifications->NewNotifications.Num(), Case.Kept) << "cap " << Case.Max;
        // Newest first; the oldest went.
        for (int32 Index = 0; Index < Case.Kept; ++Index)
        {
            // For cap 3 and five added, indexes 0, 1 and 2 must hold 4, 3 and 2; the entries 0 and
            // 1 were cut.
            EXPECT_EQ(Notifications->NewNotifications[Index].Message.ToString(), FText::AsNumber(Case.Added - 1 - Index).ToString());
        }
    }
}

TEST_F(FNotificationsTest, TheEventFollowsTheStoredEntryAndRefusalsStoreAndTellNothing)
{
    UNotificationsTestListener* Listener = Make<UNotificationsTestListener>();
    // The listener reads the array sizes through this pointer and would note -1 without it.
    Listener->System = Notifications;
    Notifications->OnNotificationAdded.AddDynamic(Listener, &UNotificationsTestListener::Added);

    EXPECT_TRUE(Notifications->AddNotification(Text("d"), Text("one")));
    EXPECT_FALSE(Notifications->AddNotification(Text("d"), FText()));
    // Empty only once formatted.
    EXPECT_FALSE(Notifications->AddNotificationWithName(Text("{Name}"), FText(), 3));
    EXPECT_FALSE(Notifications->AddSystemLogMessageWithOneName(Text("{Name1}"), FText(), ESystemLogCategory::Life, nullptr, nullptr, true));
    // One number means one broadcast, and its value 1 means that the entry was already stored; an
    // event sent before storing would have noted 0.
    EXPECT_EQ(Listener->StoredAtBroadcast, TArray<int32>({1}));
    EXPECT_TRUE(Notifications->SystemLog.IsEmpty());

    // Without a game state a notification is refused, a log entry is fatal.
    Notifications->Tessaron_GameState = nullptr;
    EXPECT_FALSE(Notifications->AddNotificationWithDate(Text("two")));
    EXPECT_EQ(Notifications->NewNotifications.Num(), 1);
    EXPECT_TRUE(Notifications->GetCurrentDateText().IsEmpty());
    // Has to be alive during the call below: it turns the fatal error into an exception that the
    // test can catch.
    FScopedFatalErrorCatcher Catcher;
    try
    {
        Notifications->AddSystemLogMessage(Text("three"), ESystemLogCategory::War, nullptr, nullptr, false);
        // Reached only if the call returns normally, which would otherwise pass unnoticed.
        ADD_FAILURE() << "no fatal error";
    }
    catch (const FFatalErrorException& Error)
    {
        EXPECT_NE(Error.Message.Find("No game state!"), INDEX_NONE) << *Error.Message;
    }
    // The fatal error comes before anything is stored.
    EXPECT_TRUE(Notifications->SystemLog.IsEmpty());
}

TEST_F(FNotificationsTest, TheLogEventFollowsEveryStoredEntryWhetherOrNotItIsANotification)
{
    UNotificationsTestListener* Listener = Make<UNotificationsTestListener>();
    Listener->System = Notifications;
    Notifications->OnSystemLogChanged.AddDynamic(Listener, &UNotificationsTestListener::Logged);
    Notifications->OnNotificationAdded.AddDynamic(Listener, &UNotificationsTestListener::Added);

    EXPECT_TRUE(Notifications->AddSystemLogMessage(Text("quiet"), ESystemLogCategory::Life, nullptr, nullptr, false));
    EXPECT_TRUE(Notifications->AddSystemLogMessageWithOneName(Text("{Name1} loud"), Text("Ada"), ESystemLogCategory::War, nullptr, nullptr, true));
    EXPECT_FALSE(Notifications->AddSystemLogMessage(FText(), ESystemLogCategory::War, nullptr, nullptr, true));
    EXPECT_TRUE(Notifications->AddNotificationWithDate(Text("not logged")));
    // The two equal arrays come from different calls. The log event fires for "quiet" and "loud",
    // the notification event for "loud" and "not logged"; the refused entry fires neither.
    EXPECT_EQ(Listener->LoggedAtBroadcast, TArray<int32>({1, 2}));
    EXPECT_EQ(Listener->StoredAtBroadcast, TArray<int32>({1, 2}));

    // One call must remove the listener from both events. It is the only one this test binds, so
    // IsBound turns false.
    Notifications->ClearAllEvents(Listener);
    EXPECT_FALSE(Notifications->OnSystemLogChanged.IsBound());
    EXPECT_FALSE(Notifications->OnNotificationAdded.IsBound());
}

TEST_F(FNotificationsTest, EachFormFillsItsNamedArgumentsAndDatesWithTheGameStatesFormat)
{
    // The component's own DateFormatting is not the one used.
    Notifications->DateFormatting.Text = Text("never {Day}");
    const FString Date = Today();
    ASSERT_FALSE(Date.IsEmpty());
    // Proves that the expected date is not itself built with the component's format, which would
    // make the comparison below worthless.
    ASSERT_EQ(Date.Find("never"), INDEX_NONE);

    UNotificationsSystem* N = Notifications;
    struct FCase
    {
        const char* Expected;
        std::function<bool()> Add;
    };
    // Floats get at most one decimal, and ties go to the even digit: 2.25 gives 2.2 and 2.75 gives
    // 2.8. Both values are exact in binary, so they are true ties. Thousands are grouped, and 12.0
    // loses its empty decimal.
    const std::vector<FCase> Cases = {
        {"A has 7", [&] { return N->AddNotificationWithName(Text("{Name} has {Progress}"), Text("A"), 7); }},
        {"A at 2.2", [&] { return N->AddNotificationWithNameFloat(Text("{Name} at {Progress}"), Text("A"), 2.25f); }},
        {"A at 2.8", [&] { return N->AddNotificationWithNameFloat(Text("{Name} at {Progress}"), Text("A"), 2.75f); }},
        {"1,234.5 and 3", [&] { return N->AddNotificationWithNameFloat(Text("{Progress} and 3"), Text("A"), 1234.5f); }},
        {"12", [&] { return N->AddNotificationWithNameFloat(Text("{Progress}"), Text("A"), 12.f); }},
        {"A, B: 1,000", [&] { return N->AddNotificationWithTwoNames(Text("{Name1}, {Name2}: {Progress}"), Text("A"), Text("B"), 1000); }},
        {"C B A 2", [&] { return N->AddNotificationWithThreeNames(Text("{Name3} {Name2} {Name1} {Progress}"), Text("A"), Text("B"), Text("C"), 2); }},
        // Unused arguments are ignored; a template without placeholders stays as it is.
        {"plain", [&] { return N->AddNotificationWithThreeNames(Text("plain"), Text("A"), Text("B"), Text("C"), 2); }},
        // The single-name form knows only Name.
        {"{Name1}", [&] { return N->AddNotificationWithName(Text("{Name1}"), Text("A"), 1); }},
    };
    for (const FCase& Case : Cases)
    {
        ASSERT_TRUE(Case.Add()) << Case.Expected;
        // Entries pile up over the cases, but the newest is always at index 0, so this reads the
        // one just added.
        EXPECT_EQ(std::string(*N->NewNotifications[0].Message.ToString()), Case.Expected);
        EXPECT_EQ(N->NewNotifications[0].Time.ToString(), Date);
    }
}

TEST_F(FNotificationsTest, LogEntriesKeepDayOwnersAndCategoryAndMayAlsoBeNotifications)
{
    UCharacterBase* Owner = Make<UCharacterBase>();
    UCharacterBase* Other = Make<UCharacterBase>();
    UNotificationsSystem* N = Notifications;

    ASSERT_TRUE(N->AddSystemLogMessageWithOneName(Text("{Name1} was born"), Text("Ada"), ESystemLogCategory::Life, Owner, nullptr, false));
    ASSERT_TRUE(N->AddSystemLogMessageWithTwoNames(Text("{Name1} met {Name2}"), Text("Ada"), Text("Bo"), ESystemLogCategory::Intrigue, Owner,
                                                   Other, true));
    // Moves the day between the second and third entry, to show that each keeps the day on which
    // it was added: 86404 for the second, 86405 for the third.
    GameState->TotalDays = FTessaronDate(GameState->TotalDays.DateInDays + 1);
    ASSERT_TRUE(N->AddSystemLogMessageWithThreeNames(Text("{Name1}{Name2}{Name3}"), Text("x"), Text("y"), Text("z"), ESystemLogCategory::War,
                                                     nullptr, Other, false));
    EXPECT_FALSE(N->AddSystemLogMessage(FText(), ESystemLogCategory::War, nullptr, nullptr, true));

    // The log runs oldest first, the opposite of NewNotifications: index 0 is the birth, index 2
    // the last entry. The refused empty message is not counted.
    ASSERT_EQ(N->SystemLog.Num(), 3);
    // A reference into the array; adding another entry while it is in use could move the storage
    // away beneath it.
    const FSystemLogMessage& Met = N->SystemLog[1];
    EXPECT_EQ(Met.Message.ToString(), "Ada met Bo");
    EXPECT_EQ(Met.DayNumber.DateInDays, 960 * 90 + 4);
    EXPECT_EQ(Met.Owner.Get(), Owner);
    EXPECT_EQ(Met.OtherOwner.Get(), Other);
    EXPECT_EQ(Met.Category, ESystemLogCategory::Intrigue);
    EXPECT_TRUE(Met.ShowInAllMessagesLog);
    EXPECT_EQ(N->SystemLog[0].Message.ToString(), "Ada was born");
    EXPECT_EQ(N->SystemLog[2].Message.ToString(), "xyz");
    EXPECT_EQ(N->SystemLog[2].DayNumber.DateInDays, 960 * 90 + 5);
    EXPECT_EQ(N->CountSystemLogMessages(ESystemLogCategory::War), 1);
    // Only the entry shown in all messages became a notification.
    EXPECT_EQ(Messages(N), std::vector<std::string>({"Ada met Bo"}));

    // A character that goes leaves its entry's text.
    Owner->MarkPendingKill();
    // The entry does not keep its owner alive: the reference reads as null once the character is
    // gone, while the text was already filled in when the entry was added.
    EXPECT_FALSE(N->SystemLog[0].Owner.Get());
    EXPECT_EQ(N->SystemLog[0].Message.ToString(), "Ada was born");
}

TEST_F(FNotificationsTest, TheDelegationFormFillsItsPlaceholdersEscapedAndNamesBothSeats)
{
    UDelegationData* Kind = Make<UDelegationData>();
    // Two placeholders are in capitals on purpose: names must match whatever their case.
    Kind->SystemLogMessage.Text = Text("{Character} of {family} ({FAMILY_FIEFDOM}) visits {other_character} of {other_family} "
                                       "({other_family_fiefdom}): {delegation}");
    Kind->Name.Text = Text("A visit");
    // Builds the whole chain that the placeholders are read from: the character's title, the
    // surname of its family and the title of that family's fiefdom.
    const auto MakeSide = [this](const char* Name, const char* Surname, const char* Seat) {
        UCharacterBase* Character = Make<UCharacterBase>();
        Character->Title = Text(Name);
        UFamilyBase* Family = Make<UFamilyBase>();
        Family->Surname = Text(Surname);
        AFiefdom* Fiefdom = World->SpawnActor<AFiefdom>();
        Fiefdom->Title.Text = Text(Seat);
        Family->Fiefdom = Fiefdom;
        Character->Families.Add(Family);
        return Character;
    };
    UDelegationBase* Visit = Make<UDelegationBase>();
    Visit->DelegationData = Kind;
    Visit->CharacterBase = MakeSide("Ada", "Ashcombe", "Ashford");
    // The angle brackets in this name must come out as entities, so that a name cannot act as rich
    // text markup in the log.
    Visit->OtherCharacter = MakeSide("Bo <b>the Bold</>", "Blackwood", "Blackmere");

    ASSERT_TRUE(Notifications->AddSystemLogMessageWithDelegation(Visit));
    // Valid only until the next entry is added, so all checks on it come before the second Add
    // call.
    const FSystemLogMessage& Entry = Notifications->SystemLog.Last();
    EXPECT_EQ(Entry.Message.ToString(),
              "Ada of Ashcombe (Ashford) visits Bo &lt;b&gt;the Bold&lt;/&gt; of Blackwood (Blackmere): " + Visit->GetTitle().ToString());
    EXPECT_EQ(Entry.Category, ESystemLogCategory::Delegation);
    EXPECT_EQ(Entry.Owner.Get(), Visit->CharacterBase.Get());
    EXPECT_EQ(Entry.OtherOwner.Get(), Visit->OtherCharacter.Get());
    EXPECT_FALSE(Entry.ShowInAllMessagesLog);

    // A missing other side leaves its placeholders empty; a delegation without a kind stores nothing.
    Visit->OtherCharacter = nullptr;
    ASSERT_TRUE(Notifications->AddSystemLogMessageWithDelegation(Visit));
    // Only the placeholders become empty; the words, spaces and brackets around them stay, hence
    // the double spaces.
    EXPECT_EQ(Notifications->SystemLog.Last().Message.ToString(), "Ada of Ashcombe (Ashford) visits  of  (): " + Visit->GetTitle().ToString());
    const int32 Stored = Notifications->SystemLog.Num();
    Visit->DelegationData = nullptr;
    EXPECT_FALSE(Notifications->AddSystemLogMessageWithDelegation(Visit));
    EXPECT_FALSE(Notifications->AddSystemLogMessageWithDelegation(nullptr));
    EXPECT_EQ(Notifications->SystemLog.Num(), Stored);
}

TEST_F(FNotificationsTest, BothListsAndTheOwnersRoundTripThroughTheRecord)
{
    UCharacterBase* Owner = Make<UCharacterBase>();
    ASSERT_TRUE(Notifications->AddNotification(Text("d1"), Text("first")));
    // The last argument is true, so this one call fills both lists and the record holds two
    // notifications and one log entry.
    ASSERT_TRUE(Notifications->AddSystemLogMessage(Text("entry"), ESystemLogCategory::Trade, Owner, nullptr, true));
    FSaveData Record;
    // The same array goes to saving and loading, and the loaded entry must point at this very
    // Owner, not at a copy.
    TArray<UObject*> Saved = {Owner};
    USaveUtils::SaveData(Notifications, Record, Saved, true, false);

    // A fresh component, so whatever it holds after loading can only come from the record.
    UNotificationsSystem* Loaded = Make<UNotificationsSystem>();
    USaveUtils::LoadData(Loaded, Record, Saved, false);
    ASSERT_EQ(Loaded->NewNotifications.Num(), 2);
    EXPECT_EQ(Loaded->NewNotifications[0].Message.ToString(), "entry");
    EXPECT_EQ(Loaded->NewNotifications[0].Time.ToString(), Today());
    // The time is kept as the text that was passed in, so "d1" comes back unchanged and is not
    // formatted as a date.
    EXPECT_EQ(Loaded->NewNotifications[1].Time.ToString(), "d1");
    ASSERT_EQ(Loaded->SystemLog.Num(), 1);
    EXPECT_EQ(Loaded->SystemLog[0].Owner.Get(), Owner);
    EXPECT_EQ(Loaded->SystemLog[0].Category, ESystemLogCategory::Trade);
    EXPECT_EQ(Loaded->SystemLog[0].DayNumber.DateInDays, GameState->TotalDays.DateInDays);
    EXPECT_TRUE(Loaded->SystemLog[0].ShowInAllMessagesLog);
}

TEST_F(FNotificationsTest, TheWidgetRefreshesOncePerFrameAndUnbindsOnDestruct)
{
    UNotificationsTestWidget* Widget = Make<UNotificationsTestWidget>();
    Widget->Setup(GameState);
    EXPECT_EQ(Widget->Setups, 1);
    // Setup leaves the widget due, so the first frame refreshes although nothing was added; the
    // second has nothing to do.
    Widget->Frame();
    EXPECT_EQ(Widget->Updates, 1);
    Widget->Frame();
    EXPECT_EQ(Widget->Updates, 1);

    Notifications->AddNotificationWithDate(Text("a"));
    Notifications->AddNotificationWithDate(Text("b"));
    // OnNewNotification runs at once for each entry, while OnUpdate waits for the next frame and
    // covers both: Updates goes from 1 to 2, not to 3.
    EXPECT_EQ(Widget->NewNotifications, 2);
    EXPECT_EQ(Widget->Updates, 1);
    Widget->Frame();
    Widget->Frame();
    EXPECT_EQ(Widget->Updates, 2);

    // Without its system the widget stays due and does not refresh.
    Widget->MarkDirtyForUpdate();
    Widget->NotificationsSystem = nullptr;
    Widget->Frame();
    EXPECT_EQ(Widget->Updates, 2);
    // The flag survives a frame that could not refresh, so the update is postponed and not lost.
    EXPECT_TRUE(Widget->ShouldUpdate);

    // Put back before Destruct, which needs the system in order to unbind from it.
    Widget->NotificationsSystem = Notifications;
    // Bound by the test itself, so Destruct must also clear a game state handler of the widget
    // that was added after Setup.
    GameState->OnDayChanged.AddDynamic(Widget, &UNotificationsTestWidget::DayChanged);
    Widget->Destruct();
    EXPECT_FALSE(Notifications->OnNotificationAdded.IsBound());
    EXPECT_FALSE(GameState->OnDayChanged.IsBound());
}
