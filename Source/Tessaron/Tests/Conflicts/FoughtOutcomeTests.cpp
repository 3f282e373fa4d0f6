/*
 * Checks what follows once the playgrounds of a conflict are decided: who won, what wars, skills,
 * wounds and notices come of it, and what the widgets and actors are told. The tests set up teams,
 * wars and decided boards on one shared Conflict, call CheckConflictEnd, OnPlaygroundWon,
 * OnKilledInPlayground or ApplyConflictOutcome, and then read the results back from families, wars
 * and logs. Table-driven tests reuse that Conflict from row to row, so they empty Playgrounds and
 * put State back to Conflict before deciding a new board. Some tests go on to a second outcome
 * after the first, which makes the order of their steps matter.
 */
#include "BoardFixture.h"
#include "ConflictTestTypes.h"

#include "Characters/CharacterBase.h"
#include "Characters/TraitBase.h"
#include "Families/WarBase.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "NiagaraComponent.h"
#include "Prompts/NotificationsSystem.h"
#include "UObject/UObjectIterator.h"

#include <string>

using E = EPlaygroundSlotType;

// Three families stand ready in every test: the player's, a rival and a friend. Friend is a friend
// in name alone until a test declares a war that puts it on the player's side.
class FFoughtOutcomeTest : public FBoardTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the sides and teams below are built on the Conflict
        // it provides.
        FBoardTest::SetUp();
        Player = MakeSide("Player");
        MakePlayer(Player);
        Rival = MakeSide("Rival");
        Friend = MakeSide("Friend");
        // The order of these calls matters: Friend's team and participant both end up at index 2,
        // which is where some tests remove them to leave a plain duel.
        Conflict->GetOrCreateTeam(Player);
        Conflict->GetOrCreateTeam(Rival);
        Conflict->GetOrCreateTeam(Friend);
        for (UFamilyBase* Family : {Player, Rival, Friend})
        {
            // The heads are entered as participants by hand, as no StartConflict runs here. The
            // log test counts on these three entries for its three lines.
            Conflict->Participants.Add(Family->HeadOfFamily.Get());
        }
    }

    // Decided playgrounds, won by the listed families.
    void Decide(std::initializer_list<UFamilyBase*> Winners)
    {
        for (UFamilyBase* Winner : Winners)
        {
            // A separate one-slot board for each winner, marked as over by setting its fields
            // directly. OnPlaygroundWon is not run, so the board itself pays no score and teaches
            // nothing, and the test sees just the effects of the conflict's end.
            UPlaygroundBase* Board = AddBoard({E::A}, {});
            Board->WasKilled = true;
            Board->Winners.Add(Winner);
        }
    }

    UFamilyBase* Player = nullptr;
    UFamilyBase* Rival = nullptr;
    UFamilyBase* Friend = nullptr;
};

TEST_F(FFoughtOutcomeTest, TheEndWaitsForEveryPlaygroundAndGoesByPlaygroundsOrScores)
{
    // A row gives the winner of each board, the scores set on the two other teams, whether Friend
    // is allied, and the phase expected at the end.
    struct FCase
    {
        const char* Name;
        EPlaygroundType Type;
        TArray<UFamilyBase*> Winners;
        int32 RivalScore;
        int32 FriendScore;
        bool Allied;
        EConflictResolutionState Result;
    };
    const auto Victory = EConflictResolutionState::Victory;
    const auto GameOver = EConflictResolutionState::GameOver;
    // Scores matter only for a mixed military result. The first row wins despite a rival score of
    // 9, and the second loses although the scores are equal at 0. With one board each, 4 against
    // the player loses but 0 against 0 wins. In a debate a share of the boards decides: one of
    // three is enough, one of four is not.
    const FCase Cases[] = {
        {"military, all won", EPlaygroundType::Military, {Player, Player}, 9, 0, false, Victory},
        {"military, all lost", EPlaygroundType::Military, {Rival, Friend}, 0, 0, false, GameOver},
        {"military, mixed, a rival scored more", EPlaygroundType::Military, {Player, Rival}, 4, 0, false, GameOver},
        {"military, mixed, an equal score", EPlaygroundType::Military, {Player, Rival}, 0, 0, false, Victory},
        {"military, mixed, an ally scored more", EPlaygroundType::Military, {Player, Friend}, 0, 4, true, Victory},
        {"social, one of three", EPlaygroundType::Social, {Player, Rival, Rival}, 0, 0, false, Victory},
        {"social, one of four", EPlaygroundType::Social, {Player, Rival, Rival, Rival}, 0, 0, false, GameOver},
        {"social, none of one", EPlaygroundType::Social, {Rival}, 0, 0, false, GameOver},
    };
    // Made at most once and kept outside the loop: a war cannot be taken back between rows, so the
    // rows that need Friend as a stranger with a score that counts must come before the allied
    // one.
    UWarBase* Alliance = nullptr;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Boards and phase from the previous row would otherwise carry over: the old winners would
        // be counted again and the conflict would already have ended.
        Conflict->Playgrounds.Empty();
        Conflict->State = EConflictResolutionState::Conflict;
        Conflict->Type = Case.Type;
        Conflict->FindTeam(Rival)->Score = Case.RivalScore;
        Conflict->FindTeam(Friend)->Score = Case.FriendScore;
        if (Case.Allied && !Alliance)
        {
            Alliance = War({Player, Friend}, {MakeSide("Foe")});
        }
        // One Decide call per entry, so a family listed twice wins two boards.
        for (UFamilyBase* Winner : Case.Winners)
        {
            Decide({Winner});
        }
        // The first board is reopened while the others stay decided. A single unfinished board
        // must hold back the end, even where the remaining ones already settle the result.
        Conflict->Playgrounds[0]->WasKilled = false;
        EXPECT_FALSE(Conflict->CheckConflictEnd()) << "a playground is still fought";
        EXPECT_EQ(Conflict->State, EConflictResolutionState::Conflict);
        Conflict->Playgrounds[0]->WasKilled = true;
        EXPECT_TRUE(Conflict->CheckConflictEnd());
        EXPECT_EQ(Conflict->State, Case.Result);
        EXPECT_EQ(Conflict->CurrentPlaygroundTime, 0.f);
    }
}

// One conflict is asked repeatedly while its phase, type and UseAllies change. The same two arrays
// are passed each time and compared whole, so the query has to replace their contents rather than
// append to them.
TEST_F(FFoughtOutcomeTest, WinnersAndLosersByPhaseWithAlliesJoiningTheWinners)
{
    // This war makes Friend the player's ally, yet the alliance changes the lists only while
    // UseAllies is set.
    War({Player, Friend}, {Rival});
    TArray<UFamilyBase*> Winners;
    TArray<UFamilyBase*> Losers;
    Conflict->Type = EPlaygroundType::Military;
    Conflict->State = EConflictResolutionState::Conflict;
    EXPECT_FALSE(Conflict->GetWinnersAndLosers(Winners, Losers)) << "only once it ended";

    Conflict->State = EConflictResolutionState::Victory;
    ASSERT_TRUE(Conflict->GetWinnersAndLosers(Winners, Losers));
    EXPECT_EQ(Winners, TArray<UFamilyBase*>{Player});
    EXPECT_EQ(Losers, (TArray<UFamilyBase*>{Rival, Friend})) << "allies count only with UseAllies";
    Conflict->UseAllies = true;
    Conflict->GetWinnersAndLosers(Winners, Losers);
    EXPECT_EQ(Winners, (TArray<UFamilyBase*>{Player, Friend}));
    EXPECT_EQ(Losers, TArray<UFamilyBase*>{Rival});
    Conflict->UseAllies = false;
    // A lost military conflict makes the player the loser and the other teams winners. Without
    // UseAllies that includes Friend, although it fights on the player's side in the war.
    Conflict->State = EConflictResolutionState::GameOver;
    Conflict->GetWinnersAndLosers(Winners, Losers);
    EXPECT_EQ(Winners, (TArray<UFamilyBase*>{Rival, Friend}));
    EXPECT_EQ(Losers, TArray<UFamilyBase*>{Player});

    // Socially a family wins by having won a playground, whatever the phase.
    Conflict->Type = EPlaygroundType::Social;
    // The phase is still GameOver, which counted Friend among the winners a moment ago. Now the
    // single won board decides, so Friend drops to the losers.
    Decide({Rival});
    Conflict->GetWinnersAndLosers(Winners, Losers);
    EXPECT_EQ(Winners, TArray<UFamilyBase*>{Rival});
    EXPECT_EQ(Losers, (TArray<UFamilyBase*>{Player, Friend}));
}

TEST_F(FFoughtOutcomeTest, AMilitaryEndPaysEachWarOnceWoundsTheFallenAndRaisesTheEffects)
{
    // Rival and the player share two wars; the rival wins.
    UWarBase* First = War({Rival}, {Player});
    // The same two families with the sides swapped, so the rival attacks in one war and defends in
    // the other. Both must be paid for the one victory.
    UWarBase* Second = War({Player}, {Rival});
    // The trait a fallen character receives. It is given a gameplay class of its own because the
    // test builds it from scratch instead of loading content.
    State->Wounded = NewObject<UCharacterTraitData>(GameInstance, FName("Wounded"));
    State->Wounded->GameplayClass = UTraitBase::StaticClass();
    Conflict->Type = EPlaygroundType::Military;
    // Friend has to go: without allies counted, a defeat would list it as a second winner beside
    // the rival.
    Conflict->Teams.RemoveAt(2);
    Conflict->Participants.RemoveAt(2);
    UCharacterBase* Fallen = Player->HeadOfFamily.Get();
    Fallen->Health = 0.f;
    // An ordinary unit falls along with the head, so the end has to cope with a dead unit that is
    // no character and cannot be looked up for a trait.
    UMilitaryUnitBase* Soldier = Place(Player, nullptr);
    Soldier->Health = 0.f;
    auto* Skill = NewObject<USkillData>(GameInstance, FName("DA_Command"));
    Conflict->LeadArmyToWonBattle.Add(Skill, 4);
    Decide({Rival});
    auto* Effect = NewObject<UWinningEffect>(GameInstance);
    // Both lets the effect apply whichever side its winner fought on; the role is narrowed further
    // down to show the filter.
    Effect->Role = EPlaygroundRole::Both;
    Effect->WinnerFamilies = {Rival};
    Conflict->Playgrounds[0]->WinningEffects.Add(Effect);

    ASSERT_TRUE(Conflict->CheckConflictEnd());
    EXPECT_EQ(Conflict->State, EConflictResolutionState::GameOver);
    EXPECT_EQ(First->GetWarscore(Rival), 7);
    EXPECT_EQ(Second->GetWarscore(Rival), 7);
    EXPECT_TRUE(Fallen->HasTrait(State->Wounded)) << "a character is wounded";
    const int32* Experience = Rival->HeadOfFamily->SkillXP.Find(Skill);
    // Experience may already have been turned into a skill level, in which case the stored 4 is
    // gone. Either trace proves that the lesson was given.
    EXPECT_TRUE(Rival->HeadOfFamily->GetSkillBase(Skill) > 0 || (Experience && *Experience == 4)) << "the winner led its army";
    EXPECT_EQ(Fallen->SkillXP.Find(Skill), nullptr) << "the loser did not win";

    TArray<UWinningEffect*> Effects;
    // The effect names Rival as its winner, so the rival finds it among the won effects and the
    // player among the lost ones. A null family is answered with false.
    EXPECT_TRUE(Conflict->GetPermanentWinningEffects(Rival, Effects, false));
    EXPECT_FALSE(Conflict->GetPermanentWinningEffects(Player, Effects, false));
    EXPECT_TRUE(Conflict->GetPermanentLostEffects(Player, Effects, false));
    EXPECT_FALSE(Conflict->GetPermanentLostEffects(nullptr, Effects, false));
    // The rival won as an attacker, so a defender's effect no longer applies to it. Passing true
    // as the last argument skips that role check.
    Effect->Role = EPlaygroundRole::Defender;
    EXPECT_FALSE(Conflict->GetPermanentWinningEffects(Rival, Effects, false)) << "the rival attacked";
    EXPECT_TRUE(Conflict->GetPermanentWinningEffects(Rival, Effects, true)) << "the screen lists it anyway";
}

// Kills are reported directly through OnKilledInPlayground, without any fighting. The type, the
// clock and the delay are set first because the call reads them.
TEST_F(FFoughtOutcomeTest, AFallenUnitHoldsItsSlotAndPaysTheKillersWars)
{
    // Without a war between the killer's and the victim's families there would be nothing to pay,
    // and the scores below would stay at 0.
    War({Rival}, {Player});
    Conflict->Type = EPlaygroundType::Military;
    Conflict->CurrentPlaygroundTime = 12.f;
    Conflict->DeathAutomoveDelay = 1.5f;
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {});
    UMilitaryUnitBase* Soldier = Place(Player, nullptr);
    SlotOf(Board, 0)->SetUnit(Soldier, false);
    UMilitaryUnitBase* Killer = Place(Rival, SlotOf(Board, 1));

    Soldier->OnKilledInPlayground(Conflict, Killer);
    // The slot is held until the current time plus the delay: 12 + 1.5 = 13.5.
    EXPECT_FLOAT_EQ(SlotOf(Board, 0)->AutomoveDelay, 13.5f);
    EXPECT_EQ(Conflict->GetConflictScore(Rival), 2) << "a soldier is no family member";
    Player->HeadOfFamily->OnKilledInPlayground(Conflict, Killer);
    // The head is worth 7 on top of the soldier's 2, which gives 9. The same kill repeated in a
    // social conflict leaves the total at 9.
    EXPECT_EQ(Conflict->GetConflictScore(Rival), 9);
    Conflict->Type = EPlaygroundType::Social;
    Player->HeadOfFamily->OnKilledInPlayground(Conflict, Killer);
    EXPECT_EQ(Conflict->GetConflictScore(Rival), 9) << "social conflicts pay no war score";
}

TEST_F(FFoughtOutcomeTest, AKillRaisesTheCardsDeathAndWithBothActorsTheVictimActors)
{
    Conflict->Type = EPlaygroundType::Military;
    UMilitaryUnitBase* Victim = Place(Player, nullptr);
    UMilitaryUnitBase* Killer = Place(Rival, nullptr);
    UPlaygroundSlot* Reserve = AddReserve(E::A);
    // The card is reached through the victim's own reserve slot: OwnerUnit ties the slot to the
    // unit, and the slot's actor carries the card widget.
    Reserve->OwnerUnit = Victim;
    auto* Card = CreateWidget<UConflictTestUnitCard>(Controller, UConflictTestUnitCard::StaticClass());
    ShowSlot(Reserve, FVector())->UnitCardWidget = Card;
    // The victim has an actor but the killer has none yet. That separates the card's event, which
    // comes regardless, from the actor's, which needs both.
    auto* Fallen = World->SpawnActor<AConflictTestMortalActor>();
    Victim->PlaygroundActor = Fallen;

    // No war between them: the events do not wait for a war score.
    Victim->OnKilledInPlayground(Conflict, Killer);
    EXPECT_EQ(Card->Deaths, TArray<APlaygroundUnit*>{nullptr}) << "the card hears of it without the killer's actor";
    EXPECT_TRUE(Fallen->Deaths.IsEmpty()) << "the actor only when both units have one";
    EXPECT_FALSE(Fallen->IsHidden());

    auto* Slayer = World->SpawnActor<AConflictTestMortalActor>();
    Killer->PlaygroundActor = Slayer;
    // The same victim is killed a second time, now with both actors present. The card's list grows
    // to two entries, the null from the first kill followed by the slayer, while the victim's
    // actor records its first.
    Victim->OnKilledInPlayground(Conflict, Killer);
    EXPECT_EQ(Card->Deaths, (TArray<APlaygroundUnit*>{nullptr, Slayer}));
    EXPECT_EQ(Fallen->Deaths, TArray<APlaygroundUnit*>{Slayer});
    EXPECT_TRUE(Fallen->IsHidden()) << "a dead unit's actor hides by default";
    EXPECT_FALSE(Slayer->IsHidden());
}

TEST_F(FFoughtOutcomeTest, TheEndTellsTheWidgetLogsALostSidesCharactersAndClearsTheGarrison)
{
    UNotificationsSystem* Notifications = State->NotificationsSystem;
    ASSERT_NE(Notifications, nullptr);
    Notifications->CharacterTakesPlaceInMilitaryConflict.Text = FText::FromString("{Name1} fought for {Name2}.");
    Notifications->CharacterTakesPlaceInSocialConflict.Text = FText::FromString("{Name1} argued at {Name2}.");
    struct FCase
    {
        const char* Name;
        EPlaygroundType Type;
        bool AtLocation;
        UFamilyBase* Winner;
        const char* Event;
        int32 Lines;
        bool GarrisonCleared;
    };
    // A defeat logs three lines, one for each head entered in SetUp, and a victory logs none. The
    // social text names the place, so a debate held nowhere logs nothing, while the military text
    // names the family and needs no place. The garrison is cleared in the one row that is both
    // military and at a location.
    const FCase Cases[] = {
        {"military victory", EPlaygroundType::Military, true, Player, "Victory", 0, true},
        {"military defeat", EPlaygroundType::Military, false, Rival, "GameOver", 3, false},
        {"social defeat at a place", EPlaygroundType::Social, true, Rival, "GameOver", 3, false},
        {"social defeat nowhere", EPlaygroundType::Social, false, Rival, "GameOver", 0, false},
        {"social victory", EPlaygroundType::Social, true, Player, "Victory", 0, false},
    };
    UMilitaryUnitData* Guards = MakeUnitKind("DA_Guards", 50);
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // A new location and garrison for each row, so that a garrison cleared in one row cannot
        // pass for cleared in the next.
        auto* Where = World->SpawnActor<ALocationBase>();
        Where->OwnerFamilyBase = Rival;
        UMilitaryUnitBase* Garrison = MakeUnit(Guards, Rival);
        Conflict->SetLocation(Case.AtLocation ? Where : nullptr, false);
        auto* Widget = CreateWidget<UConflictTestStateWidget>(Controller, UConflictTestStateWidget::StaticClass());
        Conflict->Widget = Widget;
        // Lowered first, so that finding it raised afterwards proves that the end asked for the
        // refresh.
        Conflict->ShouldUpdateWidget = false;
        Conflict->Playgrounds.Empty();
        Conflict->State = EConflictResolutionState::Conflict;
        Conflict->Type = Case.Type;
        Decide({Case.Winner});
        // The log keeps growing over the rows, so lines are counted and read from this point on.
        const int32 Before = Notifications->SystemLog.Num();

        ASSERT_TRUE(Conflict->CheckConflictEnd());
        EXPECT_EQ(Widget->Events, TArray<FString>{Case.Event});
        EXPECT_TRUE(Conflict->ShouldUpdateWidget);
        ASSERT_EQ(Notifications->SystemLog.Num(), Before + Case.Lines);
        for (int32 Line = Before; Line < Notifications->SystemLog.Num(); ++Line)
        {
            const FSystemLogMessage& Entry = Notifications->SystemLog[Line];
            EXPECT_EQ(Entry.Category, ESystemLogCategory::Conflict);
            EXPECT_FALSE(Entry.ShowInAllMessagesLog);
            ASSERT_NE(Entry.Owner.Get(), nullptr);
            // Where is named in the expected social text without regard to AtLocation. That holds
            // because the social row without a place expects no lines, and the loop does not run
            // for it.
            const FString Expected = Case.Type == EPlaygroundType::Military
                                         ? Entry.Owner->GetTitle().ToString() + " fought for " + Entry.Owner->GetFamily()->Surname.ToString() + "."
                                         : Entry.Owner->GetTitle().ToString() + " argued at " + Where->GetTitle().ToString() + ".";
            EXPECT_EQ(Entry.Message.ToString(), Expected);
        }
        EXPECT_EQ(!GameInstance->MilitaryUnits.Contains(Garrison), Case.GarrisonCleared) << "only a military end clears the place's garrison";
    }
}

// Who learns what from the end of a fought conflict, for both sides. The one board is decided on
// the loop, so a won debate playfield teaches its winner; taking part in a debate teaches only
// when the player's side lost it, and then every character that took part, the winner too.
TEST_F(FFoughtOutcomeTest, EachSideLearnsByTheConflictsKindAndOutcome)
{
    Conflict->Teams.RemoveAt(2);
    Conflict->Participants.RemoveAt(2);
    UCharacterBase* Own = Player->HeadOfFamily.Get();
    UCharacterBase* Enemy = Rival->HeadOfFamily.Get();
    // Lessons are separate bits, so one number can hold several: the enemy in a lost debate
    // expects 4 | 8 = 12, both taking part and taking the floor.
    enum ELesson
    {
        LedWon = 1,
        LedLost = 2,
        TookPart = 4,
        TookTheFloor = 8,
    };
    struct FCase
    {
        const char* Name;
        EPlaygroundType Type;
        bool PlayerWins;
        int32 PlayerLearns;
        int32 EnemyLearns;
    };
    const FCase Cases[] = {
        {"battle won", EPlaygroundType::Military, true, LedWon, LedLost},
        {"battle lost", EPlaygroundType::Military, false, LedLost, LedWon},
        {"debate won", EPlaygroundType::Social, true, TookTheFloor, 0},
        {"debate lost", EPlaygroundType::Social, false, TookPart, TookPart | TookTheFloor},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Puts the kind and outcome into the skill's name, for example DA_BattleWonLedWon, so the
        // rows create distinct skills under the same outer object.
        const std::string Prefix = std::string("DA_") + (Case.Type == EPlaygroundType::Military ? "Battle" : "Debate") +
                                   (Case.PlayerWins ? "Won" : "Lost");
        // Swaps a map's content for one fresh skill worth 3. Both heads keep what they learned in
        // earlier rows, and a reused skill would make a later row look taught when it was not.
        const auto Lesson = [this, &Prefix](TMap<USkillData*, int32>& Map, const char* Name)
        {
            auto* Skill = NewObject<USkillData>(GameInstance, FName((Prefix + Name).c_str()));
            Map.Reset();
            Map.Add(Skill, 3);
            return Skill;
        };
        const std::pair<int32, USkillData*> Lessons[] = {
            {LedWon, Lesson(Conflict->LeadArmyToWonBattle, "LedWon")},
            {LedLost, Lesson(Conflict->LeadArmyToLostBattle, "LedLost")},
            {TookPart, Lesson(Conflict->ParticipateInSocialConflict, "TookPart")},
            {TookTheFloor, Lesson(Conflict->WinAPlayfieldInSocialConflict, "TookTheFloor")},
        };
        Conflict->Playgrounds.Empty();
        Conflict->State = EConflictResolutionState::Conflict;
        Conflict->Type = Case.Type;
        UFamilyBase* Winner = Case.PlayerWins ? Player : Rival;
        // The board's single slot has the winner's own type, so the winner holds it from the
        // beginning. OnPlaygroundWon then works out the winner itself, and it is this call, not a
        // hand-set result, that can teach the won playfield.
        AddBoard({Conflict->GetPlaygroundSlotTypeForFamily(Winner)}, {})->OnPlaygroundWon();
        ASSERT_EQ(Conflict->Playgrounds[0]->Winners, TArray<TWeakObjectPtr<UFamilyBase>>{Winner});

        ASSERT_TRUE(Conflict->CheckConflictEnd());
        EXPECT_EQ(Conflict->State, Case.PlayerWins ? EConflictResolutionState::Victory : EConflictResolutionState::GameOver);
        // Every lesson is checked for both heads in both directions, so a lesson given to the
        // wrong side fails as surely as one left out.
        for (const auto& [Bit, Skill] : Lessons)
        {
            EXPECT_EQ(Gained(Own, Skill), (Case.PlayerLearns & Bit) != 0) << "the player's head, lesson " << Bit;
            EXPECT_EQ(Gained(Enemy, Skill), (Case.EnemyLearns & Bit) != 0) << "the enemy's head, lesson " << Bit;
        }
    }
}

// The player holds the board alone. Friend and Kin fight Rival and Stray at the player's side;
// Stray is also Friend's ally elsewhere, which counts for nothing once Friend has moved over.
TEST_F(FFoughtOutcomeTest, ADecidedMilitaryPlaygroundMovesAlliesFromTheEndAndPaysEachWarOnce)
{
    UFamilyBase* Stray = MakeSide("Stray");
    UFamilyBase* Kin = MakeSide("Kin");
    UWarBase* Common = War({Player, Friend, Kin}, {Rival, Stray});
    UWarBase* Own = War({Rival}, {Player});
    War({Friend, Stray}, {MakeSide("Far")});
    // Teams are rebuilt in a set order because the results depend on it: the losers keep it, Rival
    // before Stray, while moved allies are picked from the end, Kin before Friend.
    Conflict->Teams.Empty();
    for (UFamilyBase* Family : {Player, Rival, Stray, Friend, Kin})
    {
        Conflict->GetOrCreateTeam(Family);
    }
    Conflict->UseAllies = true;
    Conflict->Type = EPlaygroundType::Military;
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {});
    Board->PlaygroundData = MakePlayground("DA_Pass", EPlaygroundType::Military, {}, {});
    auto* Celebration = NewObject<UNiagaraSystem>(GameInstance, FName("FX_Cheer"));
    Board->PlaygroundData->WinEffect = TSoftObjectPtr<UNiagaraSystem>(Celebration);
    Board->PlaygroundActor = World->SpawnActor<APlaygroundBaseActor>(FVector(300.f, 0.f, 0.f), FRotator());
    auto* SlotActor = World->SpawnActor<AConflictTestSlotActor>();
    // Slot and actor point at each other, so the board can reach the actor through its slot and
    // the actor knows which slot it shows.
    SlotActor->Slot = SlotOf(Board, 0);
    SlotOf(Board, 0)->SlotActor = SlotActor;
    auto* Effect = NewObject<UWinningEffect>(GameInstance);
    Board->WinningEffects.Add(Effect);
    Place(Player, SlotOf(Board, 0));
    // Finds the celebration by searching all live Niagara components for this asset. It returns
    // their places, so the test can check both how many were spawned and where.
    const auto Cheers = [Celebration]
    {
        TArray<FVector> Where;
        for (TObjectIterator<UNiagaraComponent> It; It; ++It)
        {
            if (It->GetAsset() == Celebration)
            {
                Where.Add(It->GetComponentLocation());
            }
        }
        return Where;
    };

    Board->OnPlaygroundWon();
    using FFamilies = TArray<TWeakObjectPtr<UFamilyBase>>;
    EXPECT_EQ(Board->Winners, (FFamilies{Player, Kin, Friend})) << "moved over from the last loser on";
    EXPECT_EQ(Board->Losers, (FFamilies{Rival, Stray}));
    EXPECT_TRUE(Effect->LoserFamilies.Contains(Friend)) << "a moved ally stays a loser for the effects";
    EXPECT_EQ(Player->GetWarWeariness(), 5);
    EXPECT_EQ(Friend->GetWarWeariness(), 20);
    EXPECT_EQ(Common->GetWarscore(Player), 3) << "one war against two losers pays once";
    EXPECT_EQ(Own->GetWarscore(Player), 3);
    // The player earns 3 from the common war and 3 from its own war with Rival, 6 in all. Kin
    // shares only the common war and earns 3.
    EXPECT_EQ(Conflict->GetConflictScore(Player), 6);
    EXPECT_EQ(Conflict->GetConflictScore(Kin), 3);
    EXPECT_EQ(Conflict->GetConflictScore(Friend), 3) << "its war beside Stray is against nobody here";
    EXPECT_EQ(Conflict->GetConflictScore(Stray), 0);
    EXPECT_EQ(Conflict->GetConflictScore(Rival), 0);
    EXPECT_EQ(SlotActor->Events, TArray<FString>{"GameOver"});
    EXPECT_EQ(Cheers(), TArray<FVector>{FVector(300.f, 0.f, 0.f)}) << "the player's win is celebrated on the board";

    // The flag marks visuals shown again for a board decided earlier: the slot actor gets its
    // restored event, and the count of celebrations stays at one.
    Conflict->ShowGameOverVisuals(Board, true);
    EXPECT_EQ(SlotActor->Events, (TArray<FString>{"GameOver", "GameOverRestored"}));
    EXPECT_EQ(Cheers().Num(), 1) << "a respawned board does not celebrate again";
    Board->PlaygroundActor = nullptr;
    Conflict->ShowGameOverVisuals(Board, false);
    EXPECT_EQ(SlotActor->Events.Num(), 2) << "nothing to show without the board's actor";
}

// The player and Friend stand against Rival and the bandits: the armies hear how they fared,
// notices name the sides, and a bandit army with nobody left loses even when the bandits win.
TEST_F(FFoughtOutcomeTest, AFoughtMilitaryOutcomeTellsTheArmiesAndSendsNotices)
{
    UFamilyBase* Bandits = MakeSide("Bandits", EFamilyType::Bandits);
    Conflict->GetOrCreateTeam(Bandits);
    War({Rival, Bandits}, {Player, Friend});
    Conflict->Type = EPlaygroundType::Military;
    Conflict->UseAllies = true;
    UNotificationsSystem* Notifications = State->NotificationsSystem;
    Notifications->BattleBetweenFamilies.Text = FText::FromString("{Name1} {Name2} over {Name3}");
    auto* Skill = NewObject<USkillData>(GameInstance, FName("DA_Tactics"));
    Conflict->LeadArmyToLostBattle.Add(Skill, 2);
    // An army is known to the conflict through a unit that points at its caravan. Led adds the
    // family's head to the caravan's characters; without it the army has nobody left.
    const auto Army = [this](UFamilyBase* Family, bool Led)
    {
        auto* Caravan = NewObject<UCaravanBase>(GameInstance);
        Caravan->CaravanType = ECaravanType::Army;
        Place(Family, nullptr)->Caravan = Caravan;
        if (Led)
        {
            Caravan->Characters.Add(Family->HeadOfFamily.Get());
        }
        return Caravan;
    };
    UCaravanBase* Mine = Army(Player, true);
    UCaravanBase* Theirs = Army(Rival, true);
    UCaravanBase* Raiders = Army(Bandits, true);
    Decide({Player});

    ASSERT_TRUE(Conflict->CheckConflictEnd());
    EXPECT_EQ(Conflict->State, EConflictResolutionState::Victory);
    EXPECT_FALSE(Mine->WasDefeated());
    EXPECT_TRUE(Theirs->WasDefeated());
    EXPECT_TRUE(Raiders->WasDefeated());
    TArray<FString> Notices;
    for (const FNotification& Notice : Notifications->NewNotifications)
    {
        Notices.Add(Notice.Message.ToString());
    }
    // Newest first.
    EXPECT_EQ(Notices, (TArray<FString>{"<Success> Friend over Bandits", "<Success> Friend over Rival", "<Success> Player over Bandits",
                                        "<Success> Player over Rival"}));
    // The lost-battle lesson goes by the team's own result, before allies are counted: the player
    // won, Friend did not win itself, yet the notices above list it among the winners.
    EXPECT_EQ(Friend->HeadOfFamily->SkillXP.FindRef(Skill), 2) << "an ally among the winners still led a lost battle";

    // The bandits among the winners: only their army with a character left stays in the field.
    UCaravanBase* Leaderless = Army(Bandits, false);
    UCaravanBase* Led = Army(Bandits, true);
    // The phase is turned by hand and the outcome applied directly, because the board still names
    // the player as winner and another check of the end would find a victory again.
    Conflict->State = EConflictResolutionState::GameOver;
    // With allies counted the player would stand beside its winning ally Friend.
    Conflict->UseAllies = false;
    Conflict->ApplyConflictOutcome();
    EXPECT_TRUE(Leaderless->WasDefeated());
    EXPECT_FALSE(Led->WasDefeated());
    EXPECT_TRUE(Notifications->NewNotifications[0].Message.ToString().StartsWith("<War> Bandits over")) << "a rival's win is war news";
}

TEST_F(FFoughtOutcomeTest, AWinningEffectFindsTheFamilysLedArmyStandingAtItsHost)
{
    auto* Host = World->SpawnActor<AFiefdom>();
    auto* Effect = NewObject<UWinningEffect>(GameInstance);
    // Unlike the armies of the previous test, these stand in a fiefdom's list and are led through
    // CaravanLeader, which is what the effect's search looks at.
    const auto Army = [this, Host](UFamilyBase* Family, bool Led)
    {
        auto* Caravan = NewObject<UCaravanBase>(GameInstance);
        Caravan->CaravanType = ECaravanType::Army;
        Caravan->Family = Family;
        Caravan->CurrentNode = Host;
        if (Led)
        {
            Caravan->CaravanLeader = Family->HeadOfFamily;
        }
        Host->Caravans.Add(Caravan);
        return Caravan;
    };
    // Three decoys come before the right army, each failing one condition: another family's, one
    // without a leader, and one that is no army by type. The second led army behind First shows
    // that the order in the list decides.
    Army(Rival, true);
    Army(Player, false);
    Army(Player, true)->CaravanType = ECaravanType::Resource;
    UCaravanBase* First = Army(Player, true);
    Army(Player, true);
    EXPECT_EQ(Effect->GetArmyCaravanForFamily(Player), nullptr) << "no host";
    Effect->HostFiefdom = Host;
    EXPECT_EQ(Effect->GetArmyCaravanForFamily(Player), First) << "the first led army in the place's order";
    EXPECT_EQ(Effect->GetArmyCaravanForFamily(Friend), nullptr);
    EXPECT_EQ(Effect->GetArmyCaravanForFamily(nullptr), nullptr);
}
