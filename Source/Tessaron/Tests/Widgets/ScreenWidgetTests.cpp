/*
 * Exercises four kinds of screen widget inside the shared tooltip world: what they take from their
 * inputs, what they remember and which inputs they refuse. The fixture adds one host widget to the
 * viewport, and the host's active page is the panel handed to the widgets that ask for a parent.
 * The confirmation is tested through a subclass that logs its calls, so their order can be
 * compared as well as the resulting fields. Each test builds its own objects on top of that and
 * depends on no other test.
 */
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/DelegationData.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "MapWidgetTestTypes.h"
#include "Slate/SlateApplication.h"
#include "TooltipWorldFixture.h"
#include "Widgets/DelegationConfirmWidget.h"
#include "Widgets/GameWidgets.h"
#include "Widgets/MovableWidget.h"
#include "Widgets/VH_MultiLineEditableText.h"

// Widgets of the screens: the delegation confirmation, the cursor, the movable widget and the
// multi-line text.
class FScreenWidgets : public FTooltipWorldTest
{
protected:
    UWidgetTestSwitcherHost* Host = nullptr;

    void SetUp() override
    {
        // The base set-up runs first because the host is created for the controller that it
        // provides.
        FTooltipWorldTest::SetUp();
        Host = CreateWidget<UWidgetTestSwitcherHost>(Controller, UWidgetTestSwitcherHost::StaticClass());
        Host->AddToViewport(5);
    }
};

TEST_F(FScreenWidgets, ADelegationConfirmationKnowsItsTargetAndTheSendersSeat)
{
    auto* Family = NewObject<UFamilyBase>(GameInstance);
    Family->FamilyData = NewObject<UFamilyData>(GameInstance);
    auto* Character = NewObject<UCharacterBase>(GameInstance);
    Character->CharacterData = NewObject<UCharacterData>(GameInstance);
    Character->AddToFamily(Family);
    // Two links tie this place to the character: its owner is the character's family data, and a
    // castle component registered on it names it as the cached location. The confirmation is
    // expected to reach it as MyFiefdom without being given it.
    auto* Seat = World->SpawnActor<AFiefdom>();
    Seat->OwnerFamily = Family->FamilyData;
    auto* Castle = NewObject<UCastleData>(Seat);
    Castle->RegisterComponent();
    Castle->CachedLocation = Seat;
    auto* Target = World->SpawnActor<AFiefdom>();
    // The outer makes Target the owning actor of this component, so the profession alone is enough
    // to arrive at PopulationCenter.
    auto* Market = NewObject<UProfessionData>(Target);
    Market->RegisterComponent();
    auto* Delegation = NewObject<UDelegationData>(GameInstance);
    Delegation->ConfirmWidgetClass = TSoftClassPtr<UWidget>(UWidgetTestDelegationConfirm::StaticClass());

    auto* Widget = Cast<UWidgetTestDelegationConfirm>(
        UDelegationConfirmWidget::CreateDelegationConfirmWidget(Host->ActivePage, Character, Market, Delegation));
    ASSERT_TRUE(Widget);
    EXPECT_EQ(Widget->GetParent(), Host->ActivePage);
    EXPECT_TRUE(Controller->CurrentlyCreatedObjects.Contains(Widget));
    EXPECT_EQ(Widget->PopulationCenter.Get(), Target);
    EXPECT_EQ(Widget->MyFiefdom.Get(), Seat);
    EXPECT_EQ(Widget->CharacterData.Get(), Character->CharacterData);
    EXPECT_EQ(Widget->StrategyController.Get(), Controller);
    // The whole log is compared, so creation must run the set-up before the first update and must
    // update exactly once.
    EXPECT_EQ(Widget->Log, (TArray<FString>{"Setup", "Update"}));
    Character->ValuesChanged.Broadcast();
    EXPECT_EQ(Widget->Log.Last(), FString("Update")) << "the character's changes refresh it";
    Widget->OnClose.AddUniqueDynamic(Widget, &UWidgetTestDelegationConfirm::RecordClose);
    Widget->Close(true);
    EXPECT_EQ(Widget->Log.Last(), FString("Close 1"));
    // Removal has to undo the binding to ValuesChanged, or the character would go on calling a
    // widget that has left the screen.
    Widget->RemoveFromParent();
    EXPECT_FALSE(Character->ValuesChanged.IsAlreadyBound(Widget, &UDelegationConfirmWidget::Update));

    // Every input it needs, of the right kind.
    auto* Homeless = NewObject<UProfessionData>(GameInstance);
    auto* Faceless = NewObject<UCharacterBase>(GameInstance);
    auto* NoConfirmation = NewObject<UDelegationData>(GameInstance);
    auto* WrongClass = NewObject<UDelegationData>(GameInstance);
    // The soft pointer accepts any UWidget class, so a class of the wrong kind can only be turned
    // down when the confirmation is created.
    WrongClass->ConfirmWidgetClass = TSoftClassPtr<UWidget>(UWidgetTestOwner::StaticClass());
    EXPECT_FALSE(UDelegationConfirmWidget::CreateDelegationConfirmWidget(nullptr, Character, Market, Delegation));
    EXPECT_FALSE(UDelegationConfirmWidget::CreateDelegationConfirmWidget(Host->ActivePage, Character, Homeless, Delegation));
    EXPECT_FALSE(UDelegationConfirmWidget::CreateDelegationConfirmWidget(Host->ActivePage, Faceless, Market, Delegation));
    EXPECT_FALSE(UDelegationConfirmWidget::CreateDelegationConfirmWidget(Host->ActivePage, Character, Market, NoConfirmation));
    EXPECT_FALSE(UDelegationConfirmWidget::CreateDelegationConfirmWidget(Host->ActivePage, Character, Market, WrongClass));
}

TEST_F(FScreenWidgets, TheDragCursorGoesToTheEventsUserOnly)
{
    const TSharedPtr<FSlateUser> User = FSlateApplication::Get().GetUser(0);
    ASSERT_TRUE(User);
    EXPECT_FALSE(User->GetCursorType().has_value());
    // A default pointer event carries user index 0, which is why the cursor shows up on the user
    // fetched above.
    UCursorWidget::SetDragAndDropCursor(FPointerEvent(), EMouseCursor::GrabHandClosed);
    EXPECT_EQ(User->GetCursorType(), std::optional<EMouseCursor::Type>(EMouseCursor::GrabHandClosed));
    // The user belongs to the Slate application and not to this test, so the override is taken off
    // again.
    User->ClearCursorType();

    auto* Cursor = CreateWidget<UCursorWidget>(Controller, UCursorWidget::StaticClass());
    // Set before the widget is added to the viewport, so that the check below proves that
    // construction clears it.
    Cursor->WasDragAndDrop = true;
    Cursor->AddToViewport(200);
    EXPECT_FALSE(Cursor->WasDragAndDrop) << "construction starts with no drag";
    Driver.AdvanceFrames(1);
    EXPECT_EQ(Cursor->GameController.Get(), Controller);
}

TEST_F(FScreenWidgets, AMovableWidgetKeepsItsEndsButNotItsParent)
{
    auto* From = CreateWidget<UWidgetTestOwner>(Controller, UWidgetTestOwner::StaticClass());
    auto* To = CreateWidget<UWidgetTestOwner>(Controller, UWidgetTestOwner::StaticClass());
    auto* Moving = CreateWidget<UMovableWidget>(Controller, UMovableWidget::StaticClass());
    // The page goes in as the fourth argument, yet the widget has no parent afterwards:
    // initialising records the ends and does not attach anything.
    Moving->InitializeTargetWidgets(From, To, To, Host->ActivePage, FVector2D(1.f, 2.f), FVector2D(3.f, 4.f));
    EXPECT_EQ(Moving->StartWidget.Get(), From);
    EXPECT_EQ(Moving->EndWidget.Get(), To);
    EXPECT_EQ(Moving->EndPositionWidget.Get(), To);
    EXPECT_EQ(Moving->StartPosition, FVector2D(1.f, 2.f));
    EXPECT_EQ(Moving->EndPosition, FVector2D(3.f, 4.f));
    EXPECT_FALSE(Moving->GetParent());
}

TEST_F(FScreenWidgets, AMultiLineTextKeepsItsCursorAcrossANewText)
{
    struct FCase
    {
        const char* Text;
        bool HasEnter;
    };
    // Only a line feed counts as an enter, even when it is the whole text; a lone carriage return
    // and an empty string do not.
    for (const FCase& Case : {FCase{"", false}, FCase{"one line", false}, FCase{"two\nlines", true}, FCase{"\n", true}, FCase{"cr\r", false}})
    {
        EXPECT_EQ(UVH_MultiLineEditableText::DoesStringHaveEnter(Case.Text), Case.HasEnter) << Case.Text;
    }

    auto* Box = NewObject<UVH_MultiLineEditableText>(Host);
    Box->Text = FText::FromString("first\nsecond");
    // The cursor lives in the Slate widget, so that widget must exist before GoTo can move it.
    Box->TakeWidget();
    Box->GoTo(FTextLocation(1, 3));
    EXPECT_EQ(Box->LastCursorLocation, FTextLocation(1, 3)) << "every move is kept";
    Box->SetTextAndKeepCursorLocation(FText::FromString("x"));
    EXPECT_EQ(Box->GetCursorLocation(), FTextLocation(0, 1)) << "as far as the text reaches";
    // The clamped (0, 1) must not have replaced the remembered (1, 3), otherwise the longer text
    // could not bring the cursor back to its old place.
    Box->SetTextAndKeepCursorLocation(FText::FromString("first\nsecond line"));
    EXPECT_EQ(Box->GetCursorLocation(), FTextLocation(1, 3)) << "back where the player left it";
    EXPECT_EQ(Box->GetText().ToString(), FString("first\nsecond line"));
}
