/*
 * Plays a small battle through the bundled conflict state and checks what its widgets show and how
 * they answer the pointer. The fixture wires up a controller, game state, two families and four
 * units by hand, starts the conflict on one field, and leaves the pieces in members that the tests
 * and helpers share. Time passes only when a test steps it, so positions, hover and painting are
 * read after stepping frames. Tests that touch the board call StartConflict first, since the other
 * helpers use the pointers it fills in.
 */
#include "Blueprint/WidgetLayoutLibrary.h"
#include "CampaignScreenTest.h"
#include "Characters/MilitaryUnitBase.h"
#include "Characters/MilitaryUnitData.h"
#include "Components/CanvasPanel.h"
#include "Components/ContentWidgets.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundActionBase.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundData.h"
#include "Conflicts/PlaygroundSlotActor.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Conflicts/PlaygroundUnit.h"
#include "Families/FamilyBase.h"
#include "MoviePlayer.h"
#include "STessaronLoadingScreen.h"
#include "Slate/SlateApplication.h"
#include "Strategy/Tessaron_GameState.h"
#include "Widgets/CampaignConflictWidgets.h"

#include <utility>

// The bundled conflict state over a field battle of the player's three units against one: its
// board seen through its own camera, the player's reserve cards on the map host.
class CampaignConflictScreen : public FCampaignScreenTest
{
protected:
    // WaitForTheBoard: frames pass until the loading screen over the board's building has gone.
    void StartConflict(const std::string& Name, bool WaitForTheBoard = true)
    {
        // An ASSERT inside a called function only leaves that function. The wrapper makes its
        // failure end this one too, and the tests wrap StartConflict for the same reason.
        ASSERT_NO_FATAL_FAILURE(StartScreen(Name));
        ASSERT_NO_FATAL_FAILURE(StartPlayer(Name));
        // The host widget classes are copied from the defaults of the bundled controller's class,
        // so the test hosts its widgets in the campaign's own layouts. They have to be in place
        // before the hosts are created below.
        const auto* Campaign = Cast<AInputController>(
            Cast<UClass>(FSoftObjectPath("/Game/Classes/BP_CampaignController.BP_CampaignController_C").TryLoad())->GetDefaultObject());
        Controller->HostWidgetClass = Campaign->HostWidgetClass;
        Controller->MapHostWidgetClass = Campaign->MapHostWidgetClass;
        ASSERT_TRUE(Controller->CreateHostWidget());
        ASSERT_TRUE(Controller->CreateMapHostWidget());
        Controller->ShowHud = true;
        // Spawned before any family or unit is made, because MakeFamily and MakeUnit hand this
        // pointer on. Made earlier, they would hold null.
        GameState = World->SpawnActor<ATessaron_GameState>();
        World->SetGameState(GameState);
        GameState->StrategyPlayerController = Controller;
        GameState->CastrelGameInstance = GameInstance;
        Controller->GameState = GameState;

        Player = MakeFamily("Aldmoor");
        Player->bIsPlayer = true;
        Controller->PlayerFamilyBase = Player;
        UFamilyBase* Enemy = MakeFamily("Ashcombe");
        // The order counts: entries 0 to 2 are the player's and are read back by index below, and
        // the enemy's unit comes last.
        TArray<UUnitBase*> Units;
        // The first name picks the unit's data asset, and the second is the name its card shows.
        for (const auto& [Kind, Title] : {std::pair{"Spearmen", "Spears"}, std::pair{"Riders", "Riders"}, std::pair{"Bowmen", "Bows"}})
        {
            Units.Add(MakeUnit(Kind, Title, Player));
        }
        // The same data as the player's spearmen, told apart only by family and title.
        Units.Add(MakeUnit("Spearmen", "Pikes", Enemy));

        UClass* StateClass = Cast<UClass>(FSoftObjectPath("/Game/Classes/BP_ConflictState.BP_ConflictState_C").TryLoad());
        ASSERT_TRUE(StateClass);
        Conflict = World->SpawnActor<AConflictResolutionState>(StateClass, FTransform(FVector::ZeroVector));
        ASSERT_TRUE(Conflict);
        // The conflict gets its game state and controller before StartConflict, which builds the
        // board and the cards.
        Conflict->Tessaron_GameState = GameState;
        Conflict->StrategyController = Controller;
        GameState->ActiveStates.Add(Conflict);
        auto* Field = Cast<UPlaygroundData>(FSoftObjectPath("/Game/Data/Playgrounds/DA_Playground_Field.DA_Playground_Field").TryLoad());
        ASSERT_TRUE(Field);
        // The host's canvas is laid out before the reserve is put on it.
        Driver->AdvanceFrames(2);
        Conflict->StartConflict(EPlaygroundType::Military, Units, FVector::ZeroVector, {}, false, nullptr, {Field});
        // PutOnTheField looks only at the first playground.
        ASSERT_EQ(Conflict->Playgrounds.Num(), 1);
        // Set by hand so that a test begins with the player placing, without playing through the
        // enemy's turn. The start button test sets the enemy's phase back before it makes the
        // state current.
        Conflict->State = EConflictResolutionState::PlayerChoosePositions;
        Spears = Units[0];
        Riders = Units[1];
        Bows = Units[2];
        // Checked once here, so the tests can use the cards of these three units without a null
        // check.
        for (UUnitBase* Unit : {Spears, Riders, Bows})
        {
            ASSERT_TRUE(Conflict->GetUnitCard(Unit)) << *Unit->GetTitle().ToString();
        }
        // At most 30 frames, so a loading screen that never stops becomes a failure rather than a
        // hang. Without WaitForTheBoard, both this loop and the assertion after it do nothing.
        for (int32 Frame = 0; WaitForTheBoard && Frame < 30 && FMoviePlayer::Get().IsMovieCurrentlyPlaying(); ++Frame)
        {
            Driver->AdvanceFrames(1);
        }
        ASSERT_FALSE(WaitForTheBoard && FMoviePlayer::Get().IsMovieCurrentlyPlaying()) << "the loading screen stays up";
    }

    // The state made current as the stack makes it: its own screen comes up on its next refresh.
    void MakeTheStateCurrent()
    {
        GameState->SetStatesController(Controller);
        Conflict->SetupState(GameState);
        // The index is the conflict's own place in the stack: StartConflict added it last. A state
        // pushed after it would make this index wrong.
        Conflict->Activate(GameState->ActiveStates.Num() - 1);
        Conflict->SetIsCurrent(true);
    }

    UFamilyBase* MakeFamily(const char* Name)
    {
        auto* Family = NewObject<UFamilyBase>(GameInstance, FName(Name));
        Family->Surname = FText::FromString(Name);
        Family->GameInstance = GameInstance;
        Family->GameState = GameState;
        GameInstance->Families.Add(Family);
        return Family;
    }

    UUnitBase* MakeUnit(const char* Kind, const char* Title, UFamilyBase* Family)
    {
        const FString Path = FString::Printf("/Game/Data/Units/DA_Unit_%s.DA_Unit_%s", Kind, Kind);
        auto* Data = Cast<UMilitaryUnitData>(FSoftObjectPath(Path).TryLoad());
        // An EXPECT, because gtest's ASSERT macros return without a value and so cannot be used in
        // a function that returns one.
        EXPECT_TRUE(Data) << *Path;
        UMilitaryUnitBase* Unit = UMilitaryUnitBase::CreateMilitaryUnit(GameInstance, Data);
        Unit->InitializeFromData(GameInstance, Data, Family);
        Unit->GameState = GameState;
        Unit->SetName(FText::FromString(Title), false);
        // The unit starts at full strength. Both values are filled from the maximum health, after
        // the data has been applied.
        Unit->Health = Unit->GetMaxHealth();
        Unit->SocialStamina = Unit->GetMaxHealth();
        return Unit;
    }

    // A free slot of the unit's team on the field; the unit is put on it at once.
    void PutOnTheField(UUnitBase* Unit)
    {
        // The slot type follows from the unit's family, so the same helper serves the player's
        // units and the enemy's.
        const EPlaygroundSlotType Team = Conflict->GetPlaygroundSlotTypeForFamily(Unit->GetFamily());
        for (UPlaygroundSlot* Slot : Conflict->Playgrounds[0]->Playground->Slots)
        {
            // Slots may hold null entries. The first free one of the team wins, so units put down
            // one after another take slots in array order.
            if (Slot && Slot->Type == Team && !Slot->Unit.IsValid())
            {
                Slot->SetUnit(Unit, false);
                // The actor's location is updated right away, so a test can select the unit
                // without stepping a frame first.
                Unit->UpdatePlaygroundActorLocation();
                return;
            }
        }
        // Reached only when the loop found no slot. The failure is recorded but does not stop the
        // calling test.
        ADD_FAILURE() << "no free slot of the team";
    }

    // The world steps (the controller places its world-anchored widgets), then the screen.
    void Frames(int32 Count)
    {
        // One step is 0.05 seconds of world time and one screen frame, so Frames(2) lets a tenth
        // of a second pass in the world. With the world first, a widget placed over an actor is
        // laid out and painted at its new position within the same step.
        for (int32 Frame = 0; Frame < Count; ++Frame)
        {
            World->Tick(LEVELTICK_All, 0.05f);
            Driver->AdvanceFrames(1);
        }
    }

    static FLinearColor FrameOf(const UUnitCardWidget* Card)
    {
        return Cast<UBorder>(Card->GetWidgetFromName("CardFrame"))->BrushColor;
    }

    static FVector2D CentreOf(const UWidget* Widget)
    {
        // The cached geometry comes from the last layout, so a frame must have passed since the
        // widget appeared or moved. Half the local size is turned into screen coordinates, which
        // takes in the viewport's scale: a widget 100 by 60 is aimed at through its local point
        // (50, 30).
        const FGeometry& Geometry = Widget->GetCachedGeometry();
        return Geometry.LocalToAbsolute(Geometry.GetLocalSize() * 0.5f);
    }

    // Null until StartConflict has run. A test that only calls StartScreen must not use these or
    // the helpers that rely on them.
    ATessaron_GameState* GameState = nullptr;
    AConflictResolutionState* Conflict = nullptr;
    UFamilyBase* Player = nullptr;
    UUnitBase* Spears = nullptr;
    UUnitBase* Riders = nullptr;
    UUnitBase* Bows = nullptr;
};

// The pointer over one card lights it up; selecting a unit on the field gives the highlight to its
// card, marks it and opens the unit menu over its actor with the unit and its listed action.
TEST_F(CampaignConflictScreen, TheReserveCardsShowHoverSelectionAndTheUnitMenu)
{
    ASSERT_NO_FATAL_FAILURE(StartConflict("CampaignConflictScreen"));
    // The riders must stand on the field before they are selected, because the menu opens over the
    // unit's actor.
    PutOnTheField(Riders);
    auto* SpearsCard = Cast<UCampaignUnitCardWidget>(Conflict->GetUnitCard(Spears));
    auto* RidersCard = Cast<UCampaignUnitCardWidget>(Conflict->GetUnitCard(Riders));
    auto* BowsCard = Cast<UCampaignUnitCardWidget>(Conflict->GetUnitCard(Bows));
    ASSERT_TRUE(SpearsCard && RidersCard && BowsCard) << "the cards are the campaign's";
    Frames(2);
    EXPECT_EQ(Cast<UTextBlock>(BowsCard->GetWidgetFromName("CardName"))->GetText().ToString(), FString("Bows"));
    // Only the start of the text is compared, so the unit's health values can change without
    // breaking the test.
    EXPECT_TRUE(Cast<UTextBlock>(BowsCard->GetWidgetFromName("CardStrength"))->GetText().ToString().StartsWith("Health "));

    Driver->MovePointer(CentreOf(SpearsCard));
    Frames(2);
    EXPECT_TRUE(SpearsCard->IsCardHovered);
    EXPECT_TRUE(SpearsCard->IsActorOrWidgetHovered());
    EXPECT_EQ(FrameOf(SpearsCard), SpearsCard->HoveredColor);
    // A hovered card is lifted over its neighbours, which otherwise lie at their index plus one; a
    // card with index 2 sits at 3.
    EXPECT_EQ(Cast<UCanvasPanelSlot>(SpearsCard->Slot)->GetZOrder(), 1000);

    // Selected by a direct call, so the pointer stays on the spears' card. The checks up to the
    // next Frames call see what the selection does at once, within the call.
    Conflict->SetSelectedUnitCard(Riders);
    auto* Menu = Cast<UCampaignUnitMenuWidget>(Conflict->MenuWidget);
    ASSERT_TRUE(Menu) << "the unit stands on the field";
    EXPECT_EQ(Menu->Actor.Get(), Riders->PlaygroundActor.Get());
    // Above even a hovered card's 1000, so the menu is not covered by the cards.
    EXPECT_EQ(Cast<UCanvasPanelSlot>(Menu->Slot)->GetZOrder(), 10001);
    EXPECT_EQ(Cast<UCanvasPanelSlot>(BowsCard->Slot)->GetZOrder(), BowsCard->Index + 1);
    auto* Actions = Cast<UPanelWidget>(Menu->GetWidgetFromName("CardActions"));
    ASSERT_TRUE(Actions);
    EXPECT_GE(Actions->GetChildrenCount(), 1) << "the rally of the action list";
    EXPECT_FALSE(SpearsCard->IsActorOrWidgetHovered()) << "with a selection only the selected card is highlighted";
    // The pointer still rests on this card, but the highlight has gone to the selected one. The
    // card therefore falls back to the weaker pointed colour, while the riders' card takes the
    // hovered colour without any pointer over it.
    EXPECT_EQ(FrameOf(SpearsCard), SpearsCard->PointedColor);
    EXPECT_EQ(FrameOf(RidersCard), RidersCard->HoveredColor);
    // The mark is visible but lets the pointer through, so it does not get in the way of the card
    // under it.
    EXPECT_EQ(RidersCard->GetWidgetFromName("CardSelected")->GetVisibility(), ESlateVisibility::HitTestInvisible);
    EXPECT_EQ(BowsCard->GetWidgetFromName("CardSelected")->GetVisibility(), ESlateVisibility::Collapsed);
    Frames(2);
    // The picture records the whole situation built up above: riders selected, menu open, pointer
    // on the spears' card. Changing any of those steps changes the image and calls for a new
    // golden.
    TessaronTest::ExpectMatchesGolden(TessaronTest::PaintSettledScreen(),
                                      "Content/Source/TessaronContent/Tests/Golden/ConflictReserveCards.png",
                                      "CampaignConflictScreen_Golden");
}

// The board is built behind the loading screen, started and stopped within the one call: it is
// painted for its whole minimum time, holding the pointer, then leaves the cards to it.
TEST_F(CampaignConflictScreen, TheLoadingScreenOverTheBoardsBuildingHoldsThePointerForItsMinimumTime)
{
    // Passing false keeps StartConflict from waiting the loading screen away, so it is still up
    // when the checks begin.
    ASSERT_NO_FATAL_FAILURE(StartConflict("CampaignConflictLoading", false));
    const FMoviePlayer& Movie = FMoviePlayer::Get();
    // Held as a shared pointer so that the screen can still be asked about its last paint after
    // the movie player has finished with it.
    const std::shared_ptr<SWidget> Screen = Movie.GetWidget();
    ASSERT_TRUE(dynamic_cast<const STessaronLoadingScreen*>(Screen.get()));
    EXPECT_TRUE(Movie.GetAttributes().bWaitForManualStop);
    EXPECT_FLOAT_EQ(Movie.GetAttributes().MinimumLoadingScreenDisplayTime, 0.1f);
    float PaintedFor = 0.f;
    auto Frame = [&]
    {
        Frames(1);
        // Time counts only for frames in which the screen was really painted: its last paint must
        // carry the current frame number. HasBeenPainted rules out a screen that has never been
        // drawn and so has no real paint frame.
        if (Screen->HasBeenPainted() && Screen->GetLastPaintFrame() == FSlateApplication::Get().GetFrameNumber())
        {
            PaintedFor += Driver->GetFrameTime();
        }
    };
    UUnitCardWidget* Card = Conflict->GetUnitCard(Spears);
    // One frame goes by before the pointer moves, so the card has been laid out and CentreOf has a
    // position to return.
    Frame();
    Driver->MovePointer(CentreOf(Card));
    Frame();
    EXPECT_TRUE(Movie.IsMovieCurrentlyPlaying());
    EXPECT_FALSE(Card->IsWidgetHovered) << "the screen is over the card";

    for (int32 Count = 0; Count < 30 && Movie.IsMovieCurrentlyPlaying(); ++Count)
    {
        Frame();
    }
    EXPECT_FALSE(Movie.IsMovieCurrentlyPlaying()) << "the stop at the end of the building takes it down";
    // The painted time is a sum of floats, which can end a hair under the exact value, so a
    // ten-thousandth of a second is allowed for rounding.
    EXPECT_GE(PaintedFor, 0.1f - 1e-4f) << "seen for its whole minimum time";
    // The pointer already lies on the card's centre, so it is shifted by one pixel to make a real
    // move, now with nothing over the card.
    Driver->MovePointer(CentreOf(Card) + FVector2D(1.f, 0.f));
    const float Before = PaintedFor;
    Frame();
    // Exact equality is right here: a frame without the screen adds nothing to the sum.
    EXPECT_EQ(PaintedFor, Before) << "gone from the screen";
    EXPECT_TRUE(Card->IsWidgetHovered);
    Driver->Click(CentreOf(Card));
    EXPECT_EQ(Conflict->SelectedUnitCard.Get(), Card);
}

// Every widget the bundled conflict state makes is one of the campaign's layouts of its kind.
TEST_F(CampaignConflictScreen, TheConflictStateNamesTheCampaignsLayouts)
{
    // Only the screen is started. The layouts are read from the class defaults, so no conflict has
    // to be spawned.
    ASSERT_NO_FATAL_FAILURE(StartScreen("CampaignConflictLayouts"));
    UClass* StateClass = Cast<UClass>(FSoftObjectPath("/Game/Classes/BP_ConflictState.BP_ConflictState_C").TryLoad());
    ASSERT_TRUE(StateClass);
    const auto* Defaults = Cast<AConflictResolutionState>(StateClass->GetDefaultObject());
    struct FCase
    {
        const char* Name;
        UClass* Loaded;
        UClass* Expected;
    };
    // The playground, its title and its status share one expected layout class, and so do the slot
    // action and the slot tooltip. The names in the rows tell which setting failed.
    for (const FCase& Case : {FCase{"card", Defaults->UnitCardWidgetClass.LoadSynchronous(), UCampaignUnitCardWidget::StaticClass()},
                              FCase{"menu", Defaults->UnitMenuWidgetClass.LoadSynchronous(), UCampaignUnitMenuWidget::StaticClass()},
                              FCase{"playground", Defaults->PlaygroundWidgetClass.LoadSynchronous(), UCampaignPlaygroundWidget::StaticClass()},
                              FCase{"title", Defaults->PlaygroundTitleClass.LoadSynchronous(), UCampaignPlaygroundWidget::StaticClass()},
                              FCase{"status", Defaults->PlaygroundStatusClass.LoadSynchronous(), UCampaignPlaygroundWidget::StaticClass()},
                              FCase{"slot action", Defaults->SlotActionWidgetClass.LoadSynchronous(), UCampaignSlotActionWidget::StaticClass()},
                              FCase{"slot tooltip", Defaults->SlotTooltipWidgetClass.LoadSynchronous(), UCampaignSlotActionWidget::StaticClass()}})
    {
        // The loaded class may be the expected one or derived from it, so a blueprint built on the
        // native layout passes.
        EXPECT_TRUE(Case.Loaded && Case.Loaded->IsChildOf(Case.Expected)) << Case.Name;
    }
    // Get does not load anything; it finds the class because the menu row above has already loaded
    // it. The menu names two more classes of its own, which are checked here because the state
    // does not refer to them directly.
    const auto* Menu = Cast<UCampaignUnitMenuWidget>(Defaults->UnitMenuWidgetClass.Get()->GetDefaultObject());
    ASSERT_TRUE(Menu);
    UClass* Unit = Menu->UnitClass.LoadSynchronous();
    UClass* Action = Menu->ActionClass.LoadSynchronous();
    EXPECT_TRUE(Unit && Unit->IsChildOf(UCampaignUnitWidget::StaticClass()));
    EXPECT_TRUE(Action && Action->IsChildOf(UCampaignUnitCardActionWidget::StaticClass()));
}

// The pointer over an action of the unit menu previews it and leaving takes the preview off; the
// slot widgets title the action they show, or the unit on a slot without one.
TEST_F(CampaignConflictScreen, TheMenusActionsPreviewAndTheSlotWidgetsTitleWhatTheyShow)
{
    ASSERT_NO_FATAL_FAILURE(StartConflict("CampaignConflictActions"));
    PutOnTheField(Riders);
    Conflict->SetSelectedUnitCard(Riders);
    ASSERT_TRUE(Conflict->MenuWidget);
    auto* Actions = Cast<UPanelWidget>(Conflict->MenuWidget->GetWidgetFromName("CardActions"));
    ASSERT_TRUE(Actions && Actions->GetChildrenCount() > 0);
    // The first listed action is taken to be the rally, and the title check below confirms it.
    // Another action placed first in the list would fail there.
    auto* Rally = Cast<UCampaignUnitCardActionWidget>(Actions->GetChildAt(0));
    ASSERT_TRUE(Rally && Rally->Action.IsValid());
    EXPECT_EQ(Cast<UTextBlock>(Rally->GetWidgetFromName("ActionTitle"))->GetText().ToString(), FString("Rally"));
    // The handlers are called directly with empty geometry and events, so the preview is tested
    // apart from where the pointer is and what lies on top.
    Rally->NativeOnMouseEnter(FGeometry(), FPointerEvent());
    EXPECT_TRUE(Rally->IsHoverEnabled);
    EXPECT_EQ(Rally->AffectedUnits, TArray<TWeakObjectPtr<UUnitBase>>({Riders})) << "the rally restores the unit itself";
    EXPECT_EQ(Riders->PlaygroundActor->HoveredAction.Get(), Rally->Action.Get());
    Rally->NativeOnMouseLeave(FPointerEvent());
    // Leaving has to undo both sides of the preview: the list of affected units in the widget and
    // the hovered action on the unit's actor.
    EXPECT_TRUE(Rally->AffectedUnits.IsEmpty());
    EXPECT_FALSE(Riders->PlaygroundActor->HoveredAction.IsValid());

    // The slot that PutOnTheField gave the riders. Its actor is what the slot widgets below are
    // created over.
    UPlaygroundSlot* Standing = AConflictResolutionState::GetStandingSlot(Riders);
    ASSERT_TRUE(Standing && Standing->SlotActor.IsValid());
    struct FCase
    {
        const char* Name;
        // A pointer to the conflict's own setting, so each row creates its widget from the class
        // the bundled state names.
        const TSoftClassPtr<USlotActionWidget>* Class;
        UPlaygroundActionBase* Action;
        const char* Title;
    };
    // Without an action the title falls back to the unit standing on the slot, so the second row
    // expects the riders' name.
    for (const FCase& Case : {FCase{"an action", &Conflict->SlotActionWidgetClass, Rally->Action.Get(), "Rally"},
                              FCase{"no action", &Conflict->SlotTooltipWidgetClass, nullptr, "Riders"}})
    {
        USlotActionWidget* Widget =
            USlotActionWidget::CreateSlotActionWidget(Controller, *Case.Class, Standing->SlotActor.Get(), Case.Action, Standing, FVector::ZeroVector);
        ASSERT_TRUE(Widget) << Case.Name;
        EXPECT_EQ(Cast<UTextBlock>(Widget->GetWidgetFromName("ActionTitle"))->GetText().ToString(), FString(Case.Title)) << Case.Name;
        // Taken off again, so the first row's widget is not still on screen when the second is
        // made.
        Widget->RemoveFromParent();
    }
}

// A card counts as under the pointer inside its rectangle on screen, edges included.
TEST_F(CampaignConflictScreen, ACardIsUnderThePointerInsideItsRectangleEdgesIncluded)
{
    ASSERT_NO_FATAL_FAILURE(StartConflict("CampaignConflictPointer"));
    UUnitCardWidget* Card = Conflict->GetUnitCard(Bows);
    Frames(2);
    const FVector2D Corner = Card->GetCachedGeometry().GetAbsolutePosition();
    // The card's layout size, as the viewport scales it onto the screen.
    const FVector2D Far = Corner + Card->GetDesiredSize() * UWidgetLayoutLibrary::GetViewportScale(Card);
    // A card without width would make the corners meet, and the edge cases would then prove
    // nothing.
    ASSERT_GT(Card->GetDesiredSize().X, 0.f);
    struct FCase
    {
        const char* Name;
        FVector2D Pointer;
        bool Under;
    };
    // A card at (100, 200) measuring 80 by 120 at a scale of 1.5 ends at (220, 380). X 220 still
    // counts as inside and 221 does not; at the top, Y 200 is inside and 199 is outside.
    for (const FCase& Case : {FCase{"top left corner", Corner, true}, FCase{"bottom right corner", Far, true},
                              FCase{"past the right edge", FVector2D(Far.X + 1.f, Corner.Y), false},
                              FCase{"above the top edge", FVector2D(Corner.X, Corner.Y - 1.f), false}})
    {
        // The hover flag follows the pointer only when a frame runs, so one is stepped before each
        // check.
        Driver->MovePointer(Case.Pointer);
        Frames(1);
        EXPECT_EQ(Card->IsCardHovered, Case.Under) << Case.Name;
    }
}

// The start button is the player's: hidden while the enemy places, shown once the enemy is done,
// never while the battle tree plays the player's side, and the cards under the screen still take
// clicks; a real click on it starts the fight, which takes it off the screen.
TEST_F(CampaignConflictScreen, TheStartButtonShowsWhileThePlayerPlacesAndItsClickStartsTheFight)
{
    ASSERT_NO_FATAL_FAILURE(StartConflict("CampaignConflictStart"));
    // Set back to the enemy's phase before the state becomes current, so its screen comes up while
    // the enemy is still to place.
    Conflict->State = EConflictResolutionState::EnemyChoosePositions;
    MakeTheStateCurrent();
    Conflict->RefreshWidget();
    auto* Screen = Cast<UCampaignConflictStateWidget>(Conflict->Widget);
    ASSERT_TRUE(Screen) << "the bundled state brings its own screen";
    UWidget* Button = Screen->GetWidgetFromName("StartButton");
    ASSERT_TRUE(Button);
    EXPECT_EQ(Button->GetVisibility(), ESlateVisibility::Collapsed) << "the enemy places first";

    // The test world has not begun play, so the state's frame is run by hand.
    auto Step = [this]
    {
        Conflict->Tick(0.05f);
        Frames(1);
    };
    // The limit of 60 steps is three seconds of conflict time. The loop normally ends when the
    // enemy has finished, and the assertion after it tells that from running out of steps.
    for (int32 Frame = 0; Frame < 60 && Conflict->IsInEnemySetupState(); ++Frame)
    {
        Step();
    }
    ASSERT_TRUE(Conflict->IsInPlayerSetupState()) << "the enemy's placing ends";
    // One more frame lets the screen take up the phase that the last step has just reached.
    Frames(1);
    EXPECT_EQ(Button->GetVisibility(), ESlateVisibility::Visible);
    EXPECT_EQ(Cast<UTextBlock>(Screen->GetWidgetFromName("StartLabel"))->GetText().ToString(), FString("Start"));
    EXPECT_TRUE(UTessaron_StateWidget::IsShownInTree(Button));

    Conflict->PlayerSideByTree = true;
    // The flag was changed from outside, so the screen is told to update itself and can be read
    // without stepping a frame.
    Screen->UpdateWidget();
    EXPECT_EQ(Button->GetVisibility(), ESlateVisibility::Collapsed) << "the tree starts the fight for the player";
    Conflict->PlayerSideByTree = false;
    Screen->UpdateWidget();
    // Asserted, unlike the checks before it, because the later click needs the button on screen.
    ASSERT_EQ(Button->GetVisibility(), ESlateVisibility::Visible);
    UUnitCardWidget* Card = Conflict->GetUnitCard(Bows);
    Driver->Click(CentreOf(Card));
    EXPECT_EQ(Conflict->SelectedUnitCard.Get(), Card) << "the screen over the board lets the pointer through to the cards";

    PutOnTheField(Riders);
    // Stepped after the riders take the field, so that the click meets a board and screen already
    // brought up to date.
    Step();
    // A real click at the button's place on screen: it would miss if the button were hidden or
    // something above it took the pointer.
    Driver->Click(CentreOf(Button));
    EXPECT_TRUE(Conflict->IsInConflictState()) << "the click starts the fight";
    Step();
    EXPECT_EQ(Button->GetVisibility(), ESlateVisibility::Collapsed) << "gone once the fight began";
}
