/*
 * Gives economy tests a small world to fill by hand and takes it apart again afterwards. SetUp
 * creates and wires the game instance, world, state, controller and map, then the resources and an
 * empty building table. A test then makes a family, spawns a location for it, adds rows and slots,
 * and calls Start before it moves time on with NextDay. The raw pointers do not keep anything
 * alive: the game instance and the world are rooted, and the other objects are created inside
 * them. TearDown and SetUp may be called in pairs within one test, after which all earlier
 * pointers are stale.
 */
#pragma once

#include "DataTable.h"
#include "EconomyTestTypes.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/WarBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/ResourceData.h"
#include "Locations/WorkEffortData.h"
#include "Map/CaravanBase.h"
#include "Map/MapManager.h"
#include "Prompts/NotificationsSystem.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <gtest/gtest.h>

// A campaign world with a map manager, the four resources of the economy tests and a building
// table; locations and their slots are made in code and started by the map manager's hand.
class FEconomyTest : public ::testing::Test
{
protected:
    FTessaronTestProject Project;
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ATessaron_GameState* State = nullptr;
    AStrategyPlayerController* Controller = nullptr;
    AMapManager* Map = nullptr;
    UResourceData* Food = nullptr;
    UResourceData* Wealth = nullptr;
    UResourceData* Wood = nullptr;
    UResourceData* Tools = nullptr;
    UDataTable* Table = nullptr;
    UWorkEffortData* Efforts = nullptr;

    void SetUp() override
    {
        GameInstance = NewObject<UTessaron_GameInstance>();
        // A plain fixture member is invisible to the garbage collector, so the instance is rooted
        // here and released in TearDown; the world below is treated the same way.
        GameInstance->AddToRoot();
        UDaySettings::GetInstance(GameInstance);
        // The counter lives as long as the process, so each SetUp gets a world name of its own,
        // even when one test calls it repeatedly.
        static int32 Count = 0;
        World = UWorld::CreateWorld(GameInstance, FString::Printf("/Game/Maps/EconomyTest%d", ++Count));
        World->AddToRoot();
        World->OwningGameInstance = GameInstance;
        State = World->SpawnActor<ATessaron_GameState>();
        World->SetGameState(State);
        Controller = World->SpawnActor<AStrategyPlayerController>();
        Map = World->SpawnActor<AMapManager>();
        // Everything below dereferences these three, so a failed spawn ends the set-up here.
        ASSERT_TRUE(State && Controller && Map);
        Map->PlayerController = Controller;
        State->StrategyPlayerController = Controller;
        State->NotificationsSystem->Tessaron_GameState = State;
        State->CastrelGameInstance = GameInstance;
        // Time starts at day 1000, and the first NextDay makes it 1001.
        State->TotalDays = FTessaronDate(1000);
        State->NotificationsSystem->SiegeStart.Text = FText::FromString("{Name1} besiege {Name2}");
        State->NotificationsSystem->NoResourcesForProductionNotification.Text = FText::FromString("{Name1} lacks {Name2}");

        Food = MakeResource("Food", 0);
        Wealth = MakeResource("Wealth", 1);
        Wood = MakeResource("Wood", 2);
        Wood->CheatStep1Duration = 2;
        Wood->CheatStep2Duration = 3;
        Tools = MakeResource("Tools", 3);
        Tools->UseFixedPrice = true;
        Tools->ClampMax = true;
        Tools->Max = 10;
        // Each resource sits at the position given by its Index, 0 to 3; a new one should keep the
        // two in step.
        GEconomyTestResources = {Food, Wealth, Wood, Tools};
        GEconomyTestLog.Empty();

        Table = NewObject<UDataTable>(GameInstance, "Buildings");
        // The table needs its row type before AddRow can store anything in it.
        Table->SetRowStruct(FBuildingSettings::StaticStruct());
        Efforts = NewObject<UWorkEffortData>(GameInstance, "Efforts");
        // Selecting tier 1 gives a slot the multiplier 0.5, its first value; tier 0 gives 0.
        Efforts->WorkEffortDatas = {FWorkEffortTier{0.f, 0.5f, NAME_None}, FWorkEffortTier{0.5f, 1.f, NAME_None}};
    }

    void TearDown() override
    {
        // This global outlives the fixture, so it is emptied before the resources it points to are
        // collected.
        GEconomyTestResources.Empty();
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        // Collection comes last, because the world and the instance could not be freed while still
        // rooted.
        CollectGarbage();
    }

    UResourceData* MakeResource(const char* Name, int32 Index)
    {
        auto* Resource = NewObject<UResourceData>(GameInstance, FName(Name));
        Resource->Index = Index;
        Resource->Title.Text = FText::FromString(Name);
        return Resource;
    }

    // A row producing Output per worker and day from Inputs (both in hundredths).
    FDataTableRowHandle AddRow(const char* Name, TArray<FResourceValue> Output, TArray<FResourceValue> Inputs = {}, bool StartBuilt = true)
    {
        FBuildingSettings Row;
        Row.StartBuilt = StartBuilt;
        Row.Production.Production = std::move(Output);
        Row.Production.Requirements = std::move(Inputs);
        Row.Upgrading.UpgradeName.Text = FText::FromString(Name);
        // A centre's cap follows its buildings: room enough that no test runs into it.
        Row.Upgrading.MaxFiefdomPopulationIncrease = 50;
        // The local row ends with this call, so later changes have to go through Row.
        Table->AddRow(FName(Name), Row);
        return FDataTableRowHandle{Table, FName(Name)};
    }

    // The result of the lookup is dereferenced unchecked, so the name must already have been added
    // with AddRow.
    FBuildingSettings& Row(const char* Name) { return *Table->FindRow<FBuildingSettings>(FName(Name), FString("test")); }

    UFamilyBase* MakeFamily(const char* Name, bool Player = false, UFamilyBase* Overlord = nullptr, float TaxLevel = 0.f)
    {
        // Family and data share one outer object, so the suffix keeps their names apart.
        auto* Data = NewObject<UFamilyData>(GameInstance, FName(std::string(Name) + "_Data"));
        auto* Family = NewObject<UFamilyBase>(GameInstance, FName(Name));
        Family->FamilyData = Data;
        Family->GameInstance = GameInstance;
        Family->GameState = State;
        Family->Controller = Controller;
        Family->bIsPlayer = Player;
        Family->Overlord = Overlord;
        // The tax level is filed under the family's own crown authority; the default of 0 means no
        // tax at that level.
        Family->AuthorityTaxing.Add(Family->CrownAuthority, TaxLevel);
        GameInstance->Families.Add(Family);
        if (Player)
        {
            // The controller holds one player family, so a second one made with Player set would
            // replace the first.
            Controller->PlayerFamilyBase = Family;
        }
        return Family;
    }

    template <class T = AEconomyTestCenter> T* SpawnLocation(const char* Name, UFamilyBase* Owner = nullptr)
    {
        FActorSpawnParameters Parameters;
        Parameters.Name = FName(Name);
        T* Location = World->SpawnActor<T>(T::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator, Parameters);
        Location->OwnerFamilyBase = Owner;
        // The branch is compiled only for types derived from APopulationCenter, so other locations
        // can be spawned without having these members. A location without an owner gets false and
        // null.
        if constexpr (std::is_base_of_v<APopulationCenter, T>)
        {
            Location->IsPlayer = Owner && Owner->bIsPlayer;
            Location->OwnerFamily = Owner ? Owner->FamilyData : nullptr;
        }
        return Location;
    }

    template <class T = UEconomyTestSlot> T* AddSlot(ALocationBase* Location, const char* Name, TArray<FDataTableRowHandle> Rows, int32 Workers)
    {
        T* Slot = NewObject<T>(Location, FName(Name));
        // The slot has to be owned by the location for the GetComponents call below to find it.
        Location->AddOwnedComponent(Slot);
        Slot->RegisterComponent();
        Slot->Buildings = std::move(Rows);
        Slot->Population = Workers;
        // Tests that need a fixed cap overwrite this on the returned slot before they call Start.
        Slot->DefaultMaxPopulation = -1;
        // An unpaid wage tier: the workers cost nothing and are content.
        Slot->HappinessResources = {FHappinessValue{FResourceValue{Wealth, 0}, 1.f}};
        Slot->HasBeenUnlocked = true;
        // The centre holds exactly its slots' people, so its start-up has nobody to move.
        if (auto* Center = Cast<APopulationCenter>(Location))
        {
            TArray<UProfessionData*> Slots;
            Location->GetComponents(Slots);
            // The sum is taken afresh over all slots, so adding slots of 2 and then 1 worker gives
            // 2 and then 3. A test that changes a slot's population afterwards has to correct the
            // centre itself.
            Center->Population = 0;
            for (const UProfessionData* Each : Slots)
            {
                Center->Population += Each->Population;
            }
        }
        return Slot;
    }

    // Call this once the slots are in place and the rows hold their starting state.
    void Start(ALocationBase* Location) { Location->Initialize(Map); }

    void NextDay()
    {
        // The date moves before the broadcast, so listeners that read it already see the new day.
        State->TotalDays = FTessaronDate(State->GetTotalDays() + 1);
        State->OnDayChanged.Broadcast(0, 0, 0, 0);
    }

    void MakeWar(UFamilyBase* Attacker, UFamilyBase* Defender)
    {
        auto* War = NewObject<UWarBase>(GameInstance);
        War->GameInstance = GameInstance;
        War->IsActive = true;
        War->Team1.Add({Attacker, 0.f});
        War->Team2.Add({Defender, 0.f});
        // The war is entered with both families and with the game instance, so it can be found
        // from either side and from the full list.
        Attacker->AddWar(War);
        Defender->AddWar(War);
        GameInstance->Wars.Add(War);
    }

    UCaravanBase* MakeArmy(UFamilyBase* Family, ALocationBase* At)
    {
        auto* Caravan = NewObject<UCaravanBase>(GameInstance);
        Caravan->CaravanType = ECaravanType::Army;
        Caravan->Family = Family;
        // The link is made in both directions: the army knows its node, and the location is handed
        // the army.
        Caravan->CurrentNode = At;
        At->AddCaravan(Caravan);
        return Caravan;
    }
};
