/*
 * Gives registry tests a rooted game instance, with a controller and a node made under it, and
 * builds families whose data names the recording classes. A test's calls therefore end in
 * RegistryTestLog, which is emptied before and after each test.
 */
#pragma once

#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "InputController.h"
#include "RegistryTestTypes.h"
#include "TessaronTestProject.h"

// A game instance with a controller and a start node, and helpers that make registered objects
// the way the factories do.
struct FRegistryTest : testing::Test
{
    FTessaronTestProject Project;
    UTessaron_GameInstance* GameInstance = nullptr;
    AInputController* Controller = nullptr;
    ARecordingNode* Node = nullptr;

    void SetUp() override
    {
        RegistryTestLog().Reset();
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        Controller = NewObject<AInputController>(GameInstance);
        Node = NewObject<ARecordingNode>(GameInstance);
        Node->StrategyController = Controller;
    }
    void TearDown() override
    {
        // The clear must come while the instance is still rooted; it also unroots registered
        // objects, which would otherwise outlive the test. It can write to the log, so the log is
        // emptied last.
        GameInstance->ClearDataOnNewGame();
        GameInstance->RemoveFromRoot();
        RegistryTestLog().Reset();
    }

    UFamilyData* MakeFamilyData(const FString& Name, EFamilyType Type = EFamilyType::Normal,
                                UClass* CaravanClass = URecordingCaravan::StaticClass())
    {
        // All data shares one outer, so each family in a test needs its own name.
        UFamilyData* Data = NewObject<UFamilyData>(GameInstance, FName(*Name));
        Data->FamilyType = Type;
        Data->GameplayClass = URecordingFamily::StaticClass();
        Data->CaravanClass = CaravanClass;
        return Data;
    }
    UFamilyBase* MakeFamily(const FString& DataName, EFamilyType Type = EFamilyType::Normal)
    {
        return GameInstance->CreateFamily(Controller, MakeFamilyData(DataName, Type));
    }
};
