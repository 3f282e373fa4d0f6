/*
 * Tests what a location and its professions answer about themselves: what a day makes and uses,
 * which rows are built, what a row unlocks, how relevancy is judged, and which texts and links
 * follow. A shared fixture puts two rows in the table, a built Stall that turns wood into wealth
 * and an unbuilt Yard that makes wood, and most tests hang them on slots of one home location.
 * Slots go in before Start, and the queries then run on the started location. Internal amounts are
 * hundredths of a unit, so 3000 means 30.
 */
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/MilitaryUnitData.h"
#include "EconomyFixture.h"
#include "Map/Province.h"
#include "Misc/FatalError.h"

#include <gtest/gtest.h>

namespace
{
// gtest makes a new fixture object for each test and runs SetUp on it, so a change such as an
// extra built index or a cleared owner stays inside its own test.
class ProfessionQueries : public FEconomyTest
{
protected:
    UFamilyBase* Player = nullptr;
    AEconomyTestCenter* Home = nullptr;

    void SetUp() override
    {
        FEconomyTest::SetUp();
        Player = MakeFamily("Player", true);
        // Home is spawned but not started here, because its slots differ by test: a test that uses
        // it adds them first and then calls Start.
        Home = SpawnLocation("Home", Player);
        // The first list is what a row makes and the second what it uses, per worker and in
        // hundredths, so 100 is one unit. The last argument, false for the Yard, leaves the row
        // unbuilt, which lets the tests tell built rows from merely listed ones.
        AddRow("Stall", {FResourceValue{Wealth, 100}}, {FResourceValue{Wood, 100}});
        AddRow("Yard", {FResourceValue{Wood, 100}}, {}, false);
    }

    // A handle carries just the table and a row name, so a misspelt name does not show here but
    // when the row is looked up.
    FDataTableRowHandle Handle(const char* Name) const { return FDataTableRowHandle{Table, FName(Name)}; }
};
} // namespace

// Ten workers at work effort 1 with the bonus capped at 0.5: 10 x 1.5 x 2 = 30 units of wealth,
// and the wood needed grows with the product's multiplier: (1 + 0.5) x 20 x 1 = 30 units.
TEST_F(ProfessionQueries, PreviewsAgreeWithTheDaysProductionAndConsumption)
{
    UEconomyTestMarket* Market = AddSlot<UEconomyTestMarket>(Home, "Market", {Handle("Stall"), Handle("Yard")}, 10);
    Market->MaxWorkerEfficiency = 0.5f;
    Start(Home);

    TArray<FResourceValue> Made, Used;
    // -1 asks for the workers the slot has, 10 here. The call with 5 further down halves the
    // result from 3000 to 1500.
    ASSERT_TRUE(Market->GetCurrentProductionResources(Made, Used, -1, nullptr));
    ASSERT_EQ(Made.Num(), 1);
    ASSERT_EQ(Used.Num(), 1);
    EXPECT_EQ(Made[0].Resource, Wealth);
    EXPECT_EQ(Made[0].Value, 3000);
    EXPECT_EQ(Used[0].Resource, Wood);
    EXPECT_EQ(Used[0].Value, 3000);
    EXPECT_TRUE(Market->GetCurrentProductionResources(Made, Used, 5, nullptr));
    EXPECT_EQ(Made[0].Value, 1500);
    // The flag picks the scale: true gives hundredths, 3000, and false whole units, 30.
    EXPECT_EQ(Market->GetResourceConsumption(Wood, true), 3000);
    EXPECT_EQ(Market->GetResourceConsumption(Wood, false), 30);
    EXPECT_EQ(Market->GetResourceConsumption(Wealth, true), 0);
    int32 FirstRow = 0;
    EXPECT_TRUE(Market->GetResourceProductionConsumption(Wood, FirstRow));
    EXPECT_EQ(FirstRow, 3000);
    EXPECT_FLOAT_EQ(Market->GetProductionResourceValue(Wealth, -1, nullptr, false, false), 20.f) << "1 unit x 2 x 10 workers";
    // With the last flag the 0.5 is added once, 20 + 0.5, and does not scale the value to 30 as it
    // does in the day's production.
    EXPECT_FLOAT_EQ(Market->GetProductionResourceValue(Wealth, -1, nullptr, false, true), 20.5f);
    EXPECT_FLOAT_EQ(Market->GetBaseProduction(Wood), 1.f) << "an unbuilt row counts";
    EXPECT_FLOAT_EQ(Market->GetBaseProduction(Food), 0.f);

    TArray<UResourceData*> Resources;
    EXPECT_TRUE(Market->GetConsumedResources(Resources));
    EXPECT_EQ(Resources, (TArray<UResourceData*>{Wood}));
    EXPECT_TRUE(Market->GetResources(Resources, true));
    EXPECT_EQ(Resources, (TArray<UResourceData*>{Wealth})) << "the yard is not built";

    Market->SetResourceValue("Wealth", 7.f);
    Market->SetResourceValue("Wood", 7.f);
    EXPECT_EQ(Home->GetResourceAsInternalValue(Wealth), 700);
    EXPECT_EQ(Home->GetResourceAsInternalValue(Wood), 0) << "the slot only sets what it produces";

    // Stocks exactly the wood the previews announced, so the day can run in full: wood goes 3000 -
    // 3000 = 0, and wealth 700 + 3000 = 3700, the 700 being left from the write above.
    Home->SetResource(Wood, 3000, 1.f, true);
    NextDay();
    EXPECT_EQ(Home->GetResourceAsInternalValue(Wood), 0);
    EXPECT_EQ(Home->GetResourceAsInternalValue(Wealth), 3700);

    // During an update the use is scaled by the upgrade multiplier: 3000 x 0.5 = 1500. This stands
    // last because it would change the consumption checked above.
    Market->IsUpdating = true;
    Market->UpgradeProductionMultiplier = 0.5f;
    EXPECT_EQ(Market->GetResourceConsumption(Wood, true), 1500);
}

TEST_F(ProfessionQueries, AProducibleResourceIsRememberedAsFirstAnswered)
{
    UEconomyTestMarket* Market = AddSlot<UEconomyTestMarket>(Home, "Market", {Handle("Stall"), Handle("Yard")}, 10);
    Start(Home);
    // The first call for a resource stores its answer, even a no. Wood has to be asked before the
    // yard is built, or the stored answer would be yes and the check after it would fail.
    EXPECT_TRUE(Home->IsAbleToProduce(Wealth));
    EXPECT_FALSE(Home->IsAbleToProduce(Wood)) << "the yard is not built";
    // Index 1 is the Yard, the second handle given to the slot, so this builds it by hand after
    // Start.
    Market->BuiltBuildings.Add(1);
    EXPECT_FALSE(Home->IsAbleToProduce(Wood)) << "the first answer stays";
    UProfessionData* Found = nullptr;
    int32 Index = 0;
    EXPECT_TRUE(Home->FindBuildingWithID("Yard", Found, Index));
    EXPECT_EQ(Found, Market);
    EXPECT_EQ(Index, 1);
    // A miss still writes the index: -1 replaces the 1 left by the call before.
    EXPECT_FALSE(Home->FindBuildingWithID("Nowhere", Found, Index));
    EXPECT_EQ(Index, -1);
    EXPECT_EQ(Home->GetResourceForProfession(Market), Wealth) << "the first resource mapped to it";
}

TEST_F(ProfessionQueries, UnlocksNameTheProfessionsAndUnitsOfTheirRows)
{
    auto* Hound = NewObject<UCompanionData>(GameInstance);
    auto* Pikes = NewObject<UMilitaryUnitData>(GameInstance);
    auto* Bows = NewObject<UMilitaryUnitData>(GameInstance);
    FDataTableRowHandle Keep = AddRow("Keep", {});
    // One real class and one empty entry. The class query keeps both, the second as null, so its
    // callers must check for null, while the title query gives one title for the two.
    Row("Keep").UnlockProfessions = {TSoftClassPtr<UProfessionData>(UEconomyTestMarket::StaticClass()), TSoftClassPtr<UProfessionData>()};
    // Pikes is listed twice to show that the unit queries drop duplicates. Hound is a companion,
    // so it must stay out of the military lists.
    Row("Keep").Upgrading.Unlocks = {Hound, Pikes, Pikes};
    // Tower is unbuilt, so Bows appears in the query over all rows and is missing from the
    // unlocked ones.
    FDataTableRowHandle Tower = AddRow("Tower", {}, {}, false);
    Row("Tower").Upgrading.Unlocks = {Bows};
    UEconomyTestCastle* Castle = AddSlot<UEconomyTestCastle>(Home, "Castle", {Keep, Tower}, 0);
    UEconomyTestMarket* Market = AddSlot<UEconomyTestMarket>(Home, "Market", {Handle("Stall")}, 10);
    Start(Home);

    TArray<UClass*> Classes;
    EXPECT_TRUE(Castle->GetProfessionsUnlockedBy(0, Classes));
    EXPECT_EQ(Classes, (TArray<UClass*>{UEconomyTestMarket::StaticClass(), nullptr})) << "an empty entry loads to nothing";
    TArray<FText> Titles;
    EXPECT_TRUE(Castle->GetBuildingProfessionUnlockTitles(0, Titles));
    EXPECT_EQ(Titles.Num(), 1);
    EXPECT_FALSE(Castle->GetProfessionsUnlockedBy(1, Classes));
    UProfessionData* Unlocker = nullptr;
    int32 Index = -1;
    // The search runs backwards, from the unlocked profession to its source: Market asks, and the
    // answer is Castle with its row 0, where the unlock is written.
    EXPECT_TRUE(Market->GetProfessionUnlockBuilding(Unlocker, Index));
    EXPECT_EQ(Unlocker, Castle);
    EXPECT_EQ(Index, 0);
    EXPECT_FALSE(Castle->GetProfessionUnlockBuilding(Unlocker, Index)) << "no row unlocks the castle";

    TArray<UCompanionData*> Companions;
    TArray<UMilitaryUnitData*> Military;
    TArray<UUnitData*> Units;
    EXPECT_TRUE(Castle->GetAllCompanionsUnlockedBy(0, Companions));
    EXPECT_EQ(Companions, (TArray<UCompanionData*>{Hound}));
    EXPECT_TRUE(Castle->GetAllUnlockedMilitaryUnits(Military));
    EXPECT_EQ(Military, (TArray<UMilitaryUnitData*>{Pikes})) << "each once, built rows only";
    EXPECT_TRUE(Castle->GetAllMilitaryUnits(Military));
    EXPECT_EQ(Military, (TArray<UMilitaryUnitData*>{Pikes, Bows}));
    EXPECT_TRUE(Castle->GetAllUnlockedUnits(Units));
    // Hound and Pikes: the duplicate counts once, and Bows is left out with its unbuilt row.
    EXPECT_EQ(Units.Num(), 2);
    EXPECT_FALSE(Market->GetAllUnlockedCompanions(Companions));
}

TEST_F(ProfessionQueries, RelevancyFollowsWhatIsBuilt)
{
    UEconomyTestMarket* Market = AddSlot<UEconomyTestMarket>(Home, "Market", {Handle("Stall"), Handle("Yard")}, 10);
    // Market has one built and one unbuilt row, Idle just the unbuilt Yard. Market therefore
    // passes both as a built profession and as one with unbuilt buildings, while Idle fails only
    // where something built is asked for.
    UEconomyTestFarmers* Idle = AddSlot<UEconomyTestFarmers>(Home, "Idle", {Handle("Yard")}, 0);
    Start(Home);
    struct FCase
    {
        ERelevantProfession Relevancy;
        bool Market;
        bool Idle;
    };
    const FCase Cases[] = {
        {ERelevantProfession::DontCheckMultipliers, true, true},
        {ERelevantProfession::CompareToAnyProfession, true, true},
        {ERelevantProfession::CompareToOnlyUnbuiltProfessions, false, true},
        {ERelevantProfession::CompareToOnlyProfessionsWithUnbuiltBuildings, true, true},
        {ERelevantProfession::CompareToOnlyBuiltProfessions, true, false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Market->ProfessionPassesRelevancy(Case.Relevancy), Case.Market) << static_cast<int32>(Case.Relevancy);
        EXPECT_EQ(Idle->ProfessionPassesRelevancy(Case.Relevancy), Case.Idle) << static_cast<int32>(Case.Relevancy);
    }
    // The catcher turns a fatal error into an exception, so an unknown value can be tested without
    // ending the run. If nothing is thrown, Message stays empty and the comparison fails.
    FScopedFatalErrorCatcher Catcher;
    FString Message;
    try
    {
        Market->ProfessionPassesRelevancy(static_cast<ERelevantProfession>(9));
    }
    catch (const FFatalErrorException& Error)
    {
        Message = Error.Message;
    }
    EXPECT_EQ(Message, "Value 9 not implemented!");
    EXPECT_EQ(UProfessionData::GetProfessionTitle(TSoftClassPtr<UProfessionData>()).ToString(), "Failed to load profession");
    // An empty list allows everything, even without a profession. A filled one needs a profession
    // whose row at the index matches: Market's index 1 is the Yard and passes, index 0 is the
    // Stall and does not.
    EXPECT_TRUE(UProfessionData::PassesAllowedBuildingID({}, nullptr, 0));
    EXPECT_FALSE(UProfessionData::PassesAllowedBuildingID({Handle("Yard")}, nullptr, 0));
    EXPECT_TRUE(UProfessionData::PassesAllowedBuildingID({Handle("Yard")}, Market, 1));
    EXPECT_FALSE(UProfessionData::PassesAllowedBuildingID({Handle("Yard")}, Market, 0));
}

TEST_F(ProfessionQueries, EventTextsNameTheFamilyOverseerWorkersAndProduct)
{
    auto* Data = NewObject<UCharacterData>(GameInstance);
    Data->GameplayClass = UCharacterBase::StaticClass();
    UCharacterBase* Head = GameInstance->CreateCharacter(Data, Controller, "Osric", Player, 0, ETextGender::Masculine, false);
    ASSERT_NE(Head, nullptr);
    Player->HeadOfFamily = Head;
    Player->Surname = FText::FromString("Arden");
    Home->Title.Text = FText::FromString("Ashford");
    UEconomyTestMarket* Market = AddSlot<UEconomyTestMarket>(Home, "Market", {Handle("Stall")}, 7);
    UEconomyTestFarmers* Idle = AddSlot<UEconomyTestFarmers>(Home, "Idle", {Handle("Yard")}, 0);
    Idle->ProducesNothingText.Text = FText::FromString("nothing");
    Start(Home);
    Home->GameInstance = GameInstance;

    EXPECT_TRUE(Market->Implements<UEENM_TargetInterface>());
    TMap<FName, FText> Titles;
    Market->Execute_GetCustomTitles(Market, Titles);
    EXPECT_EQ(Titles["Family"].ToString(), "Arden");
    EXPECT_EQ(Titles["FamilyHead"].ToString(), Head->GetTitle().ToString());
    EXPECT_EQ(Titles["Overseer"].ToString(), Head->GetTitle().ToString()) << "without an overseer, the head";
    EXPECT_EQ(Titles["Location"].ToString(), "Ashford");
    EXPECT_EQ(Titles["Workers"].ToString(), "7");
    EXPECT_EQ(Titles["Product"].ToString(), "Wealth");
    // Idle has no built row and so no product to name; its own ProducesNothingText stands in. The
    // map is reused, so the call must overwrite the product written for Market.
    Idle->Execute_GetCustomTitles(Idle, Titles);
    EXPECT_EQ(Titles["Product"].ToString(), "nothing");
    bool IsPlayer = false;
    Market->IsPlayer(IsPlayer);
    EXPECT_TRUE(IsPlayer);

    // Without an owner the family texts must come back empty. A fresh map is used because Titles
    // still holds the names from the calls above, which could hide a key that was not written.
    Home->OwnerFamilyBase = nullptr;
    TMap<FName, FText> Orphan;
    Market->Execute_GetCustomTitles(Market, Orphan);
    for (const char* Key : {"Family", "FamilyIcon", "FamilyHead", "Overseer"})
    {
        EXPECT_TRUE(Orphan[Key].IsEmpty()) << Key;
    }
    EXPECT_EQ(Market->Execute_GetTargetTitle(Market).ToString(), Market->GetTitle().ToString());
}

TEST_F(ProfessionQueries, AFiefdomLinksItsProvinceAtStartUpAndAfterARestore)
{
    AProvince* Province = World->SpawnActor<AProvince>();
    // Hidden first, so that the visibility check after Start proves that linking shows the
    // province.
    Province->SetActorHiddenInGame(true);
    AEconomyTestFiefdom* Seat = SpawnLocation<AEconomyTestFiefdom>("Seat", Player);
    Seat->Province = Province;
    Start(Seat);
    EXPECT_EQ(Province->Fiefdom.Get(), Seat);
    EXPECT_FALSE(Province->IsHidden());
    // Clears the link by hand, so the next check can pass only if OnRestored makes it again from
    // Seat's own Province.
    Province->Fiefdom = nullptr;
    Seat->OnRestored();
    EXPECT_EQ(Province->Fiefdom.Get(), Seat);
    AEconomyTestFiefdom* Lone = SpawnLocation<AEconomyTestFiefdom>("Lone", Player);
    Start(Lone);
    EXPECT_EQ(Province->Fiefdom.Get(), Seat) << "a fiefdom without a province links none";
}
