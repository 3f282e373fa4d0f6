/*
 * Tests the armies at a location: when one counts as a siege, how a garrison is drawn from a
 * table, and whose units are counted there. Further tests cover a burning mine, the king's node,
 * the grouping of visitors and random nodes within a province. Most of them work on Home, which
 * belongs to the player family and has to be started before its state is checked. An army stands
 * at a place while its CurrentNode is that place and its DistanceTravelled is 0, and several tests
 * set these fields directly to make it stand, move or be gone.
 */
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Characters/MilitaryUnitBase.h"
#include "Characters/MilitaryUnitData.h"
#include "EconomyFixture.h"
#include "Families/TraditionData.h"
#include "Locations/LocationArmy.h"
#include "Map/Province.h"
#include "PriorityTestTypes.h"
#include "SplineComponent.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{
class LocationArmies : public FEconomyTest
{
protected:
    UFamilyBase* Player = nullptr;
    ASiegeTestFiefdom* Home = nullptr;
    UMilitaryUnitData* Spearmen = nullptr;
    UMilitaryUnitData* Archers = nullptr;
    UMilitaryUnitData* Knights = nullptr;
    UDataTable* Garrisons = nullptr;

    void SetUp() override
    {
        FEconomyTest::SetUp();
        Player = MakeFamily("Player", true);
        Home = SpawnLocation<ASiegeTestFiefdom>("Home", Player);
        Spearmen = NewObject<UMilitaryUnitData>(GameInstance, "Spearmen");
        Archers = NewObject<UMilitaryUnitData>(GameInstance, "Archers");
        Knights = NewObject<UMilitaryUnitData>(GameInstance, "Knights");
        Garrisons = NewObject<UDataTable>(GameInstance, "Garrisons");
        Garrisons->SetRowStruct(FLocationArmy::StaticStruct());
    }

    // Multiplier is the number of soldiers per head of population and Max the upper limit of the
    // result. The numbers in the unit lists are weights for the draw, not counts.
    void AddGarrisonRow(const char* Name, int32 Needed, float Multiplier, int32 Max, TArray<FWeightedUnit> Always,
                        TArray<FWeightedUnit> Locked = {})
    {
        FLocationArmy Row;
        Row.NeededPopulation = Needed;
        Row.ArmySizeMultiplier = Multiplier;
        Row.MaxArmySize = Max;
        Row.AlwaysAllowedUnits = std::move(Always);
        Row.UnitsThatRequireHavingBeenUnlocked = std::move(Locked);
        Garrisons->AddRow(FName(Name), Row);
    }

    TArray<UMilitaryUnitBase*> Unassigned(UFamilyBase* Family) const
    {
        TArray<UMilitaryUnitBase*> Units;
        // The last argument leaves out units that belong to a caravan, so what remains is the
        // garrison.
        GameInstance->GetMilitaryUnits(Family->FamilyData, Units, true);
        return Units;
    }

    // Counts per kind, so a garrison can be compared without relying on the order of its units.
    TMap<UMilitaryUnitData*, int32> Kinds(UFamilyBase* Family) const
    {
        TMap<UMilitaryUnitData*, int32> Count;
        for (const UMilitaryUnitBase* Unit : Unassigned(Family))
        {
            ++Count.FindOrAdd(Unit->MilitaryUnitData);
        }
        return Count;
    }
};
} // namespace

TEST_F(LocationArmies, BanditsAndMovingArmiesLaidNoSiegeAndAChangeIsRecordedOnce)
{
    Start(Home);
    UFamilyBase* Bandits = MakeFamily("Bandits");
    Bandits->FamilyData->FamilyType = EFamilyType::Bandits;
    UFamilyBase* Enemy = MakeFamily("Enemy");
    MakeWar(Bandits, Player);
    MakeWar(Enemy, Player);
    // This army stays at Home to the end of the test, so the siege later starts and ends with the
    // bandits still there.
    MakeArmy(Bandits, Home);
    Home->CheckSiegeChanged();
    EXPECT_FALSE(Home->WasUnderSiege) << "bandits at war lay no siege";
    EXPECT_EQ(Home->SiegeChanges, 0);

    UCaravanBase* Army = MakeArmy(Enemy, Home);
    // Any distance covered makes the army one on its way, although its CurrentNode is still Home.
    Army->DistanceTravelled = 5.f;
    Home->CheckSiegeChanged();
    EXPECT_FALSE(Home->WasUnderSiege) << "moving through";
    Army->DistanceTravelled = 0.f;
    // The second call finds the same state again and must not record another change, so
    // SiegeChanges stays at 1.
    Home->CheckSiegeChanged();
    Home->CheckSiegeChanged();
    EXPECT_TRUE(Home->WasUnderSiege);
    EXPECT_TRUE(Home->CanCreateSiegeDefenderArmy);
    EXPECT_EQ(Home->SiegeChanges, 1);
    // Uses up the permission that the start of the siege gave, while the siege itself goes on.
    Home->OnCreatedSiegeDefenderArmy();
    EXPECT_FALSE(Home->CanCreateSiegeDefenderArmy);
    Army->CurrentNode = nullptr;
    Home->CheckSiegeChanged();
    EXPECT_FALSE(Home->WasUnderSiege);
    EXPECT_FALSE(Home->CanCreateSiegeDefenderArmy);
    EXPECT_EQ(Home->SiegeChanges, 2);
}

// The siege ends when the besieger moves off, not when it is told to go: until its first step it
// still stands at the place.
TEST_F(LocationArmies, ASiegeLiftsOnceTheBesiegerMovesOff)
{
    AEconomyTestLocation* Field = SpawnLocation<AEconomyTestLocation>("Field");
    Home->SetActorLocation(FVector::ZeroVector);
    Field->SetActorLocation(FVector(1000.f, 0.f, 0.f));
    auto* Spline = NewObject<USplineComponent>(Home);
    Home->AddOwnedComponent(Spline);
    Spline->AttachToComponent(Home->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
    Spline->RegisterComponent();
    // The road is 1000 units long, so the army is still on it after the small step below and has
    // not arrived at Field.
    Spline->SetSplinePoints({Home->GetActorLocation(), Field->GetActorLocation()}, ESplineCoordinateSpace::World, true);
    // Both ends store the link, but only the end that created it holds the spline; the entry at
    // Field has that flag false and no spline.
    Home->Links.Add({TSoftObjectPtr<ANodeBase>(Field), false, true, 0.f, Spline});
    Field->Links.Add({TSoftObjectPtr<ANodeBase>(Home), false, false, 0.f, nullptr});
    Start(Home);
    UFamilyBase* Enemy = MakeFamily("Enemy");
    MakeWar(Enemy, Player);
    UCaravanBase* Army = MakeArmy(Enemy, Home);
    Home->CheckSiegeChanged();
    ASSERT_TRUE(Home->WasUnderSiege);

    Army->Path.Add(TSoftObjectPtr<ANodeBase>(Field));
    float Standing = 0.f;
    Army->MoveCaravan(Standing);
    EXPECT_TRUE(Home->WasUnderSiege) << "a step of nothing leaves it where it stands";
    float Step = 10.f;
    Army->MoveCaravan(Step);
    EXPECT_GT(Army->DistanceTravelled, 0.f);
    // CheckSiegeChanged is not called here: the move itself has to make the place look at its
    // siege again.
    EXPECT_FALSE(Home->WasUnderSiege);
    EXPECT_FALSE(Home->CanCreateSiegeDefenderArmy);
}

// Rows at 0, 50 and 100: population 80 takes the row of 50, 0 counts as 1 and takes the row of 0.
TEST_F(LocationArmies, TheGarrisonComesFromTheRowForThePopulationAndItsSizeRule)
{
    AddGarrisonRow("Hamlet", 0, 0.1f, 5, {{Spearmen, 10}});
    AddGarrisonRow("Town", 50, 0.1f, 5, {{Archers, 10}});
    AddGarrisonRow("City", 100, 0.1f, 5, {{Knights, 10}});
    AddGarrisonRow("Levy", 200, 0.f, 5, {{Spearmen, 10}});
    Start(Home);
    struct FCase
    {
        int32 Population;
        UMilitaryUnitData* Kind;
        int32 Count;
    };
    // 80 x 0.1 = 8 and 120 x 0.1 = 12 are cut to the maximum of 5, while 30 x 0.1 gives 3. A
    // population of 0 and the zero multiplier of "Levy" both end at the minimum of one unit. Each
    // call replaces the garrison of the case before, so the counts do not add up.
    for (const FCase& Case : {FCase{80, Archers, 5}, FCase{30, Spearmen, 3}, FCase{0, Spearmen, 1}, FCase{120, Knights, 5}, FCase{250, Spearmen, 1}})
    {
        Home->Population = Case.Population;
        EXPECT_TRUE(Home->CreateArmyInLocation(Garrisons)) << Case.Population;
        EXPECT_EQ(Kinds(Player), (TMap<UMilitaryUnitData*, int32>{{Case.Kind, Case.Count}})) << Case.Population;
    }
}

TEST_F(LocationArmies, ASecondGarrisonReplacesTheFirstAndEveryLostUnitWearies)
{
    AddGarrisonRow("Hamlet", 0, 0.1f, 5, {{Spearmen, 10}});
    Start(Home);
    Home->Population = 50;
    ASSERT_TRUE(Home->CreateArmyInLocation(Garrisons));
    const TArray<UMilitaryUnitBase*> First = Unassigned(Player);
    ASSERT_EQ(First.Num(), 5);
    // One unit marches with an army and is no part of the garrison.
    UCaravanBase* Army = MakeArmy(Player, Home);
    First[0]->AddToCaravan(Army, false);
    // Read after the first unit has joined the army, so the difference measured below comes from
    // replacing the garrison alone.
    const int32 Weariness = Player->GetWarWeariness();
    ASSERT_TRUE(Home->CreateArmyInLocation(Garrisons));
    const TArray<UMilitaryUnitBase*> Second = Unassigned(Player);
    EXPECT_EQ(Second.Num(), 5);
    // Starts at 1 because the unit at index 0 marches with the army and has to survive.
    for (int32 Index = 1; Index < First.Num(); ++Index)
    {
        EXPECT_FALSE(Second.Contains(First[Index]));
        EXPECT_FALSE(GameInstance->MilitaryUnits.Contains(First[Index]));
    }
    EXPECT_TRUE(GameInstance->MilitaryUnits.Contains(First[0]));
    // Four garrison units were lost at 10 each; the marching unit adds nothing.
    EXPECT_EQ(Player->GetWarWeariness(), Weariness + 40);
    // The false answer does not mean that nothing was done: no unassigned unit is left afterwards.
    EXPECT_FALSE(Home->DestroyArmyInLocation());
    EXPECT_TRUE(Unassigned(Player).IsEmpty());
}

TEST_F(LocationArmies, LockedUnitsWaitForAnUnlockAndTablesThatOfferNothingAreContentErrors)
{
    // Knights weigh 1000 against 1 for spearmen, so a lock that failed would show almost at once.
    // After the unlock, a garrison of 50 x 0.1 = 5 units without a single knight is so unlikely
    // that the random draw can be checked for one.
    AddGarrisonRow("Hamlet", 0, 0.1f, 5, {{Spearmen, 1}}, {{Knights, 1000}});
    Start(Home);
    Home->Population = 50;
    for (int32 Call = 0; Call < 3; ++Call)
    {
        ASSERT_TRUE(Home->CreateArmyInLocation(Garrisons));
        EXPECT_EQ(Kinds(Player), (TMap<UMilitaryUnitData*, int32>{{Spearmen, 5}})) << "locked";
    }
    auto* Chivalry = NewObject<UTraditionData>(GameInstance, "Chivalry");
    Chivalry->UnlockedMilitaryUnits = {Knights};
    Player->Traditions.Add(Chivalry);
    ASSERT_TRUE(Home->CreateArmyInLocation(Garrisons));
    EXPECT_GT(Kinds(Player).FindRef(Knights), 0);

    UDataTable* OnlyLocked = NewObject<UDataTable>(GameInstance, "OnlyLocked");
    OnlyLocked->SetRowStruct(FLocationArmy::StaticStruct());
    FLocationArmy Row;
    // The population reaches this row, but its one kind of unit is still locked, so there is
    // nothing to draw from.
    Row.NeededPopulation = 0;
    Row.UnitsThatRequireHavingBeenUnlocked = {{Archers, 10}};
    OnlyLocked->AddRow("Hamlet", Row);
    UDataTable* TooBig = NewObject<UDataTable>(GameInstance, "TooBig");
    TooBig->SetRowStruct(FLocationArmy::StaticStruct());
    // AddRow copies the row, so it can be changed and used again. This one offers units that need
    // no unlock but asks for 100 people, and Home has 50.
    Row.NeededPopulation = 100;
    Row.AlwaysAllowedUnits = {{Spearmen, 10}};
    TooBig->AddRow("City", Row);
    for (UDataTable* Table : {OnlyLocked, TooBig})
    {
        // A call that finds nothing to raise still removes the garrison from before: the one with
        // the knights is gone after the first table.
        EXPECT_FALSE(Home->CreateArmyInLocation(Table)) << Table->GetName();
        EXPECT_TRUE(Unassigned(Player).IsEmpty()) << Table->GetName();
    }
}

TEST_F(LocationArmies, AFamilysArmyHereIsItsStandingCaravansAndAtItsSeatItsGarrison)
{
    UFamilyBase* Guest = MakeFamily("Guest");
    Start(Home);
    // Starting gave the owner its seat; the first count is of a place that is not its seat.
    Player->Fiefdom = nullptr;
    UCaravanBase* Army = MakeArmy(Player, Home);
    UCaravanBase* Passing = MakeArmy(Player, Home);
    Passing->DistanceTravelled = 3.f;
    UCaravanBase* GuestArmy = MakeArmy(Guest, Home);
    // Army is listed twice and so gets two units; Passing and GuestArmy get one each.
    for (UCaravanBase* Caravan : {Army, Army, Passing, GuestArmy})
    {
        GameInstance->CreateMilitaryUnit(Spearmen, Caravan->Family.Get())->AddToCaravan(Caravan, false);
    }
    // Belongs to no caravan, so it counts as garrison, and only once Home is the family's seat:
    // the size then goes from 2 to 3.
    GameInstance->CreateMilitaryUnit(Spearmen, Player);
    TArray<UCaravanBase*> Caravans;
    EXPECT_TRUE(Home->GetArmyCaravansAtLocationCallable(Caravans, false));
    EXPECT_EQ(Caravans, (TArray<UCaravanBase*>{Army}));
    EXPECT_EQ(Home->GetArmySize(), 2) << "not its seat yet";
    Player->Fiefdom = Home;
    EXPECT_EQ(Home->GetArmySize(), 3);
    TArray<UUnitBase*> Units;
    EXPECT_TRUE(Home->GetFamilyArmyUnitsAtLocationCallable(Guest, Units));
    EXPECT_EQ(Units.Num(), 1);
    // A null family is allowed here and is answered with false.
    EXPECT_FALSE(Home->GetFamilyArmyUnitsAtLocationCallable(nullptr, Units));
    float Size = 0.f;
    Home->CalculateArmySize(Size);
    EXPECT_EQ(Size, 3.f);

    // A caravan at its journey's end answers for its whole family there, one still on its way
    // for what it carries itself.
    Passing->Path.Add(TSoftObjectPtr<ANodeBase>(Home));
    // Army has no path left and answers for the family: its own two units and the garrison unit
    // make 3, without the one in Passing. GuestArmy's family has no seat here, so its own unit is
    // all there is.
    const struct
    {
        UCaravanBase* Caravan;
        int32 Expected;
    } Cases[] = {{Army, 3}, {GuestArmy, 1}, {Passing, 1}};
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Case.Caravan->GetArmySize(), Case.Expected) << *Case.Caravan->GetName();
        EXPECT_EQ(Case.Caravan->GetArmyAtLocationCallable(Units), true);
        EXPECT_EQ(Units.Num(), Case.Expected);
        bool Has = false;
        Case.Caravan->GetHasArmy(Has);
        EXPECT_TRUE(Has);
    }
    Passing->Family = nullptr;
    // With neither family nor units the caravan has to answer 0 and false, without following the
    // null family.
    Passing->Units.Reset();
    EXPECT_EQ(Passing->GetArmySize(), 0);
    EXPECT_FALSE(Passing->GetArmyAtLocationCallable(Units));
}

TEST_F(LocationArmies, AMineBurnsFromHalfItsProductionDownAndKnowsItsProfessions)
{
    AddRow("Pit", {FResourceValue{Wood, 100}});
    AEconomyTestMine* Mine = SpawnLocation<AEconomyTestMine>("Mine");
    UEconomyTestSlot* Miners = AddSlot(Home, "Miners", {FDataTableRowHandle{Table, "Pit"}}, 2);
    // The slot belongs to Home, and this link is what ties it to the mine, which has no slots of
    // its own here.
    Miners->ProductionLocation = Mine;
    Start(Home);
    // Set before the mine starts, because the mine gets its owner family from the fiefdom.
    Mine->OwnerFiefdom = Home;
    Start(Mine);
    EXPECT_EQ(Mine->OwnerFamilyBase.Get(), Player);
    struct FCase
    {
        float Multiplier;
        bool Burning;
    };
    // The modifier is added to 1: -0.5 leaves exactly half the production, which already counts as
    // burning, while -0.49 leaves 0.51 and does not.
    for (const FCase& Case : {FCase{-0.5f, true}, FCase{-0.49f, false}, FCase{-0.8f, true}})
    {
        Miners->Modifiers = FModifiers();
        Miners->Modifiers.AddModifier(EModifierEffectType::ProductionMultiplier, Case.Multiplier, 0, Player, EModifierInvokerType::Event);
        EXPECT_EQ(Mine->IsBurning(), Case.Burning) << Case.Multiplier;
    }
    EXPECT_EQ(Mine->GetMyProfessions(), (TArray<UProfessionData*>{Miners}));
    Miners->ProductionLocation = nullptr;
    EXPECT_EQ(Mine->GetMyProfessions(), (TArray<UProfessionData*>{Miners})) << "kept once found";
    // Set on Home and not on the mine, to show that a mine reports the modifiers of the fiefdom
    // that works it.
    Home->Modifiers.AddResourceModifier(Wood, 0.25f, 0, Player);
    Miners->ProductionLocation = Mine;
    TMap<UResourceData*, float> Modifiers;
    EXPECT_TRUE(Mine->GetResourceModifiers(Modifiers));
    EXPECT_EQ(Modifiers.FindRef(Wood), 0.25f);
}

TEST_F(LocationArmies, TheKingsNodeEndsEveryDayEmpty)
{
    AKingTestNode* King = SpawnLocation<AKingTestNode>("King");
    Start(King);
    King->SetResource(Food, 500, 1.f, true);
    King->SetResource(Wood, 300, 1.f, true);
    NextDay();
    for (const FResourceValue& Entry : King->Resources)
    {
        EXPECT_EQ(Entry.Value, 0);
    }
    // With both arrays gone, the day has to lay them out again: four entries each, with wood at
    // its own index, as code that looks up by index expects.
    King->Resources.Empty();
    King->TaxResources.Empty();
    NextDay();
    EXPECT_EQ(King->Resources.Num(), 4);
    EXPECT_EQ(King->TaxResources.Num(), 4);
    EXPECT_EQ(King->Resources[Wood->Index].Resource, Wood);
}

TEST_F(LocationArmies, VisitorsGroupByDelegationKindSortedByNameIgnoringCase)
{
    UFamilyBase* Guest = MakeFamily("Guest");
    Start(Home);
    const auto Kind = [&](const char* Name, UDelegationData* GroupWith = nullptr)
    {
        auto* Data = NewObject<UDelegationData>(GameInstance, FName(Name));
        Data->Name.Text = FText::FromString(Name);
        Data->DelegationToGroupWith = GroupWith;
        return Data;
    };
    // The small letter matters: by character codes "Envoy" would come before "alms", because
    // capitals have the lower codes.
    UDelegationData* Trade = Kind("alms");
    UDelegationData* Envoy = Kind("Envoy");
    // Grouped with Trade, so its visitor is expected in that group and no group of its own
    // appears.
    UDelegationData* Market = Kind("Market", Trade);
    const auto Visitor = [&](UFamilyBase* Family, UDelegationData* Data)
    {
        auto* Character = NewObject<UCharacterBase>(GameInstance);
        Character->Families.Add(Family);
        if (Data)
        {
            auto* Delegation = NewObject<UDelegationBase>(GameInstance);
            Delegation->DelegationData = Data;
            Character->Delegation = Delegation;
        }
        Home->Characters.Add(Character);
        return Character;
    };
    UCharacterBase* Trader = Visitor(Guest, Trade);
    UCharacterBase* Envoy1 = Visitor(Guest, Envoy);
    UCharacterBase* Marketeer = Visitor(Guest, Market);
    // This visitor and the next must be missing from the groups: one belongs to the owner's
    // family, the other has no delegation.
    Visitor(Player, Envoy);
    Visitor(Guest, nullptr);
    UCharacterBase* OnTheRoad = Visitor(Guest, Envoy);
    UCaravanBase* Leaving = MakeArmy(Guest, Home);
    // The path makes this a caravan on its way out, so its passenger no longer counts as a visitor
    // although Home still lists the character.
    Leaving->Path.Add(TSoftObjectPtr<ANodeBase>(Home));
    OnTheRoad->Caravan = Leaving;

    TArray<FDelegationVisitors> Groups;
    ASSERT_TRUE(Home->GetVisitorsGroups(Groups));
    ASSERT_EQ(Groups.Num(), 2);
    // "alms" before "Envoy": letter case is ignored.
    EXPECT_EQ(Groups[0].Delegation, Trade);
    EXPECT_EQ(Groups[0].Characters, (TArray<UCharacterBase*>{Trader, Marketeer}));
    EXPECT_EQ(Groups[1].Delegation, Envoy);
    EXPECT_EQ(Groups[1].Characters, (TArray<UCharacterBase*>{Envoy1}));
}

TEST_F(LocationArmies, ArmiesAtACentreSplitIntoEnemiesAndTheRest)
{
    UFamilyBase* Enemy = MakeFamily("Enemy");
    UFamilyBase* Friend = MakeFamily("Friend");
    MakeWar(Enemy, Player);
    Start(Home);
    UCaravanBase* Hostile = MakeArmy(Enemy, Home);
    // Neither the owner's, nor an ally's, nor an enemy's: it has a widget of its own.
    MakeArmy(Friend, Home);
    UCaravanBase* Own = MakeArmy(Player, Home);
    TArray<UCaravanBase*> Found;
    // False asks for the enemies of the owner, true for the armies on the owner's side.
    EXPECT_TRUE(Home->GetVisibleArmyCaravans(false, Found));
    EXPECT_EQ(Found, (TArray<UCaravanBase*>{Hostile}));
    // The same array is passed again and has to hold Own alone, so the call must drop what it held
    // before.
    EXPECT_TRUE(Home->GetVisibleArmyCaravans(true, Found));
    EXPECT_EQ(Found, (TArray<UCaravanBase*>{Own}));
}

// Home links Field by road, Isle by water only, Far by road but outside the province.
TEST_F(LocationArmies, ARandomNodeOfTheProvinceIsReachableAndOverWaterOnlyWhenAllowed)
{
    // The x position decides whether a node lies in the province, which reaches from -1000 to
    // 1000: Field and Isle are inside, Shore and Far outside.
    const auto Place = [&](ALocationBase* Node, float X)
    {
        Node->SetActorLocation(FVector(X, 0.f, 0.f));
        Map->CachedNodes.Add(Node);
    };
    // Both nodes must already be in place, since the ends of the spline are taken from their
    // locations at the time of the call.
    const auto Link = [](ANodeBase* Creator, ANodeBase* Other, bool Water)
    {
        auto* Spline = NewObject<USplineComponent>(Creator);
        Creator->AddOwnedComponent(Spline);
        Spline->AttachToComponent(Creator->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
        Spline->RegisterComponent();
        Spline->SetSplinePoints({Creator->GetActorLocation(), Other->GetActorLocation()}, ESplineCoordinateSpace::World, true);
        Creator->Links.Add({TSoftObjectPtr<ANodeBase>(Other), Water, true, 0.f, Spline});
        Other->Links.Add({TSoftObjectPtr<ANodeBase>(Creator), Water, false, 0.f, nullptr});
    };
    AEconomyTestLocation* Field = SpawnLocation<AEconomyTestLocation>("Field");
    AEconomyTestLocation* Isle = SpawnLocation<AEconomyTestLocation>("Isle");
    AEconomyTestLocation* Shore = SpawnLocation<AEconomyTestLocation>("Shore");
    AEconomyTestLocation* Far = SpawnLocation<AEconomyTestLocation>("Far");
    Place(Home, 0.f);
    Place(Field, 100.f);
    Place(Isle, -100.f);
    Place(Shore, -5000.f);
    Place(Far, 6000.f);
    Link(Home, Field, false);
    Link(Home, Isle, true);
    // Isle has a road as well, but it leads only to Shore, outside the province, so from Home it
    // can be reached by water alone.
    Link(Isle, Shore, false);
    Link(Home, Far, false);
    AProvince* Province = World->SpawnActor<AProvince>();
    const TArray<FVector> Outline = {FVector(-1000.f, -1000.f, 0.f), FVector(1000.f, -1000.f, 0.f), FVector(1000.f, 1000.f, 0.f),
                                     FVector(-1000.f, 1000.f, 0.f)};
    Province->SplineComponent->SetSplinePoints(Outline, ESplineCoordinateSpace::World, false);
    for (int32 Index = 0; Index < Outline.Num(); ++Index)
    {
        // Spline points are curved by default and would bulge; linear ones make the outline a true
        // square.
        Province->SplineComponent->SetSplinePointType(Index, ESplinePointType::Linear, false);
    }
    Province->SplineComponent->SetClosedLoop(true, false);
    // The calls above pass false for updating, so the spline is rebuilt once here, after all its
    // points and the loop are set.
    Province->SplineComponent->UpdateSpline();
    // Written by hand to match the outline, a square of half width 1000 around the origin; whoever
    // changes the outline has to change these too.
    Province->SplineBounds.Origin = FVector::ZeroVector;
    Province->SplineBounds.BoxExtent = FVector(1000.f, 1000.f, 0.f);
    Home->Province = Province;
    for (ALocationBase* Node : TArray<ALocationBase*>{Home, Field, Isle, Shore, Far})
    {
        Start(Node);
    }
    // Asserted before drawing, so that a wrong outline shows up here and not as an odd set of
    // nodes below.
    ASSERT_TRUE(Province->IsVectorInside(Isle->GetActorLocation()));
    ASSERT_FALSE(Province->IsVectorInside(Far->GetActorLocation()));

    // A single draw is random, so forty draws collect the set of nodes that can come up. With two
    // equally likely nodes, the chance of missing one is 2 x 0.5^40, about two in a million
    // million.
    const auto Draws = [&](bool AllowWater)
    {
        TArray<ANodeBase*> Seen;
        for (int32 Draw = 0; Draw < 40; ++Draw)
        {
            Seen.AddUnique(Home->GetRandomNodeInSameProvince(false, false, AllowWater, true));
        }
        // The order in which nodes first come up varies from run to run, so they are sorted by
        // name before comparing.
        std::sort(Seen.begin(), Seen.end(), [](const ANodeBase* A, const ANodeBase* B) { return A->GetName() < B->GetName(); });
        return Seen;
    };
    EXPECT_EQ(Draws(false), (TArray<ANodeBase*>{Field}));
    EXPECT_EQ(Draws(true), (TArray<ANodeBase*>{Field, Isle}));
    Home->Province = nullptr;
    // Without a province there is nothing to choose from, and the answer is null even with every
    // flag set.
    EXPECT_EQ(Home->GetRandomNodeInSameProvince(true, true, true, true), nullptr);
}
