#pragma once

#include "CoreMinimal.h"
#include "Locations/LocationBase.h"
#include "Map/MapManager.h"
#include "Map/NodeBase.h"
#include "Strategy/Tessaron_StateBase.h"
#include <functional>

#include "MapTestTypes.generated.h"

// Draws handed out in order, then the last one again; none queued gives 0.
struct FScriptedDraws
{
    TArray<int32> Values;
    mutable int32 Next = 0;
    int32 Draw() const { return Values.Num() == 0 ? 0 : Values[FMath::Min(Next++, Values.Num() - 1)]; }
};

UCLASS()
class ATestMapManager : public AMapManager
{
    GENERATED_BODY()

public:
    FScriptedDraws Draws;
    int32 DrawRandom() const override { return Draws.Draw(); }
};

// A plain node whose travel exclusion and event roll a test sets.
UCLASS()
class ATestNode : public ANodeBase
{
    GENERATED_BODY()

public:
    bool Excluded = false;
    FScriptedDraws Rolls;
    // Run inside the search when set, to start a search within a search.
    std::function<void()> OnExclusionAsked;
    bool IsExcludedFromTravel() const override
    {
        if (OnExclusionAsked)
        {
            OnExclusionAsked();
        }
        return Excluded;
    }
    int32 DrawEventRoll() const override { return Rolls.Draw(); }
};

// A hidden location that, as the locations will, keeps paths from passing through it.
UCLASS()
class ATestHiddenLocation : public AHiddenLocation
{
    GENERATED_BODY()

public:
    bool IsExcludedFromTravel() const override { return true; }
};

// A screen that refuses the provinces it is told to and draws the others as Answer says.
UCLASS()
class ATestProvinceScreen : public ATessaron_StateBase
{
    GENERATED_BODY()

public:
    TArray<AProvince*> Refused;
    EProvinceState Answer = EProvinceState::Normal;
    EProvinceState AskedWith = EProvinceState::Disabled;
    bool CanSelectProvince_Implementation(AProvince* InProvince) override { return !Refused.Contains(InProvince); }
    EProvinceState OverrideProvinceState_Implementation(AProvince* InProvince, EProvinceState InState, bool InSelected) override
    {
        AskedWith = InState;
        return Answer;
    }
};
