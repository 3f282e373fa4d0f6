/*
 * Gives each test its own rooted game instance and world, so garbage collection during a test
 * cannot take them. SpawnText places an actor in that world, shapes its spline and sets its
 * string, and ProxyOf reaches the scene proxy that holds what is drawn. Teardown cleans the world
 * up before unrooting it, then collects.
 */
#pragma once

#include "CurvedTextLayout.h"
#include "CurvedTextRenderActor.h"
#include "CurvedTextRenderComponent.h"
#include "CurvedTextRenderSceneProxy.h"
#include "GameInstance.h"
#include "SplineComponent.h"
#include "TessaronTestFont.h"
#include "TextSplineComponent.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <gtest/gtest.h>

// A world to place curved texts in, and ways to read what they draw.
class FCurvedTextWorldTest : public ::testing::Test
{
protected:
    UGameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;

    void SetUp() override
    {
        GameInstance = NewObject<UGameInstance>();
        GameInstance->AddToRoot();
        // Static, so the number keeps rising across the tests of one process and no two worlds
        // share a package name.
        static int32 Count = 0;
        World = UWorld::CreateWorld(GameInstance, FString::Printf("/Game/Maps/CurvedText%d", ++Count));
        World->AddToRoot();
    }
    void TearDown() override
    {
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        CollectGarbage();
    }

    // A curved text actor at Location whose spline runs through Points (its own space).
    ACurvedTextRenderActor* SpawnText(const FString& Text, const TArray<FVector>& Points = {},
                                      const FVector& Location = FVector::ZeroVector, const FRotator& Rotation = FRotator::ZeroRotator)
    {
        ACurvedTextRenderActor* Actor = World->SpawnActor<ACurvedTextRenderActor>(ACurvedTextRenderActor::StaticClass(),
                                                                                  &Location, &Rotation);
        Actor->SetActorLocationAndRotation(Location, Rotation);
        USplineComponent* Spline = Actor->TextRender->SplineComponent;
        // With the default empty Points the spline gets no points, which is how tests ask for flat
        // text.
        Spline->SetSplinePoints(Points, ESplineCoordinateSpace::Local);
        Actor->TextRender->SetText(Text);
        return Actor;
    }

    static const FCurvedTextRenderSceneProxy* ProxyOf(const UCurvedTextRenderComponent* Text)
    {
        // The cast is unchecked: Text must have a proxy of this type, while a null proxy stays
        // null.
        return static_cast<const FCurvedTextRenderSceneProxy*>(Text->GetSceneProxy());
    }
};
