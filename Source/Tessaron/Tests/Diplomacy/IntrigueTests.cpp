/*
 * Checks how much intrigue one family builds up against another and how strongly one family fears
 * another. The fixture supplies spy family A and target F; a test changes members, traditions,
 * fiefdoms or weights and compares the resulting number. UpdateIntrigue stores its result in
 * A->Intrigue and GetIntrigue reads that entry back, so a change shows only after another update.
 * GetFear keeps its result for the day, while CalculateFear works it out anew at each call.
 */
#include "DiplomacyFixture.h"

#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Characters/MilitaryUnitData.h"
#include "Families/IntrigueSettings.h"
#include "Families/TraditionData.h"
#include "Locations/ResourceData.h"
#include "Map/Province.h"
#include "Strategy/DaySettings.h"

// Spy family A and target family F, whose fiefdom lies in one province.
class FIntrigueTest : public FDiplomacyTest
{
protected:
    UFamilyBase* A = nullptr;
    UFamilyBase* F = nullptr;
    AProvince* Province = nullptr;
    UDelegationData* Court = nullptr;

    void SetUp() override
    {
        FDiplomacyTest::SetUp();
        A = MakeHeadedFamily("A");
        F = MakeHeadedFamily("F");
        A->MaxIntrigueLevel = 10;
        auto* Seat = World->SpawnActor<AFiefdom>();
        Seat->OwnerFamilyBase = F;
        F->Fiefdom = Seat;
        Province = World->SpawnActor<AProvince>();
        Province->Fiefdom = Seat;
        Court = NewObject<UDelegationData>(GameInstance, "CourtMember");
        A->CourtMemberDelegation = Court;
        // Forty years in, a member aged 30 still gets a birthday on a positive day. LivingThere
        // counts back from the current day, so the day is set before it is called.
        SetToday(40 * UDaySettings::GetDaysInYear(GameInstance));
    }

    UCharacterBase* LivingThere(const char* Name, int32 Age)
    {
        UCharacterBase* Member = MakeMember(Name, A);
        Member->GameState = State;
        Member->Birthday = FTessaronDate(State->GetTotalDays() - Age * UDaySettings::GetDaysInYear(GameInstance));
        Member->CurrentProvince = Province;
        return Member;
    }

    // The delegation points to Court, the same object SetUp gave A as CourtMemberDelegation, and
    // to F as the other family. Member keeps its CurrentProvince, so it is both at court and in
    // the province.
    void AtCourt(UCharacterBase* Member)
    {
        auto* Delegation = NewObject<UDelegationBase>(GameInstance);
        Delegation->DelegationData = Court;
        Delegation->OtherFamilyBase = F;
        Delegation->TriggeredDayLimitReached = true;
        Member->Delegation = Delegation;
    }

    UTraditionData* Tradition(int32 ToSelf, int32 ToOthers)
    {
        auto* Data = NewObject<UTraditionData>(GameInstance);
        Data->IntrigueModifierToSelf = ToSelf;
        Data->IntrigueModifierToOthers = ToOthers;
        return Data;
    }
};

TEST_F(FIntrigueTest, MembersInTheProvinceAndAnAdultCourtMemberCountOneAndThree)
{
    LivingThere("Resident", 30);
    AtCourt(LivingThere("Courtier", 30));
    A->UpdateIntrigue(F);
    // 1 for the resident plus 3 for the courtier, who lives in the province as well but gets no
    // further point for it.
    EXPECT_EQ(A->GetIntrigue(F), 4);

    AtCourt(LivingThere("Page", 8));
    A->UpdateIntrigue(F);
    // 1 + 3 + 2: the second update recounts everyone and replaces the stored 4.
    EXPECT_EQ(A->GetIntrigue(F), 6) << "a child at court counts two";
    ASSERT_EQ(A->Intrigue.Num(), 1) << "the entry is updated, not added again";
}

TEST_F(FIntrigueTest, TheStoredLevelStaysWithinItsBounds)
{
    auto* Wider = Tradition(0, 0);
    A->MaxIntrigueLevel = 3;
    // Wider is both held and listed here, which raises the cap from 3 to 4. The other tradition is
    // not listed; its modifier of 5 takes the level over the cap, so 4 is stored.
    A->MaxIntrigueLevelTraditions = {Wider};
    A->Traditions = {Wider, Tradition(0, 5)};
    EXPECT_EQ(A->GetMaxIntrigueLevel(), 4);
    A->UpdateIntrigue(F);
    EXPECT_EQ(A->Intrigue[0].IntrigueLevel, 4);

    // The modifiers -2 and -1 meet no member points that could offset them, so the level would be
    // negative and is held at 0.
    A->Traditions = {Tradition(0, -2)};
    F->Traditions = {Tradition(-1, 0)};
    A->UpdateIntrigue(F);
    EXPECT_EQ(A->Intrigue[0].IntrigueLevel, 0);
}

TEST_F(FIntrigueTest, NoEntryMeansNoIntrigueAndTheFamilyItselfIsLeftAlone)
{
    LivingThere("Resident", 30);
    EXPECT_EQ(A->GetIntrigue(F), 0) << "never updated";
    EXPECT_EQ(A->GetIntrigue(nullptr), 0);
    A->UpdateIntrigue(A);
    EXPECT_TRUE(A->Intrigue.IsEmpty());
    EXPECT_EQ(A->FindIntrigueIndex(F->FamilyData), INDEX_NONE);
    A->UpdateIntrigue(F);
    EXPECT_EQ(A->FindIntrigueIndex(F->FamilyData), 0);
}

TEST_F(FIntrigueTest, FearOfFamiliesWithoutFiefdomsAndItsDayCache)
{
    UFamilyBase* Landless = MakeHeadedFamily("Landless");
    // A has no fiefdom yet either, so the 100 shows that the other family's missing fiefdom
    // decides before one's own.
    EXPECT_EQ(A->GetFear(Landless), 100) << "a family without fiefdom is feared at most";
    EXPECT_EQ(A->GetFear(F), -100) << "a family without its own fiefdom fears least";

    auto* Seat = World->SpawnActor<AFiefdom>();
    A->Fiefdom = Seat;
    EXPECT_EQ(A->GetFear(F), -100) << "cached for the day";
    // The day does not advance in this test, so the stored value has to be dropped by hand before
    // a changed base can show.
    A->CachedFearValues.Empty();
    A->Fear_Base = 250.f;
    EXPECT_EQ(A->GetFear(F), 100) << "the sum is capped";
    A->CachedFearValues.Empty();
    A->Fear_Base = 12.9f;
    EXPECT_EQ(A->GetFear(F), 12) << "truncated towards zero";
}

TEST_F(FIntrigueTest, FearTraditionTermsAddTheirValues)
{
    A->Fiefdom = World->SpawnActor<AFiefdom>();
    auto* Fierce = Tradition(0, 0);
    auto* Timid = Tradition(0, 0);
    F->Traditions = {Fierce};
    A->Traditions = {Timid};
    A->Fear_OthersTraditions = {{Fierce, 15.f}};
    A->Fear_MyTraditions = {{Timid, 5.f}};
    // 15 because F holds Fierce plus 5 because A holds Timid; the two lists are matched against
    // different families.
    EXPECT_EQ(A->CalculateFear(F), 20);
}

namespace
{
// The day's figures of one resource as a fiefdom reports them, in hundredths.
void SetDayFigures(AFiefdom* Seat, UResourceData* Resource, int32 Production, int32 Surplus)
{
    Seat->Resources = {FResourceValue{Resource, 0}};
    for (FCachedResource* Cache : {&Seat->CachedResourcesProduction, &Seat->CachedStockpile})
    {
        // One slot per cache means that Resource->Index must be 0. The slot has to exist before
        // Store writes to it.
        Cache->Cache.SetNum(1);
    }
    Seat->CachedResourcesProduction.Store(Resource->Index, Production);
    Seat->CachedStockpile.Store(Resource->Index, Surplus);
}
} // namespace

TEST_F(FIntrigueTest, FearWeighsPopulationUnitsProductionAndStockByTheirBounds)
{
    struct FCase
    {
        const char* What;
        int32 TheirPopulation, OurPopulation, TheirUnits;
        int32 TheirProduction, OurProduction, TheirSurplus, OurSurplus;
        float MinFromRelation;
        int32 Expected;
    };
    // With the weights set below, (30 - 10) * 0.5 = 10 and (10 - 15) * 0.5 = -2.5, cut to -2. 750
    // hundredths are 7 whole units, times 2 is 14; 250 are 2 units, times 4 is 8. Uncapped, 5000
    // would give 50 * 2 = 100 instead of 30. The last row adds 10 + 6 + 14 + 8 = 38.
    const FCase Cases[] = {
        {"nothing differs", 10, 10, 0, 0, 0, 0, 0, -100.f, 0},
        {"a larger population", 30, 10, 0, 0, 0, 0, 0, -100.f, 10},
        {"a smaller population, truncated towards zero", 10, 15, 0, 0, 0, 0, 0, -100.f, -2},
        {"unlocked units", 10, 10, 2, 0, 0, 0, 0, -100.f, 6},
        {"production in whole units", 10, 10, 0, 750, 0, 0, 0, -100.f, 14},
        {"less than a unit of production", 10, 10, 0, 99, 0, 0, 0, -100.f, 0},
        {"production capped above", 10, 10, 0, 5000, 0, 0, 0, -100.f, 30},
        {"production capped below", 10, 10, 0, 0, 5000, 0, 0, -100.f, -30},
        {"stock in whole units", 10, 10, 0, 0, 0, 250, 0, -100.f, 8},
        {"stock capped above", 10, 10, 0, 0, 0, 900, 0, -100.f, 10},
        {"stock capped below", 10, 10, 0, 0, 0, 0, 1000, -100.f, -10},
        {"the relation's lower bound", 10, 10, 0, 0, 0, 0, 0, 5.f, 5},
        {"everything at once", 30, 10, 2, 750, 0, 250, 0, -100.f, 38},
    };
    auto* Grain = NewObject<UResourceData>(GameInstance, "Grain");
    Grain->Index = 0;
    auto* Ours = World->SpawnActor<AFiefdom>();
    Ours->OwnerFamilyBase = A;
    A->Fiefdom = Ours;
    AFiefdom* Theirs = F->Fiefdom.Get();
    A->Fear_PopulationWeight = 0.5f;
    A->Fear_ArmyUnitsUnlocked = 3.f;
    A->Fear_ResourceProduction = {{Grain, 2.f}};
    A->Fear_MaxFromProduction = 30.f;
    A->Fear_ResourceStockpile = {{Grain, 4.f}};
    A->Fear_MaxFromStockpile = 10.f;
    auto* Armoury = Tradition(0, 0);
    F->Traditions = {Armoury};
    for (const FCase& Case : Cases)
    {
        Theirs->Population = Case.TheirPopulation;
        Ours->Population = Case.OurPopulation;
        // One tradition object serves all rows, so the previous row's units must go before new
        // ones are added. Two units at 3 each give 6.
        Armoury->UnlockedMilitaryUnits.Reset();
        for (int32 Unit = 0; Unit < Case.TheirUnits; ++Unit)
        {
            Armoury->UnlockedMilitaryUnits.Add(NewObject<UMilitaryUnitData>(GameInstance));
        }
        SetDayFigures(Theirs, Grain, Case.TheirProduction, Case.TheirSurplus);
        SetDayFigures(Ours, Grain, Case.OurProduction, Case.OurSurplus);
        A->Fear_MinFromRelation = Case.MinFromRelation;
        EXPECT_EQ(A->CalculateFear(F), Case.Expected) << Case.What;
    }
    // The last row's figures still stand, so 38 must come out again; this check depends on that
    // row staying last.
    A->Fear_ResourceProduction.Add(nullptr, 2.f);
    EXPECT_EQ(A->CalculateFear(F), 38) << "an unset resource in the weights is passed over";
}

// Runs without the fixture, so the getter has to work with no world set up by the test.
TEST(IntrigueSettings, OneObjectForTheRun)
{
    UIntrigueSettings* First = UIntrigueSettings::GetIntrigueSettings();
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(UIntrigueSettings::GetIntrigueSettings(), First);
}
