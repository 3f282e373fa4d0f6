/*
 * Builds live widgets over a scripted campaign, paints them and compares the pixels with stored
 * pictures. The first test puts three prompts through one manager frame and paints their list
 * open, then collapsed. The second adds notifications on two dates and paints them as lines. SetUp
 * starts the interface frame and selects the real fonts before either test creates a widget, and
 * both tests read pixels through Paint, which lets two frames pass first.
 */
#include "Blueprint/InterfaceFrame.h"
#include "Blueprint/InterfaceTestDriver.h"
#include "PromptGoldenTypes.h"
#include "PromptsWorldFixture.h"
#include "Strategy/Tessaron_StateBase.h"
#include "TessaronGoldenImage.h"

namespace
{
// The prompt list and the notifications painted with the real fonts on a small screen.
class FPromptGoldenTest : public FPromptManagerTest
{
protected:
    FInterfaceTestDriver Driver;

    void SetUp() override
    {
        FPromptManagerTest::SetUp();
        FInterfaceFrame::Startup();
        TessaronTest::UseRealFontsOnScreen(Driver, FIntPoint(320, 240));
    }
    // Undoes SetUp in reverse, so the fonts and the interface frame go while the world still
    // exists, and the base fixture then cleans up the world and collects garbage.
    void TearDown() override
    {
        TessaronTest::ForgetRealFonts();
        FInterfaceFrame::Shutdown();
        FPromptManagerTest::TearDown();
    }
    // The target rows print the object's own name, so a character that appears in a picture needs
    // a fixed one; a generated name could change the pixels.
    UCharacterBase* Named(const char* Name) { return NewObject<UCharacterBase>(GameInstance, UCharacterBase::StaticClass(), FName(Name)); }
    FSlateImagePixels Paint()
    {
        Driver.AdvanceFrames(2);
        return TessaronTest::PaintSettledScreen();
    }
};
} // namespace

TEST_F(FPromptGoldenTest, ThePromptListWithThreeCategoriesAndCollapsed)
{
    // A missing font stops the test here with the finder's message, instead of surfacing later as
    // an unexplained picture difference.
    FString FontError;
    ASSERT_FALSE(FFreeTypeFontProvider::FindDefaultFontFile(NAME_None, &FontError).IsEmpty()) << *FontError;
    ATessaron_StateBase* Screen = World->SpawnActor<ATessaron_StateBase>();
    Screen->ShowActionPrompt = true;
    GameState->ActiveStates = {Screen};
    Manager->CategoryWidget = TSoftClassPtr<UActionPromptCategoryWidget>(UGoldenPromptCategory::StaticClass());
    Manager->PromptWidget = TSoftClassPtr<UActionPromptWidget>(UGoldenPromptWidget::StaticClass());

    UCharacterBase* Alda = Named("Alda");
    UCharacterBase* Brannoc = Named("Brannoc");
    UCharacterBase* Cerys = Named("Cerys");
    // Replaces the fixture's Ada and Bo, so GetFamilyMembers returns just these three named
    // characters.
    Family->Members = {Alda, Brannoc, Cerys};
    UScriptedPrompt* Now = AddPrompt<UScriptedNowPrompt>();
    Now->Title.Text = FText::FromString("The overlord demands a delegation");
    Now->Wanted = {Brannoc};
    UScriptedPrompt* Suggestion = AddPrompt<UScriptedSuggestion>();
    Suggestion->Title.Text = FText::FromString("Idle at home");
    Suggestion->Wanted = {Alda, Cerys};
    UScriptedPrompt* Message = AddPrompt<UScriptedInfo>();
    Message->Title.Text = FText::FromString("Came of age");
    Message->Wanted = {Cerys};

    UGoldenPromptList* List = Cast<UGoldenPromptList>(Controller->CreateWidget(UGoldenPromptList::StaticClass()));
    ASSERT_TRUE(List);
    List->AddToViewport();
    // The titles are filled in before CreateCategories runs. The info prompt has no title of its
    // own type, because it is shown under Messages.
    List->CategoryTitles.Add(EActionPromptType::Now, FAutoText{FText::FromString("Now")});
    List->CategoryTitles.Add(EActionPromptType::Suggestions, FAutoText{FText::FromString("Suggestions")});
    List->CategoryTitles.Add(EActionPromptType::Messages, FAutoText{FText::FromString("Messages")});
    List->Setup(Manager);
    ASSERT_TRUE(List->CreateCategories(List->CategoryBox));
    Frame();
    // Marks one of the suggestion's two targets after the manager's frame, so the picture also
    // covers what GetNewTargetCount and IsTargetUnseen report once a target has been seen.
    Suggestion->SeeTarget(Alda, true);
    const FSlateImagePixels Open = Paint();
    ASSERT_EQ(Open.SizeX, 320);
    TessaronTest::ExpectMatchesGolden(Open, "Source/Tessaron/Tests/Prompts/Golden/PromptList.png", "Prompts_Golden");

    Manager->SetCollapsed(true);
    TessaronTest::ExpectMatchesGolden(Paint(), "Source/Tessaron/Tests/Prompts/Golden/PromptListCollapsed.png", "Prompts_Golden");
}

TEST_F(FPromptGoldenTest, TheNotificationsNewestFirst)
{
    FString FontError;
    ASSERT_FALSE(FFreeTypeFontProvider::FindDefaultFontFile(NAME_None, &FontError).IsEmpty()) << *FontError;
    UGoldenNotifications* Widget = Cast<UGoldenNotifications>(Controller->CreateWidget(UGoldenNotifications::StaticClass()));
    ASSERT_TRUE(Widget);
    Widget->AddToViewport();
    // Set up before this test adds its notifications. The rows are filled only in OnUpdate, so the
    // painted lines need an update that runs after the additions.
    Widget->Setup(GameState);
    Notifications->AddNotificationWithTwoNames(FText::FromString("{Name1} declared war on {Name2}."), FText::FromString("Corvell"),
                                               FText::FromString("Ashcombe"), 0);
    // Moves the date from day 86404 to day 86407, so the first notification is added on an earlier
    // date than the other two.
    GameState->TotalDays = FTessaronDate(GameState->TotalDays.DateInDays + 3);
    Notifications->AddNotificationWithNameFloat(FText::FromString("A caravan brought {Progress} {Name}."), FText::FromString("Iron"), 1234.5f);
    Notifications->AddNotificationWithDate(FText::FromString("The game was saved."));
    TessaronTest::ExpectMatchesGolden(Paint(), "Source/Tessaron/Tests/Prompts/Golden/Notifications.png", "Prompts_Golden");
}
