/*
 * Drives the conflict screen's widgets against a spawned conflict state and checks the events they
 * raise, their order on the canvas and which units, slots and families they follow. SetUp links
 * controller, game state and conflict, adds two teams and empties the shared log; MakeUnit and
 * MakeCard build on that. A test then acts on the conflict, a widget or a delegate and reads the
 * log with Take, which removes the lines it returns, so a later check of the same widget sees only
 * newer ones.
 */
#include "Characters/MilitaryUnitBase.h"
#include "Characters/MilitaryUnitData.h"
#include "Components/CanvasPanel.h"
#include "ConflictWidgetTestTypes.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundActionData.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundSlotActor.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Conflicts/PlaygroundUnit.h"
#include "Widgets/UnitCardActionWidget.h"
#include "DetailWidgetTestTypes.h"
#include "Families/FamilyBase.h"
#include "Families/TraditionData.h"
#include "Map/CaravanBase.h"
#include "TooltipWorldFixture.h"

// The conflict screen's cards and widgets in a campaign world whose current state is a conflict.
class FConflictWidgets : public FTooltipWorldTest
{
protected:
    AConflictResolutionState* Conflict = nullptr;
    UFamilyBase* Player = nullptr;
    UFamilyBase* Enemy = nullptr;
    // Parent of the cards, which gives them a canvas slot whose z-order can be read.
    UCanvasPanel* Canvas = nullptr;

    void SetUp() override
    {
        FTooltipWorldTest::SetUp();
        // Linked by hand in both directions. Together with the entry in ActiveStates this makes
        // the conflict reachable for widgets that are not handed it, such as a card set up with
        // SetupCustom.
        Controller->GameState = GameState;
        GameState->StrategyPlayerController = Controller;
        Conflict = World->SpawnActor<AConflictResolutionState>();
        Conflict->StrategyController = Controller;
        Conflict->Tessaron_GameState = GameState;
        GameState->ActiveStates.Add(Conflict);
        Player = NewObject<UFamilyBase>(GameInstance, UFamilyBase::StaticClass(), FName("Player"));
        Player->bIsPlayer = true;
        Enemy = NewObject<UFamilyBase>(GameInstance, UFamilyBase::StaticClass(), FName("Enemy"));
        Conflict->GetOrCreateTeam(Player);
        Conflict->GetOrCreateTeam(Enemy);
        Canvas = NewObject<UCanvasPanel>(Controller);
        // Builds the Slate canvas now, so a card added later gets its Slate slot at once.
        Canvas->TakeWidget();
        // The log is static and would otherwise still hold the lines of the test before.
        ConflictWidgetLog().Empty();
    }

    // Makes a living unit of the family and enters it as a participant of the conflict. Morale,
    // state and slots keep their defaults, so a test that depends on them sets them itself.
    UMilitaryUnitBase* MakeUnit(const char* Name, UFamilyBase* Family)
    {
        auto* Unit = NewObject<UMilitaryUnitBase>(GameInstance, UMilitaryUnitBase::StaticClass(), FName(Name));
        Unit->Families.Add(Family);
        Unit->GameState = GameState;
        // Has to be above zero, since a unit at 0 counts as dead: its card is disabled and cannot
        // be dragged.
        Unit->Health = 100.f;
        Unit->SocialStamina = 100.f;
        Conflict->Participants.Add(Unit);
        return Unit;
    }

    // A reserve slot the unit owns and stands on, shown by an actor with the unit's card.
    UConflictTestCard* MakeCard(UUnitBase* Unit, int32 Index)
    {
        auto* Slot = NewObject<UPlaygroundSlot>(Conflict);
        Slot->IsReserve = true;
        Slot->OwnerUnit = Unit;
        Slot->Unit = Unit;
        // Slot and unit must name each other: the slot says who stands on it, and the unit says
        // where it stands.
        Unit->NewSlot = Slot;
        Conflict->ReserveSlots.Add(Slot);
        auto* Actor = World->SpawnActor<APlaygroundSlotActor>();
        Actor->Slot = Slot;
        Slot->SlotActor = Actor;
        // The index becomes part of the name, as in Card0 and Card1. Cards in one test need
        // different indices, or their log lines could not be told apart.
        auto* Card = CreateWidget<UConflictTestCard>(Controller, UConflictTestCard::StaticClass(), FName(*FString::Printf("Card%d", Index)));
        Canvas->AddChildToCanvas(Card);
        Card->SetupCard(Controller, Unit, Index, Actor, FVector::ZeroVector);
        Actor->UnitCardWidget = Card;
        return Card;
    }

    // Works only for a widget that was added to a canvas; with another parent, or none, the cast
    // gives null.
    static int32 ZOrderOf(const UWidget* Card) { return Cast<UCanvasPanelSlot>(Card->Slot)->GetZOrder(); }

    // The log lines of one widget, without its name.
    static TArray<FString> Take(const UObject* Widget)
    {
        TArray<FString> Lines;
        // The space ends the name, so taking the lines of Card1 leaves those of Card10 alone.
        const FString Prefix = Widget->GetName() + " ";
        // The index moves on only when nothing was removed, because RemoveAt shifts the next line
        // into the same place. From "A x", "B y", "A z", taking A returns "x" and "z" in that
        // order and leaves "B y" in the log.
        for (int32 Index = 0; Index < ConflictWidgetLog().Num();)
        {
            if (ConflictWidgetLog()[Index].StartsWith(Prefix))
            {
                Lines.Add(ConflictWidgetLog()[Index].RightChop(Prefix.Len()));
                ConflictWidgetLog().RemoveAt(Index);
                continue;
            }
            ++Index;
        }
        return Lines;
    }
};

// Hover and selection share one highlight, shown by the z-order 1000. A card without it lies at
// its index plus one, so A with index 0 returns to 1 and B with index 1 to 2. B gets the highlight
// back at the end because its hover from the first step was never taken away, only overruled by
// the selection.
TEST_F(FConflictWidgets, ASelectionTakesTheHighlightFromEveryOtherCardAndClearingItHandsItBack)
{
    UMilitaryUnitBase* First = MakeUnit("First", Player);
    UMilitaryUnitBase* Second = MakeUnit("Second", Player);
    UConflictTestCard* A = MakeCard(First, 0);
    UConflictTestCard* B = MakeCard(Second, 1);
    // Drops what the setup of the cards logged, so the first check compares the hover alone.
    ConflictWidgetLog().Empty();

    Conflict->SetReserveCardHovered(Second, true);
    EXPECT_EQ(Take(B), TArray<FString>({"Hovered"}));
    EXPECT_EQ(ZOrderOf(B), 1000);

    Conflict->SetSelectedUnitCard(First);
    // A is raised and lit first and told of its selection second. B hears NotSelected although it
    // was never selected, since the change of selection is announced to the other cards too.
    EXPECT_EQ(Take(A), TArray<FString>({"Hovered", "Selected"}));
    EXPECT_EQ(Take(B), TArray<FString>({"Unhovered", "NotSelected"})) << "only the selected card is highlighted";
    EXPECT_EQ(ZOrderOf(A), 1000);
    EXPECT_EQ(ZOrderOf(B), 2);
    EXPECT_TRUE(A->IsUnitSelected());

    Conflict->SetSelectedUnitCard(First);
    EXPECT_TRUE(ConflictWidgetLog().IsEmpty()) << "the same card again changes nothing";

    Conflict->ClearSelectedUnitCard();
    EXPECT_EQ(Take(A), TArray<FString>({"Unhovered", "NotSelected"}));
    EXPECT_EQ(Take(B), TArray<FString>({"Hovered", "NotSelected"}));
    EXPECT_EQ(ZOrderOf(A), 1);
    EXPECT_EQ(ZOrderOf(B), 1000);
    EXPECT_EQ(Conflict->GetUnitCard(Second), B);
    EXPECT_EQ(Conflict->GetUnitCard(nullptr), nullptr);
}

// Selecting a unit makes a menu card over it, but only when the slot it counts as standing on is
// not a reserve slot. The test moves one unit from its reserve slot to a field slot and selects it
// again at each stage.
TEST_F(FConflictWidgets, TheUnitMenuOpensOnlyOverAUnitStandingOnAPlayground)
{
    Conflict->UnitMenuWidgetClass = UConflictTestCard::StaticClass();
    UMilitaryUnitBase* Unit = MakeUnit("Walker", Player);
    UMilitaryUnitBase* Other = MakeUnit("Other", Player);
    MakeCard(Unit, 0);
    MakeCard(Other, 1);
    // Not marked as reserve, unlike the slots of MakeCard, so it stands for a place on a
    // playground.
    auto* Field = NewObject<UPlaygroundSlot>(GameInstance);

    Conflict->SetSelectedUnitCard(Unit);
    EXPECT_EQ(Conflict->MenuWidget, nullptr) << "in its reserve slot";

    // A moving unit has both slots set. While its state is Moving the old slot decides, here the
    // reserve, so no menu opens; once the state is None the new slot decides and the menu appears.
    Unit->OldSlot = Unit->NewSlot;
    Unit->NewSlot = Field;
    Unit->UnitState = EUnitState::Moving;
    // Selecting the card that is already selected changes nothing, so the other card is selected
    // in between to make the next selection run in full.
    Conflict->SetSelectedUnitCard(Other);
    Conflict->SetSelectedUnitCard(Unit);
    EXPECT_EQ(Conflict->MenuWidget, nullptr) << "leaving the reserve it is judged by where it left";

    Unit->UnitState = EUnitState::None;
    Conflict->SetSelectedUnitCard(Other);
    Conflict->SetSelectedUnitCard(Unit);
    ASSERT_NE(Conflict->MenuWidget, nullptr);
    EXPECT_EQ(Conflict->MenuWidget->Index, 10000);
    EXPECT_FALSE(Conflict->MenuWidget->UpdateHovering);
    // Kept in a local because the next selection clears MenuWidget, and the closed menu's name is
    // still needed to find its log line.
    UUnitCardWidget* Menu = Conflict->MenuWidget;
    ConflictWidgetLog().Empty();
    Conflict->SetSelectedUnitCard(Other);
    EXPECT_TRUE(Take(Menu).Contains("Close"));
    EXPECT_EQ(Conflict->MenuWidget, nullptr);
}

// The card's root is enabled while the unit is alive, does not panic and has morale above its
// breaking point. The pairs of cases fix the edges: a military unit breaks at -25 but not at -24,
// one that uses social stamina at 0 but not at 1. A family tradition against panicking overrules
// both the state and the morale, so even -100 while panicking leaves the card enabled.
TEST_F(FConflictWidgets, ACardIsEnabledWhileItsUnitStandsAndIsNotBroken)
{
    UMilitaryUnitBase* Unit = MakeUnit("Soldier", Player);
    UConflictTestCard* Card = MakeCard(Unit, 0);
    auto* Calm = NewObject<UTraditionData>(GameInstance);
    Calm->PreventMilitaryUnitsPanicking = true;
    struct FCase
    {
        const char* Name;
        int32 Morale;
        bool Social;
        EUnitState State;
        bool Calmed;
        float Health;
        bool Enabled;
    };
    for (const FCase& Case : {FCase{"military at -25", -25, false, EUnitState::None, false, 100.f, false},
                              FCase{"military at -24", -24, false, EUnitState::None, false, 100.f, true},
                              FCase{"panicking", 10, false, EUnitState::Panicking, false, 100.f, false},
                              FCase{"social at 0", 0, true, EUnitState::None, false, 100.f, false},
                              FCase{"social at 1", 1, true, EUnitState::None, false, 100.f, true},
                              FCase{"a tradition keeps it calm", -100, false, EUnitState::Panicking, true, 100.f, true},
                              FCase{"dead", 10, false, EUnitState::None, false, 0.f, false}})
    {
        // Adds the case's name to a failure, since the check below is the same line for all cases.
        SCOPED_TRACE(Case.Name);
        Unit->Morale = Case.Morale;
        Unit->UseSocialStamina = Case.Social;
        Unit->UnitState = Case.State;
        Unit->Health = Case.Health;
        // Emptied for each case, or the calming tradition would carry over into the case after it,
        // which expects a plain family.
        Player->Traditions.Empty();
        if (Case.Calmed)
        {
            Player->Traditions.Add(Calm);
        }
        // The fields above were written without any broadcast, so the card has to be told to look
        // at its unit again.
        Card->DoUpdate(nullptr);
        EXPECT_EQ(Card->GetRootWidget()->GetIsEnabled(), Case.Enabled);
    }
}

// A card placed in a layout follows no actor: hover never moves or lights it, and it also follows
// the unit's modifiers, which an anchored card does not.
TEST_F(FConflictWidgets, ALayoutsCardFollowsNoActorButAlsoTheModifiers)
{
    UMilitaryUnitBase* Unit = MakeUnit("Listed", Player);
    UConflictTestCard* Anchored = MakeCard(Unit, 0);
    auto* Placed = CreateWidget<UConflictTestCard>(Controller, UConflictTestCard::StaticClass(), FName("Placed"));
    // A value set by hand, so that the check after the hover would notice any other z-order
    // written to the slot.
    Canvas->AddChildToCanvas(Placed)->SetZOrder(7);
    Placed->SetupCustom(Unit, true);
    // SetupCustom is given no index, and -1 says that the card has none.
    EXPECT_EQ(Placed->Index, -1);
    EXPECT_TRUE(Placed->UseSocialStamina);
    EXPECT_EQ(Placed->ConflictResolution.Get(), Conflict);
    ConflictWidgetLog().Empty();

    // Both ways a hover can arrive are tried, from an actor and from the mouse. The mouse is
    // remembered in IsWidgetHovered, yet no event is raised and the z-order stays.
    Placed->SetActorHovered(true);
    Placed->NativeOnMouseEnter(FGeometry(), FPointerEvent());
    EXPECT_TRUE(Placed->IsWidgetHovered);
    EXPECT_TRUE(Take(Placed).IsEmpty());
    EXPECT_EQ(ZOrderOf(Placed), 7);

    // Writing the field tells nobody, so a card keeps its old state until a delegate it is bound
    // to fires. The modifiers event reaches only the placed card; the health event then brings the
    // anchored one up to date.
    Unit->Health = 0.f;
    Unit->PlaygroundModifiersChanged.Broadcast(Unit);
    EXPECT_FALSE(Placed->GetRootWidget()->GetIsEnabled());
    EXPECT_TRUE(Anchored->GetRootWidget()->GetIsEnabled()) << "an anchored card ignores the modifiers";
    Unit->PlaygroundHealthChanged.Broadcast(Unit);
    EXPECT_FALSE(Anchored->GetRootWidget()->GetIsEnabled());
}

// A press selects the card first and then tries to start a drag through Click. Death stops only
// the second half, so the press still counts as handled and the dead unit's card becomes the
// selected one.
TEST_F(FConflictWidgets, PressingADeadUnitsCardSelectsItButDragsNothing)
{
    UMilitaryUnitBase* Unit = MakeUnit("Fallen", Player);
    UConflictTestCard* Card = MakeCard(Unit, 0);
    Conflict->State = EConflictResolutionState::Conflict;
    // What gets dragged is the unit's actor on the playground, so the unit needs one.
    Unit->PlaygroundActor = World->SpawnActor<APlaygroundUnit>();
    TSet<FKey> Held;
    Held.Add(EKeys::LeftMouseButton);
    // The left button is given both as held and as the button that caused the event. The assertion
    // below makes sure of that, so a press that is refused later was refused by the card and not
    // for lack of a button.
    const FPointerEvent Press(FVector2D(1.f, 1.f), FVector2D(1.f, 1.f), Held, EKeys::LeftMouseButton, 0.f);
    ASSERT_TRUE(Press.IsMouseButtonDown(EKeys::LeftMouseButton));

    // This is the enabled state of the card itself, not that of its root, which is what the unit's
    // condition switches. While it is off the press is not handled and nothing is selected.
    Card->SetIsEnabled(false);
    EXPECT_FALSE(Card->NativeOnMouseButtonDown(FGeometry(), Press).IsEventHandled()) << "a card not shown yet takes no press";
    EXPECT_FALSE(Conflict->SelectedUnitCard.IsValid());
    Card->SetIsEnabled(true);
    Unit->Health = 0.f;
    EXPECT_TRUE(Card->NativeOnMouseButtonDown(FGeometry(), Press).IsEventHandled());
    EXPECT_EQ(Conflict->SelectedUnitCard.Get(), Card);
    EXPECT_FALSE(Conflict->DraggedUnit.IsValid());
    EXPECT_FALSE(Card->Click());

    // With health above zero the same call succeeds: it makes the unit's actor the dragged one and
    // gives that actor the controller.
    Unit->Health = 50.f;
    EXPECT_TRUE(Card->Click());
    EXPECT_EQ(Conflict->DraggedUnit.Get(), Unit->PlaygroundActor.Get());
    EXPECT_EQ(Unit->PlaygroundActor->PlayerController.Get(), Controller);
}

// Each frame the preview follows the action's targets by difference: a target that stays keeps
// its one effect and whatever its actor shows, one that leaves loses both, a new one gains them.
TEST_F(FConflictWidgets, ACardActionsPreviewFollowsTheActionsTargetsByDifference)
{
    UMilitaryUnitBase* Acting = MakeUnit("Acting", Player);
    // The acting unit needs no card, only a slot to stand on, from which its action is previewed.
    Acting->NewSlot = NewObject<UPlaygroundSlot>(Conflict, FName("Standing"));
    TMap<FName, UMilitaryUnitBase*> Units;
    for (const char* Name : {"A", "B", "C"})
    {
        UMilitaryUnitBase* Unit = MakeUnit(Name, Enemy);
        Unit->PlaygroundActor = World->SpawnActor<APlaygroundUnit>();
        Units.Add(FName(Name), Unit);
    }
    auto* Near = NewObject<UPlaygroundSlot>(Conflict, FName("Near"));
    auto* Far = NewObject<UPlaygroundSlot>(Conflict, FName("Far"));
    auto* Volley = NewObject<UConflictTestPreviewAction>(Conflict, FName("Volley"));
    auto* Other = NewObject<UConflictTestPreviewAction>(Conflict, FName("Other"));
    auto* Card = CreateWidget<UUnitCardActionWidget>(Controller, UUnitCardActionWidget::StaticClass(), FName("Preview"));
    // Put on screen so that RemoveFromParent at the end really takes it off and triggers the
    // clearing.
    Card->AddToViewport(0);
    Card->Setup(Acting, Volley);
    // Joins the card's current targets into one string, units without a gap and each slot after a
    // space, in the order the card holds them: "AB Near" is units A and B and the slot Near. It
    // reads the card anew on each call.
    auto Shown = [&]()
    {
        FString Names;
        for (const TWeakObjectPtr<UUnitBase>& Unit : Card->AffectedUnits)
        {
            Names += Unit->GetName();
        }
        for (const TWeakObjectPtr<UPlaygroundSlot>& Slot : Card->AffectedSlots)
        {
            Names += " " + Slot->GetName();
        }
        return Names;
    };
    APlaygroundUnit* ActorA = Units["A"]->PlaygroundActor.Get();
    APlaygroundUnit* ActorB = Units["B"]->PlaygroundActor.Get();

    Volley->Targets = {Units["A"], Units["B"]};
    Volley->TargetSlots = {Near};
    // Nothing was previewed before, so all targets are new: one effect for A, one for B and one
    // for the slot Near, units before slots.
    Card->EnableHover(true);
    EXPECT_EQ(Shown(), FString("AB Near"));
    EXPECT_EQ(Take(Volley), TArray<FString>({"Effect A by Acting", "Effect B by Acting", "SlotEffect Near"}));
    EXPECT_EQ(ActorA->HoveredAction.Get(), Volley);

    // Put on B's actor by hand as a marker. If the update showed the action again to a target that
    // stays, Volley would replace it.
    ActorB->SetHoveredAction(Other);
    // From A and B to B and C: A leaves, B stays and C is new, while the slot Near gives way to
    // Far. Only C and Far may therefore log an effect.
    Volley->Targets = {Units["B"], Units["C"]};
    Volley->TargetSlots = {Far};
    Card->UpdateHoverEffects();
    EXPECT_EQ(Shown(), FString("BC Far"));
    EXPECT_EQ(Take(Volley), TArray<FString>({"Effect C by Acting", "SlotEffect Far"})) << "B kept its effect";
    EXPECT_FALSE(ActorA->HoveredAction.IsValid());
    EXPECT_EQ(ActorB->HoveredAction.Get(), Other) << "a target that stays is not shown the action again";
    // B's old effect and C's new one; A's has gone. Of the slots only Far still has one.
    EXPECT_EQ(Volley->UnitEffects.Num(), 2);
    EXPECT_EQ(Volley->SlotEffects.Num(), 1);
    Card->UpdateHoverEffects();
    EXPECT_TRUE(Take(Volley).IsEmpty()) << "the same targets again change nothing";

    // Leaving the screen ends the preview on the units, both in the card's list and in the
    // action's effects, whereas the effect on Far stays with the action.
    Card->RemoveFromParent();
    EXPECT_TRUE(Card->AffectedUnits.IsEmpty());
    EXPECT_TRUE(Volley->UnitEffects.IsEmpty()) << "the units' previews go with the widget";
    EXPECT_EQ(Volley->SlotEffects.Num(), 1) << "the slots' stay";
}

// ChangeUnit binds the widget to the unit's delegates and shows all values at once;
// GetWidgetForUnit later finds the widget that shows a given unit. The lookup wants the very class
// asked for and passes over collapsed widgets.
TEST_F(FConflictWidgets, AUnitWidgetShowsItsUnitOnceBoundAndIsFoundByItsExactClass)
{
    UMilitaryUnitBase* Unit = MakeUnit("Shown", Player);
    auto* Widget = CreateWidget<UConflictTestUnitWidget>(Controller, UConflictTestUnitWidget::StaticClass(), FName("UnitWidget"));
    Widget->AddToViewport(0);
    auto* Other = CreateWidget<UConflictTestOtherUnitWidget>(Controller, UConflictTestOtherUnitWidget::StaticClass(), FName("OtherWidget"));
    Other->AddToViewport(0);
    ConflictWidgetLog().Empty();

    // A new unit gives its three values first and UnitChanged last. Setting the same unit again
    // returns without a line, so nothing is bound twice either, as the single line after the
    // morale broadcast shows.
    Widget->ChangeUnit(Unit);
    EXPECT_EQ(Take(Widget), TArray<FString>({"Health Shown", "Morale Shown", "Modifiers Shown", "UnitChanged"}));
    Widget->ChangeUnit(Unit);
    EXPECT_TRUE(Take(Widget).IsEmpty());
    Unit->PlaygroundMoraleChanged.Broadcast(Unit);
    EXPECT_EQ(Take(Widget), TArray<FString>({"Morale Shown"}));
    EXPECT_EQ(Widget->GetConflictResolution(), Conflict);

    // Both widgets now show the same unit, so the class alone can tell them apart.
    Other->ChangeUnit(Unit);
    EXPECT_EQ(UUnitWidget::GetWidgetForUnit(Unit, UConflictTestUnitWidget::StaticClass()), Widget) << "a subclass does not match";
    // With the exact match collapsed the answer is null; the visible subclass widget is not
    // offered in its place.
    Widget->SetVisibility(ESlateVisibility::Collapsed);
    EXPECT_EQ(UUnitWidget::GetWidgetForUnit(Unit, UConflictTestUnitWidget::StaticClass()), nullptr);
    EXPECT_EQ(UUnitWidget::GetWidgetForUnit(Unit, UConflictTestOtherUnitWidget::StaticClass()), Other);

    // Without a unit there are no values to show, so UnitChanged comes alone. The value events
    // read the unit's name and must not be raised with null.
    Widget->ChangeUnit(nullptr);
    EXPECT_EQ(Take(Widget), TArray<FString>({"UnitChanged"}));
    Unit->PlaygroundMoraleChanged.Broadcast(Unit);
    EXPECT_TRUE(Take(Widget).IsEmpty()) << "the old unit's bindings went";
}

// One widget is set up as part of a layout and one anchored to an actor, both on the same
// playground. Both hear that it has finished, but only the anchored one also hears that its units
// changed.
TEST_F(FConflictWidgets, ThePlaygroundWidgetsFollowTheirPlaygroundsEvents)
{
    auto* Playground = NewObject<UPlaygroundBase>(GameInstance);
    auto* Own = CreateWidget<UConflictTestPlaygroundWidget>(Controller, UConflictTestPlaygroundWidget::StaticClass(), FName("Layout"));
    Own->Setup(Playground, Player);
    EXPECT_EQ(Take(Own), TArray<FString>({"Setup", "Timer"}));
    Playground->OnUnitsChanged.Broadcast();
    EXPECT_TRUE(Take(Own).IsEmpty()) << "a layout's widget does not follow the units";

    auto* Anchored = CreateWidget<UConflictTestPlaygroundWidget>(Controller, UConflictTestPlaygroundWidget::StaticClass(), FName("Board"));
    AActor* Anchor = World->SpawnActor<APlaygroundBaseActor>();
    Anchored->SetupForPlayground(Controller, Playground, Anchor, FVector::ZeroVector);
    // Checks for Setup alone and leaves open what else this way of setting up logs. Take has
    // removed those lines as well, so the next check starts with an empty list.
    EXPECT_TRUE(Take(Anchored).Contains("Setup"));
    // This setup is given no family, unlike the one above, and must leave it unset.
    EXPECT_EQ(Anchored->Family.Get(), nullptr);
    Playground->OnUnitsChanged.Broadcast();
    EXPECT_EQ(Take(Anchored), TArray<FString>({"Update"}));
    Playground->OnPlaygroundFinished.Broadcast();
    EXPECT_EQ(Take(Own), TArray<FString>({"Finished"}));
    EXPECT_EQ(Take(Anchored), TArray<FString>({"Finished"}));
}

// A slot-action widget goes back to the controller's pool when it leaves the screen, and the next
// one of its class is that widget, set up afresh; missing or wrong inputs give none.
TEST_F(FConflictWidgets, ASlotActionWidgetIsPooledAndSetUpAfreshOnReuse)
{
    AActor* Anchor = World->SpawnActor<APlaygroundSlotActor>();
    auto* Volley = NewObject<UConflictTestPreviewAction>(Conflict, FName("Volley"));
    Volley->ActionData = NewObject<UPlaygroundActionData>(Conflict);
    auto* First = NewObject<UPlaygroundSlot>(Conflict);
    auto* Second = NewObject<UPlaygroundSlot>(Conflict);
    const TSoftClassPtr<USlotActionWidget> Class = USlotActionWidget::StaticClass();

    USlotActionWidget* Shown = USlotActionWidget::CreateSlotActionWidget(Controller, Class, Anchor, Volley, First, FVector::ZeroVector);
    ASSERT_TRUE(Shown);
    EXPECT_TRUE(Shown->IsInViewport());
    EXPECT_EQ(Shown->ActionData, Volley->ActionData);
    EXPECT_EQ(Shown->Actor.Get(), Anchor);
    // Returns the widget to the pool. It has to happen before the next call, as a widget still on
    // screen cannot be handed out again.
    Shown->RemoveFromParent();
    // A null action is allowed. It matters here because Action and ActionData must not keep what
    // the first use left in them.
    USlotActionWidget* Again = USlotActionWidget::CreateSlotActionWidget(Controller, Class, Anchor, nullptr, Second, FVector::ZeroVector);
    EXPECT_EQ(Again, Shown) << "taken from the pool";
    EXPECT_FALSE(Again->Action.IsValid());
    EXPECT_EQ(Again->ActionData, nullptr);
    EXPECT_EQ(Again->PlaygroundSlot.Get(), Second);

    // The path leads to a card class, which is no USlotActionWidget, so no widget may come of it.
    const TSoftClassPtr<USlotActionWidget> Wrong{FSoftObjectPath(UConflictTestCard::StaticClass()->GetPathName())};
    // One input is spoiled in each call, in turn the class, the anchor, the controller and the
    // kind of class, while the others stay valid.
    EXPECT_FALSE(USlotActionWidget::CreateSlotActionWidget(Controller, nullptr, Anchor, Volley, First, FVector::ZeroVector));
    EXPECT_FALSE(USlotActionWidget::CreateSlotActionWidget(Controller, Class, nullptr, Volley, First, FVector::ZeroVector));
    EXPECT_FALSE(USlotActionWidget::CreateSlotActionWidget(nullptr, Class, Anchor, Volley, First, FVector::ZeroVector));
    EXPECT_FALSE(USlotActionWidget::CreateSlotActionWidget(Controller, Wrong, Anchor, Volley, First, FVector::ZeroVector));
}

// CreateList compares the types it is given with the widgets it has, keeps those that match, drops
// the rest and returns whether anything is listed. The second half checks the scale a details
// widget gets inside mirrored panels.
TEST_F(FConflictWidgets, TheDetailsListKeepsOneWidgetPerTypeAndUnmirrorsIt)
{
    auto* List = CreateWidget<UUnitDetailsList>(Controller, UUnitDetailsList::StaticClass());
    UDetailTestPanel* Panel = NewObject<UDetailTestPanel>(Controller);
    Panel->TakeWidget();
    auto* Pikes = NewObject<UMilitaryUnitData>(GameInstance, UMilitaryUnitData::StaticClass(), FName("Pikes"));
    auto* Bows = NewObject<UMilitaryUnitData>(GameInstance, UMilitaryUnitData::StaticClass(), FName("Bows"));
    const TSoftClassPtr<UUnitDetailsWidget> Class = UConflictTestDetails::StaticClass();
    auto Shown = [&]()
    {
        TArray<FString> Names;
        for (const UUnitDetailsWidget* Widget : List->UnitWidgets)
        {
            Names.Add(Widget->UnitData->GetName());
        }
        return Names;
    };

    EXPECT_FALSE(List->CreateList(Panel, nullptr, {Pikes})) << "no class";
    EXPECT_TRUE(List->UnitWidgets.IsEmpty());
    // Pikes is named twice but gets one widget, at the place where it came first.
    EXPECT_TRUE(List->CreateList(Panel, Class, {Pikes, Bows, Pikes}));
    EXPECT_EQ(Shown(), TArray<FString>({"Pikes", "Bows"})) << "one widget per type";
    ConflictWidgetLog().Empty();
    EXPECT_TRUE(List->CreateList(Panel, Class, {Pikes, Bows}));
    // One line for each of the two widgets; making them anew would have logged their setup too.
    EXPECT_EQ(ConflictWidgetLog().Num(), 2) << "the same list again only updates";
    EXPECT_TRUE(List->CreateList(Panel, Class, {Bows}));
    EXPECT_EQ(Shown(), TArray<FString>({"Bows"}));
    EXPECT_EQ(Panel->GetChildrenCount(), 1);
    // An empty list is no error: it returns false and takes the remaining widget out of the panel.
    EXPECT_FALSE(List->CreateList(Panel, Class, {}));
    EXPECT_EQ(Panel->GetChildrenCount(), 0);

    struct FCase
    {
        float Outer;
        float Inner;
        float Expected;
    };
    // The widget undoes the mirroring of the panels around it. Its X scale is the sign of their
    // scales multiplied: -1 times 1 gives -1, so the widget is flipped back, while -1 times -1 is
    // already upright and leaves it at 1.
    for (const FCase& Case : {FCase{-1.f, 1.f, -1.f}, FCase{-1.f, -1.f, 1.f}, FCase{1.f, 1.f, 1.f}})
    {
        UDetailTestPanel* Outer = NewObject<UDetailTestPanel>(Controller);
        UDetailTestPanel* Inner = NewObject<UDetailTestPanel>(Controller);
        Outer->AddChild(Inner);
        Outer->SetRenderScale(FVector2D(Case.Outer, 1.f));
        Inner->SetRenderScale(FVector2D(Case.Inner, 1.f));
        UUnitDetailsWidget* Widget = UUnitDetailsWidget::CreateUnitDetailsWidget(Inner, Class, Pikes);
        ASSERT_TRUE(Widget);
        EXPECT_EQ(Widget->RenderTransform.Scale, FVector2D(Case.Expected, 1.f));
    }
}

// An army is listed while it is active or on its way home; a defeated or disbanded one is not, and
// neither is a resource caravan, whatever its status says. The list reads the family's caravans on
// request and raises an event when they may have changed.
TEST_F(FConflictWidgets, TheWarListShowsArmiesStillInTheField)
{
    auto* List = CreateWidget<UConflictTestWarList>(Controller, UConflictTestWarList::StaticClass(), FName("Wars"));
    struct FCase
    {
        ECaravanType Type;
        EArmyStatus Status;
        bool Listed;
    };
    const FCase Cases[] = {{ECaravanType::Army, EArmyStatus::Active, true},
                           {ECaravanType::Army, EArmyStatus::CommandedHome, true},
                           {ECaravanType::Army, EArmyStatus::Defeated, false},
                           {ECaravanType::Army, EArmyStatus::Disbanded, false},
                           {ECaravanType::Resource, EArmyStatus::Active, false}};
    TArray<UCaravanBase*> Expected;
    for (const FCase& Case : Cases)
    {
        auto* Caravan = NewObject<UCaravanBase>(GameInstance);
        Caravan->CaravanType = Case.Type;
        Caravan->ArmyStatus = Case.Status;
        Player->Caravans.Add(Caravan);
        if (Case.Listed)
        {
            // Filled in the order the caravans join the family, and the comparison below is of
            // whole arrays, so the list must keep that order.
            Expected.Add(Caravan);
        }
    }
    TArray<UCaravanBase*> Out;
    // Without a family the call returns false.
    EXPECT_FALSE(List->GetWarCaravans(Out)) << "no family yet";
    List->Setup(Player);
    EXPECT_EQ(Take(List), TArray<FString>({"CaravansChanged"}));
    ASSERT_TRUE(List->GetWarCaravans(Out));
    EXPECT_EQ(Out, Expected);
    Player->OnWarCaravansChanged.Broadcast();
    EXPECT_EQ(Take(List), TArray<FString>({"CaravansChanged"}));

    // Taking the family away raises no event, but it must remove the binding, so that the old
    // family's next broadcast reaches nobody.
    List->Setup(nullptr);
    EXPECT_TRUE(Take(List).IsEmpty());
    EXPECT_FALSE(List->PlayerFamily.IsValid());
    Player->OnWarCaravansChanged.Broadcast();
    EXPECT_TRUE(Take(List).IsEmpty()) << "the old family's binding went";
}
