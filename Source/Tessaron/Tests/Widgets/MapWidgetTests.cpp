/*
 * Tests how map widgets are created, stacked, shown, reused and removed. A fixture builds a small
 * campaign world with locations, families and one war, then the tests add caravans and visualizers
 * to it and create widgets from them. Widgets land on a test host panel, from which their z-order
 * is read back. What a widget shows depends largely on the game state's list of active states,
 * which the tests replace to act out screens and selections. The same widget is often asked again
 * after such a change, so the order of steps within a test matters.
 */
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/WarBase.h"
#include "Locations/CastrelCityGrid.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "Map/CaravanVisualizer.h"
#include "Map/MapManager.h"
#include "MapWidgetTestTypes.h"
#include "StateBase.h"
#include "Strategy/StrategyPawn.h"
#include "Strategy/Tessaron_StateWidget.h"
#include "Strategy/Tessaron_StateBase.h"
#include "TooltipWorldFixture.h"
#include "Widgets/CaravanWidget.h"
#include "Widgets/LocationWidget.h"

// The campaign map's widgets: the player's seat Home (a fiefdom), a plain location Field, and the
// families around them. Enemy is at war with the player, Ally fights beside the player, Neutral
// is at peace with all, Bandits are bandits. The default state shows the map widgets.
class FMapWidgets : public FTooltipWorldTest
{
protected:
    AStrategyPawn* Pawn = nullptr;
    AMapManager* Map = nullptr;
    ATessaron_StateBase* DefaultState = nullptr;
    AFiefdom* Home = nullptr;
    ALocationBase* Field = nullptr;
    UFamilyBase* Player = nullptr;
    UFamilyBase* Enemy = nullptr;
    UFamilyBase* Ally = nullptr;
    UFamilyBase* Neutral = nullptr;
    UFamilyBase* Bandits = nullptr;

    // The base set-up runs first because the world, controller, game state and game instance are
    // used from the next line on. Field is placed last but must exist before a moving caravan is
    // made, since its path leads there.
    void SetUp() override
    {
        FTooltipWorldTest::SetUp();
        // MapHost() casts the controller's host to this class, so the class has to be set before
        // the first map widget is made.
        Controller->MapHostWidgetClass = TSoftClassPtr<UHostWidget>(UWidgetTestMapHost::StaticClass());
        Controller->GameState = GameState;
        Controller->ShowHud = true;
        Pawn = World->SpawnActor<AStrategyPawn>();
        // Zoom step 0 lies below the step 3 at which the test location widget stops showing, so
        // zoom hides nothing until a test changes it.
        Pawn->PreviousZoomLevel = 0;
        Controller->StrategyPawn = Pawn;
        Map = World->SpawnActor<AMapManager>();
        Map->PlayerController = Controller;
        DefaultState = MakeState();
        GameState->ActiveStates = {DefaultState};
        Player = MakeFamily("Player", true);
        Enemy = MakeFamily("Enemy");
        Ally = MakeFamily("Ally");
        Neutral = MakeFamily("Neutral");
        Bandits = MakeFamily("Bandits");
        Bandits->FamilyData->FamilyType = EFamilyType::Bandits;
        // Enemy stands alone against Player and Ally. Neutral and Bandits are on neither team, so
        // what is expected of them does not come from this war.
        auto* War = NewObject<UWarBase>(GameInstance);
        War->IsActive = true;
        War->Team1.Add({Enemy, 0.f});
        War->Team2.Add({Player, 0.f});
        War->Team2.Add({Ally, 0.f});
        // The war is entered both with each family that fights in it and, below, in the game
        // instance's list.
        for (UFamilyBase* Side : {Enemy, Player, Ally})
        {
            Side->AddWar(War);
        }
        GameInstance->Wars.Add(War);
        Home = Place<AFiefdom>();
        // The seat is linked in both directions, from the location to its owner and from the
        // family to its fiefdom.
        Home->OwnerFamilyBase = Player;
        Player->Fiefdom = Home;
        Field = Place<ALocationBase>();
    }

    ATessaron_StateBase* MakeState(bool ShowsMapWidgets = true)
    {
        auto* State = World->SpawnActor<ATessaron_StateBase>();
        State->ShouldShowMapWidgets = ShowsMapWidgets;
        return State;
    }
    UFamilyBase* MakeFamily(const char* Name, bool IsPlayer = false)
    {
        // Use each name once per game instance: NewObject with a name already taken under the same
        // outer rebuilds the existing object in place instead of making a second one.
        auto* Family = NewObject<UFamilyBase>(GameInstance, FName(Name));
        Family->FamilyData = NewObject<UFamilyData>(GameInstance, FName(FString(Name) + "_Data"));
        Family->bIsPlayer = IsPlayer;
        Family->GameInstance = GameInstance;
        GameInstance->Families.Add(Family);
        return Family;
    }
    // Spawns a location and links it by hand to the controller and game state. Creating a location
    // widget fails without that controller link.
    template <typename T> T* Place()
    {
        T* Location = World->SpawnActor<T>();
        Location->StrategyController = Controller;
        Location->Tessaron_GameState = GameState;
        return Location;
    }
    // A caravan standing at Node, or on its way when Moving.
    UCaravanBase* MakeCaravan(UFamilyBase* Family, ECaravanType Type, ANodeBase* Node, bool Moving = false)
    {
        auto* Caravan = NewObject<UCaravanBase>(GameInstance);
        Caravan->CaravanType = Type;
        Caravan->Family = Family;
        Caravan->CurrentNode = Node;
        Caravan->VisibleToPlayer = true;
        if (Moving)
        {
            // The path leads to Field whatever Node is, so a moving caravan made at Field has that
            // same node as its only step.
            Caravan->Path.Add(TSoftObjectPtr<ANodeBase>(Field));
        }
        // The node receives the caravan only once its type, family and path are set.
        Node->AddCaravan(Caravan);
        return Caravan;
    }
    // Visualizer and caravan point at each other. Creating a caravan widget needs the visualizer's
    // caravan and its controller, and tests break these links one at a time.
    ACaravanVisualizer* MakeVisualizer(UCaravanBase* Caravan)
    {
        auto* Visualizer = World->SpawnActor<ACaravanVisualizer>();
        Visualizer->MapManager = Map;
        Visualizer->Caravan = Caravan;
        Visualizer->PlayerController = Controller;
        Caravan->Visualizer = Visualizer;
        return Visualizer;
    }
    UWidgetTestMapHost* MapHost() const { return Cast<UWidgetTestMapHost>(Controller->MapHostWidget); }
    // A second screen over the default state, about Selected.
    void Select(UCaravanBase* Selected)
    {
        // Each call spawns a new state and replaces the whole list, so an earlier selection never
        // lingers. Passing null gives a second screen with nothing selected.
        ATessaron_StateBase* State = MakeState();
        State->CaravanBase = Selected;
        GameState->ActiveStates = {DefaultState, State};
    }
    // Without an Anchor the widget is attached to the location itself. The result is null when
    // creation is refused.
    ULocationWidget* MakeLocationWidget(ALocationBase* Location, AActor* Anchor = nullptr)
    {
        return ULocationWidget::CreateLocationWidget(TSoftClassPtr<ULocationWidget>(UWidgetTestLocationWidget::StaticClass()), Location,
                                                     FVector(0.f, 0.f, 50.f), Anchor);
    }
};

// Creates one widget for each kind of caravan and owner, then checks that creation is refused when
// something it needs is missing.
TEST_F(FMapWidgets, CaravanWidgetsStackArmiesAndThePlayersAbove)
{
    struct FCase
    {
        ECaravanType Type;
        bool PlayersOwn;
        int32 ZOrder;
    };
    // The expected orders fit a base of 8, plus 2 for an army and 1 for the player's own: 8 + 2 +
    // 1 = 11, 8 + 2 = 10, 8 + 1 = 9, and 8 for another family's resource caravan.
    for (const FCase& Case : {FCase{ECaravanType::Army, true, 11}, FCase{ECaravanType::Army, false, 10},
                              FCase{ECaravanType::Delegation, true, 9}, FCase{ECaravanType::Resource, false, 8}})
    {
        UCaravanBase* Caravan = MakeCaravan(Case.PlayersOwn ? Player : Enemy, Case.Type, Field, true);
        ACaravanVisualizer* Visualizer = MakeVisualizer(Caravan);
        UCaravanWidget* Widget = UCaravanWidget::CreateCaravanWidget(UCaravanWidget::StaticClass(), Visualizer, FVector(0.f, 0.f, 10.f));
        ASSERT_TRUE(Widget);
        EXPECT_EQ(MapHost()->ZOrderOf(Widget), Case.ZOrder) << static_cast<int32>(Case.Type) << " " << Case.PlayersOwn;
        EXPECT_EQ(Widget->Caravan.Get(), Caravan);
        EXPECT_EQ(Widget->CaravanVisualizer.Get(), Visualizer);
        EXPECT_EQ(Widget->StrategyController.Get(), Controller);
        EXPECT_EQ(Widget->Actor.Get(), Visualizer);
        EXPECT_EQ(Widget->GetRenderOpacity(), 0.f) << "transparent until its first placement";
    }

    UCaravanBase* Caravan = MakeCaravan(Player, ECaravanType::Army, Field, true);
    ACaravanVisualizer* Visualizer = MakeVisualizer(Caravan);
    // Each of these calls lacks exactly one thing: the class, the visualizer, the visualizer's
    // caravan, then its controller. The caravan is put back before the controller is taken away,
    // so the last refusal can only come from the controller.
    EXPECT_FALSE(UCaravanWidget::CreateCaravanWidget(nullptr, Visualizer, FVector::ZeroVector));
    EXPECT_FALSE(UCaravanWidget::CreateCaravanWidget(UCaravanWidget::StaticClass(), nullptr, FVector::ZeroVector));
    Visualizer->Caravan = nullptr;
    EXPECT_FALSE(UCaravanWidget::CreateCaravanWidget(UCaravanWidget::StaticClass(), Visualizer, FVector::ZeroVector));
    Visualizer->Caravan = Caravan;
    Visualizer->PlayerController = nullptr;
    EXPECT_FALSE(UCaravanWidget::CreateCaravanWidget(UCaravanWidget::StaticClass(), Visualizer, FVector::ZeroVector));
}

// Checks which caravans are drawn inside their node's widget rather than in one of their own, and
// how a fiefdom sorts its visible armies by side.
TEST_F(FMapWidgets, CaravansInsideANodeWidget)
{
    // The order of creation matters: the lists compared further down expect the player's army
    // before the ally's.
    UCaravanBase* OwnArmy = MakeCaravan(Player, ECaravanType::Army, Home);
    UCaravanBase* EnemyArmy = MakeCaravan(Enemy, ECaravanType::Army, Home);
    UCaravanBase* AllyArmy = MakeCaravan(Ally, ECaravanType::Army, Home);
    UCaravanBase* NeutralArmy = MakeCaravan(Neutral, ECaravanType::Army, Home);
    UCaravanBase* BanditArmy = MakeCaravan(Bandits, ECaravanType::Army, Home);
    UCaravanBase* MovingArmy = MakeCaravan(Player, ECaravanType::Army, Home, true);
    UCaravanBase* ArmyInTheField = MakeCaravan(Player, ECaravanType::Army, Field);
    UCaravanBase* Traders = MakeCaravan(Neutral, ECaravanType::Resource, Field);
    UCaravanBase* MovingTraders = MakeCaravan(Neutral, ECaravanType::Resource, Field, true);
    UCaravanBase* HiddenTraders = MakeCaravan(Neutral, ECaravanType::Resource, Field);
    // The flag is set directly, which bypasses the siege check and the refresh that
    // DisableShowInWidget brings with it.
    HiddenTraders->DisableInWidget = true;
    struct FCase
    {
        const char* Name;
        UCaravanBase* Caravan;
        bool InNodeWidget;
    };
    // A caravan must stand still and not be hidden. An army must also be in a fiefdom and belong
    // to the player or to a side in the player's war, while traders qualify at a plain location
    // too.
    for (const FCase& Case : {FCase{"own army", OwnArmy, true}, FCase{"enemy army", EnemyArmy, true}, FCase{"ally's army", AllyArmy, true},
                              FCase{"neutral army", NeutralArmy, false}, FCase{"bandits", BanditArmy, false},
                              FCase{"moving army", MovingArmy, false}, FCase{"army outside a fiefdom", ArmyInTheField, false},
                              FCase{"traders", Traders, true}, FCase{"moving traders", MovingTraders, false},
                              FCase{"hidden traders", HiddenTraders, false}})
    {
        EXPECT_EQ(Case.Caravan->ShouldBeVisibleInNodeWidget(), Case.InNodeWidget) << Case.Name;
    }

    // The player's moving army also belongs to Home but is left out, and the neutral and bandit
    // armies appear on neither side.
    TArray<UCaravanBase*> Found;
    EXPECT_TRUE(Home->GetVisibleArmyCaravans(true, Found));
    EXPECT_EQ(Found, (TArray<UCaravanBase*>{OwnArmy, AllyArmy}));
    // Found still holds two armies here, so the expected single entry also shows that the call
    // discards earlier contents.
    EXPECT_TRUE(Home->GetVisibleArmyCaravans(false, Found));
    EXPECT_EQ(Found, (TArray<UCaravanBase*>{EnemyArmy}));

    EXPECT_FALSE(UCaravanBase::HasPlayerCaravan({}));
    // Null entries are skipped, and an empty list holds no player caravan.
    EXPECT_FALSE(UCaravanBase::HasPlayerCaravan({EnemyArmy, nullptr, Traders}));
    EXPECT_TRUE(UCaravanBase::HasPlayerCaravan({EnemyArmy, OwnArmy}));
}

// The enemy army beside the owner's puts Home under siege. While that lasts, a request to take the
// defenders out of the widget is ignored.
TEST_F(FMapWidgets, DefendersOfABesiegedSeatStayInItsWidget)
{
    UCaravanBase* Defenders = MakeCaravan(Player, ECaravanType::Army, Home);
    UCaravanBase* Besiegers = MakeCaravan(Enemy, ECaravanType::Army, Home);
    ASSERT_TRUE(Home->IsUnderSiege());
    // Flags are cleared so that a set UpdateWidget bit can only come from the call that follows.
    // The same is done again before the repeated request below.
    Home->LocationFlags = 0;
    Defenders->DisableShowInWidget(true);
    EXPECT_FALSE(Defenders->DisableInWidget);
    EXPECT_EQ(Home->LocationFlags & ELocationFlags::UpdateWidget, 0) << "an ignored request refreshes nothing";

    // Anyone else, or the defenders once the siege is lifted, leave the widget and refresh it.
    Besiegers->DisableShowInWidget(true);
    EXPECT_TRUE(Besiegers->DisableInWidget);
    EXPECT_NE(Home->LocationFlags & ELocationFlags::UpdateWidget, 0);
    // With the only enemy army gone the siege ends, and the request that was ignored before now
    // takes effect.
    Home->RemoveCaravan(Besiegers);
    Defenders->DisableShowInWidget(true);
    EXPECT_TRUE(Defenders->DisableInWidget);
    Home->LocationFlags = 0;
    Defenders->DisableShowInWidget(true);
    EXPECT_EQ(Home->LocationFlags & ELocationFlags::UpdateWidget, 0) << "unchanged: nothing to refresh";
    Defenders->DisableShowInWidget(false);
    EXPECT_FALSE(Defenders->DisableInWidget);
}

// Five caravans keep the same widgets throughout while only the active states change, so each
// difference in the result comes from the screen or its selection.
TEST_F(FMapWidgets, CaravanWidgetVisibilityFollowsTheScreenAndItsSelection)
{
    UCaravanBase* OwnArmy = MakeCaravan(Player, ECaravanType::Army, Home);
    UCaravanBase* BanditArmy = MakeCaravan(Bandits, ECaravanType::Army, Home);
    UCaravanBase* MovingArmy = MakeCaravan(Enemy, ECaravanType::Army, Field, true);
    UCaravanBase* Envoys = MakeCaravan(Player, ECaravanType::Delegation, Field, true);
    UCaravanBase* Traders = MakeCaravan(Neutral, ECaravanType::Resource, Field, true);
    TMap<UCaravanBase*, UCaravanWidget*> Widgets;
    for (UCaravanBase* Caravan : {OwnArmy, BanditArmy, MovingArmy, Envoys, Traders})
    {
        Widgets.Add(Caravan, UCaravanWidget::CreateCaravanWidget(UCaravanWidget::StaticClass(), MakeVisualizer(Caravan), FVector::ZeroVector));
        ASSERT_TRUE(Widgets[Caravan]);
    }
    // Asks every widget afresh on each call and lists the caravans in this fixed order. The
    // expected arrays must follow the same order, as the comparison is by position.
    const auto Shown = [&]()
    {
        TArray<UCaravanBase*> Out;
        for (UCaravanBase* Caravan : {OwnArmy, BanditArmy, MovingArmy, Envoys, Traders})
        {
            if (Widgets[Caravan]->ShouldBeVisible())
            {
                Out.Add(Caravan);
            }
        }
        return Out;
    };
    // The default state: an army in its fiefdom is drawn in the fiefdom's widget, bandits never.
    EXPECT_EQ(Shown(), (TArray<UCaravanBase*>{BanditArmy, MovingArmy, Envoys, Traders}));
    // With a second screen open, standing in a fiefdom no longer hides the player's army, so all
    // five widgets show.
    Select(nullptr);
    EXPECT_EQ(Shown(), (TArray<UCaravanBase*>{OwnArmy, BanditArmy, MovingArmy, Envoys, Traders})) << "another screen, nothing selected";
    // The selected army is the enemy's, yet the player's and the bandits' show as well. The envoys
    // and traders drop out because they are not armies.
    Select(MovingArmy);
    EXPECT_EQ(Shown(), (TArray<UCaravanBase*>{OwnArmy, BanditArmy, MovingArmy})) << "an army selected: every army";
    Select(Envoys);
    EXPECT_EQ(Shown(), (TArray<UCaravanBase*>{Envoys})) << "another caravan selected: that one only";
    GameState->ActiveStates = {MakeState(false)};
    EXPECT_EQ(Shown(), (TArray<UCaravanBase*>{})) << "a screen without map widgets";
    // With no active state at all, nothing shows either.
    GameState->ActiveStates.Empty();
    EXPECT_EQ(Shown(), (TArray<UCaravanBase*>{}));
}

// Takes one location widget through zoom steps, selections and screens, resetting what it changed
// before the next check, and ends with the cases in which creation is refused.
TEST_F(FMapWidgets, LocationWidgetsShowBelowTheirZoomStepAndHideUnderTheSelection)
{
    ACastrelCityGrid* Grid = World->SpawnActor<ACastrelCityGrid>();
    ULocationWidget* Widget = MakeLocationWidget(Home, Grid);
    ASSERT_TRUE(Widget);
    EXPECT_EQ(MapHost()->ZOrderOf(Widget), 4) << "the class's own z-order";
    EXPECT_TRUE(Controller->CurrentlyCreatedObjects.Contains(Widget));
    EXPECT_EQ(Widget->Actor.Get(), Grid) << "anchored to the grid when one is given";
    EXPECT_EQ(Widget->Location.Get(), Home);
    EXPECT_EQ(Widget->GameState.Get(), GameState);
    EXPECT_EQ(Widget->FadeScreenBounds.Left, 150.f);
    EXPECT_EQ(Widget->FadeScreenBounds.Top, 20.f);
    EXPECT_EQ(MakeLocationWidget(Field)->Actor.Get(), Field);

    // The limit is exclusive: with ZoomLevelToShow at 3, step 2 still shows and step 3 does not.
    for (const int32 Zoom : {0, 1, 2, 3, 4})
    {
        Pawn->PreviousZoomLevel = Zoom;
        EXPECT_EQ(Widget->ShouldBeVisible(), Zoom < 3) << Zoom;
    }
    Pawn->PreviousZoomLevel = 0;
    // With a limit of 0 even the lowest step fails, since 0 is not below 0. The limit goes back to
    // 3 afterwards, or the selection checks below would be hidden by zoom.
    Widget->ZoomLevelToShow = 0;
    EXPECT_FALSE(Widget->ShouldBeVisible()) << "zoom step 0 never shows";
    Widget->ZoomLevelToShow = 3;

    // What counts is the node of the selected caravan: at Home it hides this widget, and at Field,
    // in the next selection, it does not.
    Select(MakeCaravan(Player, ECaravanType::Army, Home));
    EXPECT_FALSE(Widget->ShouldBeVisible()) << "the selected caravan stands here";
    Select(MakeCaravan(Player, ECaravanType::Army, Field));
    EXPECT_TRUE(Widget->ShouldBeVisible());
    GameState->ActiveStates = {MakeState(false)};
    EXPECT_FALSE(Widget->ShouldBeVisible());
    // The default state comes back before the pawn is removed, so that only the missing pawn can
    // hide the widget.
    GameState->ActiveStates = {DefaultState};
    Controller->StrategyPawn = nullptr;
    EXPECT_FALSE(Widget->ShouldBeVisible()) << "no pawn, no zoom step";

    const TSoftClassPtr<ULocationWidget> Class(UWidgetTestLocationWidget::StaticClass());
    EXPECT_FALSE(ULocationWidget::CreateLocationWidget(nullptr, Home, FVector::ZeroVector, nullptr));
    EXPECT_FALSE(ULocationWidget::CreateLocationWidget(Class, nullptr, FVector::ZeroVector, nullptr));
    // Here the class and the location are both given, and only the location's controller link is
    // missing.
    Field->StrategyController = nullptr;
    EXPECT_FALSE(ULocationWidget::CreateLocationWidget(Class, Field, FVector::ZeroVector, nullptr));
}

// Follows one widget from its creation through two day changes and z-order changes to its removal
// from the panel.
TEST_F(FMapWidgets, LocationWidgetsRefreshDailyRaiseTheirOrderAndLeaveTheirEvents)
{
    auto* Widget = Cast<UWidgetTestLocationWidget>(MakeLocationWidget(Home));
    ASSERT_TRUE(Widget);
    // Creation may already have asked for visibility, so the count is compared with its value at
    // this point rather than with zero.
    const int32 AfterSetup = Widget->VisibilityAsked;
    GameState->OnDayChanged.Broadcast(1, 2, 3, 4);
    EXPECT_EQ(Widget->VisibilityAsked, AfterSetup + 1) << "refreshed by the new day";
    // Step 3 is the first one that hides the widget. It is made visible by hand next, so the
    // collapsed state can only come from the new day's refresh.
    Pawn->PreviousZoomLevel = 3;
    Widget->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
    GameState->OnDayChanged.Broadcast(1, 2, 4, 0);
    EXPECT_EQ(Widget->GetVisibility(), ESlateVisibility::Collapsed) << "zoomed out: collapsed at the new day";

    // The slot on the test canvas is assigned by hand, and SetZOrder is expected to hand this same
    // slot to its listeners.
    Widget->MapHostPanelSlot = Cast<UCanvasPanelSlot>(Widget->Slot);
    Widget->ZOrderChanged.AddUniqueDynamic(Widget, &UWidgetTestLocationWidget::RecordZOrder);
    Widget->SetZOrder(5);
    Widget->SetZOrder(5);
    EXPECT_EQ(Widget->RaisedOrders, (TArray<int32>{5, 5})) << "raised even when unchanged";
    EXPECT_EQ(Widget->RaisedSlot, Widget->MapHostPanelSlot);
    EXPECT_EQ(Widget->ZOrder, 5);

    // This event is bound by the test, whereas the day event was bound without its help. The
    // assertion after it makes sure there is a day binding to lose.
    Home->CharactersChanged.AddUniqueDynamic(Widget, &ULocationWidget::OnFamilyChanged);
    ASSERT_TRUE(GameState->OnDayChanged.IsAlreadyBound(Widget, &ULocationWidget::OnDayChanged));
    Widget->RemoveFromParent();
    EXPECT_FALSE(GameState->OnDayChanged.IsAlreadyBound(Widget, &ULocationWidget::OnDayChanged)) << "a removed widget leaves the game state's events";
    EXPECT_FALSE(Home->CharactersChanged.IsAlreadyBound(Widget, &ULocationWidget::OnFamilyChanged)) << "and its location's";
}

// Follows one visualizer as its widget is created, stored, bound to another caravan, dropped and
// finally pooled. Each step starts from the state the previous one left.
TEST_F(FMapWidgets, VisualizersMakeReuseAndDropTheirFamilysWidget)
{
    // The widget class comes from the family's data and not from the visualizer, so without this
    // line the update would have no class to create from.
    Player->FamilyData->ArmyCaravanWidgetClass = TSoftClassPtr<UCaravanWidget>(UCaravanWidget::StaticClass());
    UCaravanBase* Army = MakeCaravan(Player, ECaravanType::Army, Field, true);
    ACaravanVisualizer* Visualizer = MakeVisualizer(Army);
    Visualizer->UpdateCaravanWidget();
    UCaravanWidget* Widget = Visualizer->CaravanWidget;
    ASSERT_TRUE(Widget);
    EXPECT_TRUE(Visualizer->DidCreateWidget);
    EXPECT_EQ(Player->LoadedArmyCaravanWidget.Get(), UCaravanWidget::StaticClass()) << "the loaded class is cached";
    EXPECT_EQ(MapHost()->ZOrderOf(Widget), 11);

    // Stored for another caravan: the widget leaves the panel and comes back bound to the new one.
    Visualizer->Release(true);
    EXPECT_EQ(MapHost()->ZOrderOf(Widget), -1);
    EXPECT_EQ(Visualizer->CaravanWidget, Widget);
    UCaravanBase* Next = MakeCaravan(Player, ECaravanType::Army, Field, true);
    Visualizer->Caravan = Next;
    // Clearing the flag along with the caravan change makes the update run as for a caravan
    // without a widget, yet it must take the stored one.
    Visualizer->DidCreateWidget = false;
    Visualizer->UpdateCaravanWidget();
    EXPECT_EQ(Visualizer->CaravanWidget, Widget);
    EXPECT_EQ(Widget->Caravan.Get(), Next);
    EXPECT_EQ(MapHost()->ZOrderOf(Widget), 11);
    // The widget has been bound twice by now, so registering it at each binding would give 2 here.
    EXPECT_EQ(Controller->Widgets.FilterByPredicate([&](const TWeakObjectPtr<UBaseWidget>& Entry) { return Entry.Get() == Widget; }).Num(), 1)
        << "registered once however often it is bound";

    // A profession caravan has no widget; an invisible caravan gets none yet.
    Next->CaravanType = ECaravanType::Profession;
    Visualizer->UpdateCaravanWidget();
    EXPECT_FALSE(Visualizer->CaravanWidget);
    EXPECT_FALSE(Visualizer->DidCreateWidget);
    Next->CaravanType = ECaravanType::Army;
    Next->VisibleToPlayer = false;
    Visualizer->UpdateCaravanWidget();
    EXPECT_FALSE(Visualizer->CaravanWidget);

    // Destroyed: the widget goes back to the controller's pool for the next caravan widget.
    Next->VisibleToPlayer = true;
    Visualizer->UpdateCaravanWidget();
    // The pointer is read again because the earlier widget was dropped, and the one made now need
    // not be the same object.
    UCaravanWidget* Pooled = Visualizer->CaravanWidget;
    ASSERT_TRUE(Pooled);
    Visualizer->Release(false);
    // Getting the identical pointer back proves that the controller reused the released widget
    // instead of creating another.
    EXPECT_EQ(Controller->CreateWidget(UCaravanWidget::StaticClass()), Pooled);
}

// Checks that a screen follows the type of its state, and that it refuses to place a marker on a
// canvas that is not shown.
TEST_F(FMapWidgets, StateWidgetsKeepTheGamesOwnClassesAndPlaceOnlyIntoShownCanvases)
{
    auto* Screen = CreateWidget<UTessaron_StateWidget>(Controller, UTessaron_StateWidget::StaticClass());
    Screen->SetupWidget(DefaultState, Controller, 2);
    EXPECT_EQ(Screen->StrategyController.Get(), Controller);
    EXPECT_EQ(Screen->CastrelGameState.Get(), GameState);
    EXPECT_EQ(Screen->CastrelState.Get(), DefaultState);
    EXPECT_EQ(Screen->Depth, 2);
    // This is the plain base class, not the game's own state. The screen still holds DefaultState
    // from its first set-up, so the check fails if that pointer is merely left alone.
    auto* PluginState = World->SpawnActor<AStateBase>();
    Screen->SetupWidget(PluginState, Controller, 1);
    EXPECT_FALSE(Screen->CastrelState.IsValid()) << "a state of another class is cleared";

    auto* Pages = CreateWidget<UWidgetTestSwitcherHost>(Controller, UWidgetTestSwitcherHost::StaticClass());
    Pages->AddToViewport(5);
    EXPECT_TRUE(UTessaron_StateWidget::IsShownInTree(Pages->ActivePage));
    EXPECT_FALSE(UTessaron_StateWidget::IsShownInTree(Pages->InactivePage)) << "an inactive page of a switcher";
    auto* Marker = CreateWidget<UWidgetTestOwner>(Controller, UWidgetTestOwner::StaticClass());
    // The refusal must come before the marker is added, which is why the child count is checked as
    // well as the result.
    EXPECT_FALSE(Screen->AddWidgetToActorPosition(Marker, Pages->InactivePage, Home->GetRootComponent(), 3, FVector2D(0.5f, 1.f)));
    EXPECT_EQ(Pages->InactivePage->GetChildrenCount(), 0) << "nothing added";
    // The page itself remains the switcher's active one. Its parents end at the root of the tree,
    // so the check has to continue to the user widget that owns the tree.
    Pages->SetVisibility(ESlateVisibility::Collapsed);
    EXPECT_FALSE(UTessaron_StateWidget::IsShownInTree(Pages->ActivePage)) << "a collapsed user widget above the tree";
    EXPECT_FALSE(Screen->AddWidgetToActorPosition(Marker, Pages->ActivePage, Home->GetRootComponent(), 3, FVector2D(0.5f, 1.f)));
    EXPECT_EQ(Pages->ActivePage->GetChildrenCount(), 0);
}

// Compares a reported rectangle with the widget's cached geometry, then lays a canvas slot over
// that same geometry.
TEST_F(FMapWidgets, AWidgetsRectangleEndsAtItsFarCornerAndARendererCoversAGeometry)
{
    auto* Screen = CreateWidget<UTessaron_StateWidget>(Controller, UTessaron_StateWidget::StaticClass());
    Screen->SetupWidget(DefaultState, Controller, 1);
    UWidgetTestOwner* Owner = MakeOwner(FVector2D(300.f, 200.f));
    // Both outputs start at -1, so if nothing were written their difference would be 0 and miss
    // the real size.
    FVector2D Position(-1.f, -1.f);
    FVector2D FarCorner(-1.f, -1.f);
    Screen->GetWidgetPosition(Owner, Position, FarCorner);
    const FVector2D Size = Owner->GetCachedGeometry().GetLocalSize();
    // A zero size would let unwritten outputs pass the difference checks, so the test stops here
    // if the owner was never laid out.
    ASSERT_GT(Size.X, 0.f);
    // A widget 300 wide at X 40 has its far corner at 340. A returned width of 300 would give a
    // difference of 260 and fail.
    EXPECT_NEAR(FarCorner.X - Position.X, Size.X, 0.01f) << "the far corner, not a width";
    EXPECT_NEAR(FarCorner.Y - Position.Y, Size.Y, 0.01f);
    FVector2D Untouched(7.f, 7.f);
    // One variable can serve as both outputs because neither is to be written.
    Screen->GetWidgetPosition(nullptr, Untouched, Untouched);
    EXPECT_EQ(Untouched, FVector2D(7.f, 7.f)) << "no widget, outputs unchanged";

    auto* Pages = CreateWidget<UWidgetTestSwitcherHost>(Controller, UWidgetTestSwitcherHost::StaticClass());
    UCanvasPanelSlot* Renderer = Pages->ActivePage->AddChildToCanvas(CreateWidget<UWidgetTestOwner>(Controller, UWidgetTestOwner::StaticClass()));
    // Centred anchors make the reset to the top left corner visible. A canvas slot's position
    // counts from its anchors, so the geometry's position would be off by half the canvas if they
    // stayed.
    Renderer->SetAnchors(FAnchors(0.5f, 0.5f));
    Screen->SetWidgetRendererSizeAndPos(Renderer, Owner->GetCachedGeometry());
    EXPECT_EQ(Renderer->GetAnchors().Minimum, FVector2D(0.f, 0.f));
    EXPECT_EQ(Renderer->GetAnchors().Maximum, FVector2D(0.f, 0.f));
    EXPECT_NEAR(Renderer->GetPosition().X, Position.X, 0.01f);
    EXPECT_NEAR(Renderer->GetPosition().Y, Position.Y, 0.01f);
    // With both anchors at one point the slot holds a width and height rather than margins, so its
    // size can equal the geometry's local size.
    EXPECT_EQ(Renderer->GetSize(), Size);
}
