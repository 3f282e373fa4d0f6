/*
 * Checks the resource bookkeeping of a delegation between two families with a seat each. Amounts
 * are stored as whole hundredths of a unit, and several functions take a flag that chooses between
 * hundredths and units. Goods pass from a family's stock into the delegation's savings, from there
 * into a caravan, and back to a stock when something is returned or refused. The tests follow the
 * numbers through these places and check both ends, so that nothing is lost or created on the way.
 */
#include "CharacterTestFixture.h"
#include "CharacterTestTypes.h"

#include "Characters/DelegationData.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"

#include <utility>
#include <vector>

namespace
{
using FPairs = std::vector<std::pair<const UResourceData*, int32>>;

// Turns a list into pairs that can be compared in one step. Order counts, so the expected entries
// must stand in the same order as the list.
FPairs Pairs(const TArray<FResourceValue>& List)
{
    FPairs Out;
    for (const FResourceValue& Entry : List)
    {
        Out.emplace_back(Entry.Resource, Entry.Value);
    }
    return Out;
}

// A delegation from Home (seat with 1000 grain) to Away (seat with 1000 grain), its kind named
// "Caravan", in a campaign without the player.
class FDelegationResourceTest : public FCharacterTest
{
protected:
    UResourceData* Grain = nullptr;
    UResourceData* Wood = nullptr;
    UFamilyBase* Home = nullptr;
    UFamilyBase* Away = nullptr;
    UCountingDelegation* Delegation = nullptr;

    void SetUp() override
    {
        FCharacterTest::SetUp();
        Grain = NewObject<UResourceData>(GameInstance, "Grain");
        // The indices follow the order in which MakeSeatedFamily lists the resources, Grain at 0
        // and Wood at 1. Keep the two in step.
        Grain->Index = 0;
        Wood = NewObject<UResourceData>(GameInstance, "Wood");
        Wood->Index = 1;
        Home = MakeSeatedFamily("Home");
        Away = MakeSeatedFamily("Away");
        Delegation = NewObject<UCountingDelegation>(GameInstance);
        Delegation->FamilyBase = Home;
        Delegation->OtherFamilyBase = Away;
        // The target building is Away's castle, whose CachedLocation leads to Away's seat.
        Delegation->BuildingData = Away->Fiefdom->GetCastle();
    }
    // Links family, seat and castle in both directions: the seat knows its owner, the family its
    // fiefdom and the castle its location. Stock is then read and changed through the family's
    // fiefdom.
    UFamilyBase* MakeSeatedFamily(const FString& Name)
    {
        UFamilyBase* Family = MakeFamily(Name);
        auto* Seat = World->SpawnActor<AFiefdom>();
        Seat->OwnerFamilyBase = Family;
        Seat->Resources = {{Grain, 1000}, {Wood, 0}};
        auto* Castle = NewObject<UCastleData>(Seat);
        Castle->CachedLocation = Seat;
        Seat->Castle = Castle;
        Family->Fiefdom = Seat;
        return Family;
    }
    // Returns hundredths, so a fresh seat has 1000, which is 10 units of grain.
    int32 Stock(UFamilyBase* Family, UResourceData* Resource) const { return Family->Fiefdom->GetResourceAsInternalValue(Resource); }
    UCaravanBase* GiveCaravan()
    {
        auto* Caravan = NewObject<UCaravanBase>(GameInstance);
        Delegation->Caravan = Caravan;
        return Caravan;
    }
};

TEST_F(FDelegationResourceTest, AmountsAreReadInUnitsAndSetFromUnitsByFloor)
{
    Delegation->SetMyResources({{Grain, 250}});
    Delegation->SetWantedResources({{Wood, 75}});
    // Starts at a value that no lookup should give, so the 0 for an unlisted resource shows that
    // the output was really written.
    float Value = -1.f;
    Delegation->GetMyResource("Grain", Value);
    EXPECT_FLOAT_EQ(Value, 2.5f);
    Delegation->GetWantedResource("Grain", Value);
    EXPECT_FLOAT_EQ(Value, 0.f) << "not listed";
    Delegation->GetPlayerResourceToTake("Grain", Value);
    EXPECT_FLOAT_EQ(Value, 2.5f) << "the sender is not the player: the player takes what the sender gives";

    // 1.239 units are 123.9 hundredths, and the fraction is cut off to give 123.
    Delegation->SetMyResource("Grain", 1.239f);
    EXPECT_EQ(Delegation->MyResources[0].Value, 123);
    EXPECT_EQ(Delegation->OriginalMyResources[0].Value, 250) << "the original list keeps what was set";
    Grain->ClampMax = true;
    // Max is in units: 7 is limited to 1, which is stored as 100.
    Grain->Max = 1;
    Delegation->SetMyResource("Grain", 7.f);
    EXPECT_EQ(Delegation->MyResources[0].Value, 100);
    Grain->ClampMax = false;

    // The first flag selects the sender's savings (true) or the other family's (false), the last
    // one hundredths (true) or units. The 250 saved here read as 250 or, rounded down, as 2.
    Delegation->AddSavedResource(true, Grain, 250, true);
    EXPECT_EQ(Delegation->GetSavedResource(true, Grain, false), 2);
    EXPECT_EQ(Delegation->GetSavedResource(true, Grain, true), 250);
    EXPECT_EQ(Delegation->GetSavedResource(false, Grain, true), 0);
}

TEST_F(FDelegationResourceTest, SharesPerTripAndPerDay)
{
    Delegation->SetWantedResources({{Grain, 1000}});
    // The sum is divided by trips first and by days second: 1000 over 2 trips is 500 each, and
    // over 5 days that is 100 a day.
    Delegation->Duration = 2;
    Delegation->DurationBetweenLocations = 5.f;
    TArray<FResourceValue> Out;
    EXPECT_FALSE(Delegation->GetResourcesForOneDay(Home, true, Out, 1)) << "before the trade started";
    EXPECT_TRUE(Out.IsEmpty());
    Delegation->TradeStarted = true;
    ASSERT_TRUE(Delegation->GetResourcesForOneDay(Home, true, Out, 1));
    EXPECT_EQ(Out[0].Value, 100);
    ASSERT_TRUE(Delegation->GetResourcesForOneTrip(Home, true, Out));
    EXPECT_EQ(Out[0].Value, 500);
    EXPECT_EQ(Delegation->GetResourcePerDay(Home, Grain, true, true), 100);
    // What Home receives is what Away spends, so the same 500 per trip is found from the other
    // side. The last flag asks for units, hence 5.
    EXPECT_EQ(Delegation->GetResourceForOneTrip(Away, Grain, false, false), 5) << "the other family spends what the sender wants";
    // A family that is neither sender nor target has no share, and the call returns false.
    EXPECT_FALSE(Delegation->GetResourcesForOneDay(MakeFamily("Outsider"), true, Out, 1));

    // Without a known round trip (a send to a character has none) there is no day's share.
    for (const float Days : {0.f, -2.f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()})
    {
        Delegation->DurationBetweenLocations = Days;
        EXPECT_EQ(Delegation->GetResourcePerDay(Home, Grain, true, true), 0) << Days;
        ASSERT_TRUE(Delegation->GetResourcesForOneDay(Home, true, Out, 1)) << Days;
        EXPECT_EQ(Out[0].Value, 0) << Days;
    }
    // With no trips left there is nothing to divide by, and the share is 0 again.
    Delegation->Duration = 0;
    EXPECT_EQ(Delegation->GetResourcePerDay(Home, Grain, true, true), 0);

    // The trade list per trip: empty for a delegation that makes no trips.
    GiveCaravan();
    Delegation->SetMyResources({{Wood, 900}});
    Delegation->OriginalDuration = 0;
    // Filled beforehand to show that the call empties the list it is given and does not just leave
    // it alone.
    Out = {{Grain, 1}};
    Delegation->GetMyTradeResources(Out);
    EXPECT_TRUE(Out.IsEmpty());
    // The per-trip amount uses the original number of trips, not the remaining Duration, which is
    // 0 here: 900 over 4 is 225.
    Delegation->OriginalDuration = 4;
    Delegation->GetMyTradeResources(Out);
    ASSERT_EQ(Out.Num(), 1);
    EXPECT_EQ(Out[0].Value, 225);
}

TEST_F(FDelegationResourceTest, ScalingReducingAndTakingKeepTheirLimits)
{
    Delegation->SetMyResources({{Grain, 101}, {Wood, 1}});
    EXPECT_FALSE(Delegation->ScalePlayerResources(0.5f)) << "no player involved";
    EXPECT_EQ(Delegation->MyResources.Num(), 2);
    // Half of 101 is 50.5 and becomes 50. Half of 1 rounds down to 0, so the wood entry is
    // dropped.
    ASSERT_TRUE(Delegation->ScaleResourcesForFamily(Home, 0.5f));
    ASSERT_EQ(Delegation->MyResources.Num(), 1);
    EXPECT_EQ(Delegation->MyResources[0].Value, 50);

    // The false flag selects the wanted list, which nobody has filled yet.
    EXPECT_TRUE(Delegation->ReduceResources({{Grain, 30}}, false)) << "an empty list counts as reduced";
    Delegation->SetWantedResources({{Grain, 20}, {Wood, 40}});
    // An entry is reduced only if it covers the whole amount: 20 grain cannot give 30, so it stays
    // at 20 and the call returns false.
    EXPECT_FALSE(Delegation->ReduceResources({{Grain, 30}}, false));
    EXPECT_EQ(Delegation->WantedResources[0].Value, 20);
    // One entry that can be reduced is enough for true. The wood is used up and its entry goes,
    // while the grain again falls short and is kept.
    EXPECT_TRUE(Delegation->ReduceResources({{Grain, 30}, {Wood, 40}}, false));
    EXPECT_EQ(Pairs(Delegation->WantedResources), (FPairs{{Grain, 20}}));

    struct FTakeCase
    {
        int32 Saved;
        bool Taken;
        int32 Left;
    };
    // Taking 2 units needs 200 hundredths: 250 leaves 50, 150 is refused and left untouched, and
    // 200 is used up exactly.
    for (const FTakeCase& Case : {FTakeCase{250, true, 50}, FTakeCase{150, false, 150}, FTakeCase{200, true, 0}})
    {
        Delegation->MySavedResources = {{Grain, Case.Saved}};
        EXPECT_EQ(Delegation->TakeSavedResource(true, Grain, 2, false), Case.Taken) << Case.Saved;
        EXPECT_EQ(Delegation->GetSavedResource(true, Grain, true), Case.Left) << Case.Saved;
    }
    EXPECT_TRUE(Delegation->MySavedResources.IsEmpty()) << "an entry that reaches 0 goes";
}

TEST_F(FDelegationResourceTest, SavingADayTakesNoMoreThanTheStockAndTheRoundTrip)
{
    Delegation->DurationBetweenLocations = 3.f;
    // A round trip of 3 days limits the savings to 3 daily shares. The stock goes 900, 800, 700
    // and stays at 700 on the fourth day.
    for (int32 Day = 1; Day <= 4; ++Day)
    {
        Delegation->SaveResourcesForDay({{Grain, 100}}, {});
        EXPECT_EQ(Stock(Home, Grain), 1000 - 100 * FMath::Min(Day, 3)) << Day;
    }
    EXPECT_EQ(Delegation->GetSavedResource(true, Grain, true), 300);

    // The savings are at their limit of 300. They are cleared so that the next call is held back
    // by the stock alone.
    Delegation->MySavedResources.Reset();
    Home->Fiefdom->Resources[0].Value = 40;
    // Home has only 40 of the 100 asked for, so 40 is saved and the stock ends at 0, not below.
    // Away can cover its 70 in full.
    Delegation->SaveResourcesForDay({{Grain, 100}}, {{Grain, 70}});
    EXPECT_EQ(Delegation->GetSavedResource(true, Grain, true), 40);
    EXPECT_EQ(Stock(Home, Grain), 0);
    EXPECT_EQ(Delegation->GetSavedResource(false, Grain, true), 70) << "the target's share";
    EXPECT_EQ(Stock(Away, Grain), 930);
}

TEST_F(FDelegationResourceTest, ReturnedSavingsComeBackToTheHundredth)
{
    // Most of these are not whole units, so a return that rounded down to units would give back
    // nothing for 57 and only 4300 for 4321.
    for (const int32 Saved : {1, 30, 57, 99, 4321, 9999, 10000})
    {
        Home->Fiefdom->Resources[0].Value = 0;
        // Away starts with 5 so that adding to the stock can be told from overwriting it.
        Away->Fiefdom->Resources[0].Value = 5;
        Delegation->MySavedResources = {{Grain, Saved}};
        Delegation->OtherSavedResources = {{Grain, Saved}};
        Delegation->ReturnSavedResources();
        EXPECT_EQ(Stock(Home, Grain), Saved);
        EXPECT_EQ(Stock(Away, Grain), 5 + Saved);
        EXPECT_TRUE(Delegation->MySavedResources.IsEmpty());
        EXPECT_TRUE(Delegation->OtherSavedResources.IsEmpty());
    }
}

TEST_F(FDelegationResourceTest, MovingBetweenFamiliesTakesWhatTheSourceHas)
{
    // Home gives the 1000 grain it has instead of 1500, and no wood because it has none. Moving
    // something is enough for true.
    EXPECT_TRUE(Delegation->MoveResourcesTo(Home, Away, {{Grain, 1500}, {Wood, 10}}));
    EXPECT_EQ(Stock(Home, Grain), 0);
    EXPECT_EQ(Stock(Away, Grain), 2000);
    EXPECT_FALSE(Delegation->MoveResourcesTo(Home, Away, {{Grain, 5}})) << "nothing left to move";
    EXPECT_FALSE(Delegation->MoveResourcesTo(Home, nullptr, {{Grain, 5}}));
}

TEST_F(FDelegationResourceTest, TheCaravanLoadsFromSavingsThenAllOrNothingFromTheLocation)
{
    ALocationBase* Seat = Home->Fiefdom.Get();
    TArray<FResourceValue> Left;
    EXPECT_FALSE(Delegation->UseResourcesForCaravan(true, Seat, {{Grain, 10}}, Left)) << "no caravan";
    UCaravanBase* Caravan = GiveCaravan();

    Delegation->MySavedResources = {{Grain, 300}};
    // The savings are used first: 200 of the 300 go into the caravan, and the seat is not touched.
    ASSERT_TRUE(Delegation->UseResourcesForCaravan(true, Seat, {{Grain, 200}}, Left));
    EXPECT_TRUE(Left.IsEmpty());
    EXPECT_EQ(Stock(Home, Grain), 1000) << "covered by the savings";
    EXPECT_EQ(Delegation->GetSavedResource(true, Grain, true), 100);
    EXPECT_EQ(Pairs(Caravan->Resources), (FPairs{{Grain, 200}}));

    ASSERT_TRUE(Delegation->UseResourcesForCaravan(true, Seat, {{Grain, 400}}, Left));
    EXPECT_EQ(Stock(Home, Grain), 700) << "the savings' 100, then 300 from the stock";
    EXPECT_EQ(Pairs(Caravan->Resources), (FPairs{{Grain, 600}}));

    // The stock cannot cover the wood: nothing is taken from it, and the caravan hands its load over.
    Delegation->MySavedResources = {{Grain, 50}};
    EXPECT_FALSE(Delegation->UseResourcesForCaravan(true, Seat, {{Grain, 50}, {Wood, 1}}, Left));
    EXPECT_EQ(Pairs(Left), (FPairs{{Wood, 1}}));
    // The seat gets the whole load, 600 from before plus the 50 just loaded from savings, which
    // makes 1350. Left names only the part that could not be covered.
    EXPECT_EQ(Stock(Home, Grain), 700 + 650);
    EXPECT_TRUE(Caravan->Resources.IsEmpty()) << "what it gave is no longer in the caravan";
}

TEST_F(FDelegationResourceTest, TheListTextHasOneLinePerEntry)
{
    const FText Text = UDelegationBase::GenerateResourceListText({{Grain, 199}, {Wood, 1200}}, FText::FromString("{Value} {Resource}"));
    // Values are shown in whole units rounded down, 199 as 1 and 1200 as 12. Each line ends with a
    // line break, the last one too, and the resource is written as a tag with its object name.
    EXPECT_EQ(Text.ToString(), "1 <resource name=\"Grain\"/>\r\n12 <resource name=\"Wood\"/>\r\n");
    EXPECT_TRUE(UDelegationBase::GenerateResourceListText({}, FText::FromString("{Value}")).IsEmpty());
}
} // namespace
