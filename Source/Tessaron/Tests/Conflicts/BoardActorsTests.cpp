/*
 * Checks the actors a conflict puts on screen, from their spawning and teardown to presses on the
 * board. Boards are first built by hand as plain data; SpawnConflictActors then turns them into
 * background, playground, slot and unit actors attached to one another, and the tests read back
 * locations, attachments and the pointers from the data to its actors. FBoardActorsTest supplies
 * the classes and the world position, and FBoardPressTest adds a linked pair of opposing units and
 * sends rays into MouseLeftPressed. Slots, links and units have to be in place before the spawn,
 * because the spawn reads them to decide what gets an actor and where.
 */
#include "BoardFixture.h"
#include "ConflictTestTypes.h"

#include "Conflicts/PlaygroundUnit.h"
#include "InstancedStaticMeshComponent.h"
#include "StaticMesh.h"

using E = EPlaygroundSlotType;

AConflictTestBackground::AConflictTestBackground()
{
    // The camera hangs 400 above the background with a pitch of -90, so it looks straight down and
    // points on the board can be turned into pixels and back. A background that has no camera gets
    // no board at all, as a test below shows.
    Camera = CreateDefaultSubobject<UCameraComponent>("Camera");
    Camera->SetupAttachment(PlaygroundParent);
    Camera->SetRelativeLocationAndRotation(FVector(0.f, 0.f, 400.f), FRotator(-90.f, 0.f, 0.f));
}

AConflictTestUnitActor::AConflictTestUnitActor()
{
    // The sphere is the shape that press rays meet. Its radius of 3 is small beside the 40 units
    // between neighbouring slots on these boards, so a ray aimed at one unit can't touch the unit
    // next to it.
    Ball = CreateDefaultSubobject<USphereComponent>("Ball");
    Ball->SetupAttachment(PlaygroundParent);
    Ball->SetSphereRadius(3.f);
}

// The conflict screen's actors spawned from test classes on hand-made boards.
class FBoardActorsTest : public FBoardTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the lines below write into Conflict. Position
        // and BackgroundOffset add up to (1000, 2000, 50), far from the origin, so a location
        // computed without them would stand out.
        FBoardTest::SetUp();
        Conflict->BackgroundBlueprint = AConflictTestBackground::StaticClass();
        Conflict->PlaygroundBlueprint = APlaygroundBaseActor::StaticClass();
        Conflict->SlotBlueprint = AConflictTestSlotActor::StaticClass();
        Conflict->UnitBlueprint = APlaygroundUnit::StaticClass();
        Conflict->Position = FVector(1000.f, 2000.f, 0.f);
        Conflict->BackgroundOffset = FVector(0.f, 0.f, 50.f);
    }

    // A board whose slots stand at the given template positions (template radius 1024).
    UPlaygroundBase* AddPlacedBoard(std::initializer_list<FVector2D> Positions)
    {
        // The board starts without slots or links, and the slots are then added to its template in
        // the order of Positions, so SlotOf(Board, N) is the N-th position given. The three type
        // fields agree on A, which leaves no slot in the middle of a change of side.
        TArray<EPlaygroundSlotType> Types;
        UPlaygroundBase* Board = AddBoard({}, {});
        for (const FVector2D& Position : Positions)
        {
            auto* Slot = NewObject<UPlaygroundSlot>(Board->Playground);
            Slot->Type = E::A;
            Slot->CurrentChangeType = E::A;
            Slot->StartSlotType = E::A;
            Slot->Position = Position;
            Board->Playground->Slots.Add(Slot);
        }
        return Board;
    }

    // Undoes the parent's location, rotation and scale, so a test can compare plain offsets. A
    // slot 40 units from its board reads as 40 wherever the row has put that board.
    FVector LocalTo(const AActor* Parent, const AActor* Child) const
    {
        return Parent->GetActorTransform().InverseTransformPosition(Child->GetActorLocation());
    }
};

// The expected Y values follow (Index - (Count - 1) / 2) * 100: three boards stand at -100, 0 and
// 100, two at -50 and 50, and a single one on the centre.
TEST_F(FBoardActorsTest, PlaygroundsStandInARowCentredOnTheOffsetAndSlotsAtTheirScaledPositions)
{
    struct FCase
    {
        int32 Count;
        std::vector<float> Y;
    };
    for (const FCase& Case : {FCase{3, {-100.f, 0.f, 100.f}}, FCase{2, {-50.f, 50.f}}, FCase{1, {0.f}}})
    {
        SCOPED_TRACE(Case.Count);
        // The previous case's actors are taken down while its boards are still listed. Emptying
        // the list afterwards makes the number of boards equal Case.Count again, which the counts
        // below depend on.
        Conflict->DestroyConflictActors();
        Conflict->Playgrounds.Empty();
        for (int32 Index = 0; Index < Case.Count; ++Index)
        {
            AddPlacedBoard({FVector2D(512.f, 0.f), FVector2D(0.f, 512.f)});
        }
        Conflict->SpawnConflictActors();
        // An assert rather than an expect, because the background is dereferenced on the next line
        // and in the loop.
        ASSERT_TRUE(Conflict->Background.IsValid());
        EXPECT_EQ(Conflict->Background->GetActorLocation(), FVector(1000.f, 2000.f, 50.f));
        ASSERT_EQ(Conflict->PlaygroundActors.Num(), Case.Count);
        for (int32 Index = 0; Index < Case.Count; ++Index)
        {
            const APlaygroundActor* Board = Conflict->PlaygroundActors[Index].Get();
            ASSERT_TRUE(Board);
            // The row is measured in the background's space, so the world offset of (1000, 2000,
            // 50) drops out and the Y spacing alone is compared.
            EXPECT_NEAR(LocalTo(Conflict->Background.Get(), Board).Y, Case.Y[Index], 1e-3f);
            EXPECT_EQ(Board->GetAttachParentActor(), Conflict->Background.Get());
            EXPECT_EQ(Board->GetPlayground(), Conflict->Playgrounds[Index]);
            // Drawn at radius 80, (512, 0) of 1024 stands 40 along the negative Y; (0, 512) along the negative X.
            const UPlaygroundSlot* Right = SlotOf(Conflict->Playgrounds[Index], 0);
            const UPlaygroundSlot* Down = SlotOf(Conflict->Playgrounds[Index], 1);
            ASSERT_TRUE(Right->SlotActor.IsValid() && Down->SlotActor.IsValid());
            // Template units shrink by 80 / 1024, so 512 becomes 40. The axes are swapped and
            // negated on the way, which is why two slots on different template axes are checked:
            // one slot alone couldn't tell a swap from a sign change.
            EXPECT_TRUE(LocalTo(Board, Right->SlotActor.Get()).Equals(FVector(0.f, -40.f, 0.f), 1e-3f));
            EXPECT_TRUE(LocalTo(Board, Down->SlotActor.Get()).Equals(FVector(-40.f, 0.f, 0.f), 1e-3f));
            EXPECT_EQ(Right->SlotActor->Slot.Get(), Right);
            EXPECT_EQ(Right->SlotActor->ConflictResolution.Get(), Conflict);
        }
        // Two slots for each board of this case. A larger number would mean that slot actors of an
        // earlier case were still listed.
        EXPECT_EQ(Conflict->SlotActors.Num(), 2 * Case.Count);
    }
}

// Both a background class without a camera and no class at all must stop the spawn before a
// playground or slot actor is made, and the slot's own pointer must stay empty too.
TEST_F(FBoardActorsTest, WithoutACameraOrABackgroundClassTheBoardStaysEmpty)
{
    AddPlacedBoard({FVector2D(0.f, 0.f)});
    // The cast on nullptr gives both elements the type UClass*; with a bare nullptr the type of
    // the braced list could not be deduced.
    for (UClass* Class : {static_cast<UClass*>(APlaygroundBackgroundActor::StaticClass()), static_cast<UClass*>(nullptr)})
    {
        Conflict->BackgroundBlueprint = Class;
        Conflict->SpawnConflictActors();
        EXPECT_FALSE(Conflict->Background.IsValid());
        EXPECT_TRUE(Conflict->PlaygroundActors.IsEmpty());
        EXPECT_TRUE(Conflict->SlotActors.IsEmpty());
        EXPECT_FALSE(SlotOf(Conflict->Playgrounds[0], 0)->SlotActor.IsValid());
    }
}

// Being placed on a slot is not enough to get an actor: Fallen has a slot but no health, and
// Exhausted has neither a slot nor social stamina. Standing alone is drawn, so UnitActors holds
// one entry.
TEST_F(FBoardActorsTest, UnitsStandOnTheirSlotsExceptTheDefeatedAndLeaveWithTheBoard)
{
    UFamilyBase* Red = MakeSide("Red");
    UPlaygroundBase* Board = AddPlacedBoard({FVector2D(512.f, 0.f), FVector2D(0.f, 0.f)});
    UMilitaryUnitBase* Standing = Place(Red, SlotOf(Board, 0));
    // NewSlot is set to the slot the unit was placed on, so the board and the unit agree about
    // where it stands before the spawn reads them.
    Standing->NewSlot = SlotOf(Board, 0);
    UMilitaryUnitBase* Fallen = Place(Red, SlotOf(Board, 1));
    Fallen->NewSlot = SlotOf(Board, 1);
    Fallen->Health = 0.f;
    UMilitaryUnitBase* Exhausted = Place(Red, nullptr);
    Exhausted->SocialStamina = 0.f;

    Conflict->SpawnConflictActors();
    ASSERT_TRUE(Standing->PlaygroundActor.IsValid());
    EXPECT_FALSE(Fallen->PlaygroundActor.IsValid());
    EXPECT_FALSE(Exhausted->PlaygroundActor.IsValid());
    // The raw pointer is kept on purpose: after the second spawn Standing->PlaygroundActor may
    // point to a new actor, while this one still names the first.
    APlaygroundUnit* Actor = Standing->PlaygroundActor.Get();
    EXPECT_EQ(Actor->Unit.Get(), Standing);
    EXPECT_EQ(Conflict->UnitActors.Num(), 1);
    EXPECT_EQ(Actor->GetAttachParentActor(), SlotOf(Board, 0)->SlotActor.Get());
    EXPECT_EQ(Actor->GetActorLocation(), SlotOf(Board, 0)->SlotActor->GetActorLocation());

    // A second spawn rebuilds the board rather than adding to it.
    Conflict->SpawnConflictActors();
    // The counts stay at one unit and two slots instead of doubling, so the first set of actors
    // was removed before the second was made.
    EXPECT_EQ(Conflict->UnitActors.Num(), 1);
    EXPECT_EQ(Conflict->SlotActors.Num(), 2);
    // A destroyed actor is marked as such before its memory is collected, so IsValid can still
    // answer for the old pointer here. That holds as long as no garbage collection runs between
    // the spawn and this line.
    EXPECT_FALSE(IsValid(Actor));

    // The teardown must clear both directions: the conflict's lists of actors, and the pointers
    // that units and slots hold to them.
    Conflict->DestroyConflictActors();
    EXPECT_FALSE(Standing->PlaygroundActor.IsValid());
    EXPECT_FALSE(SlotOf(Board, 0)->SlotActor.IsValid());
    EXPECT_FALSE(Conflict->Background.IsValid());
    EXPECT_TRUE(Conflict->UnitActors.IsEmpty() && Conflict->SlotActors.IsEmpty() && Conflict->PlaygroundActors.IsEmpty());
}

// StateTimer / StateLength is the share t of the way covered, and the height of the hop is 4 * t *
// (1 - t) * HeightOffset. At 2 of 4 seconds t is 0.5 and the height the full 8; at 1 of 4 seconds
// t is 0.25 and the height 4 * 0.25 * 0.75 * 8 = 6.
TEST_F(FBoardActorsTest, AUnitIsDrawnBetweenItsSlotsByItsState)
{
    UFamilyBase* Red = MakeSide("Red");
    UPlaygroundBase* Board = AddPlacedBoard({FVector2D(512.f, 0.f), FVector2D(-512.f, 0.f)});
    UMilitaryUnitBase* Unit = Place(Red, SlotOf(Board, 1));
    Unit->NewSlot = SlotOf(Board, 1);
    Conflict->SpawnConflictActors();
    APlaygroundUnit* Actor = Unit->PlaygroundActor.Get();
    ASSERT_TRUE(Actor);
    Actor->HeightOffset = 8.f;
    // The end points are read from the slot actors, so the expected locations don't depend on how
    // template positions are scaled.
    const FVector From = SlotOf(Board, 0)->SlotActor->GetActorLocation();
    const FVector To = SlotOf(Board, 1)->SlotActor->GetActorLocation();
    // OldSlot is set after the spawn; with NewSlot it gives the two ends between which the unit is
    // drawn.
    Unit->OldSlot = SlotOf(Board, 0);
    struct FCase
    {
        const char* Name;
        EUnitState State;
        float Timer;
        FVector Expected;
    };
    // Disengaging and Panicking run the same timer as Moving but leave the unit at From, since it
    // has not left its slot yet. With no state the unit belongs at To, although a timer of 0 would
    // put a moving unit at From.
    for (const FCase& Case : {FCase{"half way: the midpoint at the top of the hop", EUnitState::Moving, 2.f, (From + To) / 2.f + FVector(0.f, 0.f, 8.f)},
                              FCase{"a quarter: three quarters of the hop", EUnitState::Moving, 1.f, From * 0.75f + To * 0.25f + FVector(0.f, 0.f, 6.f)},
                              FCase{"disengaging: not left yet", EUnitState::Disengaging, 1.f, From},
                              FCase{"panicking: not left yet", EUnitState::Panicking, 1.f, From},
                              FCase{"arrived", EUnitState::None, 0.f, To}})
    {
        SCOPED_TRACE(Case.Name);
        // The state fields are written directly and no time passes, so each case checks the
        // location for one fixed moment.
        Unit->UnitState = Case.State;
        Unit->StateTimer = Case.Timer;
        Unit->StateLength = 4.f;
        Unit->UpdatePlaygroundActorLocation();
        EXPECT_TRUE(Actor->GetActorLocation().Equals(Case.Expected, 1e-3f)) << *Actor->GetActorLocation().ToString();
        // The arrow's end has to follow the actor with each update, including the height of the
        // hop.
        EXPECT_EQ(Actor->ArrowPosition, Actor->GetActorLocation());
    }
}

// The layout of the reserve needs a host widget, and none is set up here. The spawn must then
// count one content error for the whole reserve, not one per slot, and still build the rest of the
// board.
TEST_F(FBoardActorsTest, AReserveWithoutAScreenIsToldOnceAndLeftOffTheBoard)
{
    UFamilyBase* Red = MakeSide("Red");
    AddPlacedBoard({FVector2D(0.f, 0.f)});
    Conflict->Participants.Add(MakeUnit(MakeUnitKind("DA_Reserve", 100), Red));
    Conflict->Participants.Add(MakeUnit(MakeUnitKind("DA_Reserve2", 100), Red));
    Conflict->GetOrCreateTeam(Red);
    Conflict->InitializeParticipants();
    // InitializeParticipants gives each of the two participants a reserve slot. Without this check
    // the loop over ReserveSlots below could pass by having nothing to look at.
    ASSERT_EQ(Conflict->ReserveSlots.Num(), 2);
    // The counter may already hold errors from the set-up, so only its growth during the spawn is
    // compared.
    const int32 Errors = GameInstance->EventCounters.ContentErrors;

    Conflict->SpawnConflictActors(); // no host widget: nothing on screen to lay the reserve out on
    EXPECT_EQ(GameInstance->EventCounters.ContentErrors, Errors + 1);
    EXPECT_TRUE(Conflict->Background.IsValid());
    EXPECT_EQ(Conflict->SlotActors.Num(), 1) << "the playground's slot only";
    for (const UPlaygroundSlot* Slot : Conflict->ReserveSlots)
    {
        EXPECT_FALSE(Slot->SlotActor.IsValid());
    }
    for (const UPlaygroundSlot* Slot : Conflict->PanicSlots)
    {
        EXPECT_FALSE(Slot->SlotActor.IsValid());
    }
    EXPECT_EQ(Conflict->UnitActors.Num(), 2) << "the units still get their actors";
}

// Teams take the slot types A, B and C in the order they are made. Blue is the player's and uses
// PlayerReserves; the others index OtherTeamReserves with the player's team left out, so Red takes
// entry 0 and Green entry 1, not 2.
TEST_F(FBoardActorsTest, TheReservePositioningOfATeamSkipsThePlayersTeamAmongTheOthers)
{
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    UFamilyBase* Green = MakeSide("Green");
    Conflict->GetOrCreateTeam(Red);
    Conflict->GetOrCreateTeam(Blue);
    Conflict->GetOrCreateTeam(Green);
    // The player's team is the one in the middle, so the skip makes a difference for the team that
    // comes after it.
    MakePlayer(Blue);
    Conflict->PlayerReserves.Spacing = 1.f;
    FReserveSlotPositioning First, Second;
    First.Spacing = 2.f;
    Second.Spacing = 3.f;
    // With one entry Red is served, Green's entry 1 lies past the end and gives false, and D has
    // no team at all. The different spacings tell which positioning was returned.
    Conflict->OtherTeamReserves = {First};
    struct FCase
    {
        EPlaygroundSlotType Type;
        bool Found;
        float Spacing;
    };
    for (const FCase& Case : {FCase{E::A, true, 2.f}, FCase{E::B, true, 1.f}, FCase{E::C, false, 0.f}, FCase{E::D, false, 0.f}})
    {
        SCOPED_TRACE(static_cast<int32>(Case.Type));
        FReserveSlotPositioning Out;
        EXPECT_EQ(Conflict->GetReservePositioning(Case.Type, Out), Case.Found);
        // Out is looked at only after a true result; a false one promises nothing about its
        // content.
        if (Case.Found)
        {
            EXPECT_EQ(Out.Spacing, Case.Spacing);
        }
    }
    // A second entry is enough for Green, which now gets the spacing 3 of entry 1.
    Conflict->OtherTeamReserves = {First, Second};
    FReserveSlotPositioning Out;
    ASSERT_TRUE(Conflict->GetReservePositioning(E::C, Out));
    EXPECT_EQ(Out.Spacing, 3.f);
}

// A link is split into pieces as long as the mesh times the scale, with at least one piece. At
// scale 1 the 40 long link takes 40 / 10 = 4 and the 5 long one takes 1; at scale 2 a piece is 20
// long, so they take 2 and 1.
TEST_F(FBoardActorsTest, ConnectionsAreDrawnOnceInPiecesOfTheMeshLength)
{
    UPlaygroundBase* Board = AddPlacedBoard({FVector2D(0.f, 0.f), FVector2D(512.f, 0.f), FVector2D(0.f, 64.f)});
    UPlaygroundTemplate* Template = Board->Playground;
    // 0-1 is 40 long and listed by both ends; 0-2 is 5 long, shorter than a piece.
    Template->Slots[0]->ConnectedNodes = {1, 2};
    Template->Slots[1]->ConnectedNodes = {0};
    Template->Slots[2]->ConnectedNodes = {0};
    // Only slot 0 names the link 0-1 as high priority, and that is enough for the whole link to
    // count as such. The link 0-2 is left as the low priority one.
    Template->Slots[0]->HighPriorityConnections = {1};
    Conflict->SpawnConflictActors();
    APlaygroundActor* Actor = Conflict->PlaygroundActors[0].Get();
    ASSERT_TRUE(Actor);
    auto* Mesh = NewObject<UInstancedStaticMeshComponent>(Actor);
    auto* Piece = NewObject<UStaticMesh>(Mesh);
    // The mesh gets its size from a single collision box, 10 long in X. GetExtent is half the
    // size, hence the factor 2 in the assert, which guards the piece counts worked out from that
    // length.
    FKBoxElem Box;
    Box.X = 10.f;
    Piece->CollisionBoxes.Add(Box);
    Mesh->SetStaticMesh(Piece);
    ASSERT_NEAR(2.f * Piece->GetBoundingBox().GetExtent().X, 10.f, 1e-3f);

    struct FCase
    {
        EPlaygroundConnectionType Type;
        float Scale;
        int32 Pieces;
    };
    for (const FCase& Case : {FCase{EPlaygroundConnectionType::Both, 1.f, 4 + 1}, FCase{EPlaygroundConnectionType::HighPriorityOnly, 1.f, 4},
                              FCase{EPlaygroundConnectionType::LowPriorityOnly, 1.f, 1}, FCase{EPlaygroundConnectionType::Both, 2.f, 2 + 1}})
    {
        SCOPED_TRACE(static_cast<int32>(Case.Type));
        // The same mesh component is used for each case, so the counts are right only if the call
        // removes the previous pieces before it adds new ones.
        Actor->UpdateConnectionsFromTemplate(Mesh, Template, Case.Scale, Case.Type, 3.f);
        EXPECT_EQ(Mesh->GetInstanceCount(), Case.Pieces);
    }
    // The pieces of a link lie along it, raised by the height offset.
    Actor->UpdateConnectionsFromTemplate(Mesh, Template, 1.f, EPlaygroundConnectionType::HighPriorityOnly, 3.f);
    const FVector A = Template->Slots[0]->SlotActor->GetActorLocation();
    const FVector B = Template->Slots[1]->SlotActor->GetActorLocation();
    for (int32 Index = 0; Index < Mesh->GetInstanceCount(); ++Index)
    {
        FTransform Placed;
        // The last argument asks for the transform in world space, the space that the slot actors'
        // locations are in.
        ASSERT_TRUE(Mesh->GetInstanceTransform(Index, Placed, true));
        EXPECT_NEAR(Placed.GetLocation().Z, A.Z + 3.f, 1e-3f);
        // Slots 0 and 1 differ only along the board's Y, so X must stay constant. The link is 40
        // long, which keeps the centre of each piece within 20 of its middle.
        EXPECT_NEAR(Placed.GetLocation().X, A.X, 1e-3f);
        EXPECT_LE(FVector::Dist2D(Placed.GetLocation(), (A + B) / 2.f), 20.f + 1e-3f);
    }
    Actor->UpdateConnectionsFromTemplate(Mesh, nullptr, 1.f, EPlaygroundConnectionType::Both, 0.f);
    EXPECT_EQ(Mesh->GetInstanceCount(), 0) << "no template: the old pieces go";
}

// A playground already decided before the spawn gets the restored form of its end. The event list
// is compared as a whole, so another event beside it would fail, and the slot must have been set
// up exactly once.
TEST_F(FBoardActorsTest, ADecidedPlaygroundShowsItsEndWhenTheBoardIsRebuilt)
{
    UPlaygroundBase* Board = AddPlacedBoard({FVector2D(0.f, 0.f)});
    Board->WasKilled = true;
    Conflict->SpawnConflictActors();
    auto* Slot = Cast<AConflictTestSlotActor>(SlotOf(Board, 0)->SlotActor.Get());
    ASSERT_TRUE(Slot);
    EXPECT_EQ(Slot->Events, TArray<FString>({"GameOverRestored"}));
    EXPECT_EQ(Slot->Setups, 1);
}

// Presses on the board with rays straight down from above the background.
class FBoardPressTest : public FBoardActorsTest
{
protected:
    // The units need a shape for rays to meet, so the unit class of the base fixture is replaced
    // before the spawn. Adding Conflict to ActiveStates makes it the current screen, without which
    // presses are refused. The two slots end up 80 apart and linked both ways, which puts Foe
    // within Own's reach.
    void SetUp() override
    {
        FBoardActorsTest::SetUp();
        Conflict->UnitBlueprint = AConflictTestUnitActor::StaticClass();
        State->ActiveStates.Add(Conflict);
        Red = MakeSide("Red");
        Blue = MakeSide("Blue");
        MakePlayer(Red);
        Board = AddPlacedBoard({FVector2D(512.f, 0.f), FVector2D(-512.f, 0.f)});
        SlotOf(Board, 0)->ConnectedNodes = {1};
        SlotOf(Board, 1)->ConnectedNodes = {0};
        Own = Place(Red, SlotOf(Board, 0));
        Own->NewSlot = SlotOf(Board, 0);
        Foe = Place(Blue, SlotOf(Board, 1));
        Foe->NewSlot = SlotOf(Board, 1);
        Conflict->SpawnConflictActors();
        Conflict->State = EConflictResolutionState::PlayerChoosePositions;
    }

    // The ray starts 200 above the target and by default runs straight down onto it. A DirectionZ
    // of 1 turns it away from the board, for a press that meets nothing.
    bool PressAbove(const AActor* Target, float DirectionZ = -1.f)
    {
        const FVector Over = Target->GetActorLocation() + FVector(0.f, 0.f, 200.f);
        return Conflict->MouseLeftPressed(Over, FVector(0.f, 0.f, DirectionZ));
    }
    // Gives null when the unit has no actor or one of another class, which is why some tests
    // assert on the result first.
    AConflictTestUnitActor* ActorOf(UUnitBase* Unit) const { return Cast<AConflictTestUnitActor>(Unit->PlaygroundActor.Get()); }

    UFamilyBase* Red = nullptr;
    UFamilyBase* Blue = nullptr;
    UPlaygroundBase* Board = nullptr;
    UMilitaryUnitBase* Own = nullptr;
    UMilitaryUnitBase* Foe = nullptr;
};

// A refused press must have no effect either, so DraggedUnit is checked along with the return
// value.
TEST_F(FBoardPressTest, APressIsTakenOnlyWhilePlacingOrFightingOnTheCurrentBoard)
{
    struct FCase
    {
        const char* Name;
        EConflictResolutionState Sub;
        bool Handled;
    };
    for (const FCase& Case : {FCase{"enemy placing", EConflictResolutionState::EnemyChoosePositions, false},
                              FCase{"waiting for the start", EConflictResolutionState::WaitStart, false},
                              FCase{"lost", EConflictResolutionState::GameOver, false}, FCase{"won", EConflictResolutionState::Victory, false},
                              FCase{"player placing", EConflictResolutionState::PlayerChoosePositions, true},
                              FCase{"fighting", EConflictResolutionState::Conflict, true}})
    {
        SCOPED_TRACE(Case.Name);
        Conflict->State = Case.Sub;
        EXPECT_EQ(PressAbove(ActorOf(Own)), Case.Handled);
        EXPECT_EQ(Conflict->DraggedUnit.IsValid(), Case.Handled);
        // Lets go of the unit a handled press has picked, so the next case starts with nothing in
        // hand.
        Conflict->MouseRightPressed();
    }
    Conflict->State = EConflictResolutionState::PlayerChoosePositions;
    // The state would allow the press, but a screen added after Conflict is now the current one,
    // so the press is not taken.
    State->ActiveStates.Add(World->SpawnActor<AConflictResolutionSetup>());
    EXPECT_FALSE(PressAbove(ActorOf(Own))) << "another screen is current";
}

// The first press picks the unit, the release keeps it, and a second press on an enemy turns into
// an order. The world isn't ticked in between, so the release counts as part of a quick click.
TEST_F(FBoardPressTest, APressPicksAnOwnUnitAndASecondOnAnEnemyOrdersTheAttack)
{
    AConflictTestUnitActor* Mine = ActorOf(Own);
    ASSERT_TRUE(Mine && ActorOf(Foe));
    EXPECT_TRUE(PressAbove(Mine, 1.f)) << "a ray upwards meets nothing but is still taken";
    EXPECT_FALSE(Conflict->DraggedUnit.IsValid());

    EXPECT_TRUE(PressAbove(Mine));
    EXPECT_EQ(Conflict->DraggedUnit.Get(), Mine);
    EXPECT_TRUE(Mine->PlayerController.IsValid()) << "grabbed: it follows the mouse";
    EXPECT_TRUE(Conflict->MousePressed);
    EXPECT_TRUE(Conflict->MouseLeftReleased(FVector(), FVector()));
    EXPECT_EQ(Conflict->DraggedUnit.Get(), Mine) << "a quick small click keeps the unit picked";

    EXPECT_TRUE(PressAbove(ActorOf(Foe)));
    // The order is stored on the unit that was picked; the enemy's own target must stay untouched.
    EXPECT_EQ(Own->ForcedEnemy.Get(), Foe);
    EXPECT_FALSE(Foe->ForcedEnemy.IsValid());

    // Emptied so that the DragEnd found below can come only from the right press.
    Mine->Events.Empty();
    EXPECT_TRUE(Conflict->MouseRightPressed());
    EXPECT_FALSE(Conflict->DraggedUnit.IsValid());
    EXPECT_FALSE(Mine->PlayerController.IsValid());
    EXPECT_TRUE(Mine->Events.Contains("DragEnd"));
    EXPECT_TRUE(Conflict->MouseRightReleased());
}

// Reach is judged from the attacker's slot. Only slot 0's links change between the cases while
// slot 1 goes on listing slot 0, so a link known to the target's side alone gives no attack.
TEST_F(FBoardPressTest, OnlyAnEnemyInReachCanBeOrderedAsTarget)
{
    struct FCase
    {
        const char* Name;
        bool Linked;
        float FoeHealth;
        EUnitState FoeState;
        bool CanAttack;
    };
    for (const FCase& Case : {FCase{"a linked enemy", true, 100.f, EUnitState::None, true},
                              FCase{"not linked, no range", false, 100.f, EUnitState::None, false},
                              FCase{"a dead enemy", true, 0.f, EUnitState::None, false},
                              FCase{"a moving enemy", true, 100.f, EUnitState::Moving, false}})
    {
        SCOPED_TRACE(Case.Name);
        // Links, health and state are all written anew for each case, so nothing is carried over
        // from the one before.
        SlotOf(Board, 0)->ConnectedNodes = Case.Linked ? TArray<int32>{1} : TArray<int32>{};
        Foe->Health = Case.FoeHealth;
        Foe->UnitState = Case.FoeState;
        EXPECT_EQ(Conflict->CanUnitAttackUnit(Own, Foe), Case.CanAttack);
    }
    EXPECT_FALSE(Conflict->CanUnitAttackUnit(Own, Own));
}
