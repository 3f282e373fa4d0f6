/*
 * Gives prompt tests a fresh project, world and game state, and on top of these a controller whose
 * prompt manager is wired by hand to a scripted family. The second fixture's SetUp runs the first
 * one's before it spawns anything, since it needs the world and game instance. Tests then add
 * prompts with AddPrompt and drive the manager with Frame, so nothing advances behind their back.
 */
#pragma once

#include "ContentStartup.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "PackageName.h"
#include "PromptTestTypes.h"
#include "Prompts/ActionPromptManager.h"
#include "Strategy/StrategyPlayerController.h"
#include "Characters/CharacterBase.h"
#include "Prompts/NotificationsSystem.h"
#include "Strategy/Tessaron_GameState.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <gtest/gtest.h>

// A world of the test content with a campaign game state whose notifications know it, the date
// written "Y/M/D".
class FPromptsWorldTest : public ::testing::Test
{
protected:
    FTessaronTestProject Project;
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ATessaron_GameState* GameState = nullptr;
    UNotificationsSystem* Notifications = nullptr;

    void SetUp() override
    {
        // Clears content and the /Game/ mount that an earlier test in the same process may have
        // left, so that Initialize starts from nothing.
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        FContentStartup::FOptions Options;
        Options.ProjectDir = FString(TessaronTest::MakeScratchDir("Prompts_Project").string());
        Options.ContentDir = TessaronTestContentDir();
        FString Error;
        ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;
        GameInstance = NewObject<UTessaron_GameInstance>();
        // Rooting keeps the instance, and below it the world, alive through any garbage collection
        // until TearDown removes them from the root.
        GameInstance->AddToRoot();
        // Static, so the number goes on rising across tests and each world gets its own package
        // name: PromptsTest1, then PromptsTest2.
        static int32 Count = 0;
        World = UWorld::CreateWorld(GameInstance, FString::Printf("/Game/Maps/PromptsTest%d", ++Count));
        World->AddToRoot();
        GameState = World->SpawnActor<ATessaron_GameState>();
        ASSERT_TRUE(GameState);
        GameState->DateFormatting.Text = FText::FromString("{Year}/{Month}/{Day}");
        // This is day 86404, a fixed start that keeps date texts the same on every run.
        GameState->TotalDays = FTessaronDate(960 * 90 + 4);
        Notifications = GameState->NotificationsSystem;
        ASSERT_TRUE(Notifications);
        Notifications->Tessaron_GameState = GameState;
    }
    void TearDown() override
    {
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        // Comes last, because the world and game instance can be collected only after they have
        // left the root.
        CollectGarbage();
    }

    template <typename T> T* Make() { return NewObject<T>(GameInstance); }
    FString Today() const { return Notifications->GetCurrentDateText().ToString(); }
};

// A strategy controller whose prompt manager serves a player family with a fiefdom, two members
// and a second family; prompts are added by class, as the manager's set-up makes them.
class FPromptManagerTest : public FPromptsWorldTest
{
protected:
    AStrategyPlayerController* Controller = nullptr;
    UActionPromptManager* Manager = nullptr;
    UPromptsTestFamily* Family = nullptr;
    UFamilyBase* Other = nullptr;
    UCharacterBase* Ada = nullptr;
    UCharacterBase* Bo = nullptr;

    void SetUp() override
    {
        FPromptsWorldTest::SetUp();
        Controller = World->SpawnActor<AStrategyPlayerController>();
        ASSERT_TRUE(Controller);
        Manager = Controller->ActionPromptManager;
        ASSERT_TRUE(Manager);
        Family = Make<UPromptsTestFamily>();
        Family->Fiefdom = World->SpawnActor<AFiefdom>();
        Other = Make<UFamilyBase>();
        Ada = Make<UCharacterBase>();
        Bo = Make<UCharacterBase>();
        Family->Members = {Ada, Bo};
        GameInstance->Families = {Family, Other};
        // These three links are set directly on the manager. PlayerFamily must be the same family
        // that AddPrompt hands to the prompts it creates.
        Manager->PlayerFamily = Family;
        Manager->GameInstance = GameInstance;
        Manager->GameState = GameState;
    }

    template <typename T> T* AddPrompt()
    {
        // The prompt goes straight into the manager's list, and the typed pointer is returned so a
        // test can still change Wanted or ForcedActive before the next Frame.
        T* Prompt = Cast<T>(UActionPromptManager::CreateActionPrompt(T::StaticClass(), Manager, Family));
        Manager->ActionPrompts.Add(Prompt);
        return Prompt;
    }
    // One frame of the manager: its tick runs while switched on.
    void Frame()
    {
        // A manager that has switched its tick off is left alone, so calling Frame then changes
        // nothing, as in a running world.
        if (Manager->IsComponentTickEnabled())
        {
            Manager->TickComponent(1.f / 30.f, LEVELTICK_All, &Manager->PrimaryComponentTick);
        }
    }
};
