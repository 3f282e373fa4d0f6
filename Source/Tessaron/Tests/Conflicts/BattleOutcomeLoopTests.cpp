#include "BattleLoopFixture.h"

#include <functional>

using E = EPlaygroundSlotType;

// Whole battles on the frame loop: set up from playground data, placed, started, fought at a
// fixed frame time until one side is left, let go by the stack, and what they changed.
class FBattleOutcomeLoopTest : public FBattleLoopFixture
{
protected:
    void SetUp() override
    {
        FBattleLoopFixture::SetUp();
        // A kill reaches the fallen unit's actor too.
        Conflict->UnitBlueprint = AConflictTestMortalActor::StaticClass();
        FMath::RandInit(5);
    }

    // Two teams' start slots and a neutral one between, each reaching every other.
    UPlaygroundData* Field(const char* Name, EPlaygroundType Type)
    {
        UPlaygroundTemplate* Template = MakeTemplate({E::A, E::A, E::N, E::B, E::B});
        for (int32 From = 0; From < Template->Slots.Num(); ++From)
        {
            for (int32 To = 0; To < Template->Slots.Num(); ++To)
            {
                if (To != From)
                {
                    Template->Slots[From]->ConnectedNodes.Add(To);
                }
            }
        }
        return WithCountingEffect(MakePlayground(Name, Type, {}, {Template}));
    }

    // Set-up, the placing of the listed units on their side's start slots (the enemy's stand
    // in for its tree), the start and the fight until the conflict ended, the player giving its
    // orders before each frame. The frames it took.
    int32 Fight(EPlaygroundType Type, const TArray<UUnitBase*>& All, const TArray<UUnitBase*>& Placed, UPlaygroundData* Data,
                const std::function<void(UPlaygroundTemplate*)>& Orders = nullptr)
    {
        Conflict->StartConflict(Type, All, FVector(), {}, false, Callback, {Data});
        if (Conflict->Playgrounds.Num() != 1)
        {
            ADD_FAILURE() << "no board";
            return -1;
        }
        for (int32 Frame = 0; Frame < 10 && Conflict->State != EConflictResolutionState::PlayerChoosePositions; ++Frame)
        {
            Conflict->Tick(0.1f);
        }
        UPlaygroundTemplate* Board = Conflict->Playgrounds[0]->Playground;
        for (UUnitBase* Unit : Placed)
        {
            const EPlaygroundSlotType Side = Conflict->GetPlaygroundSlotTypeForFamily(Unit->GetFamily());
            UPlaygroundSlot* const* Free =
                Board->Slots.FindByPredicate([Side](const UPlaygroundSlot* Slot) { return Slot->Type == Side && !Slot->Unit.IsValid(); });
            if (!Free)
            {
                ADD_FAILURE() << "no start slot left";
                return -1;
            }
            (*Free)->SetUnit(Unit, false);
        }
        for (int32 Tries = 0; Tries < 3 && !Conflict->IsInConflictState(); ++Tries)
        {
            Conflict->Start();
        }
        return FightToTheEnd(
            [&]()
            {
                if (Orders)
                {
                    Orders(Board);
                }
                Conflict->Tick(0.1f);
            },
            5000);
    }
};

// Red's strong lord fights Blue's head and a weak soldier alone; Red's knight waits in reserve.
TEST_F(FBattleOutcomeLoopTest, AMilitaryBattleWonOnTheLoopPaysWarScoreExperienceWoundsAndDeaths)
{
    const FMilitaryFight Battle = MilitaryFight("DA_Loop", Red, Blue);
    USkillData* Slaying = Teach(Conflict->KillAnUnit, "DA_LoopSlaying", 6);
    UCharacterBase* Lord = Battle.Strong;
    UMilitaryUnitBase* Knight = MakeUnit(MakeUnitKind("DA_LoopKnight", 300), Red);
    UCharacterBase* Rival = Battle.Weak;

    AConflictTestMortalActor* Fallen = nullptr;
    APlaygroundUnit* Slayer = nullptr;
    const auto Watch = [&](UPlaygroundTemplate*)
    {
        Fallen = Fallen ? Fallen : Cast<AConflictTestMortalActor>(Rival->PlaygroundActor.Get());
        Slayer = Slayer ? Slayer : Lord->PlaygroundActor.Get();
    };
    const int32 Frames = Fight(EPlaygroundType::Military, {Lord, Knight, Rival, Battle.Levy}, {Lord, Rival, Battle.Levy},
                               Field("DA_LoopField", EPlaygroundType::Military), Watch);
    ASSERT_GT(Frames, 0);
    EXPECT_LT(Frames, 5000) << "the battle ended";
    EXPECT_EQ(Conflict->State, EConflictResolutionState::Victory);

    // Each kill pays the war and the conflict; the board and the conflict pay the war again.
    EXPECT_EQ(Conflict->GetConflictScore(Red), 2 + (5 + 2) + 3);
    EXPECT_EQ(Battle.Feud->GetWarscore(Red), 2 + (5 + 2) + 3 + 7);
    EXPECT_TRUE(Gained(Lord, Slaying));
    EXPECT_TRUE(GameInstance->MilitaryUnits.Contains(Knight));
    ASSERT_NO_FATAL_FAILURE(ExpectTheStrongSideWon(Battle));
    ASSERT_NE(Fallen, nullptr);
    ASSERT_NE(Slayer, nullptr);
    EXPECT_EQ(Fallen->Deaths, TArray<APlaygroundUnit*>{Slayer}) << "killed once, by the lord";
    EXPECT_TRUE(Fallen->IsHidden());
    EXPECT_FALSE(Slayer->IsHidden());
    EXPECT_EQ(Effect->RaisedFor, TArray<UFamilyBase*>{Red});
    EXPECT_TRUE(Effect->IsAWinner(Lord));
    EXPECT_EQ(Effect->GetLoserFamilies(), TArray<UFamilyBase*>{Blue});
    ExpectTheCallerHearsWhenLetGo();
}

// Blue's strong lord cuts down Red's head and its levy: the player's side lost, and its fallen
// are wounded or dead, its characters' part in the battle written in the log.
TEST_F(FBattleOutcomeLoopTest, AMilitaryBattleLostOnTheLoopPaysTheEnemyAndLogsThePlayersPart)
{
    const FMilitaryFight Battle = MilitaryFight("DA_Loop", Blue, Red);
    State->NotificationsSystem->CharacterTakesPlaceInMilitaryConflict.Text = FText::FromString("{Name1} fought for {Name2}.");
    UCharacterBase* Head = Battle.Weak;
    UCharacterBase* Lord = Battle.Strong;
    const int32 Lines = State->NotificationsSystem->SystemLog.Num();

    const int32 Frames = Fight(EPlaygroundType::Military, {Head, Battle.Levy, Lord}, {Head, Battle.Levy, Lord},
                               Field("DA_LoopRout", EPlaygroundType::Military));
    ASSERT_GT(Frames, 0);
    EXPECT_LT(Frames, 5000) << "the battle ended";
    EXPECT_EQ(Conflict->State, EConflictResolutionState::GameOver);

    EXPECT_EQ(Battle.Feud->GetWarscore(Blue), 2 + (5 + 2) + 3 + 7);
    ASSERT_NO_FATAL_FAILURE(ExpectTheStrongSideWon(Battle));
    TArray<FString> Logged;
    for (int32 Line = Lines; Line < State->NotificationsSystem->SystemLog.Num(); ++Line)
    {
        if (State->NotificationsSystem->SystemLog[Line].Category == ESystemLogCategory::Conflict)
        {
            Logged.Add(State->NotificationsSystem->SystemLog[Line].Message.ToString());
        }
    }
    EXPECT_EQ(Logged, (TArray<FString>{Head->GetTitle().ToString() + " fought for Red.", Lord->GetTitle().ToString() + " fought for Blue."}));
    EXPECT_TRUE(Effect->RaisedFor.IsEmpty()) << "the effect is the defender's, and the first team defends";
    ExpectTheCallerHearsWhenLetGo();
}

// Red's strong speaker wears Blue's head down and takes the floor: the debate is won, nobody is
// hurt for good, and only a lost debate would teach taking part.
TEST_F(FBattleOutcomeLoopTest, ASocialBattleWonOnTheLoopPaysThePlaygroundAndExperienceButNoWoundsOrDeaths)
{
    const FSocialFight Debate = SocialFight("DA_Loop", Red, Blue);
    USkillData* Rhetoric = Teach(Conflict->ExhaustEnemyHPInSocialConflict, "DA_LoopRhetoric", 2);
    Conflict->VanquishEnemyInSocialConflict.Add(Rhetoric, 2);
    UCharacterBase* Speaker = Debate.Strong;
    UCharacterBase* Orator = Debate.Weak;

    // Once the orator has left the floor, the speaker takes every slot not neutral from the
    // start, one after the other.
    const auto TakeTheFloor = [this, Speaker, Orator](UPlaygroundTemplate* Board)
    {
        const UPlaygroundSlot* Retreat = Orator->NewSlot.Get();
        if (!Retreat || !Retreat->IsReserve || Speaker->UnitState != EUnitState::Attacking)
        {
            return;
        }
        const EPlaygroundSlotType Own = Conflict->GetPlaygroundSlotTypeForFamily(Red);
        UPlaygroundSlot* const* Next = Board->Slots.FindByPredicate([Own](const UPlaygroundSlot* Slot)
                                                                    { return Slot->StartSlotType != E::N && Slot->Type != Own; });
        if (Next && Speaker->NewSlot.Get() != *Next)
        {
            Conflict->MoveTowardsSlot(Speaker, *Next);
        }
    };
    const int32 Frames =
        Fight(EPlaygroundType::Social, {Speaker, Orator}, {Speaker, Orator}, Field("DA_LoopCourt", EPlaygroundType::Social), TakeTheFloor);
    ASSERT_GT(Frames, 0);
    EXPECT_LT(Frames, 5000) << "the debate ended";
    EXPECT_EQ(Conflict->State, EConflictResolutionState::Victory);

    // The won playground pays the war; the conflict itself pays only a military one.
    EXPECT_EQ(Debate.Feud->GetWarscore(Red), 3);
    EXPECT_EQ(Conflict->GetConflictScore(Red), 3);
    EXPECT_TRUE(Gained(Speaker, Rhetoric)) << "the one who wore the other down";
    EXPECT_FALSE(Gained(Speaker, Debate.Presence));
    EXPECT_FALSE(Gained(Orator, Debate.Presence));
    EXPECT_GT(Orator->Health, 0.f);
    ASSERT_NO_FATAL_FAILURE(ExpectTheStrongSideWon(Debate));
    EXPECT_EQ(Effect->RaisedFor, TArray<UFamilyBase*>{Red});
    ExpectTheCallerHearsWhenLetGo();
}
