/*
 * Checks how the game instance keeps its registries of characters, units, families, caravans,
 * ranks and delegations, and how its queries pick from them. The first group fills the registries,
 * calls a clear, add, remove or find, and reads the lists, the root flags and the recorded log.
 * The second group sends caravans between two families' places and checks which ones each query
 * returns. Several tests start with a stale null in the output array, which shows whether a query
 * empties the array or adds to it.
 */
#include "Characters/CharacterDataAssets.h"
#include "Characters/MilitaryUnitData.h"
#include "Characters/DelegationData.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "RegistryTestFixture.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/TutorialStepState.h"
#include "UObject/GarbageCollection.h"


namespace
{
struct TessaronRegistryTest : FRegistryTest
{
    // Rounds filled so far. A clear brings Families back to 0, so the family names need this
    // second number to stay apart.
    int32 Fills = 0;

    // Takes the same path as the game, through CreateCaravan and AddCaravan, so the caravan ends
    // up rooted and listed with its family.
    UCaravanBase* MakeCaravanInUse(UFamilyBase* Family)
    {
        UCaravanBase* Caravan = UTessaron_GameInstance::CreateCaravan(Node, GameInstance, Family);
        EXPECT_TRUE(GameInstance->AddCaravan(Caravan));
        return Caravan;
    }
    // Skips the factory and does by hand what the registry relies on: the character is rooted and
    // listed among the living. Nothing is logged on the way.
    UCharacterBase* MakeCharacter(bool Temporary = false)
    {
        auto* Character = NewObject<URecordingCharacter>(GameInstance);
        Character->TemporaryCharacter = Temporary;
        Character->AddToRoot();
        GameInstance->Characters.Add(Character);
        return Character;
    }
    // One object in every registry the clear operations empty.
    void FillEveryRegistry()
    {
        // The first round makes DA_Harlow0_Family and the second DA_Harlow1_Family, as the data of
        // the first may still exist under the same outer.
        UFamilyBase* Family = MakeFamily(FString::Printf("DA_Harlow%d_Family", GameInstance->Families.Num() + Fills++));
        MakeCharacter();
        GameInstance->DeadCharacters.Add(NewObject<UCharacterBase>(GameInstance));
        GameInstance->DynamicCharacters.Add(NewObject<UCharacterData>(GameInstance));
        auto* Companion = NewObject<URecordingCompanion>(GameInstance);
        Companion->AddToRoot();
        GameInstance->Companions.Add(Companion);
        auto* Unit = NewObject<URecordingMilitaryUnit>(GameInstance);
        Unit->AddToRoot();
        GameInstance->MilitaryUnits.Add(Unit);
        MakeCaravanInUse(Family);
        // A spare caravan is not rooted, unlike the one in use above, so it does not count in
        // RootedOnes.
        GameInstance->CaravanPool.Add(NewObject<URecordingCaravan>(Controller));
        GameInstance->FamilyRanks.Add(NewObject<UFamilyRank>(GameInstance));
        GameInstance->CharacterRanks.Add(NewObject<UCharacterRank>(GameInstance));
        GameInstance->Delegations.Add(NewObject<UDelegationBase>(GameInstance));
        GameInstance->Wars.Add(NewObject<UWarBase>(GameInstance));
        GameInstance->SystemEvents.AddDefaulted();
        GameInstance->FinishedTutorials.Add(TSoftClassPtr<ATutorialStepState>(ATutorialStepState::StaticClass()));
        GameInstance->PreviouslyFinishedTutorials.Add(TSoftClassPtr<ATutorialStepState>(ATutorialStepState::StaticClass()));
        // Drops the lines written while filling, so that a test compares only what its own call
        // records.
        RegistryTestLog().Reset();
    }
    // Collects from the five registries whose objects hold a root of their own. The caller must
    // take this list before a clear, since afterwards the registries no longer lead to the
    // objects.
    TArray<UObject*> RootedOnes() const
    {
        TArray<UObject*> Rooted;
        const auto Collect = [&Rooted](const auto& Registry) {
            for (UObject* Object : Registry)
            {
                if (Object && Object->IsRooted())
                {
                    Rooted.Add(Object);
                }
            }
        };
        Collect(GameInstance->Characters);
        Collect(GameInstance->Families);
        Collect(GameInstance->Companions);
        Collect(GameInstance->MilitaryUnits);
        Collect(GameInstance->Caravans);
        return Rooted;
    }
};
} // namespace

// Runs both clears on the same instance, one after the other, so the second also shows that
// registries can be filled again after a clear.
TEST_F(TessaronRegistryTest, ANewGameClearsEveryRegistryInItsOrderAndKeepsEarlierTutorials)
{
    for (const bool ReturnToMenu : {false, true})
    {
        FillEveryRegistry();
        const TArray<UObject*> WereRooted = RootedOnes();
        // One character, family, companion, military unit and caravan in use. The dead character
        // and the spare caravan are listed without a root.
        ASSERT_EQ(WereRooted.Num(), 5);
        // Switched on first, so that the check below proves the clear switches it off again.
        GameInstance->SetDisableTutorials(true);

        ReturnToMenu ? GameInstance->ClearDataOnReturnToMenu() : GameInstance->ClearDataOnNewGame();

        // Characters go first; companions, then military units, then families and caravans.
        EXPECT_EQ(RegistryTestLog(),
                  (TArray<FString>{"RecordingCompanion:Unbind with Companions,MilitaryUnits,Families,Caravans,Ranks,Delegations",
                                   "RecordingMilitaryUnit:Unbind with MilitaryUnits,Families,Caravans,Ranks,Delegations"}))
            << ReturnToMenu;
        // An empty description means that the ten lists it counts are empty, the dead and the
        // spare caravans included.
        EXPECT_EQ(DescribeRegistries(GameInstance), "");
        EXPECT_TRUE(GameInstance->DynamicCharacters.IsEmpty());
        EXPECT_TRUE(GameInstance->Wars.IsEmpty());
        EXPECT_TRUE(GameInstance->SystemEvents.IsEmpty());
        EXPECT_TRUE(GameInstance->FinishedTutorials.IsEmpty());
        // Each round's fill adds one entry and neither clear takes any away: 1 after the new game,
        // 2 after the return to the menu.
        EXPECT_EQ(GameInstance->PreviouslyFinishedTutorials.Num(), 1 + (ReturnToMenu ? 1 : 0));
        EXPECT_FALSE(UTessaron_GameInstance::GetDisableTutorials());
        for (const UObject* Object : WereRooted)
        {
            // The pointers are still good here because no collection has run since the clear.
            EXPECT_FALSE(Object->IsRooted()) << *Object->GetName();
        }
        RegistryTestLog().Reset();
    }
}

// Differs from the two clears above in its order and its reach: families and caravans are already
// gone when the companion lets go, and delegations, wars and system events stay.
TEST_F(TessaronRegistryTest, ShutDownClearsCharactersCaravansFamiliesUnitsAndRanksButLeavesDelegations)
{
    FillEveryRegistry();
    const TArray<UObject*> WereRooted = RootedOnes();
    GameInstance->Shutdown();
    // The exact match also shows that the caravan does not leave its node one by one: a
    // RemoveCaravan line would make the lists differ.
    EXPECT_EQ(RegistryTestLog(), (TArray<FString>{"RecordingCompanion:Unbind with Companions,MilitaryUnits,Ranks,Delegations",
                                                  "RecordingMilitaryUnit:Unbind with MilitaryUnits,Ranks,Delegations"}));
    EXPECT_EQ(DescribeRegistries(GameInstance), "Delegations");
    EXPECT_TRUE(GameInstance->DynamicCharacters.IsEmpty());
    EXPECT_EQ(GameInstance->Wars.Num(), 1);
    EXPECT_EQ(GameInstance->SystemEvents.Num(), 1);
    for (const UObject* Object : WereRooted)
    {
        EXPECT_FALSE(Object->IsRooted()) << *Object->GetName();
    }
}

// Follows one caravan from the spare list into use and back, and checks that the lists, the root,
// the family's own list and the node change together. Repeated and null calls must return false
// and change nothing.
TEST_F(TessaronRegistryTest, ACaravanIsInUseOrSpareNeverBoth)
{
    UFamilyBase* Family = MakeFamily("DA_Harlow_Family");
    UCaravanBase* Caravan = UTessaron_GameInstance::CreateCaravan(Node, GameInstance, Family);
    ASSERT_NE(Caravan, nullptr);
    Caravan->SetCaravanType(ECaravanType::Army);
    // Placed among the spares by hand, so that AddCaravan has something to take out of the pool.
    GameInstance->CaravanPool.Add(Caravan);
    RegistryTestLog().Reset();

    ASSERT_TRUE(GameInstance->AddCaravan(Caravan));
    EXPECT_FALSE(GameInstance->CaravanPool.Contains(Caravan));
    EXPECT_TRUE(Caravan->IsRooted());
    ASSERT_EQ(Family->Caravans.Num(), 1);
    EXPECT_EQ(Family->Caravans[0].Get(), Caravan);
    EXPECT_EQ(RegistryTestLog(), (TArray<FString>{"RecordingNode:AddCaravan", "RecordingFamily:UpdateWarCaravans"}));

    // Emptied so that the refused second call can be shown to reach neither the node nor the
    // family.
    RegistryTestLog().Reset();
    EXPECT_FALSE(GameInstance->AddCaravan(Caravan));
    EXPECT_EQ(GameInstance->Caravans.Num(), 1);
    EXPECT_EQ(Family->Caravans.Num(), 1);
    EXPECT_TRUE(RegistryTestLog().IsEmpty());

    // Destroying does not end the object: it loses its root and goes back to the pool to be used
    // again.
    ASSERT_TRUE(GameInstance->DestroyCaravan(Caravan));
    EXPECT_EQ(GameInstance->CaravanPool, (TArray<UCaravanBase*>{Caravan}));
    EXPECT_TRUE(GameInstance->Caravans.IsEmpty());
    EXPECT_TRUE(Family->Caravans.IsEmpty());
    EXPECT_FALSE(Caravan->IsRooted());
    EXPECT_EQ(RegistryTestLog(), (TArray<FString>{"RecordingNode:RemoveCaravan", "RecordingFamily:UpdateWarCaravans"}));

    // The caravan is no longer in use, so a second call must not put it into the pool twice.
    EXPECT_FALSE(GameInstance->DestroyCaravan(Caravan));
    EXPECT_EQ(GameInstance->CaravanPool.Num(), 1);
    EXPECT_FALSE(GameInstance->AddCaravan(nullptr));
    EXPECT_FALSE(GameInstance->DestroyCaravan(nullptr));
}

// A death moves a character between lists, while a deletion takes it out for good. Only the
// deletion runs CleanUpOnDelete, as the single line in the log shows at the end.
TEST_F(TessaronRegistryTest, TheDeadStayRootedForHistoryExceptTemporaryCharactersAndDeletedOnes)
{
    UCharacterBase* Living = MakeCharacter();
    UCharacterBase* Temporary = MakeCharacter(true);
    // Never added to Characters, so marking it as dead must not bring it into the registry.
    UCharacterBase* Stranger = NewObject<UCharacterBase>(GameInstance);

    GameInstance->MarkAsDeadCharacter(Stranger);
    GameInstance->MarkAsDeadCharacter(nullptr);
    EXPECT_TRUE(GameInstance->DeadCharacters.IsEmpty());

    GameInstance->MarkAsDeadCharacter(Living);
    GameInstance->MarkAsDeadCharacter(Temporary);
    // Both have left the living, but only the lasting one is kept among the dead.
    EXPECT_TRUE(GameInstance->Characters.IsEmpty());
    EXPECT_EQ(GameInstance->DeadCharacters, (TArray<UCharacterBase*>{Living}));
    EXPECT_TRUE(Living->IsRooted());

    // Marking again finds it among the dead, not the living: nothing moves.
    GameInstance->MarkAsDeadCharacter(Living);
    EXPECT_EQ(GameInstance->DeadCharacters.Num(), 1);

    GameInstance->DeleteCharacter(Living);
    EXPECT_TRUE(GameInstance->DeadCharacters.IsEmpty());
    EXPECT_FALSE(Living->IsRooted());
    EXPECT_EQ(RegistryTestLog(), (TArray<FString>{"RecordingCharacter:CleanUp"}));
}

// Spare caravans and created character data have no root, so only the registry's references can
// keep them through a collection. The weak pointers watch this without holding the objects
// themselves.
TEST_F(TessaronRegistryTest, TheRegistryKeepsUnrootedObjectsAliveAcrossACollectionUntilItLetsGo)
{
    UFamilyBase* Family = MakeFamily("DA_Harlow_Family");
    UTessaron_GameInstance::CreatePooledCaravan(Controller, GameInstance, Family);
    ASSERT_EQ(GameInstance->CaravanPool.Num(), 1);
    const TWeakObjectPtr<UCaravanBase> Spare(GameInstance->CaravanPool[0]);
    bool New = false;
    // New is an output: true tells that the data was made by this call and not found among earlier
    // ones.
    const TWeakObjectPtr<UCharacterData> Data(GameInstance->CreateCharacterData(URecordingCharacter::StaticClass(), Family, ETextGender::Feminine, 3, New));
    ASSERT_TRUE(New);
    EXPECT_FALSE(Spare->IsRooted());
    EXPECT_FALSE(Data->IsRooted());
    // The controller holds them too; only the registry is left once it goes.
    Controller->CurrentlyCreatedObjects.Reset();
    // The collection may free the controller, so the fixture's plain pointer must not be used
    // after it.
    Controller = nullptr;

    CollectGarbage();
    ASSERT_TRUE(Spare.IsValid());
    ASSERT_TRUE(Data.IsValid());
    EXPECT_EQ(GameInstance->CaravanPool[0], Spare.Get());

    // With the lists emptied nothing holds the two objects any more, so the next collection must
    // free both.
    GameInstance->ClearCaravans();
    GameInstance->ClearCharacters();
    CollectGarbage();
    EXPECT_FALSE(Spare.IsValid());
    EXPECT_FALSE(Data.IsValid());
}

// A trip lasts Duration times DurationBetweenLocations: 4 times 2.5 is 10 days, so 1000 produced
// adds 100 a day, and 1000 over 3 days adds 333. Outside internal values the whole total is
// divided by 100, the starting amount included: 107 becomes 1 and 35 becomes 0. Two negative
// factors also multiply to 10, yet must add nothing, so each factor has to be above zero. Without
// the per-day choice the length does not matter.
TEST_F(TessaronRegistryTest, TradePerDayIsSpreadOverTheTripAndATripOfNoLengthAddsNothing)
{
    UFamilyBase* Family = MakeFamily("DA_Harlow_Family");
    const struct
    {
        int32 Duration;
        float DurationBetweenLocations;
        bool PerDay;
        bool AsInternalValue;
        int32 Production;
        int32 Consumption;
    } Cases[] = {
        // Starting from 7 and 5: the outputs are added to.
        {4, 2.5f, false, true, 7 + 1000, 5 + 300},
        {4, 2.5f, true, true, 7 + 100, 5 + 30},
        {4, 2.5f, true, false, (7 + 100) / 100, (5 + 30) / 100},
        {3, 1.f, true, true, 7 + 333, 5 + 100},
        {0, 2.5f, true, true, 7, 5},
        {4, 0.f, true, true, 7, 5},
        {-4, 2.5f, true, true, 7, 5},
        {-4, -2.5f, true, true, 7, 5},
        {0, 0.f, false, true, 7 + 1000, 5 + 300},
    };
    auto* Trading = NewObject<UFixedTradeDelegation>(GameInstance);
    Trading->Produced = 1000;
    Trading->Consumed = 300;
    Trading->TriggeredDayLimitReached = true;
    // Its day limit is not reached, so its large amount must not show in any result; one leak
    // would be plain to see.
    auto* NotYet = NewObject<UFixedTradeDelegation>(GameInstance);
    NotYet->Produced = 50'000;
    // Neither delegation is in the game instance's Delegations, so the amounts must come from the
    // family's own list.
    Family->InvolvedDelegations = {Trading, NotYet};
    for (const auto& Case : Cases)
    {
        Trading->Duration = Case.Duration;
        Trading->DurationBetweenLocations = Case.DurationBetweenLocations;
        int32 Production = 7;
        int32 Consumption = 5;
        GameInstance->GetTradeResourceProductionAndConsumption(Family, nullptr, Production, Consumption, Case.AsInternalValue, Case.PerDay);
        EXPECT_EQ(Production, Case.Production) << Case.Duration << " " << Case.DurationBetweenLocations << " " << Case.PerDay;
        EXPECT_EQ(Consumption, Case.Consumption) << Case.Duration << " " << Case.DurationBetweenLocations << " " << Case.PerDay;
    }
    // Without a family the outputs stay as they were. Not even the division by 100 is applied,
    // which would have turned 7 into 0.
    int32 Production = 7;
    int32 Consumption = 5;
    GameInstance->GetTradeResourceProductionAndConsumption(nullptr, nullptr, Production, Consumption, false, false);
    EXPECT_EQ(Production, 7);
    EXPECT_EQ(Consumption, 5);

    TArray<UDelegationBase*> Found;
    EXPECT_TRUE(GameInstance->GetResourceDelegations(Family, nullptr, Found));
    EXPECT_EQ(Found, (TArray<UDelegationBase*>{Trading}));
}

// Bandits, the emperor and the gods are registered as well but must never be drawn, and an
// excluded list that covers both normal families leaves nobody.
TEST_F(TessaronRegistryTest, ARandomFamilyIsANormalOneOutsideTheExcludedList)
{
    UFamilyBase* Harlow = MakeFamily("DA_Harlow_Family");
    UFamilyBase* Vey = MakeFamily("DA_Vey_Family");
    MakeFamily("DA_Bandits_Family", EFamilyType::Bandits);
    MakeFamily("DA_Emperor_Family", EFamilyType::Emperor);
    MakeFamily("DA_Gods_Family", EFamilyType::Gods);
    // A fixed seed repeats the same draws on each run, so the test cannot fail by chance now and
    // then.
    FMath::RandInit(11);
    TSet<UFamilyBase*> Seen;
    for (int32 Draw = 0; Draw < 64; ++Draw)
    {
        Seen.Add(GameInstance->GetRandomFamily({}));
    }
    EXPECT_EQ(Seen.Num(), 2);
    EXPECT_TRUE(Seen.Contains(Harlow));
    EXPECT_TRUE(Seen.Contains(Vey));
    for (int32 Draw = 0; Draw < 16; ++Draw)
    {
        EXPECT_EQ(GameInstance->GetRandomFamily({Harlow}), Vey);
    }
    EXPECT_EQ(GameInstance->GetRandomFamily({Vey, Harlow}), nullptr);
}

// Two units of one family, one of them away in a caravan, and a unit of another family show what
// each query filters by. The array calls empty their output first, while the native one can add to
// it.
TEST_F(TessaronRegistryTest, UnitQueriesMatchTheFamilyDataAndCanSkipUnitsInACaravan)
{
    UFamilyBase* Harlow = MakeFamily("DA_Harlow_Family");
    UFamilyBase* Vey = MakeFamily("DA_Vey_Family");
    auto* MilitaryData = NewObject<UMilitaryUnitData>(GameInstance, "Spearmen");
    UMilitaryUnitBase* Home = GameInstance->CreateMilitaryUnit(MilitaryData, Harlow);
    UMilitaryUnitBase* Away = GameInstance->CreateMilitaryUnit(MilitaryData, Harlow);
    GameInstance->CreateMilitaryUnit(MilitaryData, Vey);
    // Set directly, because the queries only need to see that the unit has a caravan.
    Away->Caravan = MakeCaravanInUse(Harlow);
    UCompanionBase* Hound = GameInstance->CreateCompanion(NewObject<UCompanionData>(GameInstance, "Hound"), Harlow);
    // Has been given neither data nor a family, so the queries must pass over it and still find
    // the hound.
    auto* Orphan = NewObject<UCompanionBase>(GameInstance);
    GameInstance->Companions.Add(Orphan);

    TArray<UMilitaryUnitBase*> Units{nullptr};
    EXPECT_TRUE(GameInstance->GetMilitaryUnits(Harlow->FamilyData, Units, false));
    EXPECT_EQ(Units, (TArray<UMilitaryUnitBase*>{Home, Away}));
    EXPECT_TRUE(GameInstance->GetMilitaryUnits(Harlow->FamilyData, Units, true));
    EXPECT_EQ(Units, (TArray<UMilitaryUnitBase*>{Home}));
    // Works without an array and then only counts: Home and Away make 2.
    EXPECT_EQ(GameInstance->GetMilitaryUnitsNative(Harlow->FamilyData, nullptr, false, true), 2);
    // Counts 1 for Home and appends it to the array, which still holds Home from the call before;
    // hence the same unit twice below.
    EXPECT_EQ(GameInstance->GetMilitaryUnitsNative(Harlow->FamilyData, &Units, true, false), 1);
    EXPECT_EQ(Units, (TArray<UMilitaryUnitBase*>{Home, Home}));

    TArray<UCompanionBase*> Companions;
    EXPECT_TRUE(GameInstance->GetCompanions(Harlow->FamilyData, Companions));
    EXPECT_EQ(Companions, (TArray<UCompanionBase*>{Hound}));

    auto* CharacterData = NewObject<UCharacterData>(GameInstance, "DA_Anna");
    CharacterData->GameplayClass = URecordingCharacter::StaticClass();
    UCharacterBase* Anna = GameInstance->CreateCharacter(CharacterData, Controller, "Anna", Harlow, 0, ETextGender::Feminine, false);
    TArray<UUnitBase*> All;
    // The order is characters, military units, then companions, and units in a caravan are
    // included.
    EXPECT_TRUE(GameInstance->GetAllUnitsBelongToFamily(Harlow->FamilyData, All));
    EXPECT_EQ(All, (TArray<UUnitBase*>{Anna, Home, Away, Hound}));
    // Without family data the call fails, but it still empties the array.
    EXPECT_FALSE(GameInstance->GetAllUnitsBelongToFamily(nullptr, All));
    EXPECT_TRUE(All.IsEmpty());
}

TEST_F(TessaronRegistryTest, FindingSkipsObjectsMarkedForDestruction)
{
    UFamilyBase* Family = MakeFamily("DA_Harlow_Family");
    UFamilyData* Data = Family->FamilyData;
    EXPECT_EQ(GameInstance->FindFamily(Data), Family);
    EXPECT_EQ(GameInstance->FindFamilyFromSoftPtr(Data), Family);
    EXPECT_EQ(GameInstance->FindFamilyFromSoftPtr(nullptr), nullptr);
    // No collection has run, so the object still exists and the lookup has to go by the mark
    // alone.
    Family->MarkPendingKill();
    EXPECT_EQ(GameInstance->FindFamily(Data), nullptr);
}

namespace
{
// Two families with a place each, and a ruin that is given no owner. Tests send caravans between
// them and ask the game instance which ones it finds.
struct TessaronCaravanQueryTest : FRegistryTest
{
    UResourceData* Grain = nullptr;
    UFamilyBase* Harlow = nullptr;
    UFamilyBase* Vey = nullptr;
    APopulationCenter* HarlowTown = nullptr;
    AFiefdom* VeyHome = nullptr;
    ALocationBase* Ruin = nullptr;

    void SetUp() override
    {
        // Must run first: everything below is made under the instance it creates.
        FRegistryTest::SetUp();
        Grain = NewObject<UResourceData>(GameInstance, "Grain");
        Harlow = MakeFamily("DA_Harlow_Family");
        Vey = MakeFamily("DA_Vey_Family");
        HarlowTown = NewObject<APopulationCenter>(GameInstance, "HarlowTown");
        HarlowTown->OwnerFamilyBase = Harlow;
        VeyHome = NewObject<AFiefdom>(GameInstance, "VeyHome");
        VeyHome->OwnerFamilyBase = Vey;
        // The link has to be set both ways, as the place knows its owner and the family knows its
        // fiefdom.
        Vey->Fiefdom = VeyHome;
        Ruin = NewObject<ALocationBase>(GameInstance, "Ruin");
    }
    // Makes a caravan in use that starts at Node. The last Path entry is its goal, so a null Goal
    // leaves the path empty and the caravan without one. Grain is given in hundredths: 150 is one
    // and a half units, and zero loads nothing.
    UCaravanBase* Send(UFamilyBase* Family, ANodeBase* Goal, int32 GrainHundredths = 0, UDelegationBase* Delegation = nullptr)
    {
        UCaravanBase* Caravan = UTessaron_GameInstance::CreateCaravan(Node, GameInstance, Family);
        GameInstance->AddCaravan(Caravan);
        if (Goal)
        {
            Caravan->Path.Add(Goal);
        }
        if (GrainHundredths > 0)
        {
            Caravan->AddResource(Grain, GrainHundredths, 1.f, false, true);
        }
        Caravan->Delegation = Delegation;
        return Caravan;
    }
};
} // namespace

// A caravan counts through its owner, as Own does without any goal, or through the owner of its
// goal. The last argument decides whether caravans with a delegation are included.
TEST_F(TessaronCaravanQueryTest, CaravansInvolvingAFamilyAreItsOwnAndThoseBoundForItsTowns)
{
    UCaravanBase* Own = Send(Harlow, nullptr);
    UCaravanBase* Visiting = Send(Vey, HarlowTown);
    Send(Vey, VeyHome);
    auto* Delegation = NewObject<UDelegationBase>(GameInstance);
    UCaravanBase* Envoy = Send(Vey, HarlowTown, 0, Delegation);

    TArray<UCaravanBase*> Found{nullptr};
    // Adds to the array, so the null stays in front; the failing call further down empties it
    // instead.
    EXPECT_TRUE(GameInstance->GatherCaravansInvolvingFamily(Harlow, Found, true));
    EXPECT_EQ(Found, (TArray<UCaravanBase*>{nullptr, Own, Visiting, Envoy}));
    Found.Reset();
    EXPECT_TRUE(GameInstance->GatherCaravansInvolvingFamily(Harlow, Found, false));
    EXPECT_EQ(Found, (TArray<UCaravanBase*>{Own, Visiting}));
    EXPECT_FALSE(GameInstance->GatherCaravansInvolvingFamily(nullptr, Found, true));
    EXPECT_TRUE(Found.IsEmpty());
}

// Asks which caravans Raiders may attack when they are set against Vey. Vey's own caravans need a
// location as goal, and are left out when they go to Raiders or carry a delegation to them.
// Harlow's caravan counts only when it brings goods to Vey's fiefdom.
TEST_F(TessaronCaravanQueryTest, AttackableCaravansAreTheFamilysOwnOutboundAndResourcesForItsFiefdom)
{
    UFamilyBase* Raiders = MakeFamily("DA_Raiders_Family");
    UCaravanBase* ToTown = Send(Vey, HarlowTown);
    Send(Vey, nullptr);                                 // no goal
    Send(Vey, NewObject<ARecordingNode>(GameInstance));      // a goal that is no location
    UCaravanBase* Bringing = Send(Harlow, VeyHome, 300); // brings grain home to Vey
    Send(Harlow, VeyHome);                              // brings nothing
    auto* RaidersTown = NewObject<APopulationCenter>(GameInstance, "RaidersTown");
    RaidersTown->OwnerFamilyBase = Raiders;
    Send(Vey, RaidersTown);
    auto* Envoy = NewObject<UDelegationBase>(GameInstance);
    Envoy->OtherFamilyBase = Raiders;
    Send(Vey, Ruin, 0, Envoy);

    TArray<UCaravanBase*> Found{nullptr};
    // A family cannot be set against itself, and this refusal, unlike the successful call, does
    // not empty the array.
    EXPECT_FALSE(GameInstance->GetFamilyAttackableCaravans(Found, Vey, Vey));
    EXPECT_EQ(Found.Num(), 1) << "left as it was";
    EXPECT_TRUE(GameInstance->GetFamilyAttackableCaravans(Found, Vey, Raiders));
    EXPECT_EQ(Found, (TArray<UCaravanBase*>{ToTown, Bringing}));
}

// Arriving today: bound for the town, with no more hours to go than the day has left.
TEST_F(TessaronCaravanQueryTest, CaravansArrivingTodayAreThoseBoundForTheTownWithinTheHoursLeft)
{
    // The hours left in the day come from the town's game state, which is why the ruin, without
    // one, finds nothing.
    auto* Campaign = NewObject<ATessaron_GameState>(GameInstance);
    HarlowTown->Tessaron_GameState = Campaign;
    UCaravanBase* Here = Send(Vey, HarlowTown);
    Here->CurrentNode = nullptr; // no road left to travel: no time to the goal
    UCaravanBase* Far = Send(Vey, HarlowTown); // its start has no road to the town
    // Has no time left to go either, but its goal is another place, so the goal must be checked as
    // well as the hours.
    Send(Harlow, VeyHome)->CurrentNode = nullptr;
    Send(Vey, nullptr);
    // Makes sure that Far is left out because of its travel time and for no other reason.
    ASSERT_GT(Far->GetDurationToGoal(), Campaign->GetTimeLeftInDay());

    TArray<UCaravanBase*> Found{nullptr};
    EXPECT_TRUE(GameInstance->GetCaravansArrivingTodayTo(HarlowTown, Found));
    EXPECT_EQ(Found, (TArray<UCaravanBase*>{Here}));
    EXPECT_FALSE(GameInstance->GetCaravansArrivingTodayTo(Ruin, Found)) << "a place without its game state";
    EXPECT_TRUE(Found.IsEmpty());
    EXPECT_FALSE(GameInstance->GetCaravansArrivingTodayTo(nullptr, Found));
}

// Hundredths are cut to whole units for each caravan before adding: 150, 150 and 450 give 1 + 1 +
// 4 = 6, while cutting the sum of 750 once would give 7.
TEST_F(TessaronCaravanQueryTest, GrainOnTheWayIsCountedInWholeUnitsPerCaravan)
{
    Send(Vey, HarlowTown, 150);
    Send(Vey, HarlowTown, 150);
    Send(Harlow, VeyHome, 900); // bound for another family's town
    Send(Harlow, Ruin, 900);    // no population centre
    auto* Trade = NewObject<UFixedTradeDelegation>(GameInstance);
    Trade->CharacterBase = NewObject<UCharacterBase>(GameInstance);
    Send(Harlow, VeyHome, 450, Trade); // a delegation of its own trading elsewhere
    EXPECT_EQ(GameInstance->GetResourceInCaravans(Harlow, Grain), 1 + 1 + 4);
    // From here on the delegation reports production for any family, so its next caravan, bound
    // for Harlow's town with 7 units, must not raise the total. The earlier one still counts its
    // 4.
    Trade->Produced = 10;
    Send(Vey, HarlowTown, 700, Trade); // bound home, but the delegation produces for the family
    EXPECT_EQ(GameInstance->GetResourceInCaravans(Harlow, Grain), 1 + 1 + 4);
    EXPECT_EQ(GameInstance->GetResourceInCaravans(nullptr, Grain), 0);
}

// An empty path just means no goal, but a last entry that leads to no node is a fatal error.
TEST_F(TessaronCaravanQueryTest, ACaravanWhoseGoalIsGoneStopsTheProgram)
{
    UCaravanBase* Lost = Send(Vey, nullptr);
    Lost->Path.Add(TSoftObjectPtr<ANodeBase>(FSoftObjectPath("/Game/Maps/Gone.Gone:PersistentLevel.Node")));
    // Turns the fatal error into an exception, so that the test can read its message and go on.
    FScopedFatalErrorCatcher Catcher;
    try
    {
        GameInstance->GetResourceInCaravans(Harlow, Grain);
        // Reached only when the call returns normally, which would mean that the broken path went
        // unnoticed.
        ADD_FAILURE() << "no fatal error";
    }
    catch (const FFatalErrorException& Error)
    {
        EXPECT_TRUE(Error.Message.Contains("Last Path index is not valid! Callstack:\n")) << *Error.Message;
    }
}

// Waiting means having reached the target building with the day limit not yet reached. Of the four
// delegations made here, the last two each break one of these conditions.
TEST_F(TessaronCaravanQueryTest, DelegationQueriesFollowTheirKindPlaceAndParticipants)
{
    auto* Trade = NewObject<UDelegationData>(GameInstance, "Trade");
    // Marks Harlow as the player, so the last argument of the waiting query can leave out
    // WithPlayer.
    Harlow->bIsPlayer = true;
    const auto Make = [&](UFamilyBase* From, UFamilyBase* To, bool InBuilding, bool DayLimit, ANodeBase* At) {
        auto* Delegation = NewObject<UDelegationBase>(GameInstance);
        Delegation->DelegationData = Trade;
        Delegation->FamilyBase = From;
        Delegation->OtherFamilyBase = To;
        Delegation->InTargetBuilding = InBuilding;
        Delegation->TriggeredDayLimitReached = DayLimit;
        Delegation->CurrentNode = At;
        Delegation->CharacterBase = NewObject<UCharacterBase>(GameInstance);
        // Listed with the families it involves, as a sending lists it.
        TArray<UFamilyBase*> Involved;
        Delegation->CalculateInvolvedFamilies(Involved);
        Delegation->SetInvolvedFamilies({}, Involved);
        GameInstance->Delegations.Add(Delegation);
        return Delegation;
    };
    UFamilyBase* Third = MakeFamily("DA_Third_Family");
    UDelegationBase* Waiting = Make(Vey, Third, true, false, HarlowTown);
    UDelegationBase* WithPlayer = Make(Vey, Harlow, true, false, Ruin);
    Make(Vey, Third, false, false, nullptr);
    Make(Vey, Third, true, true, HarlowTown);

    TArray<UDelegationBase*> Found;
    EXPECT_TRUE(GameInstance->GetAllWaitingDelegationsOfType(Trade, Found, nullptr, false));
    EXPECT_EQ(Found, (TArray<UDelegationBase*>{Waiting, WithPlayer}));
    EXPECT_TRUE(GameInstance->GetAllWaitingDelegationsOfType(Trade, Found, nullptr, true));
    EXPECT_EQ(Found, (TArray<UDelegationBase*>{Waiting}));
    // Third takes part in Waiting, so naming it drops the only delegation that was left.
    EXPECT_FALSE(GameInstance->GetAllWaitingDelegationsOfType(Trade, Found, Third, true));
    EXPECT_FALSE(GameInstance->GetAllWaitingDelegationsOfType(nullptr, Found, nullptr, false));

    TArray<UCharacterBase*> Travellers;
    // Goes by the place alone: the delegation past its day limit is counted too, and a null kind
    // accepts any.
    EXPECT_TRUE(GameInstance->GetCharactersTravellingTo(HarlowTown, Travellers, nullptr));
    EXPECT_EQ(Travellers.Num(), 2);
    EXPECT_EQ(Travellers[0], Waiting->CharacterBase.Get());
    // The delegations at the town are of the other kind, so none matches and the call returns
    // false.
    EXPECT_FALSE(GameInstance->GetCharactersTravellingTo(HarlowTown, Travellers, NewObject<UDelegationData>(GameInstance, "War")));
}
