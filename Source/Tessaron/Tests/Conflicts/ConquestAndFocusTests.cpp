/*
 * Sets up boards, sides and units by hand and calls the conflict's rules one at a time: how a slot
 * changes hands, how much of a board a family has conquered, which playgrounds a team should
 * favour, and which type and colour a team gets. A slot carries its present type, the type it is
 * changing to and the progress of that change, and the conquest rules work on these fields.
 * Modifiers on winning effects add up to board scores, which UpdateTeamFocus turns into weights,
 * target unit counts and focused playgrounds on the team.
 */
#include "BoardFixture.h"
#include "ConflictTestTypes.h"

#include "Families/TraditionData.h"

using E = EPlaygroundSlotType;

using FConquestAndFocusTest = FBoardTest;

TEST_F(FConquestAndFocusTest, ATeamSlotTurnsNeutralBeforeAnotherTeamTakesIt)
{
    UPlaygroundBase* Board = AddBoard({E::A}, {});
    UPlaygroundSlot* Slot = SlotOf(Board, 0);
    auto* Actor = World->SpawnActor<AConflictTestSlotActor>();
    Slot->SlotActor = Actor;
    // Who pushes and by how much, then the slot's state expected afterwards. The steps run on one
    // slot, so each starts from the state the one before left.
    struct FStep
    {
        E Pusher;
        float Delta;
        E Type;
        E Change;
        float Progress;
    };
    // B pushes: the change first switches to N, fills to 1, then toward B from zero; the neutral
    // owner pushes back, and A's claim first runs B's progress down.
    const FStep Steps[] = {
        {E::B, 0.5f, E::A, E::N, 0.f},  {E::B, 0.5f, E::A, E::N, 0.5f}, {E::B, 0.5f, E::N, E::N, 0.f}, {E::B, 0.25f, E::N, E::B, 0.f},
        {E::B, 0.25f, E::N, E::B, 0.25f}, {E::N, 0.1f, E::N, E::B, 0.15f}, {E::A, 0.3f, E::N, E::A, 0.f}, {E::A, 0.3f, E::N, E::A, 0.3f},
        {E::N, 0.1f, E::N, E::A, 0.2f}, {E::N, 0.5f, E::N, E::N, 0.f},
    };
    int32 Index = 0;
    for (const FStep& Step : Steps)
    {
        SCOPED_TRACE(Index++);
        // A push that turns the change around is spent on the turn and leaves the progress at 0.
        // In step 6 the 0.3 of A outweighs B's 0.15, so the change goes to A at 0; the next 0.3
        // counts in full.
        Slot->ChangeSlotToType(Step.Pusher, Step.Delta);
        EXPECT_EQ(Slot->Type, Step.Type);
        EXPECT_EQ(Slot->CurrentChangeType, Step.Change);
        EXPECT_NEAR(Slot->ChangeProgress, Step.Progress, 1e-5f);
    }
    EXPECT_EQ(Actor->TypeChanges, 10) << "the slot's actor hears of every step";
    // The owner on its settled slot changes nothing, and its actor hears nothing.
    Slot->Type = E::A;
    Slot->CurrentChangeType = E::A;
    Slot->ChangeSlotToType(E::A, 0.5f);
    EXPECT_TRUE(Slot->IsSettled());
    EXPECT_EQ(Actor->TypeChanges, 10);
}

TEST_F(FConquestAndFocusTest, ConquerPercentageCountsPartialConquestsAndABoardWithoutSlots)
{
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    // The order counts: the first team gets type A and the second B, and the slots below are
    // matched to the families by these types.
    Conflict->GetOrCreateTeam(Red);
    Conflict->GetOrCreateTeam(Blue);
    UPlaygroundBase* Board = AddBoard({E::A, E::N, E::B, E::B}, {});
    SlotOf(Board, 1)->CurrentChangeType = E::A;
    SlotOf(Board, 1)->ChangeProgress = 0.5f;
    EXPECT_EQ(Conflict->GetConquerPercentage(Red, Board), 37) << "150 of 400";
    EXPECT_EQ(Conflict->GetConquerPercentage(Blue, Board), 50);
    SlotOf(Board, 2)->CurrentChangeType = E::N;
    // Slot 2 is still of type B, but its change toward N drops the whole slot even before any
    // progress, which leaves 100 of 400.
    EXPECT_EQ(Conflict->GetConquerPercentage(Blue, Board), 25) << "a slot being lost counts nothing";
    EXPECT_EQ(Conflict->GetConquerPercentage(MakeSide("Green"), Board), 0);

    UPlaygroundBase* Empty = AddBoard({}, {});
    // Without slots there is nothing to divide by, so the share is 0, and the lost cause below
    // does not apply either.
    EXPECT_EQ(Conflict->GetConquerPercentage(Red, Empty), 0);
    FPlaygroundFocusModifier LostCause;
    LostCause.Type = EPlaygroundFocusType::IsPlaygroundLostCause;
    EXPECT_EQ(Conflict->EvaluateFocusModifier(nullptr, Red, E::A, Conflict->Participants, Empty, LostCause, 1, 0), 0);
    Empty->Playground = nullptr;
    EXPECT_EQ(Conflict->GetConquerPercentage(Red, Empty), 0) << "a playground without a board";
}

TEST_F(FConquestAndFocusTest, ALoneTeamTakesTheFreeSlotsOfADecidedPlayground)
{
    UFamilyBase* Red = MakeSide("Red");
    UPlaygroundBase* Board = AddBoard({E::A, E::N, E::N}, {});
    Place(Red, SlotOf(Board, 2));
    Conflict->ConquerFreeSlotsForLoneTeam(Board, 0.5f);
    // The team comes from the slots: A is the one type besides neutral here. Slot 2 is left out
    // because Red's unit stands on it.
    EXPECT_EQ(SlotOf(Board, 1)->CurrentChangeType, E::A);
    EXPECT_EQ(SlotOf(Board, 2)->CurrentChangeType, E::N) << "occupied slots are the units' to take";
    SlotOf(Board, 0)->Type = E::B;
    SlotOf(Board, 1)->CurrentChangeType = E::N;
    Conflict->ConquerFreeSlotsForLoneTeam(Board, 0.5f);
    // The type is read from the slots, not from the units: B gets the free slot although Red's
    // unit still stands on slot 2.
    EXPECT_EQ(SlotOf(Board, 1)->CurrentChangeType, E::B);
    SlotOf(Board, 2)->Type = E::A;
    // Slots 0 and 2 are now B and A, so no team is alone. Another push toward B would have raised
    // the progress from 0.
    Conflict->ConquerFreeSlotsForLoneTeam(Board, 0.5f);
    EXPECT_FLOAT_EQ(SlotOf(Board, 1)->ChangeProgress, 0.f) << "two types: nothing changes";
}

class FTeamFocusTest : public FBoardTest
{
protected:
    // A playground whose one winning effect carries modifiers of the given values.
    UPlaygroundBase* AddScoredBoard(std::initializer_list<FPlaygroundFocusModifier> Modifiers)
    {
        UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
        auto* Effect = NewObject<UWinningEffect>(GameInstance);
        Effect->AIModifiers = Modifiers;
        Board->WinningEffects.Add(Effect);
        return Board;
    }

    // Leaves the type at its default, so the value counts without a condition.
    static FPlaygroundFocusModifier Base(int32 Value)
    {
        FPlaygroundFocusModifier Modifier;
        Modifier.Value = Value;
        return Modifier;
    }
};

TEST_F(FTeamFocusTest, ScoresWeightsAndTargetCounts)
{
    UFamilyBase* Red = MakeSide("Red");
    for (int32 Unit = 0; Unit < 4; ++Unit)
    {
        Place(Red, nullptr);
    }
    struct FCase
    {
        const char* Name;
        TArray<TArray<int32>> Values;
        TArray<bool> Decided;
        TArray<int32> Scores;
        TArray<float> Weights;
        TArray<int32> Counts;
        TArray<int32> Focused;
    };
    // A score is the board's value over ten, cut toward zero, so 20 and 10 score 3 and 9 scores 0.
    // Scores of 3 and 3 give weights of a half and two of the four units each. A sum of -2 + 1 is
    // not positive, so every board gets a third, the decided one too; that is one unit each, and
    // the fourth goes to the first board.
    const FCase Cases[] = {
        {"two best", {{30}, {20, 10}, {}}, {false, false, false}, {3, 3, 0}, {0.5f, 0.5f, 0.f}, {2, 2, 0}, {0, 1}},
        {"nine truncates to nothing", {{9}, {10}}, {false, false}, {0, 1}, {0.f, 1.f}, {0, 4}, {1}},
        {"negative sum: even weights", {{-20}, {10}, {}}, {false, false, true}, {-2, 1, 0}, {1.f / 3, 1.f / 3, 1.f / 3}, {2, 1, 1}, {1}},
        {"all decided", {{30}, {30}}, {true, true}, {0, 0}, {0.f, 0.f}, {0, 0}, {}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Each case builds its own boards, and the indexes in Focused count from the first of
        // them.
        Conflict->Playgrounds.Empty();
        for (int32 Index = 0; Index < Case.Values.Num(); ++Index)
        {
            UPlaygroundBase* Board = AddScoredBoard({});
            for (int32 Value : Case.Values[Index])
            {
                Board->WinningEffects[0]->AIModifiers.Add(Base(Value));
            }
            Board->WasKilled = Case.Decided[Index];
        }
        EXPECT_EQ(Conflict->UpdateTeamFocus(Red), !Case.Focused.IsEmpty());
        const FConflictResolutionTeam* Team = Conflict->FindTeam(Red);
        ASSERT_NE(Team, nullptr);
        EXPECT_EQ(Team->PlaygroundScores, Case.Scores);
        ASSERT_EQ(Team->PlaygroundWeights.Num(), Case.Weights.Num());
        for (int32 Index = 0; Index < Case.Weights.Num(); ++Index)
        {
            EXPECT_FLOAT_EQ(Team->PlaygroundWeights[Index], Case.Weights[Index]) << Index;
        }
        EXPECT_EQ(Team->PlaygroundTargetUnitCounts, Case.Counts);
        TArray<int32> Focused;
        for (const TWeakObjectPtr<UPlaygroundBase>& Playground : Team->FocusedPlaygrounds)
        {
            Focused.Add(Conflict->Playgrounds.Find(Playground.Get()));
        }
        EXPECT_EQ(Focused, Case.Focused);
        EXPECT_FLOAT_EQ(Team->RecalculateFocusedPlaygroundsTime, Conflict->CurrentPlaygroundTime + Conflict->RecalculateFocusDelay);
    }
    EXPECT_FALSE(Conflict->UpdateTeamFocus(nullptr));
    EXPECT_FALSE(Conflict->UpdateTeamFocus(MakeSide("Teamless")));
}

TEST_F(FTeamFocusTest, BoardConditionsReadTheSlots)
{
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    // Red's start slot 0 next to 1; Blue holds 2 and 3 of four.
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::B, E::B}, {{0, 1}, {1, 2}, {2, 3}});
    Place(Red, nullptr);
    Place(Blue, nullptr);
    using F = EPlaygroundFocusType;
    // A modifier that applies gives its Value and one that does not gives 0, so this works because
    // the default Value is not 0.
    auto Holds = [&](F Type)
    {
        FPlaygroundFocusModifier Modifier;
        Modifier.Type = Type;
        return Conflict->EvaluateFocusModifier(nullptr, Red, E::A, Conflict->Participants, Board, Modifier, 7, 0) == Modifier.Value;
    };
    struct FCase
    {
        F Type;
        bool Empty;
        bool Crowded;
    };
    // Empty board, then Blue next to Red's start slot 0 and a third unit on the board.
    const FCase Cases[] = {
        {F::EnemyNextToStartSlot, false, true},       {F::HasConquered25Percent, true, true},        {F::HasConquered50Percent, true, true},
        {F::HasConqured75Percent, false, false},      {F::EnemyHasConquered50Percent, true, true},   {F::EnemyHasConquered75Percent, false, false},
        {F::HasAnyoneElseInThePlayground, false, true}, {F::HasManyFamilies, false, true},           {F::IsPlaygroundLostCause, false, false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Holds(Case.Type), Case.Empty) << "empty board, type " << static_cast<int32>(Case.Type);
    }
    // Placing units leaves the slot types alone, so each side still has two of four slots and the
    // 25, 50 and 75 percent answers stay the same in the second pass.
    Place(Blue, SlotOf(Board, 1));
    Place(Blue, SlotOf(Board, 2));
    Place(Red, SlotOf(Board, 3));
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Holds(Case.Type), Case.Crowded) << "crowded board, type " << static_cast<int32>(Case.Type);
    }
    FPlaygroundFocusModifier Anyone;
    Anyone.Type = F::HasAnyoneElseInThePlayground;
    EXPECT_EQ(Conflict->EvaluateFocusModifier(nullptr, Red, E::A, Conflict->Participants, nullptr, Anyone, 7, 0), 0) << "no playground";
}

TEST_F(FTeamFocusTest, ALostCauseNeedsMostSlotsForeignAndLessThanHalfTheStrength)
{
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    UPlaygroundBase* Board = AddBoard({E::A, E::B, E::B}, {});
    UPlaygroundSlot* Reserve = AddReserve(E::A);
    UMilitaryUnitBase* Own = Place(Red, Reserve);
    // Red's unit waits in the reserve and still counts: GetFamilyUnitsForPlayground returns it for
    // this board.
    Own->NewSlot = Reserve;
    for (int32 Node : {1, 2})
    {
        Place(Blue, SlotOf(Board, Node))->NewSlot = SlotOf(Board, Node);
    }
    FPlaygroundFocusModifier LostCause;
    LostCause.Type = EPlaygroundFocusType::IsPlaygroundLostCause;
    TArray<UUnitBase*> Units;
    ASSERT_TRUE(Conflict->GetFamilyUnitsForPlayground(Red, Conflict->Participants, Board, Units));
    // 100 health, 20 defence, 25 attack: 100 + 16 + 12.5, truncated per unit.
    EXPECT_EQ(AConflictResolutionState::CalculateUnitsStrength(Units), 128);
    // Twice Red's 128 is compared with Blue's 2 * 128, and the comparison is strict. Cutting after
    // the sum would make Blue's 257, and 256 would then count as a lost cause.
    EXPECT_EQ(Conflict->EvaluateFocusModifier(nullptr, Red, E::A, Conflict->Participants, Board, LostCause, 1, 0), 0) << "256 is not below 256";
    Own->Health = 50.f;
    // The lower health brings Red's strength under 128, so twice that is below 256, and two of the
    // three slots are foreign.
    EXPECT_EQ(Conflict->EvaluateFocusModifier(nullptr, Red, E::A, Conflict->Participants, Board, LostCause, 1, 0), LostCause.Value);
}

TEST_F(FTeamFocusTest, TeamsTakeTheirSlotTypesAndColoursInOrder)
{
    Conflict->EnemyColors = {FLinearColor(1.f, 0.f, 0.f, 1.f)};
    Conflict->PlayerColor = FLinearColor(0.f, 0.f, 1.f, 1.f);
    UFamilyBase* Player = MakeSide("Player");
    MakePlayer(Player);
    TArray<UFamilyBase*> Families = {MakeSide("F1"), Player, MakeSide("F3"), MakeSide("F4"), MakeSide("F5"), MakeSide("F6")};
    // Types go out in order of creation up to E; the sixth family finds none left and gets Max.
    const E Expected[] = {E::A, E::B, E::C, E::D, E::E, E::Max};
    for (int32 Index = 0; Index < Families.Num(); ++Index)
    {
        EXPECT_EQ(Conflict->GetOrCreateTeam(Families[Index]), Expected[Index]) << Index;
    }
    EXPECT_EQ(Conflict->GetOrCreateTeam(nullptr), E::O);
    EXPECT_EQ(Conflict->GetTeamColor(Families[0]), FLinearColor(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(Conflict->GetTeamColor(Player), Conflict->PlayerColor);
    EXPECT_EQ(Conflict->GetTeamColor(Families[2]), FLinearColor(0.f, 0.f, 0.f, 1.f)) << "colours ran out";
    // A team with a type but no colour left is opaque black; the sixth family, without a type,
    // gets a fully transparent colour.
    EXPECT_EQ(Conflict->GetTeamColor(Families[5]), FLinearColor(0.f, 0.f, 0.f, 0.f));
    EXPECT_EQ(Conflict->GetPlayerSlotType(), E::B);
    EXPECT_FALSE(Conflict->IsPlayerDefender());
    EXPECT_EQ(Conflict->GetRole(Families[0]), EPlaygroundRole::Defender);
    EXPECT_EQ(Conflict->GetTeamColorForType(E::N), FLinearColor(0.f, 0.f, 0.f, 0.f)) << "fewer than three enemy colours";
    EXPECT_TRUE(Conflict->AddConflictScore(Player, 5));
    EXPECT_EQ(Conflict->GetConflictScore(Player), 5);
    // The sixth family got no slot type, and a score for it is refused instead of being stored.
    EXPECT_FALSE(Conflict->AddConflictScore(Families[5], 5));
}
