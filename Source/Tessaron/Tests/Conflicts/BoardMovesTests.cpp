/*
 * Checks how units travel between slots, how fast they conquer ground, how a playground is built
 * from a template, when it counts as won, and how a restored conflict is bound together again.
 * Each test makes its own sides and boards, calls the conflict or playground and reads the changed
 * fields. No time passes between the calls, so a test that needs an arrived unit or a fresh slot
 * writes those fields directly. The phase in Conflict->State matters: SetUnit places a unit at
 * once while setting up and starts a journey during the fight.
 */
#include "BoardFixture.h"

#include "Characters/CharacterBase.h"
#include "Characters/SkillData.h"
#include "Conflicts/PlaygroundEffect.h"
#include "SaveUtils.h"

using E = EPlaygroundSlotType;

class FBoardMovesTest : public FBoardTest
{
};

TEST_F(FBoardMovesTest, SettingUpPlacesAtOnceAndTheFightTravels)
{
    UFamilyBase* Red = MakeSide("Red");
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::A}, {{0, 1}, {1, 2}});
    UPlaygroundBase* Other = AddBoard({E::A}, {});
    UPlaygroundSlot* Reserve = AddReserve(E::A);
    UPlaygroundSlot* Spare = AddReserve(E::A);
    // Two different times make StateLength show which one was picked: 2 for a linked or
    // reserve-to-reserve move, 7 for a change of playground or a move into the reserve.
    Conflict->ConnectionMovementTime = 2.f;
    Conflict->PlaygroundMovementTime = 7.f;
    Conflict->State = EConflictResolutionState::PlayerChoosePositions;

    UMilitaryUnitBase* Unit = Stand(Red, Reserve);
    EXPECT_EQ(Unit->UnitState, EUnitState::Attacking);
    EXPECT_EQ(Unit->NewSlot.Get(), Reserve);
    SlotOf(Board, 0)->SetUnit(Unit, true);
    EXPECT_EQ(Unit->UnitState, EUnitState::Attacking) << "no travel while setting up";
    EXPECT_EQ(Unit->NewSlot.Get(), SlotOf(Board, 0));
    EXPECT_FALSE(Reserve->HasUnit());

    Conflict->State = EConflictResolutionState::Conflict;
    struct FCase
    {
        const char* Name;
        UPlaygroundSlot* To;
        float Length;
    };
    // The cases are one journey of the same unit and depend on their order: slot 0 to 1, on to the
    // other board, into Reserve, then to Spare. Each starts where the one before it ended, so
    // reordering them would change the expected lengths.
    for (const FCase& Case : {FCase{"along a link", SlotOf(Board, 1), 2.f}, FCase{"to another playground", SlotOf(Other, 0), 7.f},
                              FCase{"into the reserve", Reserve, 7.f}, FCase{"between two reserve slots", Spare, 2.f}})
    {
        SCOPED_TRACE(Case.Name);
        UPlaygroundSlot* From = Unit->NewSlot.Get();
        // Refilled on each pass, since a move into a reserve slot clears it and the next check
        // would otherwise prove nothing.
        Unit->SavedPath = {SlotOf(Board, 2)};
        Case.To->SetUnit(Unit, true);
        EXPECT_EQ(Unit->UnitState, EUnitState::Moving);
        EXPECT_FLOAT_EQ(Unit->StateLength, Case.Length);
        EXPECT_EQ(Unit->OldSlot.Get(), From);
        EXPECT_EQ(Case.To->Unit.Get(), Unit) << "the slot names the unit moving in";
        EXPECT_EQ(AConflictResolutionState::GetStandingSlot(Unit), From) << "it still stands where it was";
        EXPECT_EQ(Unit->SavedPath.IsEmpty(), Case.To->IsReserve) << "a reserve slot ends the planned path";
        // Ends the journey by hand so that the next pass starts from a unit that stands on
        // NewSlot; left as Moving, it would still stand on OldSlot.
        Unit->UnitState = EUnitState::Attacking;
    }
}

TEST_F(FBoardMovesTest, AUnitOrderedOntoAnOwnUnitsSlotSwapsWithIt)
{
    UFamilyBase* Red = MakeSide("Red");
    UPlaygroundBase* Board = AddBoard({E::A, E::A}, {{0, 1}});
    UMilitaryUnitBase* Mover = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Other = Stand(Red, SlotOf(Board, 1));
    Conflict->State = EConflictResolutionState::Conflict;
    // The target is held by a unit of the same family, so SetUnit has to fill both slots: Mover
    // goes to 1 and Other is sent to 0, the slot Mover came from.
    SlotOf(Board, 1)->SetUnit(Mover, true);
    EXPECT_EQ(SlotOf(Board, 1)->Unit.Get(), Mover);
    EXPECT_EQ(SlotOf(Board, 0)->Unit.Get(), Other);
    for (const UMilitaryUnitBase* Unit : {Mover, Other})
    {
        EXPECT_EQ(Unit->UnitState, EUnitState::Moving);
        EXPECT_FLOAT_EQ(Unit->StateLength, Conflict->ConnectionMovementTime) << "the displaced unit travels as long";
    }
    EXPECT_EQ(Other->OldSlot.Get(), SlotOf(Board, 1));
    EXPECT_EQ(Other->NewSlot.Get(), SlotOf(Board, 0));
    // A repeated order must not count as a swap. Both units are still Moving here, and Other has
    // to keep slot 0.
    SlotOf(Board, 1)->SetUnit(Mover, true);
    EXPECT_EQ(SlotOf(Board, 0)->Unit.Get(), Other) << "the slot's own unit again changes nothing";
    SlotOf(Board, 0)->SetUnit(nullptr, true);
    EXPECT_FALSE(SlotOf(Board, 0)->HasUnit());
}

TEST_F(FBoardMovesTest, MovingTowardASlotTakesTheFirstStepOfTheRoute)
{
    UFamilyBase* Red = MakeSide("Red");
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::A, E::A}, {{0, 1}, {1, 2}, {2, 3}});
    UMilitaryUnitBase* Unit = Stand(Red, SlotOf(Board, 0));
    // One call makes one step: the route is 0, 1, 2, 3 and the unit ends up heading for 1, not for
    // 3. Callers have to ask again to get further.
    EXPECT_TRUE(Conflict->MoveTowardsSlot(Unit, SlotOf(Board, 3)));
    EXPECT_EQ(Unit->NewSlot.Get(), SlotOf(Board, 1));
    EXPECT_TRUE(Conflict->MoveTowardsSlot(Unit, SlotOf(Board, 2)));
    EXPECT_EQ(Unit->NewSlot.Get(), SlotOf(Board, 2)) << "a linked slot is entered directly";
    UPlaygroundBase* Away = AddBoard({E::B}, {});
    EXPECT_FALSE(Conflict->MoveTowardsSlot(Unit, SlotOf(Away, 0))) << "no start slot of its team there";
    EXPECT_FALSE(Conflict->MoveTowardsSlot(nullptr, SlotOf(Board, 3)));
}

TEST_F(FBoardMovesTest, AUnitConquersItsSlotAtItsPaceAndNeverSlowerThanATenth)
{
    UFamilyBase* Red = MakeSide("Red");
    MakeSide("Blue");
    UPlaygroundBase* Board = AddBoard({E::N}, {});
    UMilitaryUnitBase* Unit = Stand(Red, SlotOf(Board, 0));
    Conflict->Type = EPlaygroundType::Military;
    Conflict->ConquerSpeed = 2.f;
    struct FCase
    {
        const char* Name;
        ETraitMultiplier Kind;
        float Value;
        float Progress;
    };
    // The expected values fit a pace of 1 that yields 0.1 per call at this ConquerSpeed. Plus 50
    // percent gives 1.5 and 0.15, plus a flat 1 gives 2 and 0.2, and a flat -5 would give -4,
    // which is raised to 0.1 and so yields 0.01.
    for (const FCase& Case : {FCase{"no modifier", ETraitMultiplier::None, 0.f, 0.1f},
                              FCase{"a percentage raises the pace", ETraitMultiplier::MilitaryAttackTowardsObjective, 50.f, 0.15f},
                              FCase{"a flat amount adds to it", ETraitMultiplier::MilitaryAttackTowardsObjectiveNotPercentage, 1.f, 0.2f},
                              FCase{"a negative pace is held at a tenth", ETraitMultiplier::MilitaryAttackTowardsObjectiveNotPercentage, -5.f, 0.01f},
                              FCase{"social kinds do not count in a military fight", ETraitMultiplier::SocialAttackTowardsObjective, 100.f, 0.1f}})
    {
        SCOPED_TRACE(Case.Name);
        Unit->Modifiers.Empty();
        Unit->AddTraitMultiplier(Case.Kind, Case.Value, 100.f, nullptr, false);
        // The slot is put back to a conquest toward A that has just begun, so the progress read
        // below comes from a single call.
        SlotOf(Board, 0)->Type = E::N;
        SlotOf(Board, 0)->CurrentChangeType = E::A;
        SlotOf(Board, 0)->ChangeProgress = 0.f;
        Conflict->ConquerStandingSlot(Unit, SlotOf(Board, 0));
        EXPECT_NEAR(SlotOf(Board, 0)->ChangeProgress, Case.Progress, 1e-5f);
    }
}

class FPlaygroundBuildTest : public FBoardTest
{
protected:
    // Gives each node its own position, for example (20, 7) for node 2. Y is above zero
    // throughout, so a mirrored copy can be told from an unmirrored one by its sign.
    UPlaygroundTemplate* MakeLayout(std::initializer_list<E> Types)
    {
        UPlaygroundTemplate* Template = MakeTemplate(Types);
        for (int32 Node = 0; Node < Template->Slots.Num(); ++Node)
        {
            Template->Slots[Node]->Position = FVector2D(10.f * Node, 5.f + Node);
        }
        return Template;
    }

    UPlaygroundBase* Build(UPlaygroundData* Data)
    {
        auto* Playground = NewObject<UPlaygroundBase>(GameInstance);
        Playground->InitializePlayground(GameInstance, Controller, Conflict, Data);
        return Playground;
    }
};

TEST_F(FPlaygroundBuildTest, APlaygroundGetsItsOwnCopyOfASuitingTemplate)
{
    UFamilyBase* Player = MakeSide("Player");
    MakePlayer(Player);
    UFamilyBase* Rival = MakeSide("Rival");
    // The order decides the roles: Rival's team comes first and defends, the player's comes second
    // and attacks. The mirrored board and the effect lookups below depend on it.
    Conflict->GetOrCreateTeam(Rival);
    Conflict->GetOrCreateTeam(Player);
    // Both layouts have three slots, so the count cannot show which was chosen. With two teams it
    // has to be Two, whose middle O slot becomes N on the board, where Three has a B.
    UPlaygroundTemplate* Three = MakeLayout({E::A, E::B, E::C});
    UPlaygroundTemplate* Two = MakeLayout({E::A, E::O, E::B});
    UPlaygroundData* Data = MakePlayground("DA_Built", EPlaygroundType::Military, {}, {Three, Two});
    auto* Effect = NewObject<UFightingEffect>(Data);
    Effect->Role = EPlaygroundRole::Attacker;
    FEffectSelector Selector;
    Selector.Instance = Effect;
    Data->Effects.Add(Selector);
    Data->Effects.Add(FEffectSelector());
    Conflict->Participants.Add(Player->HeadOfFamily.Get());

    UPlaygroundBase* Playground = Build(Data);
    ASSERT_NE(Playground->Playground, nullptr);
    EXPECT_NE(Playground->Playground, Two);
    EXPECT_EQ(Playground->Playground->GetOuter(), Playground);
    EXPECT_EQ(Playground->Playground->ConflictResolution.Get(), Conflict);
    const auto& Slots = Playground->Playground->Slots;
    ASSERT_EQ(Slots.Num(), 3);
    for (int32 Node = 0; Node < 3; ++Node)
    {
        SCOPED_TRACE(Node);
        EXPECT_NE(Slots[Node], Two->Slots[Node]);
        EXPECT_EQ(Slots[Node]->GetOuter(), Playground->Playground);
        EXPECT_EQ(Slots[Node]->StartSlotType, Slots[Node]->Type);
        EXPECT_FLOAT_EQ(Slots[Node]->Position.Y, -(5.f + Node)) << "the attacking player sees the board mirrored";
        EXPECT_FLOAT_EQ(Two->Slots[Node]->Position.Y, 5.f + Node) << "the asset keeps its layout";
    }
    EXPECT_EQ(Slots[1]->Type, E::N) << "objective slots are neutral on the board";
    EXPECT_TRUE(Playground->Playground->GetName().StartsWith(Playground->GetName() + "_Template_ID")) << *Playground->Playground->GetName();
    ASSERT_EQ(Playground->Effects.Num(), 1) << "a selector without an instance makes nothing";
    EXPECT_NE(Playground->Effects[0], Effect);
    EXPECT_EQ(Playground->Effects[0]->AllParticipants.Num(), 1);
    TArray<UFightingEffect*> Found;
    EXPECT_TRUE(Playground->GetPlayerEffects(Found, false)) << "the player attacks";
    EXPECT_FALSE(Playground->GetEnemyEffects(Found, true));
    EXPECT_TRUE(Playground->GetEffectsForFamily(MakeSide("Teamless"), Found, false)) << "a family without team attacks";

    // Raises the number of teams to four, which neither layout suits. The playground object is
    // still made, but its board stays null and GetConquerPercentage has to cope with that by
    // returning 0.
    Conflict->GetOrCreateTeam(MakeSide("Third"));
    Conflict->GetOrCreateTeam(MakeSide("Fourth"));
    UPlaygroundBase* Boardless = Build(Data);
    EXPECT_EQ(Boardless->Playground, nullptr) << "no template for four teams";
    EXPECT_EQ(Conflict->GetConquerPercentage(Player, Boardless), 0);
}

TEST_F(FPlaygroundBuildTest, WinningUnitsStandOnTheTypesMostHeld)
{
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    UPlaygroundBase* Board = AddBoard({E::A, E::B, E::A, E::N}, {});
    UMilitaryUnitBase* OnA = Place(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* OnB = Place(Blue, SlotOf(Board, 1));
    UMilitaryUnitBase* OnN = Place(Blue, SlotOf(Board, 3));
    TArray<UUnitBase*> Units;
    EXPECT_TRUE(Board->GetWinningUnits(Units));
    EXPECT_EQ(Units, TArray<UUnitBase*>{OnA});
    EXPECT_TRUE(Board->GetLosingUnits(Units));
    EXPECT_EQ(Units, (TArray<UUnitBase*>{OnB, OnN}));
    // Now A and B hold one slot each and N two. Neutral ground does not win, so the tie yields
    // neither winners nor losers.
    SlotOf(Board, 2)->Type = E::N;
    EXPECT_FALSE(Board->GetWinningUnits(Units)) << "every team holds as many";
    EXPECT_FALSE(Board->GetLosingUnits(Units));

    FGameplayTagContainer Tags;
    // The local Tags hides the fixture's function of that name, hence this->Tags. Only the archer
    // tag comes out, since a maximum of 2 leaves the third set aside.
    EXPECT_TRUE(UPlaygroundBase::CombineTags(this->Tags({"Unit.Archer"}), {}, this->Tags({"Unit.Cavalry"}), Tags, 2));
    EXPECT_EQ(Tags.Num(), 1) << "the third set needs a maximum above 2";
}

TEST_F(FPlaygroundBuildTest, APlaygroundGoesToTheOnlyFamilyOrTypeLeft)
{
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::B}, {});
    UMilitaryUnitBase* RedUnit = Place(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* BlueUnit = Place(Blue, SlotOf(Board, 2));
    EXPECT_TRUE(Board->IsPlaygroundWinner(Red)) << "both stand and both types are held";
    EXPECT_TRUE(Board->IsPlaygroundWinner(Blue));
    EXPECT_FALSE(Board->IsPlaygroundWinner(MakeSide("Green"))) << "neither standing nor holding";
    SlotOf(Board, 2)->Unit = nullptr;
    EXPECT_TRUE(Board->IsPlaygroundWinner(Red)) << "the only family on the board";
    EXPECT_FALSE(Board->IsPlaygroundWinner(Blue));
    // With no unit on a slot, the types decide: first A, A, A, then A with two neutral slots,
    // which do not count as held by anyone.
    SlotOf(Board, 0)->Unit = nullptr;
    SlotOf(Board, 2)->Type = E::A;
    EXPECT_TRUE(Board->IsPlaygroundWinner(Red)) << "the only type held";
    SlotOf(Board, 2)->Type = E::N;
    SlotOf(Board, 1)->Type = E::N;
    EXPECT_TRUE(Board->IsPlaygroundWinner(Red));
    // B and A are both held again and no slot has a unit, so neither earlier rule applies. What is
    // left is that Blue's unit has no health.
    SlotOf(Board, 0)->Type = E::B;
    SlotOf(Board, 1)->Type = E::A;
    BlueUnit->Health = 0.f;
    EXPECT_TRUE(Board->IsPlaygroundWinner(Red)) << "the only family standing";
    EXPECT_NE(RedUnit, nullptr);
}

TEST_F(FPlaygroundBuildTest, DecidingAPlaygroundNamesWinnersOnceAndMovesAlliesOver)
{
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    UFamilyBase* Green = MakeSide("Green");
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {});
    auto* Effect = NewObject<UWinningEffect>(GameInstance);
    Board->WinningEffects.Add(Effect);
    UMilitaryUnitBase* RedUnit = Place(Red, SlotOf(Board, 0));
    RedUnit->UnitState = EUnitState::Attacking;
    Place(Blue, nullptr)->Health = 0.f;
    Place(Green, nullptr)->Health = 0.f;
    Conflict->UseAllies = true;
    Conflict->Type = EPlaygroundType::Social;
    auto* Skill = NewObject<USkillData>(GameInstance, FName("DA_Rhetoric"));
    Conflict->WinAPlayfieldInSocialConflict.Add(Skill, 5);

    Board->OnPlaygroundWon();
    EXPECT_TRUE(Board->WasKilled);
    EXPECT_EQ(Board->Winners, (TArray<TWeakObjectPtr<UFamilyBase>>{Red}));
    EXPECT_EQ(Board->Losers, (TArray<TWeakObjectPtr<UFamilyBase>>{Blue, Green}));
    EXPECT_EQ(Effect->Winners, (TArray<TWeakObjectPtr<UUnitBase>>{RedUnit}));
    EXPECT_EQ(Effect->LoserFamilies, (TArray<TWeakObjectPtr<UFamilyBase>>{Blue, Green}));
    // A second call must not add Red again, or Winners would hold two entries.
    Board->OnPlaygroundWon();
    EXPECT_EQ(Board->Winners.Num(), 1) << "decided once";
    EXPECT_TRUE(Board->DidFamilyWin(Red));
    EXPECT_FALSE(Board->DidPlayerWin());
}

TEST_F(FPlaygroundBuildTest, ARestoredConflictRebindsItsBoardsAndWaitsPaused)
{
    UPlaygroundBase* Board = AddBoard({E::A}, {});
    UPlaygroundSlot* Reserve = AddReserve(E::A);
    // Moves the slot out of the conflict, and the next two lines cut the references back to it, so
    // that RestoreConflict has to set all three up again.
    Reserve->Rename(nullptr, GameInstance);
    Board->Playground->ConflictResolution = nullptr;
    Board->ConflictResolution = nullptr;
    Conflict->State = EConflictResolutionState::Conflict;
    FString Error;
    ASSERT_TRUE(Conflict->RestoreConflict(GameInstance, Controller, Error)) << *Error;
    EXPECT_TRUE(Conflict->Paused);
    EXPECT_EQ(Reserve->GetOuter(), Conflict);
    EXPECT_EQ(Board->GetConflictResolution(), Conflict);
    EXPECT_EQ(SlotOf(Board, 0)->GetConflictResolution(), Conflict);

    Board->Playground = nullptr;
    EXPECT_FALSE(Conflict->RestoreConflict(GameInstance, Controller, Error));
    EXPECT_NE(Error.Find("without its board"), INDEX_NONE) << *Error;
    Conflict->Playgrounds.Add(nullptr);
    Conflict->Playgrounds.RemoveAt(0);
    EXPECT_FALSE(Conflict->RestoreConflict(GameInstance, Controller, Error));
}
