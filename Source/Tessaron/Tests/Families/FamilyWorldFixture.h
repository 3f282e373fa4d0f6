/*
 * Builds the smallest campaign world that family code can run in, and takes it down again after
 * each test. SetUp creates the game instance, the world and its actors and then links them by
 * hand. MakeFamily and MakeMember add objects that carry the same links, so they need SetUp to
 * have run. A derived fixture with its own SetUp has to call this one first.
 */
#pragma once

#include "Characters/CharacterBase.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/IncidentBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Prompts/NotificationsSystem.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <gtest/gtest.h>

// A campaign world (game instance, game state with its notifications, player controller and the
// game's event manager) and families made in code.
class FFamilyWorldTest : public ::testing::Test
{
protected:
    FTessaronTestProject Project;
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ATessaron_GameState* State = nullptr;
    AStrategyPlayerController* Controller = nullptr;
    ATessaron_EventManager* Manager = nullptr;

    void SetUp() override
    {
        GameInstance = NewObject<UTessaron_GameInstance>();
        // The fixture holds plain pointers, which do not keep an object alive through garbage
        // collection. The root set does so until TearDown.
        GameInstance->AddToRoot();
        UDaySettings::GetInstance(GameInstance);
        // The counter lives as long as the process, so each test gets a world name of its own:
        // FamilyTest1, then FamilyTest2.
        static int32 Count = 0;
        World = UWorld::CreateWorld(GameInstance, FString::Printf("/Game/Maps/FamilyTest%d", ++Count));
        World->AddToRoot();
        World->OwningGameInstance = GameInstance;
        State = World->SpawnActor<ATessaron_GameState>();
        Controller = World->SpawnActor<AStrategyPlayerController>();
        Manager = World->SpawnActor<ATessaron_EventManager>();
        // The links below dereference all three. A fatal failure here also keeps the test body
        // from running, though TearDown still runs.
        ASSERT_TRUE(State && Controller && Manager);
        Controller->EventManager = Manager;
        State->NotificationsSystem->Tessaron_GameState = State;
        State->CastrelGameInstance = GameInstance;
        State->EventManager = Manager;
    }

    void TearDown() override
    {
        // The world is cleaned up while it is still rooted. Collecting comes last, because rooted
        // objects would survive it into the next test.
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        CollectGarbage();
    }

    // The family starts without members, head or fiefdom. Family and data share one outer, so a
    // name should be used only once in a test.
    UFamilyBase* MakeFamily(const char* Name, EFamilyType Type = EFamilyType::Normal)
    {
        auto* Data = NewObject<UFamilyData>(GameInstance, FName(std::string(Name) + "_Data"));
        Data->FamilyType = Type;
        auto* Family = NewObject<UFamilyBase>(GameInstance, FName(Name));
        Family->FamilyData = Data;
        Family->GameInstance = GameInstance;
        Family->GameState = State;
        Family->Controller = Controller;
        Family->EventManager = Manager;
        GameInstance->Families.Add(Family);
        return Family;
    }

    // Links member and family in both directions but does not make the member head of the family;
    // a test that needs a head sets it.
    UCharacterBase* MakeMember(const char* Name, UFamilyBase* Family)
    {
        auto* Character = NewObject<UCharacterBase>(GameInstance, FName(Name));
        Character->Families.Add(Family);
        Family->Members.Add(Character);
        GameInstance->Characters.Add(Character);
        return Character;
    }

    // Only the date is written, so nothing that belongs to a passing day is run from here.
    void SetToday(int32 Day) { State->TotalDays = FTessaronDate(Day); }
};
