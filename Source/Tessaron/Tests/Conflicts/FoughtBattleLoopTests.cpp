#include "AI/BattleAINodes.h"
#include "BattleLoopFixture.h"

#include "Blueprint/InterfaceTestDriver.h"
#include "MoviePlayer.h"
#include "Blueprint/WidgetTree.h"
#include "Components/CanvasPanel.h"
#include "Components/ContentWidgets.h"
#include "Components/Image.h"
#include "UtilityAITree.h"

#include <utility>

using E = EPlaygroundSlotType;

void UConflictTestReserveCard::NativeOnInitialized()
{
    auto* Face = WidgetTree->ConstructWidget<USpacer>();
    Face->SetSize(FVector2D(64.f, 64.f));
    WidgetTree->RootWidget = Face;
}

void UConflictTestStartButton::NativeOnInitialized()
{
    auto* Button = WidgetTree->ConstructWidget<UButton>();
    auto* Face = WidgetTree->ConstructWidget<USpacer>();
    Face->SetSize(FVector2D(120.f, 40.f));
    Button->AddChild(Face);
    Button->OnClicked.AddDynamic(this, &UConflictTestStartButton::Clicked);
    WidgetTree->RootWidget = Button;
}

void UConflictTestStartButton::Clicked()
{
    if (Conflict)
    {
        Conflict->Start();
    }
}

// A battle as it is played: the enemy's side placed and moved by a battle tree of the bundled
// nodes on the frame loop, the player's side placed and started, fought until one side is left,
// let go by the stack.
class FFoughtBattleLoopTest : public FBattleLoopFixture
{
protected:
    void SetUp() override
    {
        FBattleLoopFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenThePlayersWindow());
        // The reserves are laid out along the screen the host widget covers.
        Controller->HostWidgetClass = UConflictTestHostWidget::StaticClass();
        Controller->AddToHostWidget(nullptr, 0);
        Driver.AdvanceFrames(1);

        Conflict->UnitBlueprint = AConflictTestUnitActor::StaticClass();
        Conflict->ActionBlueprint = AConflictTestActionActor::StaticClass();
        Conflict->Position = FVector(1000.f, 2000.f, 0.f);
        Conflict->BackgroundOffset = FVector(0.f, 0.f, 50.f);
        FReserveSlotPositioning Theirs;
        Theirs.Offset = FVector2D(-250.f, -50.f);
        Conflict->OtherTeamReserves.Add(Theirs);
        Conflict->AITree = BattleTree();
        Conflict->SelectActionInterval = 0.25f;
        State->ActiveStates.Add(Conflict);
        Red->GameState = State;
        Blue->GameState = State;
        FMath::RandInit(7);
    }
    void TearDown() override
    {
        CloseThePlayersWindow();
        FBattleLoopFixture::TearDown();
    }

    static FAIModifier Modifier(const char* Name, EModifierType Type, int32 Score, float Max = 1.f)
    {
        FAIModifier Out;
        Out.Name = Name ? FName(Name) : FName();
        Out.Type = Type;
        Out.Score = Score;
        Out.Max = Max;
        Out.NodeFunction = Name != nullptr;
        return Out;
    }

    // The enemy's mind: bring reserves on while there are any, else step forward or go for a slot.
    UUtilityAITree* BattleTree()
    {
        auto* Tree = NewObject<UUtilityAITree>(GameInstance);
        Tree->TreeRoot = NewObject<UUtilityAIBaseNode>(Tree);
        auto* Reserves = NewObject<UBattleHasReservesCondition>(Tree);
        auto* BringOn = NewObject<UBattleBringReserveOnAction>(Tree);
        auto* Advance = NewObject<UBattleAdvanceAction>(Tree);
        auto* Objective = NewObject<UBattleTakeObjectiveAction>(Tree);
        Tree->TreeRoot->ChildNodes = {Reserves, Objective, Advance};
        Reserves->ChildNodes = {BringOn, Advance};
        Reserves->NegativeConnections.Add(Advance);
        Reserves->Modifiers = {Modifier(nullptr, EModifierType::Base, 30)};
        BringOn->Modifiers = {Modifier(nullptr, EModifierType::Base, 10), Modifier("Unit_Health", EModifierType::ScaledValue, 20, 100.f)};
        Advance->Modifiers = {Modifier(nullptr, EModifierType::Base, 10), Modifier("CanSelectedUnitDoAction", EModifierType::SingleValue, 0),
                              Modifier("Unit_IsIdling", EModifierType::SingleValue, 0)};
        Objective->Modifiers = {Modifier(nullptr, EModifierType::Base, 20), Modifier("Unit_NotInReserve", EModifierType::SingleValue, 0)};
        return Tree;
    }

    // Two start slots a side, two neutral slots between them in a line: 0 1 - 2 - 3 - 4 5.
    UPlaygroundData* Field(const char* Name, EPlaygroundType Type)
    {
        UPlaygroundTemplate* Template = MakeTemplate({E::A, E::A, E::N, E::N, E::B, E::B});
        const FVector2D Positions[] = {{-256.f, -768.f}, {256.f, -768.f}, {0.f, -256.f}, {0.f, 256.f}, {-256.f, 768.f}, {256.f, 768.f}};
        for (int32 Node = 0; Node < Template->Slots.Num(); ++Node)
        {
            Template->Slots[Node]->Position = Positions[Node];
            Template->Slots[Node]->StartSlotType = Template->Slots[Node]->Type;
            Template->Slots[Node]->CurrentChangeType = Template->Slots[Node]->Type;
        }
        for (const auto& [From, To] : {std::pair<int32, int32>{0, 2}, {1, 2}, {2, 3}, {3, 4}, {3, 5}})
        {
            Template->Slots[From]->ConnectedNodes.Add(To);
            Template->Slots[To]->ConnectedNodes.Add(From);
        }
        return WithCountingEffect(MakePlayground(Name, Type, {}, {Template}));
    }

    // A frame as the engine runs it: the controller's input, the battle, the widgets that follow
    // the board, then the interface paints what the next input meets.
    void PlayerFrame()
    {
        Controller->PlayerTick(0.05f);
        Conflict->Tick(0.05f);
        Controller->UpdateCameraManager(0.05f);
        Driver.AdvanceFrames(1);
    }

    // From the start to the enemy's placing done by its tree, on the frame loop.
    UPlaygroundTemplate* SetUpAndLetTheEnemyPlace(EPlaygroundType Type, const TArray<UUnitBase*>& All, UPlaygroundData* Data)
    {
        Conflict->StartConflict(Type, All, FVector(), {}, false, Callback, {Data});
        if (Conflict->Playgrounds.Num() != 1)
        {
            ADD_FAILURE() << "no board";
            return nullptr;
        }
        // Moves onto a slot go through an action, as content's do.
        auto* Move = NewObject<UScriptedPlaygroundAction>(Conflict);
        Move->ConflictResolutionState = Conflict;
        Conflict->Actions.Add(Move);
        // The loading screen over the board's building holds the pointer while it shows.
        const FMoviePlayer& Movie = FMoviePlayer::Get();
        for (int32 Frame = 0; Frame < 200 && (Conflict->State != EConflictResolutionState::PlayerChoosePositions || Movie.IsMovieCurrentlyPlaying());
             ++Frame)
        {
            PlayerFrame();
        }
        EXPECT_EQ(Conflict->State, EConflictResolutionState::PlayerChoosePositions);
        EXPECT_FALSE(Movie.IsMovieCurrentlyPlaying());
        // The pointer meets what was painted last: one frame painted without the screen.
        PlayerFrame();
        return Conflict->Playgrounds[0]->Playground;
    }

    // A start slot of the player's side, whichever side Red was given.
    UPlaygroundSlot* OwnStart(UPlaygroundTemplate* Board) const
    {
        return Board->Slots[Conflict->GetPlaygroundSlotTypeForFamily(Red) == E::A ? 0 : 4];
    }

    int32 FightToTheEnd() { return FBattleLoopFixture::FightToTheEnd([this]() { PlayerFrame(); }, 10000); }

    // The player's strong lord won within the frames given: the war paid the conflict's score and
    // the won conflict's on top.
    void ExpectTheLordWon(const FMilitaryFight& Fight, int32 Frames)
    {
        EXPECT_LT(Frames, 10000) << "the battle ended";
        EXPECT_EQ(Conflict->State, EConflictResolutionState::Victory);
        EXPECT_EQ(Fight.Feud->GetWarscore(Red), Conflict->GetConflictScore(Red) + 7);
        EXPECT_GT(Conflict->GetConflictScore(Red), 0);
        ExpectTheStrongSideWon(Fight);
    }

    // The screen a player plays on: clicks through the controller's bound mouse, the HUD shown,
    // each reserve slot with its unit's card, and content's start button in a corner.
    void ShowThePlayersScreen()
    {
        UseBoundMouse(World, Controller, State);
        Controller->ShowHud = true;
        Controller->MapHostWidgetClass = UConflictTestHostWidget::StaticClass();
        Conflict->UnitCardWidgetClass = UConflictTestReserveCard::StaticClass();
        StartButton = CreateWidget<UConflictTestStartButton>(Controller, UConflictTestStartButton::StaticClass());
        StartButton->Conflict = Conflict;
        Controller->AddToHostWidget(StartButton, 20);
        Cast<UCanvasPanelSlot>(StartButton->Slot)->SetPosition(FVector2D(40.f, 40.f));
    }

    FVector2D ScreenOf(const AActor* Actor) const
    {
        FVector2D Pixel;
        EXPECT_TRUE(Actor && Controller->ProjectWorldLocationToScreen(Actor->GetActorLocation(), Pixel, false));
        return Pixel;
    }
    static FVector2D CentreOf(const UWidget* Widget)
    {
        const FGeometry& Where = Widget->GetCachedGeometry();
        return Where.GetAbsolutePosition() + Where.GetAbsoluteSize() * 0.5f;
    }

    void Press(const FVector2D& At)
    {
        Driver.MovePointer(At);
        Driver.PressButton();
        PlayerFrame();
    }
    // The pointer carried there over a few frames, the button held or not.
    void Carry(const FVector2D& From, const FVector2D& To)
    {
        for (int32 Step = 1; Step <= 4; ++Step)
        {
            Driver.MovePointer(From + (To - From) * (Step / 4.f));
            PlayerFrame();
        }
    }
    void Release()
    {
        Driver.ReleaseButton();
        PlayerFrame();
    }
    void ClickAt(const FVector2D& At)
    {
        Press(At);
        Release();
    }
    void DragAndDrop(const FVector2D& From, const FVector2D& To)
    {
        Press(From);
        Carry(From, To);
        Release();
    }
    // A quick click picks, the second click drops, however near the two are.
    void ClickCarryClick(const FVector2D& From, const FVector2D& To)
    {
        ClickAt(From);
        Carry(From, To);
        ClickAt(To);
    }

    // The player's placing and start: its unit's card pressed, carried onto the start slot and
    // let go there, then the start button clicked.
    void PlaceFromTheCardAndStart(UUnitBase* Unit, UPlaygroundSlot* Start)
    {
        UUnitCardWidget* Card = Conflict->GetUnitCard(Unit);
        ASSERT_TRUE(Card && Unit->PlaygroundActor.IsValid() && Start->SlotActor.IsValid());
        const FVector2D From = CentreOf(Card);
        Press(From);
        ASSERT_EQ(Conflict->DraggedUnit.Get(), Unit->PlaygroundActor.Get()) << "the card picks its unit from the reserve";
        Carry(From, ScreenOf(Start->SlotActor.Get()));
        EXPECT_TRUE(Conflict->StartedDragging);
        Release();
        ASSERT_EQ(Start->Unit.Get(), Unit) << "let go over the start slot, it is placed there";
        EXPECT_FALSE(Conflict->DraggedUnit.IsValid());
        ClickAt(CentreOf(StartButton));
        ASSERT_TRUE(Conflict->IsInConflictState()) << "the start button starts the fight";
    }

    static bool IsOnTheMove(const UUnitBase* Unit)
    {
        return Unit->UnitState == EUnitState::Moving || Unit->UnitState == EUnitState::Disengaging || Unit->UnitState == EUnitState::Engaging;
    }

    // An enemy standing still on a slot next to the unit's.
    UUnitBase* EnemyBeside(UUnitBase* Unit) const
    {
        const UPlaygroundSlot* Own = AConflictResolutionState::GetStandingSlot(Unit);
        for (const UPlaygroundSlot* Slot : Conflict->Playgrounds[0]->Playground->Slots)
        {
            UUnitBase* Other = Slot->Unit.Get();
            if (Own && Other && Other->GetFamily() == Blue && !IsOnTheMove(Other) && Own->IsConnectedToSlot(Slot))
            {
                return Other;
            }
        }
        return nullptr;
    }

    // The player's attack order: a quick click on its unit, the pointer carried to the enemy, and
    // a click there.
    void OrderTheAttack(UUnitBase* Unit, UUnitBase* Enemy)
    {
        const FVector2D From = ScreenOf(Unit->PlaygroundActor.Get());
        const FVector2D To = ScreenOf(Enemy->PlaygroundActor.Get());
        ClickAt(From);
        ASSERT_EQ(Conflict->DraggedUnit.Get(), Unit->PlaygroundActor.Get()) << "a quick click keeps the unit picked";
        Carry(From, To);
        ClickAt(To);
        EXPECT_EQ(Unit->ForcedEnemy.Get(), Enemy) << "the click on the enemy beside it orders the attack";
        EXPECT_FALSE(Conflict->DraggedUnit.IsValid());
    }

    FInterfaceTestDriver Driver{nullptr, 0.05f};
    UConflictTestStartButton* StartButton = nullptr;
};

// Blue's tree brings its head and a levy on and sends them forward; the player's strong lord takes
// a start slot and cuts them down.
TEST_F(FFoughtBattleLoopTest, AMilitaryBattleAgainstATreePlayedEnemyIsPlacedFoughtWonAndPaidOnTheLoop)
{
    const FMilitaryFight Battle = MilitaryFight("DA_Fought", Red, Blue);
    UCharacterBase* Lord = Battle.Strong;

    UPlaygroundTemplate* Board = SetUpAndLetTheEnemyPlace(EPlaygroundType::Military, {Lord, Battle.Weak, Battle.Levy},
                                                          Field("DA_FoughtField", EPlaygroundType::Military));
    ASSERT_TRUE(Board);
    const EPlaygroundSlotType Theirs = Conflict->GetPlaygroundSlotTypeForFamily(Blue);
    int32 EnemyPlaced = 0;
    for (const UPlaygroundSlot* Slot : Board->Slots)
    {
        EnemyPlaced += Slot->Unit.IsValid() && Slot->Unit->GetFamily() == Blue && Slot->StartSlotType == Theirs ? 1 : 0;
    }
    EXPECT_EQ(EnemyPlaced, 2) << "the tree brought both on";

    OwnStart(Board)->SetUnit(Lord, false);
    Conflict->Start();
    ASSERT_TRUE(Conflict->IsInConflictState());
    ExpectTheLordWon(Battle, FightToTheEnd());
    ExpectTheCallerHearsWhenLetGo();
}

// Blue's tree brings its strong orator on and sends it forward; the player's head stands alone
// and is talked down: the debate is lost, and a lost debate hurts nobody for good.
TEST_F(FFoughtBattleLoopTest, ASocialBattleAgainstATreePlayedEnemyIsLostWithoutWoundsOrDeaths)
{
    const FSocialFight Debate = SocialFight("DA_Fought", Blue, Red);
    UCharacterBase* Speaker = Debate.Weak;
    UCharacterBase* Orator = Debate.Strong;

    UPlaygroundTemplate* Board =
        SetUpAndLetTheEnemyPlace(EPlaygroundType::Social, {Speaker, Orator}, Field("DA_FoughtCourt", EPlaygroundType::Social));
    ASSERT_TRUE(Board);
    EXPECT_TRUE(Board->Slots.ContainsByPredicate([Orator](const UPlaygroundSlot* Slot) { return Slot->Unit.Get() == Orator; }))
        << "the tree brought the orator on";
    OwnStart(Board)->SetUnit(Speaker, false);
    Conflict->Start();
    ASSERT_TRUE(Conflict->IsInConflictState());
    const int32 Frames = FightToTheEnd();
    EXPECT_LT(Frames, 10000) << "the debate ended";
    EXPECT_EQ(Conflict->State, EConflictResolutionState::GameOver);

    EXPECT_GT(Debate.Feud->GetWarscore(Blue), 0);
    EXPECT_TRUE(Gained(Speaker, Debate.Presence)) << "a lost debate teaches taking part";
    ASSERT_NO_FATAL_FAILURE(ExpectTheStrongSideWon(Debate));
    ExpectTheCallerHearsWhenLetGo();
}

// The player's side played by clicks through the controller, the enemy's by the battle tree: the
// lord is taken from its card onto a start slot, the fight started by the button, the lord sent
// along a path across the field and set on an enemy beside it; it cuts Blue's side down.
TEST_F(FFoughtBattleLoopTest, AMilitaryBattlePlayedByClicksAgainstTheTreeIsPlacedStartedOrderedAndWon)
{
    ShowThePlayersScreen();
    const FMilitaryFight Battle = MilitaryFight("DA_Clicked", Red, Blue);
    UCharacterBase* Lord = Battle.Strong;
    UPlaygroundTemplate* Board = SetUpAndLetTheEnemyPlace(EPlaygroundType::Military, {Lord, Battle.Weak, Battle.Levy},
                                                          Field("DA_ClickedField", EPlaygroundType::Military));
    ASSERT_TRUE(Board);
    ASSERT_NO_FATAL_FAILURE(PlaceFromTheCardAndStart(Lord, OwnStart(Board)));

    // Dropped two slots ahead, the lord takes the first step and keeps the rest as its path.
    const bool OnA = Conflict->GetPlaygroundSlotTypeForFamily(Red) == E::A;
    UPlaygroundSlot* Near = Board->Slots[OnA ? 2 : 3];
    UPlaygroundSlot* Far = Board->Slots[OnA ? 3 : 2];
    DragAndDrop(ScreenOf(Lord->PlaygroundActor.Get()), ScreenOf(Far->SlotActor.Get()));
    EXPECT_EQ(Lord->NewSlot.Get(), Near);
    EXPECT_EQ(Lord->SavedPath, TArray<TWeakObjectPtr<UPlaygroundSlot>>({Far}));

    UUnitBase* Target = nullptr;
    for (int32 Frame = 0; Frame < 400 && Conflict->IsInConflictState() && !Target; ++Frame)
    {
        PlayerFrame();
        Target = AConflictResolutionState::GetStandingSlot(Lord) != OwnStart(Board) && !IsOnTheMove(Lord) ? EnemyBeside(Lord) : nullptr;
    }
    ASSERT_NE(Target, nullptr) << "the lord went its way up to the enemy";
    ASSERT_NO_FATAL_FAILURE(OrderTheAttack(Lord, Target));

    ASSERT_NO_FATAL_FAILURE(ExpectTheLordWon(Battle, FightToTheEnd()));
    EXPECT_EQ(Effect->RaisedFor, TArray<UFamilyBase*>{Red});
    ExpectTheCallerHearsWhenLetGo();
}

// The same play in a debate: the speaker is placed from its card and the debate started by the
// button, set on the orator the tree brings forward, and once the orator has left the floor it
// is sent along the field onto each of Blue's start slots to take them.
TEST_F(FFoughtBattleLoopTest, ASocialBattlePlayedByClicksAgainstTheTreeIsWonByTakingTheFloor)
{
    ShowThePlayersScreen();
    const FSocialFight Debate = SocialFight("DA_Clicked", Red, Blue);
    USkillData* Rhetoric = Teach(Conflict->ExhaustEnemyHPInSocialConflict, "DA_ClickedRhetoric", 2);
    Conflict->VanquishEnemyInSocialConflict.Add(Rhetoric, 2);
    UCharacterBase* Speaker = Debate.Strong;
    UCharacterBase* Orator = Debate.Weak;
    UPlaygroundTemplate* Board =
        SetUpAndLetTheEnemyPlace(EPlaygroundType::Social, {Speaker, Orator}, Field("DA_ClickedCourt", EPlaygroundType::Social));
    ASSERT_TRUE(Board);
    ASSERT_NO_FATAL_FAILURE(PlaceFromTheCardAndStart(Speaker, OwnStart(Board)));

    bool Ordered = false;
    int32 Sent = 0;
    const EPlaygroundSlotType Own = Conflict->GetPlaygroundSlotTypeForFamily(Red);
    const auto Play = [&]()
    {
        PlayerFrame();
        if (!Ordered)
        {
            if (UUnitBase* Target = !IsOnTheMove(Speaker) ? EnemyBeside(Speaker) : nullptr)
            {
                OrderTheAttack(Speaker, Target);
                Ordered = true;
            }
            return;
        }
        const UPlaygroundSlot* Retreat = AConflictResolutionState::GetStandingSlot(Orator);
        UPlaygroundSlot* const* Next = Board->Slots.FindByPredicate([Own](const UPlaygroundSlot* Slot)
                                                                    { return Slot->StartSlotType != E::N && Slot->Type != Own; });
        if (Retreat && Retreat->IsReserve && Next && Speaker->UnitState == EUnitState::Attacking && Speaker->SavedPath.IsEmpty() &&
            AConflictResolutionState::GetStandingSlot(Speaker) != *Next)
        {
            ClickCarryClick(ScreenOf(Speaker->PlaygroundActor.Get()), ScreenOf((*Next)->SlotActor.Get()));
            EXPECT_FALSE(Speaker->SavedPath.IsEmpty() && AConflictResolutionState::GetStandingSlot(Speaker) == Speaker->NewSlot.Get())
                << "each order sends the speaker on its way";
            ++Sent;
        }
    };
    EXPECT_LT(FBattleLoopFixture::FightToTheEnd(Play, 10000), 10000) << "the debate ended";
    EXPECT_TRUE(Ordered) << "the orator came up beside the speaker";
    EXPECT_GT(Sent, 0) << "the speaker was sent across the field";
    EXPECT_EQ(Conflict->State, EConflictResolutionState::Victory);

    EXPECT_EQ(Debate.Feud->GetWarscore(Red), 3) << "the won playground pays the war";
    EXPECT_TRUE(Gained(Speaker, Rhetoric));
    EXPECT_FALSE(Gained(Speaker, Debate.Presence));
    ASSERT_NO_FATAL_FAILURE(ExpectTheStrongSideWon(Debate));
    ExpectTheCallerHearsWhenLetGo();
}

// On the played screen the pointer over a unit on the board selects that unit's card and lights
// it; off the board both go, and the right button clears a selection.
TEST_F(FFoughtBattleLoopTest, HoveringAPlacedUnitSelectsAndLightsItsReserveCard)
{
    ShowThePlayersScreen();
    UCharacterBase* Lord = Red->HeadOfFamily.Get();
    UPlaygroundTemplate* Board = SetUpAndLetTheEnemyPlace(EPlaygroundType::Military, {Lord, Blue->HeadOfFamily.Get()},
                                                          Field("DA_HoveredField", EPlaygroundType::Military));
    ASSERT_TRUE(Board);
    ASSERT_NO_FATAL_FAILURE(PlaceFromTheCardAndStart(Lord, OwnStart(Board)));
    UUnitCardWidget* Card = Conflict->GetUnitCard(Lord);
    ASSERT_TRUE(Card);

    Driver.MovePointer(ScreenOf(Lord->PlaygroundActor.Get()));
    PlayerFrame();
    EXPECT_EQ(Conflict->SelectedUnitCard.Get(), Card);
    EXPECT_TRUE(Card->IsActorHovered);
    EXPECT_EQ(Conflict->PreviousHoveredUnit.Get(), Lord);

    Driver.MovePointer(FVector2D(5.f, 715.f));
    PlayerFrame();
    EXPECT_FALSE(Conflict->SelectedUnitCard.IsValid());
    EXPECT_FALSE(Card->IsActorHovered);

    Conflict->SetSelectedUnitCard(Lord);
    EXPECT_TRUE(Conflict->OverrideRightMouse(true));
    EXPECT_FALSE(Conflict->SelectedUnitCard.IsValid());
}
