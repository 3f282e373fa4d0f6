/*
 * Builds a fresh project, game instance and world for each test and takes them down again. SetUp
 * keeps a fixed order: the game mode is chosen before the actors are initialised, the states start
 * once controller and pawn exist, and the controller is marked as started last. Tests then advance
 * time with Frame, change screens with PushScreen and read the shared log with TakeLog.
 */
#pragma once

#include "CameraTestTypes.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "SpringArmComponent.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A campaign world with the camera pawn possessed by a controller that counts as fully
// started, and the default state alone on the stack.
class FCameraWorldTest : public ::testing::Test
{
protected:
    static constexpr float FrameTime = 1.f / 30.f;

    std::unique_ptr<FTessaronTestProject> Project;
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ACameraTestGameState* States = nullptr;
    ACameraTestController* Controller = nullptr;
    AStrategyPawn* Pawn = nullptr;

    void SetUp() override
    {
        const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name keep the projects of different tests apart.
        Project = std::make_unique<FTessaronTestProject>(TessaronTestContentDir(),
                                                         "Camera_" + std::string(Info->test_suite_name()) + "_" + Info->name());
        CameraTestLog().Empty();
        GameInstance = NewObject<UTessaron_GameInstance>();
        // Only a raw pointer holds it, so the collector could destroy it if it weren't rooted.
        GameInstance->AddToRoot();
        FString Error;
        ASSERT_TRUE(GameInstance->CreateInitialPlayer(Error)) << *Error;
        // Counts up over the whole run, so each world gets its own package name.
        static int32 Count = 0;
        World = UWorld::CreateWorld(GameInstance, FString::Printf("/Game/Maps/CameraTest%d", ++Count));
        World->AddToRoot();
        World->GameModeClassOverride = ACameraTestGameMode::StaticClass();
        ASSERT_TRUE(World->InitializeActorsForPlay(FString(), Error)) << *Error;
        World->BeginPlay();
        States = World->GetGameState<ACameraTestGameState>();
        Controller = World->GetFirstPlayerController<ACameraTestController>();
        ASSERT_TRUE(States);
        ASSERT_TRUE(Controller);
        Pawn = Cast<AStrategyPawn>(Controller->GetPawn());
        ASSERT_TRUE(Pawn);
        Controller->GameState = States;
        ASSERT_TRUE(States->InitializeStates(Controller));
        // The clock stays off (its time dilation would change the frame times the camera sees),
        // and the blend back to the pawn that the first state change starts is ended.
        States->SetActorTickEnabled(false);
        Controller->DestroyBlendingCamera();
        Pawn->StrategyPlayerController = Controller;
        // The test controller's InitializeController just returns false, so the flag is set by
        // hand.
        Controller->WasInitialized = true;
    }
    void TearDown() override
    {
        // The world ends its play while still rooted. The collector runs once both roots are gone,
        // and the project outlives the objects collected there.
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        CollectGarbage();
        Project.reset();
    }

    void Frame(float DeltaTime = FrameTime) { World->Tick(LEVELTICK_All, DeltaTime); }
    float ArmLength() const { return Pawn->SpringArmComponent->TargetArmLength; }
    ACameraTestScreen* PushScreen()
    {
        States->SetCurrentState(ACameraTestScreen::StaticClass(), false);
        return Cast<ACameraTestScreen>(States->GetCurrentState());
    }
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> Lines;
        for (const FString& Line : CameraTestLog())
        {
            Lines.emplace_back(*Line);
        }
        // Emptied, so each call gives only the lines logged since the one before.
        CameraTestLog().Empty();
        return Lines;
    }
};
