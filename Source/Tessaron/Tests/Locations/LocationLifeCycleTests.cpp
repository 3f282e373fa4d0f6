/*
 * Takes locations through start-up, day changes, ticks and teardown and checks the state each step
 * leaves behind. The usual path is to spawn a location, add its slots, call Start and then act
 * through NextDay or a direct Tick. Value changes and grid requests raise bits in LocationFlags
 * that a later Tick works off, so many checks read the flags before and after that call. Several
 * tests tick once right after Start, so that work left over from starting cannot blur what
 * follows.
 */
#include "EconomyFixture.h"
#include "Locations/CastrelCityGrid.h"

#include <gtest/gtest.h>

namespace
{
using FLifeCycle = FEconomyTest;

// Gives eight resource caches the value 7 and the priorities one entry, so that a later check for
// emptiness has something to find. AllCachesInvalid lists the same caches again; one added only
// there would look cleared without ever having been filled.
void FillCaches(ALocationBase* Location, UResourceData* Resource)
{
    for (FCachedResource* Cache : {&Location->CachedResourcesProduction, &Location->CachedResourcesConsumption, &Location->CachedShortage,
                                   &Location->CachedStockpile, &Location->CachedBaseProduction, &Location->CachedFuture,
                                   &Location->CachedTaxResources, &Location->CachedTaxesReceivedResources})
    {
        Cache->Store(Resource->Index, 7);
    }
    Location->CachedPriorities.Add(Resource, 1.f);
}

// One cache with a non-zero CacheValue, or one leftover priority, is enough for false. True
// therefore proves that everything was cleared, while false proves only that something survived.
bool AllCachesInvalid(const ALocationBase* Location)
{
    for (const FCachedResource* Cache : {&Location->CachedResourcesProduction, &Location->CachedResourcesConsumption, &Location->CachedShortage,
                                         &Location->CachedStockpile, &Location->CachedBaseProduction, &Location->CachedFuture,
                                         &Location->CachedTaxResources, &Location->CachedTaxesReceivedResources})
    {
        if (Cache->CacheValue != 0)
        {
            return false;
        }
    }
    return Location->CachedPriorities.IsEmpty();
}
} // namespace

TEST_F(FLifeCycle, StartUpRebuildsStocksByResourceKeepingSavedOnesAndZeroingTaxes)
{
    // Index 1 also belongs to a listed resource: Food has 0, Wood has 2 and four entries are
    // expected in all. Matching saved stock by index instead of by resource would hand these 400
    // to that other one.
    UResourceData* Dropped = MakeResource("Dropped", 1);
    AEconomyTestCenter* Town = SpawnLocation("Town");
    Town->Resources = {FResourceValue{Wood, 900}, FResourceValue{Dropped, 400}, FResourceValue{Food, 250}};
    Town->TaxResources = {FResourceValue{Food, 50}};
    Town->AvgProduction = {FResourceValue{Food, 5}};
    Start(Town);

    ASSERT_EQ(Town->Resources.Num(), 4);
    for (UResourceData* Resource : {Food, Wealth, Wood, Tools})
    {
        EXPECT_EQ(Town->Resources[Resource->Index].Resource, Resource);
        EXPECT_EQ(Town->TaxResources[Resource->Index].Resource, Resource);
        EXPECT_EQ(Town->TaxResources[Resource->Index].Value, 0);
        EXPECT_EQ(Town->AvgTax[Resource->Index].Value, 0);
    }
    EXPECT_EQ(Town->GetResourceAsInternalValue(Food), 250);
    EXPECT_EQ(Town->GetResourceAsInternalValue(Wood), 900) << "kept by identity, wherever it was saved";
    EXPECT_EQ(Town->GetResourceAsInternalValue(Wealth), 0) << "the dropped resource's stock is gone";
    EXPECT_EQ(Town->CachedFuture.Cache.Num(), 4);
    EXPECT_EQ(Town->AvgProduction[0].Value, 0);
}

TEST_F(FLifeCycle, ResourcesWithAnIndexOutsideTheMaskOrSharedAreLeftOutAsContentErrors)
{
    // The indexes -1 and 32 are out of range, and Twin asks for 0, which Food, listed before it,
    // keeps. That makes the three errors counted below.
    GEconomyTestResources = {Food, MakeResource("Negative", -1), MakeResource("Beyond", 32), MakeResource("Twin", 0), Wood};
    AEconomyTestCenter* Town = SpawnLocation("Town");
    Start(Town);
    EXPECT_EQ(Town->Resources.Num(), 3);
    EXPECT_EQ(Town->Resources[0].Resource, Food);
    // Nobody has index 1, yet its entry stays, with a null resource. Position remains equal to
    // index this way, so code walking the array has to expect such holes.
    EXPECT_EQ(Town->Resources[1].Resource, nullptr);
    EXPECT_EQ(Town->Resources[2].Resource, Wood);
    EXPECT_EQ(GameInstance->EventCounters.ContentErrors, 3);
    EXPECT_TRUE(Project.AnalyticsEvents().Contains("Twin shares index 0 with Food"));
}

TEST_F(FLifeCycle, TheLastCastleComponentIsTheCastleAndSlotsAreSortedByPriority)
{
    AEconomyTestCenter* None = SpawnLocation("None");
    AddSlot(None, "Farmers", {}, 0);
    Start(None);
    EXPECT_EQ(None->GetCastle(), nullptr);

    AEconomyTestCenter* Town = SpawnLocation("Town");
    // Farmers goes in first, so its last place after Start shows the sort at work. The castles tie
    // on priority, and GetCastle returns the one added later.
    UEconomyTestSlot* Farmers = AddSlot(Town, "Farmers", {}, 0);
    UEconomyTestCastle* First = AddSlot<UEconomyTestCastle>(Town, "Keep", {}, 0);
    UEconomyTestCastle* Second = AddSlot<UEconomyTestCastle>(Town, "Castle", {}, 0);
    Start(Town);
    EXPECT_EQ(Town->GetCastle(), Second);
    EXPECT_EQ(Town->Buildings.Num(), 3);
    EXPECT_EQ(Town->Buildings.Last(), Farmers) << "the castles' 1000 comes first";
    EXPECT_NE(Town->Buildings[0], Farmers);
    (void)First;
}

// The castle sorts first, so it is the last to run its day and the first to update. The two passes
// do not interleave: the day is done for all three slots before one of them updates.
TEST_F(FLifeCycle, TheDayRunsSlotsLastToFirstThenRefreshesThemFirstToLast)
{
    AEconomyTestCenter* Town = SpawnLocation("Town");
    AddSlot<UEconomyTestCastle>(Town, "Castle", {}, 0);
    AddSlot(Town, "Farmers", {}, 0);
    AddSlot(Town, "Woodcutters", {}, 0);
    Start(Town);
    GEconomyTestLog.Empty();
    NextDay();
    EXPECT_EQ(GEconomyTestLog, (TArray<FString>{"day Woodcutters", "day Farmers", "day Castle", "update Castle", "update Farmers",
                                                "update Woodcutters"}));
    // Bound once by name however often the map starts it.
    Start(Town);
    GEconomyTestLog.Empty();
    NextDay();
    // Three slots with one day entry and one update entry each make 6. A second binding would run
    // the day twice and give 12.
    EXPECT_EQ(GEconomyTestLog.Num(), 6);
    EXPECT_TRUE(State->OnDayChanged.Contains(Town, "OnDayChanged"));
}

TEST_F(FLifeCycle, EveryInvalidationPointClearsAllCachesAndOnlyThose)
{
    UFamilyBase* Player = MakeFamily("Player", true);
    AEconomyTestCenter* Home = SpawnLocation("Home", Player);
    UEconomyTestSlot* Farmers = AddSlot(Home, "Farmers", {AddRow("Field", {FResourceValue{Food, 100}})}, 5);
    Farmers->WorkEffortData = Efforts;
    Start(Home);
    Home->Tick(0.f);

    struct FCase
    {
        const char* Name;
        std::function<void()> Act;
        bool Clears;
    };
    UCaravanBase* Army = nullptr;
    // Order matters, as the army made in the arriving case is the one removed in the next. The
    // lambdas capture by reference, so Army is read when a case runs, not while it is still null
    // here. The last two rows are counter-checks in which the caches must not all be cleared.
    const FCase Cases[] = {
        {"a new day", [&] { NextDay(); }, true},
        {"the reset", [&] { Home->ResetCachedResources(); }, true},
        {"a player's value change, at the tick", [&] { Home->OnValuesChanged(); Home->Tick(0.f); }, true},
        {"an army arriving", [&] { Army = MakeArmy(Player, Home); }, true},
        {"an army leaving", [&] { Home->RemoveCaravan(Army); }, true},
        {"a production selection", [&] { Farmers->SelectProduction(0); }, true},
        {"a work effort", [&] { Farmers->SetSelectedWorkEffort(1); }, true},
        {"a stock change before the tick", [&] { Home->AddResource(Food, 1, 1.f, 0.f, false); }, false},
        {"a caravan that is no army", [&] { Home->AddCaravan(NewObject<UCaravanBase>(GameInstance)); }, false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FillCaches(Home, Food);
        EXPECT_TRUE(Home->CachedShortage.IsValidFor(Food->Index));
        Case.Act();
        EXPECT_EQ(AllCachesInvalid(Home), Case.Clears);
    }
}

TEST_F(FLifeCycle, OnlyActiveOrPlayerLocationsAnnounceAndProductionLocationsAlways)
{
    UFamilyBase* Player = MakeFamily("Player", true);
    UFamilyBase* Rival = MakeFamily("Rival");
    AEconomyTestCenter* Home = SpawnLocation("Home", Player);
    AEconomyTestCenter* Away = SpawnLocation("Away", Rival);
    AEconomyTestMine* Mine = SpawnLocation<AEconomyTestMine>("Mine", Rival);
    for (ALocationBase* Location : std::initializer_list<ALocationBase*>{Home, Away, Mine})
    {
        Start(Location);
        Location->Tick(0.f);
    }
    // The flag is read before the Tick because the Tick clears it. True needs both halves:
    // OnValuesChanged raised the flag, and the Tick then switched the actor's ticking off again.
    // An owner that is neither active nor the player already fails the first half.
    const auto Announced = [](ALocationBase* Location) {
        Location->OnValuesChanged();
        const bool Flagged = (Location->LocationFlags & ELocationFlags::ValuesChanged) != 0;
        Location->Tick(0.f);
        return Flagged && !Location->IsActorTickEnabled();
    };
    EXPECT_TRUE(Announced(Home));
    EXPECT_FALSE(Announced(Away));
    EXPECT_TRUE(Announced(Mine));
    Away->IsActive = true;
    EXPECT_TRUE(Announced(Away));

    // A change during the day is announced by the tick after it.
    Home->AddModifier(EModifierEffectType::ProductionMultiplier, 0.1f, 1, nullptr, EModifierInvokerType::Event);
    // Adding the modifier announces a change by itself. This Tick uses that up, so the flag seen
    // after NextDay can be put down to the modifier's one-day duration running out.
    Home->Tick(0.f);
    const int32 Before = Home->EffectsUpdates;
    NextDay();
    EXPECT_TRUE(Home->LocationFlags & ELocationFlags::ValuesChanged) << "the expiry announced, the tick still to come";
    EXPECT_FALSE(Home->LocationFlags & ELocationFlags::Busy);
    Home->Tick(0.f);
    EXPECT_EQ(Home->LocationFlags, 0);
    EXPECT_EQ(Home->EffectsUpdates, Before) << "effects follow only in a running world";
}

TEST_F(FLifeCycle, GridWorkWaitsForTheDayAndForTheGridToBeLoadedIn)
{
    AEconomyTestLocation* Town = SpawnLocation<AEconomyTestLocation>("Town");
    Start(Town);
    Town->Tick(0.f);

    // Without a grid the request is dropped.
    Town->RequestDeferredWork(ELocationFlags::RefreshGrid);
    Town->Tick(0.f);
    EXPECT_EQ(Town->LocationFlags, 0);

    ACastrelCityGrid* Grid = World->SpawnActor<ACastrelCityGrid>();
    Town->CachedCityGrid = Grid;
    // Two conditions hold the work back, a busy day and a town not loaded in. They are lifted one
    // after the other, and the request has to survive each Tick that comes too early.
    Town->RequestDeferredWork(ELocationFlags::Busy | ELocationFlags::RefreshGridBuildings);
    Town->Tick(0.f);
    EXPECT_EQ(Town->LocationFlags, ELocationFlags::Busy | ELocationFlags::RefreshGridBuildings) << "held while busy";
    Town->LocationFlags &= ~ELocationFlags::Busy;
    Town->Tick(0.f);
    EXPECT_EQ(Town->LocationFlags, ELocationFlags::RefreshGridBuildings) << "held while not loaded in";
    EXPECT_EQ(Town->GridRefreshes, 0);
    Town->IsLoadedIn = true;
    // Passing 0 asks for no new work, so the single refresh counted below comes from the request
    // kept since the busy day.
    Town->RequestDeferredWork(0);
    Town->Tick(0.f);
    EXPECT_EQ(Town->GridRefreshes, 1);
    EXPECT_EQ(Town->LocationFlags, 0);
    EXPECT_FALSE(Town->IsActorTickEnabled());
}

TEST_F(FLifeCycle, TeardownUnbindsTheLocationAndItsSlotsFromTheClock)
{
    AEconomyTestCenter* Town = SpawnLocation("Town");
    UEconomyTestSlot* Farmers = AddSlot(Town, "Farmers", {}, 0);
    Start(Town);
    // The test makes these two bindings itself, one for the slot and one for the town on a
    // delegate other than the day's, so that teardown is checked for both owners.
    State->OnPlayerCastleChanged.AddUniqueDynamic(Farmers, &UEconomyTestSlot::ResetCachedResources);
    State->OnDelegationChanged.AddUniqueDynamic(Town, &ALocationBase::UpdateWidget);
    Town->Destroy();
    EXPECT_FALSE(State->OnDayChanged.Contains(Town, "OnDayChanged"));
    EXPECT_FALSE(State->OnDelegationChanged.Contains(Town, "UpdateWidget"));
    EXPECT_FALSE(State->OnPlayerCastleChanged.Contains(Farmers, "ResetCachedResources"));
    EXPECT_TRUE(Town->Buildings.IsEmpty());
}

TEST_F(FLifeCycle, ArmiesOfAFamilyAtWarBesiegeButBanditsAndPassersByDoNot)
{
    UFamilyBase* Player = MakeFamily("Player", true);
    UFamilyBase* Enemy = MakeFamily("Enemy");
    Enemy->Surname = FText::FromString("Enemy");
    Player->Surname = FText::FromString("Player");
    // A siege is of a fiefdom.
    AFiefdom* Home = SpawnLocation<AFiefdom>("Home", Player);
    Start(Home);
    // IsUnderSiege follows the present state on each call: an army of a family at peace gives
    // false, war turns that to true, and a travelled distance other than 0 makes it false again
    // although the army is still listed here.
    UCaravanBase* Army = MakeArmy(Enemy, Home);
    EXPECT_FALSE(Home->IsUnderSiege()) << "no war";
    MakeWar(Enemy, Player);
    EXPECT_TRUE(Home->IsUnderSiege());
    Army->DistanceTravelled = 10.f;
    EXPECT_FALSE(Home->IsUnderSiege()) << "passing through";
    Army->DistanceTravelled = 0.f;

    Home->CheckSiegeChanged();
    EXPECT_TRUE(Home->WasUnderSiege);
    EXPECT_TRUE(Home->CanCreateSiegeDefenderArmy);
    TArray<UCaravanBase*> Sieges;
    EXPECT_TRUE(Home->GetSieges(Sieges));
    EXPECT_EQ(Sieges, (TArray<UCaravanBase*>{Army}));

    // The notice comes on the siege's first day only.
    const int32 Before = State->NotificationsSystem->GetPostedNotificationsCount();
    NextDay();
    NextDay();
    EXPECT_EQ(Army->SiegeDuration, 2);
    EXPECT_EQ(State->NotificationsSystem->GetPostedNotificationsCount(), Before + 1);
}
