/*
 * Implements the test classes that stand around the player controller and write down what it asks
 * of them. Overrides pass a line of who, which call and details to one shared list, and the input
 * tests compare that text exactly, so wording, number format and order are part of the contract.
 * What the classes answer is scripted through public fields such as Consume, Refused and HasRoad,
 * which a test sets before it acts.
 */
#include "InputTestTypes.h"

#include "SceneComponent.h"
#include "SplineComponent.h"

namespace
{
FString NameOf(const UObject* Object)
{
    return InputTestName(Object);
}

void Log(const FString& Line)
{
    InputTestLog().Add(Line);
}
} // namespace

// Labels let a test expect a fixed "A" instead of a generated name. An empty label falls through
// to the object's name. Null fails both casts and ends as "None".
FString InputTestName(const UObject* Object)
{
    if (const AInputTestFiefdom* Fiefdom = Cast<AInputTestFiefdom>(Object); Fiefdom && !Fiefdom->Label.IsEmpty())
    {
        return Fiefdom->Label;
    }
    if (const AInputTestProvince* Province = Cast<AInputTestProvince>(Object); Province && !Province->Label.IsEmpty())
    {
        return Province->Label;
    }
    return Object ? Object->GetName() : FString("None");
}

TArray<FString>& InputTestLog()
{
    // Created at first use and kept for the whole run, so lines survive from one test to the next
    // unless a test empties the list.
    static TArray<FString> Lines;
    return Lines;
}

AInputTestMapManager::AInputTestMapManager()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>("SceneComponent");
    Road = CreateDefaultSubobject<USplineComponent>("Road");
    Road->SetupAttachment(RootComponent);
}

// Radius and SkipHiddenDeadEnds have no influence here. When false is returned, the output
// parameters keep the caller's values.
bool AInputTestMapManager::FindRoadAtPosition(FVector Origin, FVector Direction, float Radius, ANodeBase*& Start, ANodeBase*& End,
                                              float& Distance, USplineComponent*& Spline, bool& IsWater, bool SkipHiddenDeadEnds)
{
    // The ray must point down to meet the ground. The negated comparison also rejects a Z that is
    // not a number, and ruling out zero protects the division below.
    if (!HasRoad || !(Direction.Z < 0.f))
    {
        return false;
    }
    // Follows the ray to height zero. From (0, 0, 1000) along (350, 200, -1000) the factor is 1,
    // which lands at (350, 200, 0) and gives a distance of 350.
    const FVector Ground = Origin + Direction * (-Origin.Z / Direction.Z);
    Start = RoadStart;
    End = RoadEnd;
    // World X, neither clamped nor measured from the spline's start, so a road lying at 2000 can
    // still report 2600.
    Distance = Ground.X;
    Spline = Road;
    IsWater = RoadIsWater;
    return true;
}

bool AInputTestMapManager::ShowPath(ANodeBase* InStart, float InStartOffset, const TArray<ANodeBase*>& InPath, float InEndOffset,
                                    UObject* InOwner, bool InReturningHome, int32 InIndex)
{
    // The path is logged by its node count, not its nodes, and %g drops trailing zeros, so 25.0
    // reads as "25".
    Log(FString::Printf("Map.ShowPath %s %g %d %g %s %d", *NameOf(InStart), InStartOffset, InPath.Num(), InEndOffset,
                        InReturningHome ? "home" : "preview", InIndex));
    return true;
}

bool AInputTestMapManager::ClearPathFor(UObject* InOwner, bool AllIndeces)
{
    Log(FString::Printf("Map.ClearPathFor %s", AllIndeces ? "all" : "first"));
    return true;
}

void AInputTestMapManager::SetShowingProvinces(bool Show)
{
    Log(FString::Printf("Map.SetShowingProvinces %d", Show ? 1 : 0));
}

void AInputTestMapManager::SetShowAllProvinces(bool Show)
{
    Log(FString::Printf("Map.SetShowAllProvinces %d", Show ? 1 : 0));
}

void AInputTestMapManager::UpdateVisualizersScale(float Scale)
{
    Log(FString::Printf("Map.UpdateVisualizersScale %g", Scale));
}

void AInputTestMapManager::OnZoomLevelChanged(int32 ZoomLevel)
{
    Log(FString::Printf("Map.OnZoomLevelChanged %d", ZoomLevel));
}

AInputTestFiefdom::AInputTestFiefdom()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>("SceneComponent");
}

void AInputTestFiefdom::ShowRoads(bool Show)
{
    Log(FString::Printf("%s.ShowRoads %d", *NameOf(this), Show ? 1 : 0));
}

AInputTestProvince::AInputTestProvince()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>("SceneComponent");
}

bool AInputTestProvince::IsHovered(FVector Origin, FVector Direction)
{
    Log(FString::Printf("%s.IsHovered", *NameOf(this)));
    // The ray plays no part: a test decides whether it hits.
    return RayHits;
}

void AInputTestProvince::UpdateProvinceState(ATessaron_StateBase* State, UMapModeBase* MapMode)
{
    // Tells a call that passes a map mode from one that does not.
    Log(FString::Printf("%s.UpdateProvinceState %s", *NameOf(this), MapMode ? "mode" : "state"));
}

void AInputTestProvince::SetProvinceHidden(bool Hidden)
{
    Log(FString::Printf("%s.SetProvinceHidden %d", *NameOf(this), Hidden ? 1 : 0));
}

void AInputTestProvince::OnHover()
{
    Log(FString::Printf("%s.OnHover", *NameOf(this)));
}

bool UInputTestCaravan::GetPath(TArray<ANodeBase*>& Path)
{
    // An emptied path and a failure explain the node count of 0 in the expected lines for a
    // caravan's own route.
    Path.Reset();
    return false;
}

bool UInputTestCaravan::CalculatePathHalfway(ANodeBase* Start, ANodeBase* End, float Distance, ANodeBase*& FromNode,
                                             TArray<ANodeBase*>& Path, float& StartOffset, float& EndOffset)
{
    Log(FString::Printf("Caravan.CalculatePathHalfway %s %s %g", *NameOf(Start), *NameOf(End), Distance));
    // FromNode and both offsets are left as the caller passed them, so a logged preview shows the
    // caller's own offsets.
    Path = {Start, End};
    return true;
}

void AInputTestScreen::SpacePressed()
{
    Log("Screen.SpacePressed");
}

bool AInputTestScreen::ConfirmPressed()
{
    Log("Screen.ConfirmPressed");
    // True tells the controller the screen has used the input, which keeps it from acting on it as
    // well. The mouse and time hooks below follow the same rule.
    return Consume;
}

bool AInputTestScreen::MouseLeftPressed(FVector Origin, FVector Direction)
{
    Log("Screen.MouseLeftPressed");
    return Consume;
}

bool AInputTestScreen::MouseLeftReleased(FVector Origin, FVector Direction)
{
    Log("Screen.MouseLeftReleased");
    return Consume;
}

bool AInputTestScreen::MouseRightPressed()
{
    Log("Screen.MouseRightPressed");
    return Consume;
}

bool AInputTestScreen::MouseRightReleased()
{
    Log("Screen.MouseRightReleased");
    return Consume;
}

bool AInputTestScreen::OnTimeControls_Implementation(ECastrelTimeMode InTime)
{
    // The speed is logged as its enum number, so TwoTimes reads as 2.
    Log(FString::Printf("Screen.OnTimeControls %d", static_cast<int32>(InTime)));
    return Consume;
}

bool AInputTestScreen::OnClickedOnLocation_Implementation(ALocationBase* InLocation)
{
    Log(FString::Printf("Screen.OnClickedOnLocation %s", *NameOf(InLocation)));
    // Does not follow Consume: a click on a location counts as taken whatever the test set.
    return true;
}

void AInputTestScreen::OnProvinceClicked_Implementation(AProvince* InProvince)
{
    Log(FString::Printf("Screen.OnProvinceClicked %s", *NameOf(InProvince)));
}

void AInputTestScreen::OnRoadClicked_Implementation(ALocationBase* InStart, ALocationBase* InEnd, float InDistance, FVector InPosition)
{
    // The distance and the position can differ, so both are logged. A null road end reads as
    // "None".
    Log(FString::Printf("Screen.OnRoadClicked %s %s %g at %g", *NameOf(InStart), *NameOf(InEnd), InDistance, InPosition.X));
}

bool AInputTestScreen::CanSelectProvince_Implementation(AProvince* InProvince)
{
    // Writes no line, so the question itself never shows up in an expected log.
    return !Refused.Contains(InProvince);
}

void AInputTestTutorial::SpacePressed()
{
    Log("Tutorial.SpacePressed");
}

bool AInputTestTutorial::ConfirmPressed()
{
    Log("Tutorial.ConfirmPressed");
    // The tutorial's hooks decline whatever they get, so the input goes on to the controller.
    // There is no override for mouse releases, and a release that reaches a tutorial leaves no
    // line.
    return false;
}

bool AInputTestTutorial::MouseLeftPressed(FVector Origin, FVector Direction)
{
    Log("Tutorial.MouseLeftPressed");
    return false;
}

bool AInputTestTutorial::MouseRightPressed()
{
    Log("Tutorial.MouseRightPressed");
    return false;
}

bool AInputTestTutorial::OnTimeControls_Implementation(ECastrelTimeMode InTime)
{
    Log(FString::Printf("Tutorial.OnTimeControls %d", static_cast<int32>(InTime)));
    return false;
}

bool UInputTestMapMode::CanSelectProvince_Implementation(AProvince* InProvince)
{
    return !Refused.Contains(InProvince);
}

void UInputTestMapMode::OnProvinceClicked_Implementation(AProvince* InProvince)
{
    Log("Mode.OnProvinceClicked " + NameOf(InProvince));
}
