/*
 * Checks who may enter a war and on which side, how alliances are settled, and who may sue for
 * peace or sit at the negotiation. The fixture starts one war of Attacker against Defender, and
 * the tests add families, alliances, other wars or a different war type around it. The primaries
 * stand at index 0 of Team1 and Team2 and joiners are appended behind them, so the direct writes
 * to Team1[n] depend on the order in which families were added.
 */
#include "WarFixture.h"

namespace
{
// Compares resolved pointers, so an entry whose family is gone matches nothing but a null Family.
bool Holds(const TArray<TWeakObjectPtr<UFamilyBase>>& List, const UFamilyBase* Family)
{
    return List.ContainsByPredicate([Family](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == Family; });
}

// Reveals duplicates that Holds would hide: a family settled twice gives 2.
int32 Count(const TArray<TWeakObjectPtr<UFamilyBase>>& List, const UFamilyBase* Family)
{
    int32 Result = 0;
    for (const TWeakObjectPtr<UFamilyBase>& Entry : List)
    {
        Result += Entry.Get() == Family ? 1 : 0;
    }
    return Result;
}
} // namespace

// Attacker against Defender; the other families are candidates.
class FWarJoiningTest : public FWarTest
{
protected:
    UFamilyBase* Attacker = nullptr;
    UFamilyBase* Defender = nullptr;
    UTraditionData* Loyal = nullptr;
    UWarBase* War = nullptr;

    void SetUp() override
    {
        FWarTest::SetUp();
        Attacker = MakeHeadedFamily("Attacker");
        Defender = MakeHeadedFamily("Defender");
        Loyal = MakeTradition("Loyal");
        // The flag sits on one tradition object that is shared, so each family MakeAlly adds it to
        // becomes obliged to join.
        Loyal->MustJoinAllies = true;
        War = StartWar(Attacker, Defender);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use War
        // without a null check.
        ASSERT_TRUE(War);
        // Name3 comes out as the attacker whichever side is joined: the expected texts read "the
        // war of Attacker" even for a family that joins Defender.
        State->NotificationsSystem->AllyJoiningWar.Text = FText::FromString("{Name1} {Name2} joins the war of {Name3}");
    }

    // Writes the alliance into both families, because each keeps its own list and the settling
    // starts from the lists of the primaries. bLoyal decides whether the ally is obliged to join
    // or is merely allied.
    UFamilyBase* MakeAlly(const char* Name, UFamilyBase* Of, bool bLoyal)
    {
        UFamilyBase* Family = MakeHeadedFamily(Name);
        Of->Alliances.Add(Family);
        Family->Alliances.Add(Of);
        if (bLoyal)
        {
            Family->Traditions.Add(Loyal);
        }
        return Family;
    }

    TArray<FString> Notifications() const
    {
        TArray<FString> Result;
        for (const FNotification& Entry : State->NotificationsSystem->NewNotifications)
        {
            Result.Add(Entry.Message.ToString());
        }
        return Result;
    }
};

TEST_F(FWarJoiningTest, WhoMayJoinASide)
{
    UFamilyBase* Free = MakeHeadedFamily("Free");
    UFamilyBase* EnemyOfAttacker = MakeHeadedFamily("EnemyOfAttacker");
    MakeWar({EnemyOfAttacker}, {Attacker});
    UFamilyBase* FriendOfDefender = MakeHeadedFamily("FriendOfDefender");
    UFamilyBase* Third = MakeHeadedFamily("Third");
    MakeWar({Defender, FriendOfDefender}, {Third});
    struct FCase
    {
        UFamilyBase* Family;
        UFamilyBase* Side;
        bool Expected;
    };
    // Free may take either side, but not that of Third, who is no part of War. EnemyOfAttacker
    // already fights Attacker elsewhere, and FriendOfDefender already fights beside Defender, so
    // neither may join Attacker here. A primary cannot change sides, and a null family is refused
    // without a crash.
    for (const FCase& Case : {FCase{Free, Attacker, true}, FCase{Free, Defender, true}, FCase{Attacker, Defender, false}, FCase{Free, Third, false},
                              FCase{EnemyOfAttacker, Attacker, false}, FCase{FriendOfDefender, Attacker, false}, FCase{nullptr, Attacker, false}})
    {
        SCOPED_TRACE(Case.Family ? *Case.Family->GetName() : "none");
        EXPECT_EQ(War->CanJoinOnSideOf(Case.Family, Case.Side), Case.Expected);
    }
    // Joining does more than append Free behind the primary: it raises the family's count of
    // defensive wars and records the family as settled, which later keeps SolveAlliances from
    // asking it.
    ASSERT_TRUE(War->AddParticipantOnSideOf(Free, Defender));
    EXPECT_EQ(War->GetTeam2(), TArray<UFamilyBase*>({Defender, Free}));
    EXPECT_EQ(Free->RankDefensiveWarsParticipated, 1);
    EXPECT_EQ(Count(War->ResolvedAlliances, Free), 1);
    EXPECT_FALSE(War->AddParticipantOnSideOf(Free, Defender)) << "already in";
}

TEST_F(FWarJoiningTest, ThePlayerHearsOfAlliesJoiningItsWarsOnly)
{
    UFamilyBase* Other = MakeHeadedFamily("Other");
    UFamilyBase* Third = MakeHeadedFamily("Third");
    UWarBase* Elsewhere = MakeWar({Other}, {Third});
    // This join must succeed yet stay silent. A notification left here would also appear in the
    // exact list compared at the end.
    ASSERT_TRUE(Elsewhere->AddParticipantOnSideOf(MakeHeadedFamily("Quiet"), Other));
    EXPECT_TRUE(Notifications().IsEmpty()) << "no player in that war";

    Defender->bIsPlayer = true;
    Controller->PlayerFamilyBase = Defender;
    // Confirms that the controller reports the player before the joins, so that a missing
    // notification below points at the joining and not at the setup.
    ASSERT_EQ(Controller->GetPlayerFamilyBase(), Defender);
    ASSERT_TRUE(War->AddParticipantOnSideOf(MakeHeadedFamily("Friend"), Defender));
    // The prefix follows the player's point of view: a joiner on the player's side is reported
    // with <Success>, one on the enemy's side with <War>.
    ASSERT_TRUE(War->AddParticipantOnSideOf(MakeHeadedFamily("Foe"), Attacker));
    // The newest notification comes first.
    EXPECT_EQ(Notifications(), TArray<FString>({"<War> Foe joins the war of Attacker", "<Success> Friend joins the war of Attacker"}));
}

TEST_F(FWarJoiningTest, AlliancesAreSettledOnceTheDefendersFirst)
{
    UFamilyBase* Obliged = MakeAlly("Obliged", Defender, true);
    UFamilyBase* Free = MakeAlly("Free", Defender, false);
    UFamilyBase* AttackersFriend = MakeAlly("AttackersFriend", Attacker, true);
    // An ally of both sides joins the defender, whose allies come first, and is then settled for
    // the attacker too.
    UFamilyBase* Both = MakeAlly("Both", Defender, true);
    Attacker->Alliances.Add(Both);
    Both->Alliances.Add(Attacker);

    // The result is false although three families join during the call, so it must not be read as
    // "somebody joined".
    EXPECT_FALSE(War->SolveAlliances());
    // Obliged and Both stand in the order of the defender's alliance list, with Free between them
    // passed over.
    EXPECT_EQ(War->GetTeam2(), TArray<UFamilyBase*>({Defender, Obliged, Both}));
    EXPECT_EQ(War->GetTeam1(), TArray<UFamilyBase*>({Attacker, AttackersFriend}));
    EXPECT_TRUE(Holds(War->ResolvedAlliances, Free));
    EXPECT_FALSE(Free->IsInAWar()) << "a free ally never joins by itself";
    EXPECT_TRUE(Attacker->HasAlliance(Both)) << "settled once, not asked again";
    // Both is reachable through the alliances of each primary, so it is the family that would be
    // counted twice if settling did not check for an existing entry.
    for (UFamilyBase* Family : {Obliged, Free, AttackersFriend, Both})
    {
        EXPECT_EQ(Count(War->ResolvedAlliances, Family), 1) << *Family->GetName();
    }

    // Settled once: a later alliance of a settled family is not asked again.
    Free->Traditions.Add(Loyal);
    // Free now carries the obliging tradition and is still allied, which leaves its entry in
    // ResolvedAlliances as the reason it stays out.
    War->SolveAlliances();
    EXPECT_FALSE(Free->IsInAWar());
}

TEST_F(FWarJoiningTest, AnAllyFightingTheOtherSideLosesItsAllianceUnsettled)
{
    UFamilyBase* Turncoat = MakeAlly("Turncoat", Defender, true);
    UFamilyBase* Third = MakeHeadedFamily("Third");
    // Turncoat stands beside Attacker in this second war, so joining Defender would set it against
    // its own comrade. The obligation gives way, and the alliance with it.
    MakeWar({Attacker, Turncoat}, {Third});
    War->SolveAlliances();
    EXPECT_FALSE(Defender->HasAlliance(Turncoat));
    // Losing the alliance does not count as being settled, unlike the free ally in the test above,
    // who is passed over but recorded.
    EXPECT_FALSE(Holds(War->ResolvedAlliances, Turncoat));
    EXPECT_FALSE(War->IsParticipantIn(Turncoat));
}

TEST_F(FWarJoiningTest, TheHourlyCheckSettlesEveryWar)
{
    UFamilyBase* Obliged = MakeAlly("Obliged", Defender, true);
    // The check is handed no war, so the manager must come to War by itself; its GameInstance has
    // to be set before the call.
    Manager->GameInstance = GameInstance;
    Manager->CheckSystemEvents();
    EXPECT_TRUE(War->IsDefender(Obliged));
}

// No alliance is made in this test. With ForceEveryoneToParticipate set and a viceroy as primary,
// the candidates come from the realm at large, and the families below each stand for one reason to
// join, to be passed over or to be left out.
TEST_F(FWarJoiningTest, AForcingViceroyCallsTheRealmFreeOfTheEnemy)
{
    FWarScore Row;
    Row.ForceEveryoneToParticipate = true;
    AddWarType("Realm", Row);
    UFamilyBase* Viceroy = MakeHeadedFamily("Viceroy");
    Viceroy->FeudalLevel = EFeudalLevel::Viceroy;
    UFamilyBase* Rebel = MakeHeadedFamily("Rebel");
    UFamilyBase* Loyalist = MakeHeadedFamily("Loyalist");
    Loyalist->Overlord = Viceroy;
    Loyalist->Traditions.Add(Loyal);
    UFamilyBase* RebelsVassal = MakeHeadedFamily("RebelsVassal");
    RebelsVassal->Overlord = Rebel;
    // Tied to Rebel by two steps: its overlord RebelsAlly fights beside Rebel in another war. That
    // is enough to keep it out of the viceroy's war.
    UFamilyBase* UnderRebelsAlly = MakeHeadedFamily("UnderRebelsAlly");
    UFamilyBase* RebelsAlly = MakeHeadedFamily("RebelsAlly");
    UnderRebelsAlly->Overlord = RebelsAlly;
    MakeWar({Rebel, RebelsAlly}, {MakeHeadedFamily("Elsewhere")});
    UFamilyBase* Bandits = MakeHeadedFamily("Bandits", EFamilyType::Bandits);
    // A broken chain from a save ends the walk.
    UFamilyBase* Looped = MakeHeadedFamily("Looped");
    UFamilyBase* Loop = MakeHeadedFamily("Loop");
    Looped->Overlord = Loop;
    // The two name each other as overlord, so a walk upwards never reaches a family without one.
    // If the walk did not stop at a repeat, SolveAlliances would not return.
    Loop->Overlord = Looped;

    UWarBase* Realm = UWarBase::CreateWar(UWarBase::StaticClass(), GameInstance, Viceroy, Rebel, Handle("Realm"));
    TArray<UFamilyBase*> Potential;
    EXPECT_FALSE(Realm->GetPotentialAlliances(Viceroy, Potential)) << "nobody holds a fiefdom";
    // The fiefdom is what makes Loyalist a potential ally: the same query failed just before, and
    // now yields exactly this one family.
    Loyalist->Fiefdom = World->SpawnActor<AFiefdom>();
    ASSERT_TRUE(Realm->GetPotentialAlliances(Viceroy, Potential));
    EXPECT_EQ(Potential, TArray<UFamilyBase*>({Loyalist}));
    EXPECT_FALSE(Realm->GetPotentialAlliances(Loyalist, Potential)) << "not a primary";

    // Three outcomes follow. Loyalist, who carries the obliging tradition, joins; Looped and
    // Attacker are recorded as settled; Bandits are not even recorded, because they are no
    // candidates.
    Realm->SolveAlliances();
    EXPECT_TRUE(Realm->IsAttacker(Loyalist));
    EXPECT_FALSE(Realm->IsParticipantIn(RebelsVassal));
    EXPECT_FALSE(Realm->IsParticipantIn(UnderRebelsAlly));
    EXPECT_FALSE(Holds(Realm->ResolvedAlliances, Bandits));
    EXPECT_TRUE(Holds(Realm->ResolvedAlliances, Looped));
    EXPECT_TRUE(Holds(Realm->ResolvedAlliances, Attacker)) << "in another war, settled without joining";
}

// --- Peace ---------------------------------------------------------------------------------------

TEST_F(FWarJoiningTest, SuingComparesMagnitudes)
{
    War->StartDay = 0;
    SetToday(1);
    struct FCase
    {
        float Score;
        bool Expected;
    };
    // The balance has to reach 50 in either direction: -55 and 50 pass, -49 and 49 do not. The
    // sign does not matter, and both primaries get the same answer.
    for (const FCase& Case : {FCase{-55.f, true}, FCase{-49.f, false}, FCase{50.f, true}, FCase{49.f, false}})
    {
        SCOPED_TRACE(Case.Score);
        War->Team1[0].WarScoreInput = Case.Score;
        // With the other side at zero, the balance equals Case.Score.
        War->Team2[0].WarScoreInput = 0.f;
        EXPECT_EQ(War->CanSueForPeace(Attacker), Case.Expected);
        EXPECT_EQ(War->CanSueForPeace(Defender), Case.Expected) << "the losing side may sue";
    }
    UFamilyBase* Ally = MakeHeadedFamily("Ally");
    War->AddParticipantOnSideOf(Ally, Attacker);
    // A score of 100 would do for a primary, so the refusal comes from the role of Ally alone.
    War->Team1[0].WarScoreInput = 100.f;
    EXPECT_FALSE(War->CanSueForPeace(Ally)) << "only a primary sues";

    FWarScore Row;
    Row.RequiredDurationInYears = 1;
    Row.RequiredWarScoreForSue = 200;
    AddWarType("Long", Row);
    War->WarType = Handle("Long");
    EXPECT_FALSE(War->CanSueForPeace(Attacker));
    // This meets the score demand of 200, which leaves the duration as the remaining bar: today is
    // still day 1.
    War->Team1[0].WarScoreInput = 200.f;
    EXPECT_FALSE(War->CanSueForPeace(Attacker)) << "not a year yet";
    // Counted from StartDay 0, day 360 is enough for the one required year.
    SetToday(360);
    EXPECT_TRUE(War->CanSueForPeace(Attacker));
    EXPECT_EQ(War->GetRequiredSueWarScore(), 200);
    // The row does not set a balance, so 50 is the default of FWarScore.
    EXPECT_EQ(War->GetRequiredSueBalance(), 50);
    EXPECT_EQ(War->GetMinimumSueYear(), 1);
}

TEST_F(FWarJoiningTest, TheEnemyRequirements)
{
    FWarScore Row;
    Row.RequireIsEnemyUnderSiege = true;
    Row.RequireEnemyHasNoArmies = true;
    AddWarType("Hard", Row);
    War->WarType = Handle("Hard");
    UFamilyBase* Outsider = MakeHeadedFamily("Outsider");
    EXPECT_TRUE(War->CheckEnemyUnderSiegeRequirement(Attacker)) << "an enemy without fiefdom counts as besieged";
    EXPECT_TRUE(War->CheckEnemyHasNoArmiesRequirement(Attacker));
    EXPECT_FALSE(War->CheckEnemyUnderSiegeRequirement(Outsider)) << "no enemy to look at";
    EXPECT_FALSE(War->CheckEnemyHasNoArmiesRequirement(Outsider));
    // One caravan of type Army in the enemy's list is enough to fail the requirement; it need not
    // be placed in the world.
    auto* Army = NewObject<UCaravanBase>(GameInstance);
    Army->CaravanType = ECaravanType::Army;
    Defender->Caravans.Add(Army);
    EXPECT_FALSE(War->CheckEnemyHasNoArmiesRequirement(Attacker));
    // An empty handle does not fall back to the defaults of FWarScore: the requirement is refused
    // and the balance reads 0, not 50.
    War->WarType = FDataTableRowHandle();
    EXPECT_FALSE(War->CheckEnemyUnderSiegeRequirement(Attacker)) << "no row";
    EXPECT_EQ(War->GetRequiredSueBalance(), 0);
}

TEST_F(FWarJoiningTest, NegotiationSeatsTheBestScoredAlliesThereAreSeatsFor)
{
    UFamilyBase* Low = MakeHeadedFamily("Low");
    UFamilyBase* High = MakeHeadedFamily("High");
    UFamilyBase* Equal = MakeHeadedFamily("Equal");
    UFamilyBase* Lone = MakeHeadedFamily("Lone");
    EXPECT_TRUE(War->IsNegotiationParticipant(Low)) << "everyone until participants are selected";
    // Joining in this order makes Team1 Attacker, Low, High, Equal, which the indexes 1 to 3 below
    // rely on.
    for (UFamilyBase* Family : {Low, High, Equal})
    {
        War->AddParticipantOnSideOf(Family, Attacker);
    }
    War->AddParticipantOnSideOf(Lone, Defender);
    War->Team1[1].WarScoreInput = 10.f;
    War->Team1[2].WarScoreInput = 30.f;
    War->Team1[3].WarScoreInput = 10.f;

    struct FCase
    {
        int32 Seats;
        TArray<UFamilyBase*> Expected;
    };
    // Seats are counted for each side, and the primaries sit without using one. With 2 seats,
    // Team1 sends High with 30 and then Low, who ties with Equal at 10 but joined earlier, while
    // Team2 has just Lone to send. With 5 seats everyone sits, and with 0 the primaries remain
    // alone.
    for (const FCase& Case : {FCase{1, {Attacker, High, Defender, Lone}}, FCase{2, {Attacker, High, Low, Defender, Lone}},
                              FCase{5, {Attacker, High, Low, Equal, Defender, Lone}}, FCase{0, {Attacker, Defender}}})
    {
        SCOPED_TRACE(Case.Seats);
        // The loop reuses one war, so each call has to replace the former selection; leftovers
        // would break the exact comparison.
        War->SelectNegotionParticipants(Case.Seats);
        TArray<UFamilyBase*> Seated;
        for (const TWeakObjectPtr<UFamilyBase>& Entry : War->NegotiationParticipants)
        {
            Seated.Add(Entry.Get());
        }
        EXPECT_EQ(Seated, Case.Expected);
    }
    // The last case gave 0 seats, so Lone has lost its place while the primary keeps his.
    EXPECT_FALSE(War->IsNegotiationParticipant(Lone));
    EXPECT_TRUE(War->IsNegotiationParticipant(Defender));
}

TEST_F(FWarJoiningTest, CivilWarSeatsAlternateSides)
{
    UFamilyBase* Left1 = MakeHeadedFamily("Left1");
    UFamilyBase* Left2 = MakeHeadedFamily("Left2");
    UFamilyBase* Right1 = MakeHeadedFamily("Right1");
    UFamilyBase* Player = MakeHeadedFamily("Player");
    Player->bIsPlayer = true;
    for (UFamilyBase* Family : {Left1, Left2, Player})
    {
        War->AddParticipantOnSideOf(Family, Attacker);
    }
    War->AddParticipantOnSideOf(Right1, Defender);
    // The seating functions work on characters, so each family is represented by its head.
    auto HeadOf = [](UFamilyBase* Family) { return Family->HeadOfFamily.Get(); };
    TArray<UCharacterBase*> Seated;
    // The order of the input does not win a seat: Left1 and Left2 come first and get none.
    // Attacker, Defender and Player make it two against one, and Right1 evens it to two against
    // two.
    ASSERT_TRUE(War->CalculateCivilWarNegotionBalancedParticipants(
        {HeadOf(Left1), HeadOf(Left2), HeadOf(Attacker), HeadOf(Player), HeadOf(Defender), HeadOf(Right1)}, Seated));
    // The primaries and the player, then the side with fewer seats: Team2 has 1 of 3.
    EXPECT_EQ(Seated, TArray<UCharacterBase*>({HeadOf(Attacker), HeadOf(Defender), HeadOf(Player), HeadOf(Right1)}));

    // Seated still holds the four heads of the former call, so the exact three expected also show
    // that the output is cleared first. Left1 remains unseated because the next seat belongs to
    // Team2.
    ASSERT_TRUE(War->CalculateCivilWarNegotionBalancedParticipants({HeadOf(Attacker), HeadOf(Left1), HeadOf(Player), HeadOf(Defender)}, Seated));
    EXPECT_EQ(Seated, TArray<UCharacterBase*>({HeadOf(Attacker), HeadOf(Defender), HeadOf(Player)})) << "no one left on the wanted side";
    EXPECT_FALSE(War->CalculateCivilWarNegotionBalancedParticipants({}, Seated));
}

TEST_F(FWarJoiningTest, TheEmperorSitsFirstAndThePlayerSecond)
{
    UFamilyBase* Emperor = MakeHeadedFamily("Emperor", EFamilyType::Emperor);
    UFamilyBase* Player = MakeHeadedFamily("Player");
    Player->bIsPlayer = true;
    UCharacterBase* Mine = Player->HeadOfFamily.Get();
    UCharacterBase* His = Emperor->HeadOfFamily.Get();
    UCharacterBase* Other = Attacker->HeadOfFamily.Get();
    TArray<UCharacterBase*> Seated;
    // The result tells whether an emperor was found, and the output is filled either way. Here His
    // moves to the front, Mine follows, and Other comes after them.
    EXPECT_TRUE(War->MakeEmperorFirst({Mine, His, Other}, Seated));
    EXPECT_EQ(Seated, TArray<UCharacterBase*>({His, Mine, Other}));
    // Without an emperor the order stays as given, so the player is not moved ahead of Other.
    EXPECT_FALSE(War->MakeEmperorFirst({Other, Mine}, Seated));
    EXPECT_EQ(Seated, TArray<UCharacterBase*>({Other, Mine}));
    EXPECT_FALSE(War->MakeEmperorFirst({Mine}, Seated));
    EXPECT_EQ(Seated, TArray<UCharacterBase*>({Mine}));
}
