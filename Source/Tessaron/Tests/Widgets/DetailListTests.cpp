/*
 * Checks the lists of building, character and caravan widgets, and a character's info rows, by
 * what they do to a panel from one call to the next. The fixture supplies a location, character
 * data and ready panels; a test then feeds a list one input after another and compares the widgets
 * added and removed, the children left and the lines the widgets logged. A list carries its state
 * from step to step, so a table of steps holds only in its written order. Delegates are broadcast
 * by hand to see who is still bound.
 */
#include "Characters/CharacterDataAssets.h"
#include "Characters/DelegationBase.h"
#include "DetailWidgetTestTypes.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"
#include "TooltipWorldFixture.h"

#include <string>
#include <vector>

namespace
{
// Lets the tables below write expected lists as plain literals: Names({"+Farm", "+Mill"}) is an
// array of two strings.
TArray<FString> Names(std::initializer_list<const char*> List)
{
    TArray<FString> Out;
    for (const char* Name : List)
    {
        Out.Add(Name);
    }
    return Out;
}
} // namespace

// Detail widgets in a built column of the test panel, inside a campaign world whose local
// player is the strategy controller.
class FDetailLists : public FTooltipWorldTest
{
protected:
    ALocationBase* Location = nullptr;
    UCharacterData* Data = nullptr;

    void SetUp() override
    {
        FTooltipWorldTest::SetUp();
        Location = World->SpawnActor<ALocationBase>();
        Location->StrategyController = Controller;
        Controller->GameState = GameState;
        Data = NewObject<UCharacterData>(GameInstance);
        // The log is shared between tests, so lines from an earlier one have to go.
        DetailTestLog().Empty();
    }

    // Makes a panel whose Slate widget already exists, so children added later are built into it.
    // Without an outer the controller owns it, which also gives the detail widgets a way to their
    // player.
    UDetailTestPanel* MakePanel(UObject* Outer = nullptr)
    {
        auto* Panel = NewObject<UDetailTestPanel>(Outer ? Outer : Controller);
        Panel->TakeWidget();
        return Panel;
    }
    // Makes a profession tied to the fixture's location and game state. The location is needed:
    // one without it gets no widget.
    UProfessionData* MakeProfession(const char* Name, bool Built = true)
    {
        UProfessionData* Profession = NewObject<UProfessionData>(Location, UProfessionData::StaticClass(), FName(Name));
        Profession->CachedLocation = Location;
        Profession->Tessaron_GameState = GameState;
        if (Built)
        {
            // One entry is enough to count as built. With Built false the array stays empty, and a
            // list told to ignore unbuilt professions skips this one.
            Profession->BuiltBuildings.Add(1);
        }
        return Profession;
    }
    // Makes a character whose age is set by a plain number; a lower one means born earlier, so -50
    // is older than 200. Without a family the character belongs to none and heads none.
    UWidgetTestCharacter* MakeCharacter(const char* Name, int32 Birthday, UFamilyBase* Family = nullptr)
    {
        auto* Character = NewObject<UWidgetTestCharacter>(GameInstance, UWidgetTestCharacter::StaticClass(), FName(Name));
        Character->CharacterData = Data;
        Character->Birthday = FTessaronDate(Birthday);
        Character->GameState = GameState;
        if (Family)
        {
            Character->Families.Add(Family);
        }
        return Character;
    }
    // Links both sides, the family to its head and the head to the family, so that GetFamily on
    // the head returns it for further members. The head must not be null.
    UFamilyBase* MakeFamilyHeadedBy(UCharacterBase* Head)
    {
        UFamilyBase* Family = NewObject<UFamilyBase>(GameInstance);
        Family->HeadOfFamily = Head;
        Head->Families.Add(Family);
        return Family;
    }
};

TEST_F(FDetailLists, BuildingListKeepsWhatIsStillListedAndAddsTheRestAfterIt)
{
    UProfessionData* Farm = MakeProfession("Farm");
    UProfessionData* Mill = MakeProfession("Mill");
    UProfessionData* Smith = MakeProfession("Smith");
    UProfessionData* Ruin = MakeProfession("Ruin", false);
    UProfessionData* Stray = NewObject<UProfessionData>(GameInstance, UProfessionData::StaticClass(), FName("Stray")); // no location
    UDetailTestPanel* Panel = MakePanel();
    auto* List = CreateWidget<UBuildingDetailsList>(Controller, UBuildingDetailsList::StaticClass());
    const TSoftClassPtr<UBuildingDetailsWidget> Class(UDetailTestBuildingWidget::StaticClass());

    struct FStep
    {
        const char* What;
        TArray<UProfessionData*> Input;
        bool IgnoreUnbuilt;
        TArray<FString> Changes;
        TArray<FString> Shown;
        bool Result;
    };
    // In Changes a plus is a widget added to the panel and a minus one removed. Each step starts
    // from what the step before left. Widgets still listed keep their place and new ones go to the
    // end, so after Farm, Mill, Smith the input Smith, Farm only removes Mill and shows Farm,
    // Smith.
    const std::vector<FStep> Steps = {
        {"first call", {Farm, Mill}, false, Names({"+Farm", "+Mill"}), Names({"Farm", "Mill"}), true},
        {"same input", {Farm, Mill}, false, {}, Names({"Farm", "Mill"}), true},
        {"listed twice and one added", {Farm, Mill, Farm, Smith}, false, Names({"+Smith"}), Names({"Farm", "Mill", "Smith"}), true},
        {"one removed, order changed", {Smith, Farm}, false, Names({"-Mill"}), Names({"Farm", "Smith"}), true},
        {"unbuilt and unmakeable skipped", {Ruin, Stray, Farm, Smith}, true, {}, Names({"Farm", "Smith"}), true},
        {"unbuilt shown when allowed", {Farm, Ruin}, false, Names({"-Smith", "+Ruin"}), Names({"Farm", "Ruin"}), true},
        {"unbuilt dropped", {Farm, Ruin}, true, Names({"-Ruin"}), Names({"Farm"}), true},
        {"empty", {}, false, Names({"-Farm"}), {}, false},
    };
    for (const FStep& Step : Steps)
    {
        TArray<UBuildingDetailsWidget*> Out;
        // The result says whether anything is listed, so it is false for the empty input alone.
        EXPECT_EQ(List->CreateList(Panel, Class, Step.Input, Out, Step.IgnoreUnbuilt), Step.Result) << Step.What;
        EXPECT_EQ(Panel->TakeChanges(), Step.Changes) << Step.What;
        EXPECT_EQ(Panel->Shown(), Step.Shown) << Step.What;
        EXPECT_EQ(Out, List->BuildingWidgets) << Step.What;
        for (int32 Index = 0; Index < Out.Num(); ++Index)
        {
            // The widgets are numbered again after each call and leave no gap: when Mill drops out
            // of three, the other two carry 0 and 1.
            EXPECT_EQ(Out[Index]->Index, Index) << Step.What;
        }
    }

    // The list and a widget hear the profession; a dropped one is no longer heard.
    TArray<UBuildingDetailsWidget*> Out;
    List->CreateList(Panel, Class, {Farm}, Out, false);
    EXPECT_TRUE(Farm->ValuesChanged.Contains(List, "BuildingChanged"));
    DetailTestLog().Empty();
    Farm->ValuesChanged.Broadcast();
    // The list is bound to the same delegate, yet the broadcast gives one line, from the widget.
    EXPECT_EQ(DetailTestLog(), Names({"Update Farm"}));
    List->DestroyList();
    EXPECT_EQ(Panel->GetChildrenCount(), 0);
    // Neither the list nor its widget may stay bound, or the profession would go on calling
    // objects that are no longer shown.
    EXPECT_FALSE(Farm->ValuesChanged.IsBound());
    // A missing panel or class makes nothing.
    EXPECT_FALSE(List->CreateList(nullptr, Class, {Farm}, Out, false));
    EXPECT_FALSE(List->CreateList(Panel, nullptr, {Farm}, Out, false));
}

// Creation sets the widget up once and binds it to the game state's drag event; a later
// SetProfession swaps only what depends on the profession.
TEST_F(FDetailLists, BuildingWidgetSwitchesProfessionWithoutRebindingTheDrag)
{
    UProfessionData* Farm = MakeProfession("Farm");
    UProfessionData* Mill = MakeProfession("Mill");
    UDetailTestPanel* Panel = MakePanel();
    UBuildingDetailsWidget* Widget =
        UBuildingDetailsWidget::CreateBuildingDetailsWidget(Panel, TSoftClassPtr<UBuildingDetailsWidget>(UDetailTestBuildingWidget::StaticClass()), Farm);
    ASSERT_TRUE(Widget);
    EXPECT_TRUE(Controller->CurrentlyCreatedObjects.Contains(Widget));
    EXPECT_EQ(Widget->StrategyController.Get(), Controller);
    EXPECT_TRUE(GameState->PopulationDragged.Contains(Widget, "OnPopulationDragged"));
    EXPECT_EQ(DetailTestLog(), Names({"Setup Farm", "Update Farm"}));
    DetailTestLog().Empty();
    Widget->SetProfession(Farm);
    EXPECT_TRUE(DetailTestLog().IsEmpty()) << "the same profession changes nothing";
    Widget->SetProfession(Mill);
    // A change of profession logs an update but no second setup.
    EXPECT_EQ(DetailTestLog(), Names({"Update Mill"}));
    DetailTestLog().Empty();
    // Both professions broadcast, and the single line shows two things: Farm's binding has gone,
    // and Mill's was made once.
    Farm->ValuesChanged.Broadcast();
    Mill->ValuesChanged.Broadcast();
    EXPECT_EQ(DetailTestLog(), Names({"Update Mill"}));
    // A widget class of another kind is refused.
    EXPECT_FALSE(UBuildingDetailsWidget::CreateBuildingDetailsWidget(Panel, TSoftClassPtr<UBuildingDetailsWidget>(UDetailTestCard::StaticClass()), Farm));
}

// Sorting knows three ranks: heads of family, then the others by birthday, then characters that
// are null or being destroyed. Head comes before Elder although born at 300 against -50, so the
// rank counts before the age.
TEST_F(FDetailLists, CharacterOrderIsHeadFirstThenEldestWithGoneCharactersLast)
{
    UWidgetTestCharacter* Head = MakeCharacter("Head", 300);
    MakeFamilyHeadedBy(Head);
    UWidgetTestCharacter* OtherHead = MakeCharacter("OtherHead", 100);
    MakeFamilyHeadedBy(OtherHead);
    UWidgetTestCharacter* Elder = MakeCharacter("Elder", -50, Head->GetFamily());
    UWidgetTestCharacter* Younger = MakeCharacter("Younger", 200, Head->GetFamily());
    UWidgetTestCharacter* Twin = MakeCharacter("Twin", 200, Head->GetFamily());
    UWidgetTestCharacter* Gone = MakeCharacter("Gone", 0);
    // The pointer stays usable for the comparison, but the object now counts as gone and has to
    // sort like null.
    Gone->MarkPendingKill();

    struct FCase
    {
        TArray<UCharacterBase*> Input;
        TArray<UCharacterBase*> Sorted;
    };
    const std::vector<FCase> Cases = {
        {{Younger, Head, Elder}, {Head, Elder, Younger}},
        {{Gone, Younger, Elder}, {Elder, Younger, Gone}},
        // Equal keys (two heads, two birthdays, the same character twice) keep their order.
        {{Twin, OtherHead, Younger, Head, Twin}, {OtherHead, Head, Twin, Younger, Twin}},
        {{Head, Gone, nullptr, OtherHead}, {OtherHead, Head, Gone, nullptr}},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(UCharacterDetailsList::SortCharacters(Case.Input), Case.Sorted);
    }
    // A comparison must be false for an element against itself, since sorting relies on a strict
    // order.
    for (UCharacterBase* Character : {Head, OtherHead, Elder, Gone})
    {
        EXPECT_FALSE(UCharacterDetailsList::ComesBefore(Character, Character)) << "irreflexive";
    }
}

// Missing cards are appended to the panel first. Then the cards are compared with the wanted
// order, and only if they differ are all of them taken out and put back in that order.
TEST_F(FDetailLists, CharacterListReAddsItsCardsOnlyWhenTheOrderChanges)
{
    UWidgetTestCharacter* Head = MakeCharacter("Head", 300);
    UFamilyBase* Family = MakeFamilyHeadedBy(Head);
    UWidgetTestCharacter* Elder = MakeCharacter("Elder", 10, Family);
    UWidgetTestCharacter* Younger = MakeCharacter("Younger", 20, Family);
    UWidgetTestCharacter* Faceless = MakeCharacter("Faceless", 30, Family);
    Faceless->CharacterData = nullptr; // no card can be made for it
    UDetailTestPanel* Panel = MakePanel();
    auto* List = CreateWidget<UCharacterDetailsList>(Controller, UCharacterDetailsList::StaticClass());
    const TSoftClassPtr<UCharacterDetailsWidget> Class(UDetailTestCard::StaticClass());

    struct FStep
    {
        const char* What;
        TArray<UCharacterBase*> Input;
        TArray<FString> Changes;
        TArray<FString> Shown;
    };
    // Adding Elder between Head and Younger shows both stages: Elder goes to the end, which gives
    // Head, Younger, Elder, and because that is not the wanted order all three are removed and
    // added again. The same input once more changes nothing.
    const std::vector<FStep> Steps = {
        {"first call", {Head, Younger}, Names({"+Head", "+Younger"}), Names({"Head", "Younger"})},
        {"same input", {Head, Younger}, {}, Names({"Head", "Younger"})},
        {"added in the middle", {Head, Elder, Younger},
         Names({"+Elder", "-Head", "-Younger", "-Elder", "+Head", "+Elder", "+Younger"}), Names({"Head", "Elder", "Younger"})},
        {"in order again", {Head, Elder, Younger}, {}, Names({"Head", "Elder", "Younger"})},
        // Position by position: the missing card makes the next one differ.
        {"removed, one unmakeable", {Head, Faceless, Younger}, Names({"-Elder", "-Head", "-Younger", "+Head", "+Younger"}), Names({"Head", "Younger"})},
        {"listed twice", {Head, Head, Younger}, Names({"-Head", "-Younger", "+Head", "+Younger"}), Names({"Head", "Younger"})},
    };
    for (const FStep& Step : Steps)
    {
        EXPECT_TRUE(List->CreateList(Panel, Class, Step.Input, false, false, true)) << Step.What;
        EXPECT_EQ(Panel->TakeChanges(), Step.Changes) << Step.What;
        EXPECT_EQ(Panel->Shown(), Step.Shown) << Step.What;
    }
    // The last input named Head twice, and the repeat made no second card.
    EXPECT_EQ(List->CharacterWidgets.Num(), 2);
    EXPECT_EQ(List->CharacterWidgets[0]->Character.Get(), Head);

    // A card put back into the panel still follows its character.
    DetailTestLog().Empty();
    Younger->ValuesChanged.Broadcast();
    EXPECT_TRUE(DetailTestLog().Contains("Update Younger"));
    EXPECT_FALSE(List->CreateList(Panel, Class, {}, false, false, true));
    EXPECT_EQ(Panel->GetChildrenCount(), 0);
}

// The same two cards are run through different flags of CreateList, and then through a change in
// one character that the list learns of only when it is updated.
TEST_F(FDetailLists, CharacterCardsFollowTheEnabledRules)
{
    UWidgetTestCharacter* Head = MakeCharacter("Head", 300);
    MakeFamilyHeadedBy(Head);
    UWidgetTestCharacter* Envoy = MakeCharacter("Envoy", 10, Head->GetFamily());
    UDetailTestPanel* Panel = MakePanel();
    auto* List = CreateWidget<UCharacterDetailsList>(Controller, UCharacterDetailsList::StaticClass());
    const TSoftClassPtr<UCharacterDetailsWidget> Class(UDetailTestCard::StaticClass());
    // Reads the enabled state of the cards in list order, anew on each call.
    auto Enabled = [List] {
        TArray<bool> Out;
        for (UCharacterDetailsWidget* Card : List->CharacterWidgets)
        {
            Out.Add(Card->GetIsEnabled());
        }
        return Out;
    };
    // Nobody has a home here, so nobody is at home.
    List->CreateList(Panel, Class, {Head, Envoy}, false, false, true);
    EXPECT_EQ(Enabled(), TArray<bool>({true, true}));
    List->CreateList(Panel, Class, {Head, Envoy}, false, true, true);
    // With the second flag set both cards go off, as neither character is at home.
    EXPECT_EQ(Enabled(), TArray<bool>({false, false}));
    List->CreateList(Panel, Class, {Head, Envoy}, true, false, true);
    EXPECT_EQ(Enabled(), TArray<bool>({true, true}));
    Envoy->Delegation = NewObject<UDelegationBase>(GameInstance);
    // Applies the rules again without a new input. The first flag was set in the last CreateList,
    // and Envoy has meanwhile been given a delegation, so only that card goes off.
    List->UpdateList();
    EXPECT_EQ(Enabled(), TArray<bool>({true, false}));
}

TEST_F(FDetailLists, CardsInMirroredPanelsAreMirroredBack)
{
    UWidgetTestCharacter* Head = MakeCharacter("Head", 300);
    const TSoftClassPtr<UCharacterDetailsWidget> Class(UDetailTestCard::StaticClass());
    // The card's X scale is the sign of the three scales above it multiplied, so that it ends up
    // upright. Inner -1 alone gives -1; inner -1 and host -1 cancel out and give 1. The size does
    // not count: an outer scale of -2 gives -1, not a half.
    struct FCase
    {
        float Outer;
        float Inner;
        float Host;
        float Card;
    };
    // The outer panel is the root of a host user widget's tree; the inner one is its child.
    const std::vector<FCase> Cases = {
        {1.f, 1.f, 1.f, 1.f}, {1.f, -1.f, 1.f, -1.f}, {-1.f, -1.f, 1.f, 1.f}, {-2.f, 1.f, 1.f, -1.f}, {1.f, -1.f, -1.f, 1.f},
    };
    for (const FCase& Case : Cases)
    {
        // Outer is the root of the host's tree and has no parent widget, so the host's own scale
        // is found only by going on from the tree to the user widget that owns it.
        UWidgetTestOwner* Host = CreateWidget<UWidgetTestOwner>(Controller, UWidgetTestOwner::StaticClass());
        auto* Outer = Host->WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
        Host->WidgetTree->RootWidget = Outer;
        auto* Inner = Host->WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
        Outer->AddChild(Inner);
        Outer->SetRenderScale(FVector2D(Case.Outer, 1.f));
        Inner->SetRenderScale(FVector2D(Case.Inner, 1.f));
        Host->SetRenderScale(FVector2D(Case.Host, 1.f));
        UCharacterDetailsWidget* Card = UCharacterDetailsWidget::CreateCharacterDetailsWidget(Inner, Class, Head, ECharacterIconOrientation::LookLeft, true);
        ASSERT_TRUE(Card);
        EXPECT_EQ(Card->RenderTransform.Scale, FVector2D(Case.Card, 1.f)) << Case.Outer << " " << Case.Inner << " " << Case.Host;
        EXPECT_EQ(Card->IconOrientation, ECharacterIconOrientation::LookLeft);
        EXPECT_TRUE(Card->DragAndDroppable);
    }
}

// The card is created with First, so the table starts from there: the same character is quiet
// unless forced, another one logs an update, and null logs one with "none".
TEST_F(FDetailLists, CharacterCardSetCharacterRaisesOnlyOnChangeOrForce)
{
    UWidgetTestCharacter* First = MakeCharacter("First", 1);
    UWidgetTestCharacter* Second = MakeCharacter("Second", 2);
    UDetailTestPanel* Panel = MakePanel();
    UCharacterDetailsWidget* Card = UCharacterDetailsWidget::CreateCharacterDetailsWidget(
        Panel, TSoftClassPtr<UCharacterDetailsWidget>(UDetailTestCard::StaticClass()), First, ECharacterIconOrientation::Automatic, false);
    ASSERT_TRUE(Card);
    EXPECT_EQ(Card->GameState.Get(), GameState);
    struct FStep
    {
        UCharacterBase* Character;
        bool Force;
        TArray<FString> Log;
    };
    const std::vector<FStep> Steps = {
        {First, false, {}}, {First, true, Names({"Update First"})}, {Second, false, Names({"Update Second"})}, {nullptr, false, Names({"Update none"})},
    };
    for (const FStep& Step : Steps)
    {
        DetailTestLog().Empty();
        Card->SetCharacter(Step.Character, Step.Force);
        EXPECT_EQ(DetailTestLog(), Step.Log);
    }
    EXPECT_FALSE(Card->CharacterData.IsValid());
    DetailTestLog().Empty();
    // First was replaced by an earlier step, so its broadcast must add nothing. The delegation
    // event comes through the game state, to which the card stays bound even without a character,
    // and accounts for the one line.
    First->ValuesChanged.Broadcast();
    GameState->OnDelegationChanged.Broadcast();
    EXPECT_EQ(DetailTestLog(), Names({"Update none"})) << "only the game state is still heard";
}

// Covers two things: how the list's array changes when a caravan drops out, and how events are
// gathered up until the next tick.
TEST_F(FDetailLists, CaravanListMovesTheLastWidgetInAndRefreshesOncePerTick)
{
    UCaravanBase* A = NewObject<UCaravanBase>(GameInstance, UCaravanBase::StaticClass(), FName("A"));
    UCaravanBase* B = NewObject<UCaravanBase>(GameInstance, UCaravanBase::StaticClass(), FName("B"));
    UCaravanBase* C = NewObject<UCaravanBase>(GameInstance, UCaravanBase::StaticClass(), FName("C"));
    UDetailTestPanel* Panel = MakePanel();
    auto* List = CreateWidget<UDetailTestCaravanList>(Controller, UDetailTestCaravanList::StaticClass());
    const TSoftClassPtr<UCaravanDetailsWidget> Class(UDetailTestCaravanWidget::StaticClass());
    auto Listed = [List] {
        TArray<FString> Out;
        for (UCaravanDetailsWidget* Widget : List->CaravanWidgets)
        {
            Out.Add(Widget->Caravan->GetName());
        }
        return Out;
    };
    EXPECT_TRUE(List->CreateList(Panel, Class, {A, B, C, A}));
    EXPECT_EQ(Listed(), Names({"A", "B", "C"}));
    // Removing A moves the last widget into its place, so the array goes from A, B, C to C, B. The
    // panel only loses a child and still shows B, C; the array is therefore no guide to the order
    // on screen.
    EXPECT_TRUE(List->CreateList(Panel, Class, {B, C}));
    EXPECT_EQ(Listed(), Names({"C", "B"}));
    EXPECT_EQ(Panel->Shown(), Names({"B", "C"}));
    UCaravanBase* Gone = NewObject<UCaravanBase>(GameInstance, UCaravanBase::StaticClass(), FName("Gone"));
    // No widget can be made for an object being destroyed, and the list must pass over it without
    // touching the others.
    Gone->MarkPendingKill();
    Panel->TakeChanges();
    EXPECT_TRUE(List->CreateList(Panel, Class, {B, Gone, C}));
    EXPECT_TRUE(Panel->TakeChanges().IsEmpty()) << "the same caravans again, and one no widget can be made for";
    EXPECT_EQ(Listed(), Names({"C", "B"}));

    const FGeometry Geometry;
    // Empties the log, ticks once by hand and returns the number of lines, which is the number of
    // refreshes in that tick.
    auto Tick = [&] {
        DetailTestLog().Empty();
        List->NativeTick(Geometry, 0.1f);
        return DetailTestLog().Num();
    };
    EXPECT_EQ(Tick(), 0);
    // Two different events before one tick lead to a single refresh, and the tick after it finds
    // nothing left to do.
    B->StartedTravelling.Broadcast(B);
    GameState->OnStateChanged.Broadcast();
    EXPECT_EQ(Tick(), 1);
    EXPECT_EQ(Tick(), 0);
    // A new location asks for a refresh and is listened to from then on, which the broadcast
    // further down relies on.
    List->SetLocation(Location);
    EXPECT_EQ(Tick(), 1);
    List->SetLocation(Location);
    EXPECT_EQ(Tick(), 0) << "the same location changes nothing";
    Location->CharactersChanged.Broadcast();
    EXPECT_EQ(Tick(), 1);
    List->SetLocation(nullptr);
    Location->CharactersChanged.Broadcast();
    Tick();
    EXPECT_EQ(Tick(), 0) << "the old location is no longer heard";
    List->DestroyList();
    // Checked on a caravan that was listed until now, so its binding must have been removed by
    // DestroyList itself.
    EXPECT_FALSE(B->StartedTravelling.IsBound());
    EXPECT_EQ(Panel->GetChildrenCount(), 0);
    EXPECT_FALSE(List->CreateList(Panel, Class, {})) << "nothing listed";
}

// SetCharacter returns true when it has made the rows for another character. For the same
// character it returns false, and force then only refreshes the rows that are there.
TEST_F(FDetailLists, CharacterInfoMakesItsRowsOnlyForANewCharacter)
{
    UWidgetTestCharacter* First = MakeCharacter("First", 1);
    UWidgetTestCharacter* Second = MakeCharacter("Second", 2);
    UDetailTestPanel* Panel = MakePanel();
    auto* Info = CreateWidget<UCharacterInfo>(Controller, UCharacterInfo::StaticClass());
    // The class in the middle is a card and no info row. It is skipped without leaving a gap, so
    // the third class becomes row 1.
    Info->Info = {TSoftClassPtr<UCharacterInfoRow>(UDetailTestInfoRow::StaticClass()), TSoftClassPtr<UCharacterInfoRow>(UDetailTestCard::StaticClass()),
                  TSoftClassPtr<UCharacterInfoRow>(UDetailTestOtherInfoRow::StaticClass())};
    Info->AllowChangingState = true;

    EXPECT_TRUE(Info->SetCharacter(First, Panel, false));
    ASSERT_EQ(Info->InfoRows.Num(), 2) << "a class of another kind is skipped";
    EXPECT_TRUE(Info->InfoRows[0]->AllowChangingState);
    // Remembered to see below whether the same object is used again for the second character.
    UCharacterInfoRow* FirstRow = Info->InfoRows[0].Get();
    EXPECT_EQ(Info->GetInfoRowWidget(UDetailTestOtherInfoRow::StaticClass()), Info->InfoRows[1].Get());
    EXPECT_EQ(Info->GetInfoRowWidget(UCharacterInfoRow::StaticClass()), nullptr) << "the class must match exactly";

    DetailTestLog().Empty();
    EXPECT_FALSE(Info->SetCharacter(First, Panel, false));
    EXPECT_TRUE(DetailTestLog().IsEmpty());
    // Forced, the two rows show their character again in order, but none is made, so the result
    // stays false.
    EXPECT_FALSE(Info->SetCharacter(First, Panel, true));
    EXPECT_EQ(DetailTestLog(), Names({"Row DetailTestInfoRow First", "Row DetailTestOtherInfoRow First"}));

    EXPECT_TRUE(Info->SetCharacter(Second, Panel, false));
    ASSERT_EQ(Info->InfoRows.Num(), 2);
    EXPECT_EQ(Info->InfoRows[0].Get(), FirstRow) << "rows come back from the pool";
    // A row from the pool must be given the new character, or it would go on showing the first
    // one.
    EXPECT_EQ(Info->InfoRows[0]->Character.Get(), Second);
    // The old rows left the panel before the new ones came, so there are two and not four.
    EXPECT_EQ(Panel->GetChildrenCount(), 2);
}

// The other character comes from the current state, so a row that has its own character set still
// finds none while there is no state.
TEST_F(FDetailLists, InfoRowFindsTheOtherCharacterOfTheCurrentState)
{
    UWidgetTestCharacter* Own = MakeCharacter("Own", 1);
    auto* Row = CreateWidget<UCharacterInfoRow>(Controller, UDetailTestInfoRow::StaticClass());
    Row->SetCharacter(Own, false);
    EXPECT_EQ(Row->GetOther(), nullptr) << "no state";
}
