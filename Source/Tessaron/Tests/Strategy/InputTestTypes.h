#pragma once

#include "CoreMinimal.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "Map/MapManager.h"
#include "Map/Province.h"
#include "Blueprint/UserWidget.h"
#include "Strategy/MapModeBase.h"
#include "Strategy/Tessaron_StateBase.h"
#include "Strategy/TutorialStepState.h"
#include "InputTestTypes.generated.h"

class USplineComponent;

// Names the test classes log: a label when one is given, else the object's name.
FString InputTestName(const UObject* Object);

// What the input test classes saw, in order: "<who>.<call>[ <details>]".
TArray<FString>& InputTestLog();

// A map manager with one scripted road under the mouse and lists the tests fill.
UCLASS()
class AInputTestMapManager : public AMapManager
{
    GENERATED_BODY()

public:
    AInputTestMapManager();

    // The road FindRoadAtPosition reports, from RoadStart (its spline's start) to RoadEnd.
    UPROPERTY()
    USplineComponent* Road = nullptr;

    UPROPERTY()
    ANodeBase* RoadStart = nullptr;

    UPROPERTY()
    ANodeBase* RoadEnd = nullptr;

    bool HasRoad = true;
    bool RoadIsWater = false;

    UPROPERTY()
    TArray<ANodeBase*> Nodes;

    UPROPERTY()
    TArray<AProvince*> Provinces;

    // The distance along the road is where the ray meets the ground, measured along X.
    bool FindRoadAtPosition(FVector Origin, FVector Direction, float Radius, ANodeBase*& Start, ANodeBase*& End, float& Distance,
                            USplineComponent*& Spline, bool& IsWater, bool SkipHiddenDeadEnds) override;
    void GetNodesCallable(TArray<ANodeBase*>& OutNodes) override { OutNodes = Nodes; }
    void GetProvincesCallable(TArray<AProvince*>& OutProvinces) override { OutProvinces = Provinces; }
    bool ShowPath(ANodeBase* InStart, float InStartOffset, const TArray<ANodeBase*>& InPath, float InEndOffset, UObject* InOwner,
                  bool InReturningHome, int32 InIndex) override;
    bool ClearPathFor(UObject* InOwner, bool AllIndeces) override;
    void SetShowingProvinces(bool Show) override;
    void SetShowAllProvinces(bool Show) override;
    void UpdateVisualizersScale(float Scale) override;
    void OnZoomLevelChanged(int32 ZoomLevel) override;
};

UCLASS()
class AInputTestFiefdom : public AFiefdom
{
    GENERATED_BODY()

public:
    AInputTestFiefdom();

    FString Label;
    void ShowRoads(bool Show) override;
};

// A plain crossing of roads: a node that is no location.
UCLASS()
class AInputTestNode : public ANodeBase
{
    GENERATED_BODY()
};

UCLASS()
class AInputTestProvince : public AProvince
{
    GENERATED_BODY()

public:
    AInputTestProvince();

    FString Label;
    bool RayHits = true;
    bool IsHovered(FVector Origin, FVector Direction) override;
    void UpdateProvinceState(ATessaron_StateBase* State, UMapModeBase* MapMode) override;
    void SetProvinceHidden(bool Hidden) override;
    void OnHover() override;
};

UCLASS()
class UInputTestCaravan : public UCaravanBase
{
    GENERATED_BODY()

public:
    bool AllowInWater = false;
    bool BlockedBySiege = false;

    bool GetAllowInWater() const override { return AllowInWater; }
    bool IsArmyMovementBlockedBySiege() const override { return BlockedBySiege; }
    bool GetPath(TArray<ANodeBase*>& Path) override;
    bool CalculatePathHalfway(ANodeBase* Start, ANodeBase* End, float Distance, ANodeBase*& FromNode, TArray<ANodeBase*>& Path,
                              float& StartOffset, float& EndOffset) override;
};

// A game screen that records the hooks the controller calls and consumes what it is told to.
UCLASS()
class AInputTestScreen : public ATessaron_StateBase
{
    GENERATED_BODY()

public:
    bool Consume = false;
    // Provinces this screen refuses.
    TArray<AProvince*> Refused;

    void SpacePressed() override;
    bool ConfirmPressed() override;
    bool MouseLeftPressed(FVector Origin, FVector Direction) override;
    bool MouseLeftReleased(FVector Origin, FVector Direction) override;
    bool MouseRightPressed() override;
    bool MouseRightReleased() override;
    bool OnTimeControls_Implementation(ECastrelTimeMode InTime) override;
    bool OnClickedOnLocation_Implementation(ALocationBase* InLocation) override;
    void OnProvinceClicked_Implementation(AProvince* InProvince) override;
    void OnRoadClicked_Implementation(ALocationBase* InStart, ALocationBase* InEnd, float InDistance, FVector InPosition) override;
    bool CanSelectProvince_Implementation(AProvince* InProvince) override;
};

UCLASS()
class AInputTestTutorial : public ATutorialStepState
{
    GENERATED_BODY()

public:
    void SpacePressed() override;
    bool ConfirmPressed() override;
    bool MouseLeftPressed(FVector Origin, FVector Direction) override;
    bool MouseRightPressed() override;
    bool OnTimeControls_Implementation(ECastrelTimeMode InTime) override;
};

// A map mode that records the province calls and refuses the provinces it is told to.
UCLASS()
class UInputTestMapMode : public UMapModeBase
{
    GENERATED_BODY()

public:
    TArray<AProvince*> Refused;

    bool CanSelectProvince_Implementation(AProvince* InProvince) override;
    void OnProvinceClicked_Implementation(AProvince* InProvince) override;
};

// A widget that can wait for a key.
UCLASS()
class UInputTestWidget : public UUserWidget
{
    GENERATED_BODY()
};
