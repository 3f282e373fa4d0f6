/*
 * Checks rules of the running campaign that need little of its content: trade interests, skill
 * display, stored resource amounts, a family's use for a resource, and vassal lists. The fixture
 * runs the whole start before each of its tests and keeps the controller, which also serves as the
 * outer of the objects a test makes. The recording classes stand in for families, characters and
 * fiefdoms, so each test sets exactly the inputs its rule reads. The resource amounts need no
 * campaign and use a plain TEST.
 */
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/ResourceData.h"
#include "StartTestTypes.h"
#include "StrategyStartFixture.h"

#include <gmock/gmock.h>

#include <limits>

namespace
{
class StrategyServices : public StrategyStart
{
protected:
    AStrategyPlayerController* Start = nullptr;

    void SetUp() override
    {
        // The base fixture has to set up first; the controller is taken only after the start has
        // run, and a start that did not finish fails here rather than in a test.
        StrategyStart::SetUp();
        RunUntilStarted();
        Start = Controller();
        ASSERT_TRUE(Start && Start->IsFullyInitialized());
    }
    template <typename T> T* Make() { return NewObject<T>(Start); }
};
} // namespace

TEST_F(StrategyServices, TradeInterestFlagsChangeOnceAndAnnounceEachCall)
{
    UResourceData* Grain = Make<UResourceData>();
    UResourceData* Iron = Make<UResourceData>();
    UStartTestListener* Listener = Make<UStartTestListener>();
    Start->OnValuesChanged.AddDynamic(Listener, &UStartTestListener::OnChanged);

    // Nothing wanted, everything for sale.
    EXPECT_FALSE(Start->GetIsInterstedInBuying(Grain));
    EXPECT_TRUE(Start->GetIsInterstedInSelling(Grain));

    // Passing true records interest in buying and false removes it. Buying keeps a list of wanted
    // resources while selling keeps a list of refused ones, which is why the two defaults differ.
    // Repeating a call must not add a second entry.
    Start->SetNotInterestedInBuying(Grain, true);
    Start->SetNotInterestedInBuying(Grain, true);
    EXPECT_EQ(Start->InterestedBuying.Num(), 1);
    EXPECT_TRUE(Start->GetIsInterstedInBuying(Grain));
    EXPECT_FALSE(Start->GetIsInterstedInBuying(Iron));
    Start->SetNotInterestedInBuying(Grain, false);
    EXPECT_FALSE(Start->GetIsInterstedInBuying(Grain));

    Start->SetNotInterestedInSelling(Iron, false);
    Start->SetNotInterestedInSelling(Iron, false);
    EXPECT_EQ(Start->NotInterestedSelling.Num(), 1);
    EXPECT_FALSE(Start->GetIsInterstedInSelling(Iron));
    Start->SetNotInterestedInSelling(Iron, true);
    EXPECT_TRUE(Start->GetIsInterstedInSelling(Iron));
    // Three buying and three selling calls make six, so the two repeated calls that changed
    // nothing are announced as well.
    EXPECT_EQ(Listener->Changes, 6);

    // Removes the bindings of this one listener, so the next change leaves the count at 6; the
    // variant without an argument is checked the same way after binding again.
    Start->ClearAllEvents(Listener);
    Start->SetNotInterestedInBuying(Iron, true);
    EXPECT_EQ(Listener->Changes, 6);
    Start->OnValuesChanged.AddDynamic(Listener, &UStartTestListener::OnChanged);
    Start->ClearAllEventsFromAll();
    Start->SetNotInterestedInBuying(Iron, false);
    EXPECT_EQ(Listener->Changes, 6);
}

TEST_F(StrategyServices, ShowingSkillsRefreshesThePlayersMembersOnlyOnAChange)
{
    UStartTestFamily* Family = Make<UStartTestFamily>();
    UStartTestCharacter* Head = Make<UStartTestCharacter>();
    UStartTestCharacter* Heir = Make<UStartTestCharacter>();
    Family->Members = {Head, Heir};
    Start->PlayerFamilyBase = Family;

    // Skills are not shown at first, so this call changes nothing and refreshes nobody. Of the
    // four calls only the second and the last switch the flag, which brings each member to two
    // refreshes.
    Start->EnableShowSkills(false);
    EXPECT_EQ(Head->Refreshes, 0);
    Start->EnableShowSkills(true);
    EXPECT_TRUE(Start->ShowSkills);
    EXPECT_EQ(Head->Refreshes, 1);
    EXPECT_EQ(Heir->Refreshes, 1);
    Start->EnableShowSkills(true);
    EXPECT_EQ(Head->Refreshes, 1);
    Start->EnableShowSkills(false);
    EXPECT_EQ(Heir->Refreshes, 2);
}

TEST(StrategyResourceValue, WholeUnitsAreStoredAsHundredthsWithinTheResourcesClamps)
{
    struct FCase
    {
        const char* Name;
        int32 Value;
        bool ClampMin;
        int32 Min;
        bool ClampMax;
        int32 Max;
        int32 Stored;
    };
    constexpr int32 Big = std::numeric_limits<int32>::max();
    // Amounts are stored times 100 and limits are given in whole units: 5 with a maximum of 3
    // stores 300. A limit counts only when its flag is set, so the plain row keeps 500 despite a
    // Max of 0. Big times 100 would wrap to -100 in 32 bits; the expected result is the lowest
    // int32 instead, which a minimum can still raise. A maximum of Big that wrapped to -100 would
    // likewise turn 7 into -100 instead of 700.
    const FCase Cases[] = {
        {"plain", 5, false, 0, false, 0, 500},
        {"above the maximum", 5, false, 0, true, 3, 300},
        {"below the minimum", -2, true, 1, false, 0, 100},
        {"inside both", 2, true, 1, true, 3, 200},
        {"a hundredfold value out of range", Big, false, 0, false, 0, std::numeric_limits<int32>::min()},
        {"out of range, raised to a huge minimum", Big, true, Big, false, 0, Big},
        {"a huge maximum does not wrap", 7, false, 0, true, Big, 700},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        UResourceData* Resource = NewObject<UResourceData>();
        Resource->ClampMin = Case.ClampMin;
        Resource->Min = Case.Min;
        Resource->ClampMax = Case.ClampMax;
        Resource->Max = Case.Max;
        FResourceValue Value{Resource, 0};
        UResourceData::SetResourceValue(Value, Case.Value);
        EXPECT_EQ(Value.Value, Case.Stored);
    }
    // With no resource set there are no limits to apply, but the factor of 100 still holds.
    FResourceValue Unbound;
    UResourceData::SetResourceValue(Unbound, 3);
    EXPECT_EQ(Unbound.Value, 300);
}

TEST_F(StrategyServices, AFamilyHasNoUseForAResourceOnlyWhenEveryConditionHolds)
{
    // The defaults describe a family without any use for the resource. Each row but the first and
    // the last breaks a single condition, so a failure names the condition that was missed.
    struct FCase
    {
        const char* Name;
        bool FixedPrice = false;
        bool Player = false;
        bool Fiefdom = true;
        int32 Consumption = 0;
        bool CanProduce = true;
        bool HasPlan = false;
        bool NoUse = true;
    };
    const FCase Cases[] = {
        {"no use"},
        {"a fixed price", true, false, true, 0, true, false, false},
        {"the player's family", false, true, true, 0, true, false, false},
        {"no fiefdom", false, false, false, 0, true, false, false},
        {"consumed", false, false, true, 1, true, false, false},
        {"not produced", false, false, true, 0, false, false, false},
        {"planned for", false, false, true, 0, true, true, false},
        {"a negative consumption counts as none", false, false, true, -5, true, false, true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        UResourceData* Resource = Make<UResourceData>();
        Resource->UseFixedPrice = Case.FixedPrice;
        UStartTestFamily* Family = Make<UStartTestFamily>();
        Family->bIsPlayer = Case.Player;
        Family->HasPlan = Case.HasPlan;
        if (Case.Fiefdom)
        {
            AStartTestFiefdom* Home = Start->GetWorld()->SpawnActor<AStartTestFiefdom>();
            // The test fiefdom returns this number only when asked without trade, with the army
            // and in internal units. Other combinations get -12345, which counts as no
            // consumption, so the "consumed" row would fail.
            Home->Consumption = Case.Consumption;
            Home->CanProduce = Case.CanProduce;
            Family->Fiefdom = Home;
        }
        EXPECT_EQ(Family->CheckHasNoUseForResource(Resource), Case.NoUse);
    }
}

TEST_F(StrategyServices, VassalsFollowTheirOverlordsAndNoFamilyBecomesItsOwnVassal)
{
    auto* Instance = Cast<UTessaron_GameInstance>(GEngine->GameInstance);
    ASSERT_TRUE(Instance);
    UStartTestFamily* Duke = Make<UStartTestFamily>();
    UStartTestFamily* Count = Make<UStartTestFamily>();
    UStartTestFamily* Baron = Make<UStartTestFamily>();
    UStartTestFamily* Proud = Make<UStartTestFamily>();
    Count->Overlord = Duke;       // listed by the wrong family
    Baron->Overlord = Count;      // already listed: stays once
    Proud->Overlord = Proud;      // a save or mod may say so
    Baron->Vassals = {Count};
    Count->Vassals = {Baron};
    Instance->Families = {Duke, Count, Baron, Proud};

    // The Overlord pointers decide and the lists follow them: Duke gains Count, Baron loses Count,
    // and Count keeps Baron without a second entry. Proud names itself as overlord and must end up
    // in no list, its own included.
    Instance->FixupVassals();
    ASSERT_EQ(Duke->Vassals.Num(), 1);
    EXPECT_EQ(Duke->Vassals[0].Get(), Count);
    EXPECT_TRUE(Baron->Vassals.IsEmpty());
    ASSERT_EQ(Count->Vassals.Num(), 1);
    EXPECT_EQ(Count->Vassals[0].Get(), Baron);
    EXPECT_TRUE(Proud->Vassals.IsEmpty());
    // The game instance belongs to the engine, not to this test, so it must not keep the families
    // made here.
    Instance->Families.Reset();
}
