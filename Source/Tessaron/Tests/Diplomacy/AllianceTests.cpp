/*
 * Exercises the pacts two headed families can make: alliances, debts, forced delegations and
 * arranged marriages priced from a cost table. FAllianceTest puts families A and B into the
 * diplomacy world, and the debt, delegation and wedding fixtures extend it with their own data, so
 * each SetUp calls its parent's first. Data assets are created in code under GameInstance and
 * filled by hand, which lets the expected numbers be traced within the tests. SetToday moves the
 * date, but an expired arrangement is expected to go after DayChanged has run as well.
 */
#include "DiplomacyFixture.h"

#include "Characters/CharacterDataAssets.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Locations/ResourceData.h"
#include "Characters/RelationBase.h"
#include "Families/TraditionData.h"
#include "GameInstance/Tessaron_AssetManager.h"

class FAllianceTest : public FDiplomacyTest
{
protected:
    UFamilyBase* A = nullptr;
    UFamilyBase* B = nullptr;

    void SetUp() override
    {
        FDiplomacyTest::SetUp();
        A = MakeHeadedFamily("A");
        B = MakeHeadedFamily("B");
        // The log test compares whole lines, so the template is fixed here. Name1 becomes the
        // family that posts the line and Name2 its new ally.
        State->NotificationsSystem->FamilyBecomesAnAlly.Text = FText::FromString("{Name1} allied with {Name2}");
    }

    TArray<FString> LogTexts() const
    {
        TArray<FString> Result;
        for (const FSystemLogMessage& Message : State->NotificationsSystem->SystemLog)
        {
            Result.Add(Message.Message.ToString());
        }
        return Result;
    }
};

TEST_F(FAllianceTest, AnAllianceIsMutualAndTheOtherSidePostsFirst)
{
    ASSERT_TRUE(A->CreateAlliance(B, true));
    EXPECT_TRUE(A->HasAlliance(B));
    EXPECT_TRUE(B->HasAlliance(A));
    // One call on A yields two lines, one from each side, and B's comes first although A made the
    // call.
    const TArray<FString> Log = LogTexts();
    ASSERT_EQ(Log.Num(), 2);
    EXPECT_EQ(Log[0], "B allied with A");
    EXPECT_EQ(Log[1], "A allied with B");

    EXPECT_FALSE(A->CreateAlliance(B, true)) << "already allied";
    // A family cannot ally with itself or with null. Both come back as a plain false, and the log
    // count below stays at 2.
    EXPECT_FALSE(A->CreateAlliance(A, true));
    EXPECT_FALSE(A->CreateAlliance(nullptr, true));
    EXPECT_EQ(LogTexts().Num(), 2) << "a refusal posts nothing";
}

TEST_F(FAllianceTest, NoAllianceWithAnEnemy)
{
    // MakeWar puts the two on opposite teams and adds the war to both families, which is what
    // makes them enemies here.
    MakeWar({A}, {B});
    EXPECT_FALSE(A->CreateAlliance(B, false));
    EXPECT_FALSE(A->HasAlliance(B));
}

TEST_F(FAllianceTest, StoppingEndsBothSidesOnce)
{
    A->CreateAlliance(B, false);
    EXPECT_TRUE(A->StopAlliance(B));
    EXPECT_FALSE(A->HasAlliance(B));
    EXPECT_FALSE(B->HasAlliance(A));
    // The first call already cleared both sides, so stopping again from either end finds nothing
    // and returns false.
    EXPECT_FALSE(A->StopAlliance(B));
    EXPECT_FALSE(B->StopAlliance(A));
    // The counter counts alliances, not sides: two families lost an ally, yet it reads 1, and the
    // two refused calls add nothing.
    EXPECT_EQ(GameInstance->DiplomacyCounters.AlliancesEnded, 1);
}

// Both families hold the same lending tradition, so a debt can be given in either direction. A
// test that needs a family without it makes a new one.
class FDebtTest : public FAllianceTest
{
protected:
    UTraditionData* Lending = nullptr;

    void SetUp() override
    {
        FAllianceTest::SetUp();
        Lending = NewObject<UTraditionData>(GameInstance);
        // This flag permits giving a debt. It does not make IsDebtUnlocked true, which depends on
        // the separate EnableDebt flag tested below.
        Lending->EnablesGivingDebt = true;
        A->Traditions.Add(Lending);
        B->Traditions.Add(Lending);
    }
};

TEST_F(FDebtTest, ADebtCancelsTheDebtOwedTheOtherWay)
{
    // The caller becomes the debtor: after B gives a debt towards A, it is B that owes A.
    ASSERT_TRUE(B->GiveDebtTowards(A));
    EXPECT_TRUE(B->HasDebtTo(A));
    EXPECT_TRUE(B->HasDebt());
    EXPECT_FALSE(B->CanGiveDebtTo(A)) << "already owed";

    // The result is true although A owes nothing afterwards. The call used up B's debt instead of
    // adding one, so true does not prove that a new debt exists.
    EXPECT_TRUE(A->GiveDebtTowards(B));
    EXPECT_FALSE(B->HasDebtTo(A));
    EXPECT_FALSE(A->HasDebtTo(B)) << "cancelled, nothing new owed";
    EXPECT_FALSE(A->HasDebt());
    EXPECT_FALSE(A->RemoveDebtTowards(B));
    // With no opposite debt left to cancel, the same call now creates one, and A owes B.
    EXPECT_TRUE(A->GiveDebtTowards(B));
    // The heads of the families report the debt held between their families.
    EXPECT_TRUE(A->HeadOfFamily->HasDebtTo(B->HeadOfFamily.Get()));
    EXPECT_TRUE(A->RemoveDebtTowards(B));
}

TEST_F(FDebtTest, DebtNeedsTheTraditionAndTwoNormalFamilies)
{
    UFamilyBase* Emperor = MakeHeadedFamily("Emperor", EFamilyType::Emperor);
    UFamilyBase* Bandits = MakeHeadedFamily("Bandits", EFamilyType::Bandits);
    UFamilyBase* Plain = MakeHeadedFamily("Plain");
    // A holds the tradition, so these refusals come from the other side: its family type in the
    // first two cases, and being A itself in the third.
    EXPECT_FALSE(A->CanGiveDebtTo(Emperor));
    EXPECT_FALSE(A->CanGiveDebtTo(Bandits));
    EXPECT_FALSE(A->CanGiveDebtTo(A));
    EXPECT_FALSE(Plain->CanGiveDebtTo(A)) << "no lending tradition";
    EXPECT_FALSE(Plain->GiveDebtTowards(A));
    // Plain cannot give a debt but can be owed one, so only the giver needs the tradition.
    EXPECT_TRUE(A->CanGiveDebtTo(Plain));
    EXPECT_TRUE(A->HeadOfFamily->CanGiveDebtTo(Plain->HeadOfFamily.Get()));
    // A already holds Lending at this point, which shows that being able to give a debt does not
    // unlock it.
    EXPECT_FALSE(A->IsDebtUnlocked());
    auto* Visible = NewObject<UTraditionData>(GameInstance);
    Visible->EnableDebt = true;
    A->Traditions.Add(Visible);
    EXPECT_TRUE(A->IsDebtUnlocked());
    EXPECT_TRUE(A->ShouldDebtBeVisible());
}

// Two kinds of delegation let the tests tell a match by kind from a match by family. Today is 20,
// so a start delay is counted from a day other than zero.
class FForcedDelegationTest : public FAllianceTest
{
protected:
    UDelegationData* Tribute = nullptr;
    UDelegationData* Homage = nullptr;

    void SetUp() override
    {
        FAllianceTest::SetUp();
        Tribute = NewObject<UDelegationData>(GameInstance, "Tribute");
        Homage = NewObject<UDelegationData>(GameInstance, "Homage");
        SetToday(20);
    }
};

TEST_F(FForcedDelegationTest, RemovingOneOrEveryMatch)
{
    // A missing target or a missing kind is refused, and neither call leaves an entry behind, as
    // the count of 3 below shows.
    EXPECT_FALSE(A->AddForcedDelegation(nullptr, Tribute, 0, 0, nullptr));
    EXPECT_FALSE(A->AddForcedDelegation(B, nullptr, 0, 0, nullptr));
    ASSERT_TRUE(A->AddForcedDelegation(B, Tribute, 0, 5, nullptr));
    ASSERT_TRUE(A->AddForcedDelegation(B, Tribute, 0, 5, nullptr));
    UFamilyBase* C = MakeHeadedFamily("C");
    ASSERT_TRUE(A->AddForcedDelegation(C, Tribute, 0, 5, nullptr));
    EXPECT_EQ(A->ForcedDelegations.Num(), 3) << "the same obligation twice gives two entries";

    // With false as the last argument only one match goes: of the two equal entries for B one
    // remains, next to the one for C.
    EXPECT_TRUE(A->RemoveForcedDelegation(B, Tribute, false));
    EXPECT_EQ(A->ForcedDelegations.Num(), 2);
    // A null family matches any target, so this single call clears the entries for both B and C.
    EXPECT_TRUE(A->RemoveForcedDelegation(nullptr, Tribute, true)) << "every match, for any target";
    EXPECT_TRUE(A->ForcedDelegations.IsEmpty());
    EXPECT_FALSE(A->RemoveForcedDelegation(B, Tribute, true));
}

TEST_F(FForcedDelegationTest, StartDatesAndLists)
{
    // The third argument delays the start in days. Added on day 20 with a delay of 3, Tribute is
    // not due on day 22 and is due on day 23.
    A->AddForcedDelegation(B, Tribute, 3, 5, nullptr);
    A->AddForcedDelegation(B, Homage, 0, 5, nullptr);
    EXPECT_TRUE(A->ShouldForcedDelegationStart(B, Homage)) << "no delay: due on the day it is added";
    SetToday(22);
    EXPECT_FALSE(A->ShouldForcedDelegationStart(B, Tribute));
    SetToday(23);
    EXPECT_TRUE(A->ShouldForcedDelegationStart(B, Tribute));
    EXPECT_FALSE(A->ShouldForcedDelegationStart(A, Tribute));
    // A null family asks whether the kind is forced towards anyone at all.
    EXPECT_TRUE(A->IsForcedDelegation(nullptr, Tribute));
    // The result is an index into the entries in the order they were added: Tribute is 0 and
    // Homage is 1.
    EXPECT_EQ(A->FindForcedDelegation(B, Homage), 1);
    EXPECT_TRUE(A->HasForcedDelegationOfType(Homage));

    TArray<UFamilyBase*> Families;
    // B is the target of two entries but appears once in the result.
    EXPECT_TRUE(A->GetForcedDelegationFamilies(nullptr, Families));
    EXPECT_EQ(Families, TArray<UFamilyBase*>({B}));
    TArray<UDelegationData*> Kinds;
    EXPECT_TRUE(A->GetForcedDelegationTypes(B, Kinds));
    EXPECT_EQ(Kinds, TArray<UDelegationData*>({Tribute, Homage}));
    EXPECT_FALSE(A->GetForcedDelegationTypes(A, Kinds));
    // The entry exists but was added with a null delegation, so there is nothing to give back.
    EXPECT_EQ(A->GetForcedDelegationRelevantDelegation(B, Tribute), nullptr);
}

TEST_F(FForcedDelegationTest, TheReferredDelegationIsGivenOnlyWhileItRuns)
{
    auto* Running = NewObject<UDelegationBase>(GameInstance, "Running");
    A->AddForcedDelegation(B, Tribute, 0, 5, Running);
    EXPECT_EQ(A->GetForcedDelegationRelevantDelegation(B, Tribute), Running);
    EXPECT_EQ(A->GetForcedDelegationRelevantDelegation(B, Homage), nullptr) << "no entry of that kind";
    // The flag is set on the delegation itself and the entry is not touched, so the getter has to
    // look at the delegation's state each time it is asked.
    Running->Stopped = true;
    EXPECT_EQ(A->GetForcedDelegationRelevantDelegation(B, Tribute), nullptr) << "a finished delegation counts as gone";
}

// A count family whose population centre has three wedding rows for counts.
class FWeddingTest : public FAllianceTest
{
protected:
    // Row order is part of the data: when several rows match, the last one decides the cost.
    UDataTable* Table = nullptr;
    UResourceData* Gold = nullptr;

    void SetUp() override
    {
        FAllianceTest::SetUp();
        Gold = NewObject<UResourceData>(GameInstance, "Gold");
        Table = NewObject<UDataTable>(GameInstance, "WeddingCosts");
        // The table needs its row type before the first AddRow below.
        Table->RowStruct = FWeddingCost::StaticStruct();
        // The count rows follow rising population, so the last match is also the most demanding
        // one a centre satisfies.
        AddRow("Baron", EFeudalLevel::Baron, 0, 50);
        AddRow("CountSmall", EFeudalLevel::Count, 0, 100);
        AddRow("CountTown", EFeudalLevel::Count, 500, 200);
        AddRow("CountCity", EFeudalLevel::Count, 1000, 300);
        A->WeddingCost = Table;
        A->FeudalLevel = EFeudalLevel::Count;
        A->PopulationCenter = World->SpawnActor<AFiefdom>();
        // Marriage limits are counted from this day: 5 days from day 50 gives a limit of 55.
        SetToday(50);
    }

    void AddRow(const char* Name, EFeudalLevel Level, int32 Population, int32 Gold100)
    {
        FWeddingCost Row;
        Row.RequiredFeudalLevel = Level;
        Row.RequiredPopulation = Population;
        Row.Cost.Add({Gold, Gold100});
        Table->AddRow(Name, Row);
    }
};

TEST_F(FWeddingTest, TheLastMatchingRowWinsAndItsCostIsKept)
{
    FName Row;
    // The function answers twice: the row's name goes into Row, and the returned pointer is null
    // when no row matches.
    const FWeddingCost* Cost = A->GetWeddingCost(Row);
    ASSERT_NE(Cost, nullptr);
    EXPECT_EQ(Row, FName("CountSmall")) << "a small centre matches the population-0 row only";

    UCharacterBase* Groom = MakeMember("Groom", A);
    UCharacterBase* Bride = MakeMember("Bride", B);
    ASSERT_TRUE(A->AddArrangeableMarriage(Groom, Bride, 5));
    ASSERT_EQ(A->ArrangeableMarriages.Num(), 1);
    EXPECT_EQ(A->ArrangeableMarriages[0].DayLimit, 55);
    // The arrangement carries its own cost list, filled from the CountSmall row, hence one entry
    // of 100.
    ASSERT_EQ(A->ArrangeableMarriages[0].Cost.Num(), 1);
    EXPECT_EQ(A->ArrangeableMarriages[0].Cost[0].Value, 100);

    SetToday(55);
    A->DayChanged();
    EXPECT_EQ(A->ArrangeableMarriages.Num(), 1) << "still open on its day limit";
    // The limit day is inclusive, so the arrangement goes on day 56, one day past 55, and counts
    // as one failed marriage.
    SetToday(56);
    A->DayChanged();
    EXPECT_TRUE(A->ArrangeableMarriages.IsEmpty());
    EXPECT_EQ(GameInstance->DiplomacyCounters.MarriagesFailed, 1);
}

TEST_F(FWeddingTest, TheCentresPopulationPicksTheRow)
{
    auto* Centre = Cast<APopulationCenter>(A->PopulationCenter.Get());
    ASSERT_TRUE(Centre);
    const struct
    {
        int32 Population;
        // The cases sit around the thresholds. 499 misses the 500 row, 1000 meets its row exactly,
        // and 700 matches the rows for 0 and 500, of which the later wins.
        const char* Row;
    } Cases[] = {{0, "CountSmall"}, {499, "CountSmall"}, {700, "CountTown"}, {1000, "CountCity"}, {5000, "CountCity"}};
    for (const auto& Case : Cases)
    {
        Centre->Population = Case.Population;
        FName Row;
        ASSERT_NE(A->GetWeddingCost(Row), nullptr) << Case.Population;
        EXPECT_EQ(Row, FName(Case.Row)) << Case.Population;
    }
}

TEST_F(FWeddingTest, OfSeveralMatchingRowsTheLastInTheTableWins)
{
    // CountLate asks for no population and costs less than CountCity, yet it wins because it was
    // added last. Position decides, not the highest requirement or price.
    AddRow("CountLate", EFeudalLevel::Count, 0, 150);
    FName Row;
    const FWeddingCost* Cost = A->GetWeddingCost(Row);
    ASSERT_NE(Cost, nullptr);
    EXPECT_EQ(Row, FName("CountLate"));
    EXPECT_EQ(Cost->Cost[0].Value, 150);
    A->FeudalLevel = EFeudalLevel::Baron;
    EXPECT_NE(A->GetWeddingCost(Row), nullptr);
    EXPECT_EQ(Row, FName("Baron"));
}

TEST_F(FWeddingTest, NoCentreOrNoRowAddsNothingAndIsReported)
{
    UCharacterBase* Groom = MakeMember("Groom", A);
    UCharacterBase* Bride = MakeMember("Bride", B);
    // Kept before the loop because the first case sets the family's centre to null and the later
    // cases need it back.
    APopulationCenter* Centre = A->PopulationCenter.Get();
    struct FCase
    {
        const char* Name;
        APopulationCenter* Centre;
        EFeudalLevel Level;
        UDataTable* Costs;
    };
    // Each case sets all three inputs and breaks just one, so nothing carries over from the case
    // before. A duke finds no row even though baron and count rows exist, so a lower level does
    // not stand in.
    for (const FCase& Case : {FCase{"no centre", nullptr, EFeudalLevel::Count, Table}, FCase{"no row for the level", Centre, EFeudalLevel::Duke, Table},
                              FCase{"no table", Centre, EFeudalLevel::Count, nullptr}})
    {
        A->PopulationCenter = Case.Centre;
        A->FeudalLevel = Case.Level;
        A->WeddingCost = Case.Costs;
        // Errors add up over the loop, so each case compares with the count just before its own
        // call. More than one report for a case is accepted.
        const int32 Errors = GameInstance->EventCounters.ContentErrors;
        EXPECT_FALSE(A->AddArrangeableMarriage(Groom, Bride, 5)) << Case.Name;
        EXPECT_TRUE(A->ArrangeableMarriages.IsEmpty()) << Case.Name;
        EXPECT_GT(GameInstance->EventCounters.ContentErrors, Errors) << Case.Name;
    }
}

TEST_F(FWeddingTest, RemovingTakesOnlyTheLaterArrangement)
{
    UCharacterBase* Groom = MakeMember("Groom", A);
    UCharacterBase* First = MakeMember("First", B);
    UCharacterBase* Second = MakeMember("Second", B);
    A->AddArrangeableMarriage(Groom, First, 5);
    // The groom is the first character in one arrangement and the second in the other, so the
    // removal has to find him on the second side too. One call removes one arrangement.
    A->AddArrangeableMarriage(Second, Groom, 5);
    A->RemoveArrangeableMarriage(Groom);
    ASSERT_EQ(A->ArrangeableMarriages.Num(), 1);
    EXPECT_EQ(A->ArrangeableMarriages[0].Character2.Get(), First);
    // Null matches no arrangement and leaves the remaining one in place.
    A->RemoveArrangeableMarriage(nullptr);
    EXPECT_EQ(A->ArrangeableMarriages.Num(), 1);
}
