#pragma once

#include "Engine.h"
#include "EngineLoop.h"
#include "Map/PathSearch.h"
#include "MapTestTypes.h"
#include "SplineComponent.h"
#include "TessaronTestProject.h"
#include "World.h"

// A headless engine on the test content, with helpers that place nodes and lay roads between
// them the way the map's content does: the creator holds the spline, the link back borrows it.
class FMapWorldTest : public ::testing::Test
{
protected:
    FTessaronTestProject Project;
    FEngineLoop Loop;
    UWorld* World = nullptr;
    TArray<ANodeBase*> Nodes;

    void SetUp() override
    {
        FLaunchOptions Options;
        Options.ContentDir = TessaronTestContentDir();
        Options.SavedDir = FString(TessaronTest::MakeScratchDir("Tessaron_MapWorld_Saved").string());
        Options.bHeadless = true;
        FString Error;
        ASSERT_TRUE(Loop.Init(Options, Error)) << *Error;
        World = GEngine->World;
        ASSERT_NE(World, nullptr);
    }

    void TearDown() override { Loop.Exit(); }

    template <class T = ATestNode> T* Spawn(const FString& Name, float X = 0.f, float Y = 0.f, float Z = 0.f)
    {
        FActorSpawnParameters Parameters;
        Parameters.Name = FName(*Name);
        T* Node = World->SpawnActor<T>(T::StaticClass(), FVector(X, Y, Z), FRotator::ZeroRotator, Parameters);
        if (ANodeBase* AsNode = Cast<ANodeBase>(Node))
        {
            Nodes.Add(AsNode);
        }
        return Node;
    }

    // A spline on Creator through the given points, relative to Creator.
    static USplineComponent* MakeSpline(ANodeBase* Creator, const TArray<FVector>& LocalPoints)
    {
        auto* Spline = NewObject<USplineComponent>(Creator);
        Creator->AddOwnedComponent(Spline);
        Spline->AttachToComponent(Creator->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
        Spline->RegisterComponent();
        Spline->SetSplinePoints(LocalPoints, ESplineCoordinateSpace::Local, false);
        for (int32 Index = 0; Index < LocalPoints.Num(); ++Index)
        {
            Spline->SetSplinePointType(Index, ESplinePointType::Linear, false);
        }
        Spline->UpdateSpline();
        return Spline;
    }

    // A road of the given length (a straight spline along X from the creator).
    static void Link(ANodeBase* Creator, ANodeBase* Other, float Length, bool Water = false)
    {
        USplineComponent* Spline = MakeSpline(Creator, {FVector::ZeroVector, FVector(Length, 0.f, 0.f)});
        Creator->Links.Add({TSoftObjectPtr<ANodeBase>(Other), Water, true, 0.f, Spline});
        Other->Links.Add({TSoftObjectPtr<ANodeBase>(Creator), Water, false, 0.f, nullptr});
    }

    // A straight road from the creator to where the other stands.
    static void LinkStraight(ANodeBase* Creator, ANodeBase* Other, bool Water = false)
    {
        Link(Creator, Other, 0.f, Water);
        Creator->Links.Last().SplineComponent->SetSplinePoints(
            {FVector::ZeroVector, Other->GetActorLocation() - Creator->GetActorLocation()}, ESplineCoordinateSpace::Local, true);
    }

    void Refresh()
    {
        for (ANodeBase* Node : Nodes)
        {
            Node->RefreshLinks();
        }
    }

    static TArray<FString> Names(const TArray<ANodeBase*>& Path)
    {
        TArray<FString> Out;
        for (const ANodeBase* Node : Path)
        {
            Out.Add(Node ? Node->GetName() : FString("None"));
        }
        return Out;
    }
};
