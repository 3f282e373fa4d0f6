/*
 * Sets up tests of a family's plans: one family named "Planner" and an empty event log for each
 * test, plus helpers that build plans, resources, fiefdoms and professions without loading game
 * data. Plans made through Create write their events to the log behind PlanEvents, so a test
 * triggers something and then compares the log. The other helpers fill the fields of the game
 * objects by hand, and the objects must be linked in the order family, fiefdom, profession, since
 * each takes the one before it as an argument.
 */
#pragma once

#include "../Families/FamilyWorldFixture.h"
#include "AITestTypes.h"
#include "Families/ObjectiveTechNode.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Map/MapManager.h"

// The family world with plan, profession and fiefdom helpers.
class FAITest : public FFamilyWorldTest
{
protected:
    UFamilyBase* Family = nullptr;

    void SetUp() override
    {
        FFamilyWorldTest::SetUp();
        // The log is static and outlives a test, so entries left by an earlier one would otherwise
        // mix with this test's.
        PlanEvents().Reset();
        Family = MakeFamily("Planner");
    }

    void TearDown() override
    {
        PlanEvents().Reset();
        FFamilyWorldTest::TearDown();
    }

    // T needs a Label member, as UAITestPlan has. The label is set after the plan is created, so
    // an event noted during creation would carry the class name instead. Returns null when no plan
    // of type T comes back.
    template <typename T> T* Create(const char* Label, UClass* Host = nullptr)
    {
        auto* Plan = Cast<T>(Family->CreatePlanNull(T::StaticClass(), Host));
        if (Plan)
        {
            Plan->Label = Label;
        }
        return Plan;
    }

    UResourceData* MakeResource(const char* Name, int32 Index, int32 Max = 0)
    {
        auto* Resource = NewObject<UResourceData>(GameInstance, FName(Name));
        Resource->Index = Index;
        // With Max at 0 or below, the resource keeps its default clamp settings.
        if (Max > 0)
        {
            Resource->ClampMax = true;
            Resource->Max = Max;
        }
        return Resource;
    }

    AAITestFiefdom* MakeFiefdom(const char* Name, UFamilyBase* Owner, const FVector& Where = FVector::ZeroVector)
    {
        FActorSpawnParameters Params;
        Params.Name = FName(Name);
        auto* Fiefdom = World->SpawnActor<AAITestFiefdom>(Params);
        // An actor without a root component has nowhere to store its location, so SetActorLocation
        // would have no effect.
        if (!Fiefdom->GetRootComponent())
        {
            Fiefdom->SetRootComponent(NewObject<USceneComponent>(Fiefdom, "Root"));
        }
        Fiefdom->SetActorLocation(Where);
        Fiefdom->OwnerFamilyBase = Owner;
        // The family's first fiefdom becomes its own Fiefdom; a second one names the family as
        // owner but leaves that link alone.
        if (Owner && !Owner->Fiefdom.IsValid())
        {
            Owner->Fiefdom = Fiefdom;
        }
        return Fiefdom;
    }

    // A slot of the fiefdom with one row per entry: (row name, requirements, production inputs,
    // produced resource).
    struct FRow
    {
        const char* Name;
        TArray<FResourceValue> Requirements;
        TArray<FResourceValue> Consumption;
        UResourceData* Produces = nullptr;
    };
    // Buildings and CachedSettings get one entry per row in the same order, so index 1 in both
    // means Rows[1]. Built is copied unchanged to both the built and the active list.
    UProfessionData* MakeProfession(ALocationBase* Location, const char* Name, const TArray<FRow>& Rows, const TArray<int32>& Built)
    {
        auto* Profession = NewObject<UProfessionData>(Location, FName(Name));
        for (const FRow& Row : Rows)
        {
            FDataTableRowHandle Handle;
            Handle.RowName = FName(Row.Name);
            Profession->Buildings.Add(Handle);
            FBuildingSettings Settings;
            Settings.Upgrading.ResourceRequirements = Row.Requirements;
            Settings.Production.Requirements = Row.Consumption;
            // A row that leaves Produces null gets no production entry; otherwise it yields 100 of
            // that resource.
            if (Row.Produces)
            {
                Settings.Production.Production.Add({Row.Produces, 100});
            }
            Profession->CachedSettings.Add(Settings);
        }
        Profession->BuiltBuildings = Built;
        Profession->ActiveBuildings = Built;
        Profession->CachedLocation = Location;
        Location->Buildings.Add(Profession);
        return Profession;
    }
};
