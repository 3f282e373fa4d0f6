/*
 * Drives the bundled journal and notification layouts from a real game state and checks their
 * rows, texts and painted images. The fixture mounts the content, makes a world with a game state
 * and starts the interface at a small screen size. A test adds entries to the shared notifications
 * system, moves the date forward between them and advances frames so that the widgets refresh.
 * Several tests then compare widget pointers as well as texts, since rows have to be reused and
 * not rebuilt.
 */
#include "Characters/CharacterBase.h"
#include "Components/PanelWidget.h"
#include "Components/RichTextBlock.h"
#include "Components/TextBlock.h"
#include "ContentStartup.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "PackageName.h"
#include "Prompts/CampaignLogWidgets.h"
#include "Strategy/Tessaron_GameState.h"
#include "TessaronGoldenImage.h"
#include "TessaronTestDirs.h"
#include "UObject/GarbageCollection.h"
#include "Widgets/CharacterDecorator.h"
#include "World.h"

#include <gtest/gtest.h>

namespace
{
// The bundled journal and notifications layouts over a game state of their own, painted with the
// real fonts on a small screen.
class CampaignLogWidgets : public ::testing::Test
{
protected:
    // The fixture roots the game instance and the world itself. The game state lives in that
    // world, and the notifications system is taken from the game state, so all four are valid only
    // between SetUp and TearDown.
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ATessaron_GameState* GameState = nullptr;
    UNotificationsSystem* Notifications = nullptr;
    FInterfaceTestDriver Driver;

    void SetUp() override
    {
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        FContentStartup::FOptions Options;
        Options.ProjectDir = FString(TessaronTest::MakeScratchDir("CampaignLogWidgets_Project").string());
        Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
        FString Error;
        ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;
        GameInstance = NewObject<UTessaron_GameInstance>();
        // A plain member pointer does not keep an object alive. Without the root, a garbage
        // collection during the test could destroy the instance, and the same holds for the world.
        GameInstance->AddToRoot();
        World = UWorld::CreateWorld(GameInstance, "/Game/Maps/CampaignLogWidgets");
        World->AddToRoot();
        GameState = World->SpawnActor<ATessaron_GameState>();
        ASSERT_TRUE(GameState);
        GameState->DateFormatting.Text = FText::FromString("{Day}.{Month}.{Year}");
        // This is day 86404. The journal test repeats the expression to get the first entry's
        // date, so the two have to change together.
        GameState->TotalDays = FTessaronDate(960 * 90 + 4);
        Notifications = GameState->NotificationsSystem;
        // The system is given its game state by hand before any entry is added, as entries are
        // dated from it.
        Notifications->Tessaron_GameState = GameState;

        FInterfaceFrame::Startup();
        // The stored images were painted at this size, and the journal test checks the width of
        // 320 before it compares.
        TessaronTest::UseRealFontsOnScreen(Driver, FIntPoint(320, 180));
    }
    void TearDown() override
    {
        // Takes things down in the reverse order of SetUp: fonts and interface first, then the
        // world and the instance, then the content they were loaded from.
        TessaronTest::ForgetRealFonts();
        FInterfaceFrame::Shutdown();
        // The world is cleaned up while it is still rooted. Once both roots are gone, the
        // collection at the end can free the world and what it held.
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        CollectGarbage();
    }

    template <typename T> T* MakeLayout(const char* Path)
    {
        UClass* Class = TSoftClassPtr<T>(FSoftObjectPath(Path)).LoadSynchronous();
        // An ASSERT cannot be used in a function that returns a value, so a missing class is
        // recorded here and the null result is left for the caller to assert on.
        EXPECT_TRUE(Class) << Path;
        T* Widget = Class ? CreateWidget<T>(World, Class) : nullptr;
        if (Widget)
        {
            Widget->AddToViewport();
            // Setup connects the layout to the game state. Entries may already be in the log by
            // then, as in the first journal test, or may follow later.
            Widget->Setup(GameState);
        }
        return Widget;
    }
    UCharacterBase* Character(const char* Name)
    {
        // The object name gets a prefix while the title stays bare, so "Alda" becomes the object
        // Character_Alda. The character is also listed with the game instance.
        auto* Made = NewObject<UCharacterBase>(GameInstance, UCharacterBase::StaticClass(), FName(FString("Character_") + Name));
        Made->Title = FText::FromString(Name);
        GameInstance->Characters.Add(Made);
        return Made;
    }
    // Gives the markup for a character's name. Used as a name argument, it passes through the text
    // formatting and becomes a widget once the row is laid out.
    FText Run(const UCharacterBase* Of) { return UCharacterDecorator::CreateCharacterDecoratorText(Of, ECharacterNameType::Default); }
    // The texts the rows of a layout's box show, after the frames that refresh and lay them out.
    TArray<FString> ShownTexts(UUserWidget* Widget, const char* Box)
    {
        // The rows are refreshed by a frame and not by the call that adds an entry, so reading
        // them without advancing would give the old state.
        Driver.AdvanceFrames(2);
        TArray<FString> Shown;
        const auto* Rows = Cast<UPanelWidget>(Widget->GetWidgetFromName(Box));
        for (int32 Row = 0; Rows && Row < Rows->GetChildrenCount(); ++Row)
        {
            const auto* Line = Cast<URichTextBlock>(Rows->GetChildAt(Row));
            // A row without a live text widget gives an empty string and is not skipped, so the
            // indices still match the rows in the box.
            Shown.Add(Line && Line->GetRichTextWidget() ? Line->GetRichTextWidget()->GetTextLayout().GetAsText() : FString());
        }
        return Shown;
    }
    // Changes the date alone and runs no other daily work, so that entries added before and after
    // it carry different dates.
    void NextDay() { GameState->TotalDays = FTessaronDate(GameState->TotalDays.DateInDays + 1); }
    FSlateImagePixels Paint()
    {
        // Refreshed rows need frames to be laid out before the screen is painted.
        Driver.AdvanceFrames(2);
        return TessaronTest::PaintSettledScreen();
    }
};
} // namespace

TEST_F(CampaignLogWidgets, TheJournalListsTheLogByDayWithCharacterRunsAndFiltersByCategory)
{
    FString FontError;
    // The images are drawn with a real font, so a missing font file ends the test here with its
    // own message instead of as an image mismatch.
    ASSERT_FALSE(FFreeTypeFontProvider::FindDefaultFontFile(NAME_None, &FontError).IsEmpty()) << *FontError;
    UCharacterBase* Alda = Character("Alda");
    UCharacterBase* Brannoc = Character("Brannoc");
    // The last argument is false, which keeps the entry in the log without also making it a
    // notification.
    Notifications->AddSystemLogMessageWithOneName(FText::FromString("{Name1} came of age."), Run(Alda), ESystemLogCategory::Life, Alda, nullptr,
                                                  false);
    NextDay();
    Notifications->AddSystemLogMessageWithTwoNames(FText::FromString("{Name1} sent a spy to {Name2}."), Run(Brannoc), Run(Alda),
                                                   ESystemLogCategory::Intrigue, Brannoc, Alda, false);
    NextDay();
    Notifications->AddSystemLogMessage(FText::FromString("The harvest was poor."), ESystemLogCategory::Fiefdom, nullptr, nullptr, false);

    // The journal is made after the three entries, so it has to show a log that was filled before
    // it existed.
    UCampaignJournalWidget* Journal = MakeLayout<UCampaignJournalWidget>("/Game/UI/Prompts/WBP_Journal.WBP_Journal_C");
    ASSERT_TRUE(Journal);
    const FSlateImagePixels Page = Paint();
    ASSERT_EQ(Page.SizeX, 320);
    TessaronTest::ExpectMatchesGolden(Page, "Content/Source/TessaronContent/Tests/Golden/Journal.png", "CampaignLogWidgets_Golden");

    FText FirstDay;
    // Formatted by the game state itself, so the expected date follows the same pattern as the
    // row. The current date is two days further on by now, hence the explicit day.
    GameState->GetTessaronDateFormat(FTessaronDate(960 * 90 + 4), FirstDay);
    const TArray<FString> All = ShownTexts(Journal, "JournalRows");
    ASSERT_EQ(All.Num(), 3);
    // The journal runs from oldest to newest, and each row is the date, two spaces and then the
    // text.
    EXPECT_TRUE(All[0].StartsWith(FirstDay.ToString() + "  ") && All[2].EndsWith("  The harvest was poor.")) << *All[0] << *All[2];
    Journal->ShowCategory(ESystemLogCategory::Intrigue, false);
    // Only the spy entry has this category. Its two names each appear as the three bytes of one
    // zero-width character, because the row's text holds placeholders where the name widgets sit.
    const TArray<FString> Intrigue = ShownTexts(Journal, "JournalRows");
    ASSERT_EQ(Intrigue.Num(), 1);
    // The name is a widget run (one placeholder character).
    EXPECT_TRUE(Intrigue[0].EndsWith("  \xE2\x80\x8B sent a spy to \xE2\x80\x8B.")) << *Intrigue[0];
}

TEST_F(CampaignLogWidgets, AnEntryThatIsNoNotificationShowsAtOnceAndTheRowsBeforeItStay)
{
    UCampaignJournalWidget* Journal = MakeLayout<UCampaignJournalWidget>("/Game/UI/Prompts/WBP_Journal.WBP_Journal_C");
    ASSERT_TRUE(Journal);
    const auto* Rows = Cast<UPanelWidget>(Journal->GetWidgetFromName("JournalRows"));
    ASSERT_TRUE(Rows);
    UCharacterBase* Alda = Character("Alda");
    Notifications->AddSystemLogMessageWithOneName(FText::FromString("{Name1} came of age."), Run(Alda), ESystemLogCategory::Life, Alda, nullptr,
                                                  false);
    // Reading the texts also advances the frames, so the row fetched below exists.
    ASSERT_EQ(ShownTexts(Journal, "JournalRows").Num(), 1);
    const UWidget* FirstRow = Rows->GetChildAt(0);
    // Reaches the first widget embedded in the first row. The date before it is plain text and has
    // no widget of its own, so this is the character's name.
    const auto FirstRun = [&]() { return Cast<URichTextBlock>(Rows->GetChildAt(0))->GetRichTextWidget()->GetChildren()->GetChildAt(0); };
    // Holding a shared reference keeps the old name widget alive. A rebuilt one could therefore
    // not get the same address and pass the comparison by chance.
    const TSharedRef<SWidget> NameRun = FirstRun();

    NextDay();
    Notifications->AddSystemLogMessage(FText::FromString("The harvest was poor."), ESystemLogCategory::Fiefdom, nullptr, nullptr, false);
    // With no new notification, the second row can only have come from the change to the log
    // itself.
    ASSERT_TRUE(Notifications->NewNotifications.IsEmpty());
    const TArray<FString> Grown = ShownTexts(Journal, "JournalRows");
    ASSERT_EQ(Grown.Num(), 2);
    EXPECT_TRUE(Grown[1].EndsWith("  The harvest was poor.")) << *Grown[1];
    // The first entry's row was not laid out again: its name run is the same widget.
    EXPECT_EQ(Rows->GetChildAt(0), FirstRow);
    EXPECT_EQ(FirstRun(), NameRun);

    // Another category reuses the rows; a shorter log (a save loaded) leaves fewer.
    Journal->ShowCategory(ESystemLogCategory::Fiefdom, false);
    // The filter now leaves the second entry alone. It must appear in the widget that showed the
    // first entry, with exactly the text it had in the second row.
    const TArray<FString> Fiefdom = ShownTexts(Journal, "JournalRows");
    ASSERT_EQ(Fiefdom.Num(), 1);
    EXPECT_EQ(Rows->GetChildAt(0), FirstRow);
    EXPECT_EQ(Fiefdom[0], Grown[1]);
    Journal->ShowCategory(ESystemLogCategory::Life, true);
    // Cutting the array directly announces nothing, so the journal is marked for an update by
    // hand.
    Notifications->SystemLog.SetNum(1);
    Journal->MarkDirtyForUpdate();
    const TArray<FString> Shrunk = ShownTexts(Journal, "JournalRows");
    ASSERT_EQ(Shrunk.Num(), 1);
    // The entry that remains is the first one, which is also of the category chosen above.
    EXPECT_EQ(Shrunk[0], Grown[0]);

    // A journal taken off the screen no longer follows the log.
    Journal->RemoveFromParent();
    // This asks for no listener at all, so it works because the journal is the only one the test
    // has connected.
    EXPECT_FALSE(Notifications->OnSystemLogChanged.IsBound());
}

TEST_F(CampaignLogWidgets, TheNotificationsShowNewestFirstWithTheirDatesAndDrawTheirMarkup)
{
    UCampaignNotificationsWidget* Widget = MakeLayout<UCampaignNotificationsWidget>("/Game/UI/Prompts/WBP_Notifications.WBP_Notifications_C");
    ASSERT_TRUE(Widget);
    UCharacterBase* Alda = Character("Alda");
    // The three entries use three ways in: a dated notification, one with three names, and a log
    // message whose last argument also makes it a notification.
    Notifications->AddNotificationWithDate(FText::FromString("Ashcombe declared war."));
    NextDay();
    // The first name is an opening style tag, so the formatted text is "<War>Corvell</> joined the
    // war of Ashcombe." The tag colours the name and is absent from the text read back below.
    Notifications->AddNotificationWithThreeNames(FText::FromString("{Name1}{Name2}</> joined the war of {Name3}."), FText::FromString("<War>"),
                                                 FText::FromString("Corvell"), FText::FromString("Ashcombe"), 0);
    NextDay();
    Notifications->AddSystemLogMessageWithOneName(FText::FromString("{Name1} was born."), Run(Alda), ESystemLogCategory::Life, Alda, nullptr, true);
    // Painting comes first because it also advances the frames that create the rows examined next.
    const FSlateImagePixels Screen = Paint();
    const auto* Rows = Cast<UPanelWidget>(Widget->GetWidgetFromName("NotificationRows"));
    ASSERT_TRUE(Rows);
    ASSERT_EQ(Rows->GetChildrenCount(), 3);
    TArray<FString> Shown;
    for (int32 Row = 0; Row < 3; ++Row)
    {
        const auto* Line = Cast<URichTextBlock>(Rows->GetChildAt(Row));
        ASSERT_TRUE(Line && Line->GetRichTextWidget()) << Row;
        Shown.Add(Line->GetRichTextWidget()->GetTextLayout().GetAsText());
    }
    // The date is taken from the notification itself. Index 0 is the newest entry, so the expected
    // rows run opposite to the order in which they were added.
    const auto Date = [&](int32 Index) { return Notifications->NewNotifications[Index].Time.ToString() + "  "; };
    // The name is a widget run (one placeholder character); the style tag takes no room.
    EXPECT_EQ(Shown, (TArray<FString>{Date(0) + "\xE2\x80\x8B was born.", Date(1) + "Corvell joined the war of Ashcombe.",
                                      Date(2) + "Ashcombe declared war."}));
    // The decorator is what turns the name's markup into a widget. Without it the markup would
    // stay ordinary text.
    EXPECT_TRUE(Cast<URichTextBlock>(Rows->GetChildAt(0))->GetDecoratorByClass(UCharacterDecorator::StaticClass()));
    // The name drawn as a name, the war's side in its colour, the lines one under the other.
    TessaronTest::ExpectMatchesGolden(Screen, "Content/Source/TessaronContent/Tests/Golden/Notifications.png", "CampaignLogWidgets_Golden");
}

TEST_F(CampaignLogWidgets, TheNotificationRowsAreKeptAndGivenTheirNewTexts)
{
    UCampaignNotificationsWidget* Widget = MakeLayout<UCampaignNotificationsWidget>("/Game/UI/Prompts/WBP_Notifications.WBP_Notifications_C");
    ASSERT_TRUE(Widget);
    const auto* Rows = Cast<UPanelWidget>(Widget->GetWidgetFromName("NotificationRows"));
    ASSERT_TRUE(Rows);
    // Pairs each row's widget with its text, so that one comparison tells whether the widget was
    // kept and whether its text is current.
    const auto ShownRows = [&]() {
        Driver.AdvanceFrames(2);
        TArray<std::pair<const UWidget*, FString>> Shown;
        for (int32 Row = 0; Row < Rows->GetChildrenCount(); ++Row)
        {
            const auto* Line = Cast<URichTextBlock>(Rows->GetChildAt(Row));
            Shown.Add({Line, Line && Line->GetRichTextWidget() ? Line->GetRichTextWidget()->GetTextLayout().GetAsText() : FString()});
        }
        return Shown;
    };
    // Looks the line up when it is called, so the same index means a different notification once a
    // newer one has been added. These entries hold no markup, so the built line equals the text
    // shown.
    const auto Line = [&](int32 Index) { return UCampaignNotificationsWidget::BuildLine(Notifications->NewNotifications[Index]); };

    Notifications->AddNotificationWithDate(FText::FromString("Ashcombe declared war."));
    Notifications->AddNotificationWithDate(FText::FromString("The granary is finished."));
    const auto Before = ShownRows();
    ASSERT_EQ(Before.Num(), 2);
    // Remembered so that the growth below can be seen to reuse the row's decorator along with the
    // row.
    const UObject* Decorator = Cast<URichTextBlock>(Rows->GetChildAt(0))->GetDecoratorByClass(UCharacterDecorator::StaticClass());
    ASSERT_TRUE(Decorator);

    NextDay();
    Notifications->AddNotificationWithDate(FText::FromString("Corvell joined the war."));
    const auto Grown = ShownRows();
    ASSERT_EQ(Grown.Num(), 3);
    // The rows stay where they are and the texts move down. The top widget first showed the
    // granary and now shows Corvell, while the second goes from Ashcombe to the granary.
    EXPECT_EQ(Grown[0], std::make_pair(Before[0].first, Line(0)));
    EXPECT_EQ(Grown[1], std::make_pair(Before[1].first, Line(1)));
    // The third row had no widget before, so only its text can be compared.
    EXPECT_EQ(Grown[2].second, Line(2));
    EXPECT_EQ(Cast<URichTextBlock>(Rows->GetChildAt(0))->GetDecoratorByClass(UCharacterDecorator::StaticClass()), Decorator);

    // Fewer notifications (a save loaded with a shorter list) leave fewer rows.
    Notifications->NewNotifications.SetNum(1);
    Widget->MarkDirtyForUpdate();
    const auto Shrunk = ShownRows();
    ASSERT_EQ(Shrunk.Num(), 1);
    // The top row survives the cut with its widget and text, and the rows below it are gone.
    EXPECT_EQ(Shrunk[0], std::make_pair(Before[0].first, Line(0)));
}
