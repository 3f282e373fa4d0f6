#pragma once

#include "Actor.h"
#include "ControllerWorldFixture.h"
#include "Engine.h"
#include "LocalPlayer.h"
#include "SceneComponent.h"
#include "WidgetTestTypes.h"

// The controller of a local player looking straight down from 960 above the origin on a
// 1920 x 1080 viewport (a DPI scale of 1): world +X is up on the screen, +Y is right, and one
// world unit is one pixel at the ground, so (X, Y, 0) lands on pixel (960 + Y, 540 - X).
class FWidgetWorldTest : public FControllerWorldTest
{
protected:
    AActor* Camera = nullptr;

    void SetUp() override
    {
        UEngine::CreateEngine(); // the game's pause goes through the engine
        FControllerWorldTest::SetUp();
        FDisplayDevice::Get().SetWindow(FIntPoint(1920, 1080), EWindowMode::Windowed);
        Controller->SetPlayer(NewObject<ULocalPlayer>(GameInstance));
        Controller->ShowHud = true; // as after the start-up
        Camera = SpawnAnchor(FVector(0.f, 0.f, 960.f), FRotator(-90.f, 0.f, 0.f));
        Controller->SetViewTarget(Camera);
        Driver.AdvanceFrames(1);
    }
    void TearDown() override
    {
        FControllerWorldTest::TearDown();
        UEngine::DestroyEngine();
    }
    // An actor with a scene root at Location.
    AActor* SpawnAnchor(const FVector& Location, const FRotator& Rotation = FRotator::ZeroRotator)
    {
        AActor* Actor = World->SpawnActor<AActor>(AActor::StaticClass(), &Location, &Rotation);
        USceneComponent* Root = NewObject<USceneComponent>(Actor);
        Actor->SetRootComponent(Root);
        Root->RegisterComponent();
        Actor->SetActorLocationAndRotation(Location, Rotation);
        return Actor;
    }
    // One frame as the engine runs it: the controller's tick, the rest of the world tick
    // (which ends with the camera update), then the interface.
    void EngineFrame(float DeltaSeconds = 1.f / 30.f)
    {
        Controller->PlayerTick(DeltaSeconds);
        World->Tick(LEVELTICK_All, DeltaSeconds);
        Driver.AdvanceFrames(1);
    }
    template <class T> T* MakeWidget()
    {
        return Cast<T>(Controller->CreateWidget(T::StaticClass()));
    }
};
