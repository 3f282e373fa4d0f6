/*
 * Turns the mouse and keys into calls on the current screen state, the map and the clock, and runs
 * the camera blends. PlayerTick works out what the mouse points at and stores the hovered node and
 * province; a left click on a province then uses that stored result, while a click on a road
 * traces the ray anew. A click is offered in order to road selection, province selection and the
 * state, and what nobody takes pans the map. Most handlers do nothing until the controller is
 * fully initialized.
 */
#include "Blueprint/WidgetLayoutLibrary.h"
#include "GameInstance/Tessaron_SaveGame.h"
#include "InputComponent.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "Map/MapManager.h"
#include "Map/NodeBase.h"
#include "Map/Province.h"
#include "MaterialParameterCollection.h"
#include "SplineComponent.h"
#include "Strategy/BlendingCamera.h"
#include "Strategy/MapModeBase.h"
#include "Strategy/StrategyPawn.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"
#include "VerdanholmStates_GameState.h"
#include "World.h"

#include <cmath>
#include <limits>
#include <utility>

namespace
{
// A blending camera stays this long after its end, while the view hands over to the target.
constexpr float BlendingCameraLingerTime = 0.1f;
// A ray this close (horizontally) to a fiefdom at a road's end picks the fiefdom.
constexpr float RoadEndSnapDistance = 400.f;
// Distances along water roads count for this share when a road is clicked.
constexpr float WaterRoadDistanceFactor = 0.35f;
// "RoadSelect" fades by this much per second.
constexpr float RoadSelectFadeSpeed = 10.f;

// These must match the parameter names in MapParameterCollection, through which the map's
// materials read the road fade and the marker position.
const FName RoadAlphaParameter("RoadAlpha");
const FName RoadSelectParameter("RoadSelect");
const FName SelectedPositionParameter("SelectedPosition");

// The spline's world location at Distance along it; the start of a road without length.
FVector LocationAtDistance(const USplineComponent* Spline, float Distance)
{
    // The distance is turned into a share of the whole length: 50 along a road of length 200 gives
    // 0.25. A length of zero would divide by zero, so it gives the start, and so does a share that
    // is not finite.
    const float Length = Spline->GetSplineLength();
    const float Time = Length > 0.f ? Distance / Length : 0.f;
    return Spline->GetLocationAtTime(std::isfinite(Time) ? Time : 0.f, ESplineCoordinateSpace::World, false);
}

// Without an actor or a root component the result is the world origin, so callers need no null
// check but cannot tell the two cases apart.
FVector RootLocationOf(const AActor* Actor)
{
    return Actor && Actor->GetRootComponent() ? Actor->GetActorLocation() : FVector::ZeroVector;
}
} // namespace

// What the mouse points at during road-position selection.
struct AStrategyPlayerController::FRoadHover
{
    // True if Position is a place that can be marked on the road; it drives the marker's fade and
    // the path preview.
    bool Found = false;
    // The node the mouse has snapped to, or null while it points at open road.
    ANodeBase* Hovered = nullptr;
    // Start and End are the two nodes of the road. Distance is measured from Start, so swapping
    // the nodes means that Distance has to be worked out again.
    ANodeBase* Start = nullptr;
    ANodeBase* End = nullptr;
    float Distance = 0.f;
    FVector Position = FVector::ZeroVector;
};

// A campaign state that is being destroyed counts as missing, so input that arrives during
// teardown finds null here.
ATessaron_GameState* AStrategyPlayerController::GetCampaignGameState() const
{
    ATessaron_GameState* Campaign = Cast<ATessaron_GameState>(GameState.Get());
    return Campaign && !Campaign->IsActorBeingDestroyed() ? Campaign : nullptr;
}

void AStrategyPlayerController::UpdateCampaignStateWidgets()
{
    if (ATessaron_GameState* Campaign = GetCampaignGameState())
    {
        Campaign->UpdateStateWidget();
    }
}

// While a key-binding widget is open, key and button presses belong to it, so the handlers that
// ask here ignore them.
bool AStrategyPlayerController::IsReadyForKeys() const
{
    return IsFullyInitialized() && !BindingKeysWidget.IsValid();
}

// Non-null only while the default state is active and has a valid map mode. Callers use the result
// as a switch: with a mode, its rules decide about provinces; without one, the state's own flags
// do.
UMapModeBase* AStrategyPlayerController::GetDefaultStateMapMode() const
{
    const ATessaron_GameState* Campaign = GetCampaignGameState();
    return Campaign && Campaign->InDefaultState && IsValid(Campaign->MapMode) ? Campaign->MapMode : nullptr;
}

// Gives the last entry of the state stack, or null if the stack is empty or that entry is of
// another class. Hovering and most keys use this one, while left clicks use
// GetCurrentTessaronState, which skips tutorial steps.
ATessaron_StateBase* AStrategyPlayerController::GetTopTessaronState() const
{
    const AVerdanholmStates_GameState* States = GameState.Get();
    if (!States || States->ActiveStates.Num() == 0)
    {
        return nullptr;
    }
    return Cast<ATessaron_StateBase>(AVerdanholmStates_GameState::LiveState(States->ActiveStates.Last()));
}

// False means that there is no usable mouse ray, and the two outputs must not be read. The
// const_cast is needed because the library function takes a non-const object.
bool AStrategyPlayerController::GetMouseWorldPosition(FVector& OutOrigin, FVector& OutDirection) const
{
    return UWidgetLayoutLibrary::DeprojectMousePositionToWorld(const_cast<AStrategyPlayerController*>(this), OutOrigin,
                                                               OutDirection);
}

void AStrategyPlayerController::SetupInputComponent()
{
    // The base call comes first, because the bindings below need an InputComponent that exists.
    AVerdanholmStates_PlayerController::SetupInputComponent();
    InputComponent->BindAction("MouseRight", IE_Pressed, this, &AStrategyPlayerController::OnMouseRightPressed);
    InputComponent->BindAction("MouseRight", IE_Released, this, &AStrategyPlayerController::OnMouseRightReleased);
    InputComponent->BindAction("MouseLeft", IE_Pressed, this, &AStrategyPlayerController::OnMouseLeftPressed);
    InputComponent->BindAction("MouseLeft", IE_Released, this, &AStrategyPlayerController::OnMouseLeftReleased);
    InputComponent->BindAction("MouseMiddle", IE_Pressed, this, &AStrategyPlayerController::OnMouseMiddlePressed);
    InputComponent->BindAction("MouseMiddle", IE_Released, this, &AStrategyPlayerController::OnMouseMiddleReleased);
    InputComponent->BindAction("Cheat", IE_Pressed, this, &AStrategyPlayerController::OnCheat);
    InputComponent->BindAction("ToggleHUD", IE_Pressed, this, &AStrategyPlayerController::ToggleHud);
    InputComponent->BindAction("DeveloperLog", IE_Pressed, this, &AStrategyPlayerController::ToggleLogWindow);
    InputComponent->BindAction("Space", IE_Pressed, this, &AStrategyPlayerController::OnSpace);
    // The four time keys share one handler, and the speed is stored in the binding as an extra
    // argument. The action names must match those in the project's input settings.
    InputComponent->BindAction("TimePause", IE_Pressed, this, &AStrategyPlayerController::OnTimeKey, ECastrelTimeMode::Paused);
    InputComponent->BindAction("Time1", IE_Pressed, this, &AStrategyPlayerController::OnTimeKey, ECastrelTimeMode::Normal);
    InputComponent->BindAction("Time2", IE_Pressed, this, &AStrategyPlayerController::OnTimeKey, ECastrelTimeMode::TwoTimes);
    InputComponent->BindAction("Time4", IE_Pressed, this, &AStrategyPlayerController::OnTimeKey, ECastrelTimeMode::FourTimes);
    InputComponent->BindAction("Confirm", IE_Pressed, this, &AStrategyPlayerController::OnConfirm);
}

void AStrategyPlayerController::PlayerTick(float DeltaTime)
{
    AVerdanholmStates_PlayerController::PlayerTick(DeltaTime);
    // Fades and camera blends use this time instead of DeltaTime, so they do not depend on how
    // fast the game clock runs.
    const float UndilatedTime = AStrategyPawn::UndilatedDeltaSeconds(this, DeltaTime);
    UpdateRoadSelection(UndilatedTime);
    UpdateProvinceSelection();
    // UpdateBlend returns true once the blend is over. The camera then destroys itself after the
    // linger time, and forgetting it here at once lets StartBlending spawn a new one for the next
    // blend.
    if (ABlendingCamera* Blend = BlendingCamera.Get(); Blend && Blend->UpdateBlend(UndilatedTime))
    {
        Blend->SetLifeSpan(BlendingCameraLingerTime);
        BlendingCamera = nullptr;
    }
    if (AMapManager* Map = MapManager.Get())
    {
        Map->CheckUpdateVisibility();
    }
    UpdateLocations(UndilatedTime);
}

void AStrategyPlayerController::OnQuickSave_Implementation()
{
    // Quick save and quick load use the same file name, so each save replaces the one that the
    // load key would bring back.
    UTessaron_SaveGame::AutoSave(this, QuickSaveFile);
}

void AStrategyPlayerController::OnQuickLoad_Implementation()
{
    UTessaron_SaveGame::LoadGame(this, QuickSaveFile);
}

void AStrategyPlayerController::ToggleHud()
{
    if (AllowCheats)
    {
        AVerdanholmStates_PlayerController::ToggleHud();
    }
}

// --- Selection ------------------------------------------------------------------------------

void AStrategyPlayerController::SetSelectedNode(ANodeBase* InNode)
{
    SelectedNode = InNode;
}

// Clears only if InNode is the selected node or the selection is already stale. If the mouse has
// moved from A to B and B was selected first, A's late clear leaves B in place.
void AStrategyPlayerController::ClearSelectedNode(ANodeBase* InNode)
{
    if (SelectedNode.IsValid() && SelectedNode.Get() != InNode)
    {
        return;
    }
    SelectedNode = nullptr;
}

// With InClear set, the caravan is forgotten only if it is still the hovered one, so a late leave
// from one caravan cannot undo the hover of the next.
void AStrategyPlayerController::SetHoveredCaravan(UCaravanBase* InCaravan, bool InClear)
{
    if (!InClear)
    {
        CurrentHoveredCaravan = InCaravan;
    }
    else if (CurrentHoveredCaravan.Get() == InCaravan)
    {
        CurrentHoveredCaravan = nullptr;
    }
}

bool AStrategyPlayerController::IsRayNearRoadEnd(const FVector& Origin, const FVector& Direction, const USplineComponent* Spline,
                                                 float Time, const ANodeBase* Node)
{
    // Only fiefdoms attract the mouse; other nodes leave it on the road. The ray must point
    // downwards, which also rules out the division by zero below, and the negated comparison
    // rejects a direction that is not a number.
    if (!IsValid(Cast<AFiefdom>(Node)) || !Spline || !(Direction.Z < 0.f))
    {
        return false;
    }
    const FVector End = Spline->GetLocationAtTime(Time, ESplineCoordinateSpace::World, false);
    const FVector OnPlane = Origin + Direction * ((End.Z - Origin.Z) / Direction.Z);
    return FMath::Sqrt(FMath::Square(End.X - OnPlane.X) + FMath::Square(End.Y - OnPlane.Y)) < RoadEndSnapDistance;
}

// --- Road hover -----------------------------------------------------------------------------

float AStrategyPlayerController::ComputeRoadAlpha(const ATessaron_StateBase* Top) const
{
    // A state that selects road positions needs the roads in full view at any camera height.
    if (Top && Top->CanSelectRoadPosition)
    {
        return 1.f;
    }
    const AVerdanholmStates_GameState* States = GameState.Get();
    const AStrategyPawn* Pawn = Cast<AStrategyPawn>(GetPawn());
    // With more than one state on the stack, another screen lies over the map, so the roads are
    // hidden whatever the height.
    if (!States || States->ActiveStates.Num() != 1 || !Pawn)
    {
        return 0.f;
    }
    const float Height = Pawn->TargetHeight;
    // Equal limits would divide by zero below, so they act as a plain threshold. With limits of
    // 1000 and 3000, a height of 1500 gives 0.25 and anything from 3000 up gives 1.
    if (RoadSplineMaxHeight == RoadSplineMinHeight)
    {
        return Height >= RoadSplineMaxHeight ? 1.f : 0.f;
    }
    const float Alpha = (Height - RoadSplineMinHeight) / (RoadSplineMaxHeight - RoadSplineMinHeight);
    return std::isnan(Alpha) ? 0.f : FMath::Clamp(Alpha, 0.f, 1.f);
}

// Finds the road position for the marker and the path preview. A selected node comes first, if the
// caravan is free to move; otherwise the mouse ray is matched to a road and snapped to a fiefdom
// near either end. An empty result means that nothing was hit.
AStrategyPlayerController::FRoadHover AStrategyPlayerController::FindRoadPosition(ATessaron_StateBase* State) const
{
    FRoadHover Hover;
    AMapManager* Map = MapManager.Get();
    const UCaravanBase* Caravan = State->CaravanBase.Get();
    ANodeBase* Selected = SelectedNode.Get();
    if (Caravan && !Caravan->IsArmyMovementBlockedBySiege() && Selected)
    {
        // Distance stays 0, so the position lies at the selected node. The node's first link
        // serves as the road, because a position needs two nodes even when it lies on one of them.
        Hover.Hovered = Hover.Start = Selected;
        Hover.End = Selected->GetLinkByIndex(0);
        bool CreatedBySelected = false;
        const USplineComponent* Link = Selected->GetLinkTo(Hover.End, CreatedBySelected);
        // Without a link the marker stays on the node itself.
        Hover.Position = Link ? Link->GetLocationAtTime(CreatedBySelected ? 0.f : Link->GetSplineLength(), ESplineCoordinateSpace::World, false)
                              : RootLocationOf(Selected);
        Hover.Found = true;
        return Hover;
    }

    FVector Origin, Direction;
    USplineComponent* Spline = nullptr;
    bool IsWater = false;
    if (!Map || !GetMouseWorldPosition(Origin, Direction) ||
        !Map->FindRoadAtPosition(Origin, Direction, SelectRoadRadius, Hover.Start, Hover.End, Hover.Distance, Spline, IsWater, true) ||
        !Spline)
    {
        return Hover;
    }
    // A caravan that may not enter water gets no marker on a water road. Without a caravan, both
    // kinds of road can be marked.
    if (!IsWater || !Caravan || Caravan->GetAllowInWater())
    {
        Hover.Position = LocationAtDistance(Spline, Hover.Distance);
        Hover.Found = true;
    }
    if (IsRayNearRoadEnd(Origin, Direction, Spline, 0.f, Hover.Start))
    {
        Hover.Distance = 0.f;
        Hover.Position = Spline->GetLocationAtTime(0.f, ESplineCoordinateSpace::World, false);
        Hover.Hovered = Hover.Start;
    }
    else if (IsRayNearRoadEnd(Origin, Direction, Spline, Spline->GetSplineLength(), Hover.End))
    {
        // The nodes are swapped so that the near one becomes Start and a Distance of 0 still means
        // standing on it. The position is read from the spline's far end, since the spline itself
        // has not turned round.
        std::swap(Hover.Start, Hover.End);
        Hover.Distance = 0.f;
        Hover.Position = Spline->GetLocationAtTime(Spline->GetSplineLength(), ESplineCoordinateSpace::World, false);
        Hover.Hovered = Hover.Start;
    }
    return Hover;
}

// Runs each tick: finds the hover, updates the paths on the map, then shows or hides the roads and
// feeds the material parameters. When no road is being selected the hover is empty, which clears
// the hovered node and lets the marker fade.
void AStrategyPlayerController::UpdateRoadSelection(float DeltaTime)
{
    AMapManager* Map = MapManager.Get();
    if (!IsFullyInitialized() || !Map)
    {
        return;
    }
    ATessaron_StateBase* Top = GetTopTessaronState();
    const bool SelectingRoad = Top && Top->CanSelectRoadPosition;
    const float RoadAlpha = ComputeRoadAlpha(Top);
    const FRoadHover Hover = SelectingRoad ? FindRoadPosition(Top) : FRoadHover();

    // The widget is refreshed only when the node changes, not on each tick the mouse rests on it.
    if (Hover.Hovered != CurrentHoveredNode.Get())
    {
        CurrentHoveredNode = Hover.Hovered;
        UpdateStateWidget();
    }

    bool Preview = false;
    UCaravanBase* Caravan = Top ? Top->CaravanBase.Get() : nullptr;
    if (SelectingRoad && Caravan && !MainMenuWidget && Hover.Found)
    {
        ANodeBase* From = Caravan->CurrentNode.Get();
        TArray<ANodeBase*> Path;
        float StartOffset = Caravan->DistanceTravelled;
        float EndOffset = Hover.Distance;
        // The preview leads from where the caravan is now, part way along its road if need be, to
        // the hovered point. If no path is found, nothing is drawn here and the old preview is
        // cleared below.
        if (Caravan->CalculatePathHalfway(Hover.Start, Hover.End, Hover.Distance, From, Path, StartOffset, EndOffset))
        {
            Map->ShowPath(From, StartOffset, Path, EndOffset, this, false, 0);
            Preview = true;
        }
    }
    // The caravan's present route is drawn separately from the preview, so both can be seen at
    // once while the player picks a new target.
    if (Caravan)
    {
        TArray<ANodeBase*> Route;
        Caravan->GetPath(Route);
        Map->ShowPath(Caravan->CurrentNode.Get(), Caravan->DistanceTravelled, Route, Caravan->TargetLength, this, true, 1);
    }
    // Without this, the preview of an earlier tick would stay on the map after the mouse has left
    // the road or the caravan's screen has closed.
    if (!Preview)
    {
        Map->ClearPathFor(this, false);
    }

    const bool ShowRoads = RoadAlpha > 0.f;
    // The nodes are walked only when the roads switch between hidden and visible; changes of the
    // alpha in between reach the materials through the parameter alone.
    if (ShowRoads != WereRoadsEnabled)
    {
        TArray<ANodeBase*> Nodes;
        Map->GetNodesCallable(Nodes);
        for (ANodeBase* Node : Nodes)
        {
            if (IsValid(Node))
            {
                Node->ShowRoads(ShowRoads);
            }
        }
        WereRoadsEnabled = ShowRoads;
    }

    UMaterialParameterCollectionInstance* Parameters =
        MapParameterCollection ? GetWorld()->GetParameterCollectionInstance(MapParameterCollection) : nullptr;
    if (Parameters)
    {
        Parameters->SetScalarParameterValue(RoadAlphaParameter, RoadAlpha);
        // The present value is read back from the collection, so the fade needs no field of its
        // own. At 10 per second, a tick of 0.02 seconds moves it by 0.2, and a full fade takes
        // five such ticks.
        float RoadSelect = 0.f;
        Parameters->GetScalarParameterValue(RoadSelectParameter, RoadSelect);
        Parameters->SetScalarParameterValue(RoadSelectParameter,
                                            FMath::FInterpConstantTo(RoadSelect, Hover.Found ? 1.f : 0.f, DeltaTime, RoadSelectFadeSpeed));
        // The position is left alone while nothing is hovered, so the marker fades out where it
        // last was and does not jump to the origin.
        if (Hover.Found)
        {
            Parameters->SetVectorParameterValue(SelectedPositionParameter,
                                                FLinearColor(Hover.Position.X, Hover.Position.Y, Hover.Position.Z, 1.f));
        }
    }
}

// --- Province hover -------------------------------------------------------------------------

void AStrategyPlayerController::UpdateProvinceSelection()
{
    AMapManager* Map = MapManager.Get();
    if (!IsFullyInitialized() || !Map)
    {
        return;
    }
    ATessaron_StateBase* Top = GetTopTessaronState();
    UMapModeBase* Mode = GetDefaultStateMapMode();

    AProvince* New = nullptr;
    bool CanSelect = false;
    if (Top && !MainMenuWidget && ((Mode && Mode->ShowProvinces) || Top->ShowProvinces))
    {
        Map->SetShowingProvinces(true);
        CanSelect = Mode ? Mode->AllowProvinceSelection : Top->CanSelectProvinces;
        Map->SetShowAllProvinces(CanSelect);
        AProvince* Hovered = nullptr;
        FVector Origin, Direction;
        if (CanSelect && GetMouseWorldPosition(Origin, Direction))
        {
            TArray<AProvince*> Provinces;
            Map->GetProvincesCallable(Provinces);
            float Best = std::numeric_limits<float>::max();
            for (AProvince* Province : Provinces)
            {
                if (!IsValid(Province))
                {
                    continue;
                }
                // The cheap distance first: the shape test only for a province closer than the best.
                const float Distance = FVector::DistSquared(Origin, RootLocationOf(Province));
                if (Distance < Best && (Mode ? Mode->CanSelectProvince(Province) : Top->CanSelectProvince(Province)) &&
                    Province->IsHovered(Origin, Direction))
                {
                    Hovered = Province;
                    Best = Distance;
                }
            }
        }
        // The state has the last word and is asked even when no province was hit, so it can hold
        // on to a province of its own choice.
        New = Top->OverrideSelectedProvince(Hovered);
    }
    else
    {
        // New stays null on this path, so a province that was still selected is let go below.
        Map->SetShowingProvinces(false);
        Map->SetShowAllProvinces(false);
    }

    if (!Top || New == SelectedProvince.Get())
    {
        return;
    }
    AProvince* Old = SelectedProvince.Get();
    // Stored before either province is updated, so an update that asks the controller for the
    // selection already gets the new one.
    SelectedProvince = New;
    // Without a map mode only the hovered province shows, unless the screen shows them all.
    const bool ShowHoveredOnly = !Mode && !(Top->ShowProvinces && Top->AlwaysShowProvinces);
    if (Old)
    {
        Old->UpdateProvinceState(Top, Mode);
        if (ShowHoveredOnly)
        {
            Old->SetProvinceHidden(true);
        }
    }
    if (New)
    {
        New->OnHover();
        New->UpdateProvinceState(Top, Mode);
        if (ShowHoveredOnly)
        {
            New->SetProvinceHidden(false);
        }
        DefaultMouseCursor = CanSelect ? EMouseCursor::Hand : EMouseCursor::Default;
    }
    else
    {
        DefaultMouseCursor = EMouseCursor::Default;
    }
}

// --- Mouse and keys -------------------------------------------------------------------------

void AStrategyPlayerController::OnMouseRight_Implementation(bool Pressed) {}
void AStrategyPlayerController::OnMouseMiddle_Implementation(bool Pressed) {}

// Handles a press in a fixed order: road positions, provinces of the map mode, provinces of the
// state, then the free click. The first kind that applies ends the handling, even if nothing was
// hit.
void AStrategyPlayerController::OnMouseLeftPressed()
{
    AMapManager* Map = MapManager.Get();
    ATessaron_GameState* Campaign = GetCampaignGameState();
    // Tutorial steps are skipped: a click belongs to the screen the step explains.
    ATessaron_StateBase* Current = Campaign ? Campaign->GetCurrentTessaronState(true) : nullptr;
    if (!IsFullyInitialized() || !Map || !Current)
    {
        return;
    }
    FVector Origin, Direction;
    if (Current->CanSelectRoadPosition)
    {
        // A selected node beats the road under the mouse, as it does in FindRoadPosition, so the
        // click lands on what the marker showed.
        if (ANodeBase* Selected = SelectedNode.Get())
        {
            Current->OnClickedOnLocation(Cast<ALocationBase>(Selected));
            return;
        }
        ANodeBase* Start = nullptr;
        ANodeBase* End = nullptr;
        float Distance = 0.f;
        USplineComponent* Spline = nullptr;
        bool IsWater = false;
        if (!GetMouseWorldPosition(Origin, Direction) ||
            !Map->FindRoadAtPosition(Origin, Direction, SelectRoadRadius, Start, End, Distance, Spline, IsWater, true) || !Spline)
        {
            return;
        }
        ANodeBase* Clicked = nullptr;
        if (IsRayNearRoadEnd(Origin, Direction, Spline, 0.f, Start))
        {
            Clicked = Start;
        }
        else if (IsRayNearRoadEnd(Origin, Direction, Spline, Spline->GetSplineLength(), End))
        {
            Clicked = End;
        }
        else
        {
            // Only the reported distance is scaled for water: 1000 along a water road is passed on
            // as 350, while the location is taken from the true distance so that it stays under
            // the mouse.
            Current->OnRoadClicked(Cast<ALocationBase>(Start), Cast<ALocationBase>(End),
                                   IsWater ? Distance * WaterRoadDistanceFactor : Distance, LocationAtDistance(Spline, Distance));
            return;
        }
        Current->OnClickedOnLocation(Cast<ALocationBase>(Clicked));
        return;
    }

    if (UMapModeBase* Mode = GetDefaultStateMapMode())
    {
        // A mode that selects provinces takes the click; any other lets it through as a free click.
        if (Mode->AllowProvinceSelection)
        {
            if (AProvince* Province = SelectedProvince.Get())
            {
                Mode->OnProvinceClicked(Province);
            }
            // The click is used up even without a province under the mouse, so the map cannot be
            // dragged with the left button in such a mode.
            return;
        }
    }
    else if (Current->CanSelectProvinces)
    {
        if (AProvince* Province = SelectedProvince.Get())
        {
            Current->OnProvinceClicked(Province);
        }
        return;
    }
    // A free click: the state may take it, else the map starts to drag.
    if (GetMouseWorldPosition(Origin, Direction))
    {
        if (Current->MouseLeftPressed(Origin, Direction))
        {
            return;
        }
        if (AStrategyPawn* Pawn = Cast<AStrategyPawn>(GetPawn()))
        {
            Pawn->PanPressed();
        }
    }
}

// The state is offered the release first, and otherwise panning ends. Presses taken by a province
// are not tracked, so PanReleased can be called without a PanPressed before it.
void AStrategyPlayerController::OnMouseLeftReleased()
{
    ATessaron_GameState* Campaign = GetCampaignGameState();
    ATessaron_StateBase* Current = Campaign ? Campaign->GetCurrentTessaronState(true) : nullptr;
    if (!IsFullyInitialized() || !MapManager.IsValid() || !Current || Current->CanSelectRoadPosition)
    {
        return;
    }
    FVector Origin, Direction;
    if (!GetMouseWorldPosition(Origin, Direction) || Current->MouseLeftReleased(Origin, Direction))
    {
        return;
    }
    if (AStrategyPawn* Pawn = Cast<AStrategyPawn>(GetPawn()))
    {
        Pawn->PanReleased();
    }
}

void AStrategyPlayerController::OnMouseRightPressed()
{
    if (!IsReadyForKeys())
    {
        return;
    }
    // A running drag is cancelled before the state hears of the press, so one click does not both
    // drop the dragged item and trigger the state's own action.
    if (FakeDragAndDrop)
    {
        DestroyFakeDragDrop(false);
        return;
    }
    ATessaron_StateBase* Top = GetTopTessaronState();
    if (Top && Top->MouseRightPressed())
    {
        return;
    }
    OnMouseRight(true);
}

void AStrategyPlayerController::OnMouseRightReleased()
{
    if (!IsReadyForKeys())
    {
        return;
    }
    ATessaron_StateBase* Top = GetTopTessaronState();
    if (Top && Top->MouseRightReleased())
    {
        return;
    }
    OnMouseRight(false);
}

void AStrategyPlayerController::OnMouseMiddlePressed()
{
    if (IsReadyForKeys())
    {
        OnMouseMiddle(true);
    }
}

void AStrategyPlayerController::OnMouseMiddleReleased()
{
    if (IsReadyForKeys())
    {
        OnMouseMiddle(false);
    }
}

void AStrategyPlayerController::OnSpace()
{
    ATessaron_StateBase* Top = GetTopTessaronState();
    if (IsReadyForKeys() && GetCampaignGameState() && Top)
    {
        Top->SpacePressed();
    }
}

void AStrategyPlayerController::OnConfirm()
{
    ATessaron_StateBase* Top = GetTopTessaronState();
    if (IsReadyForKeys() && GetCampaignGameState() && Top)
    {
        Top->ConfirmPressed();
    }
}

// The top state may take the key for itself. Otherwise it sets the speed, or pauses if that speed
// already runs: Time2 at TwoTimes gives Paused, and pressed again it gives TwoTimes. The pause key
// is left out of this rule, so pressing it while paused does not resume.
void AStrategyPlayerController::OnTimeKey(ECastrelTimeMode NewMode)
{
    ATessaron_GameState* Campaign = GetCampaignGameState();
    if (!IsReadyForKeys() || !Campaign)
    {
        return;
    }
    ATessaron_StateBase* Top = GetTopTessaronState();
    if (Top && Top->OnTimeControls(NewMode))
    {
        return;
    }
    // The key of the speed that runs pauses.
    if (NewMode != ECastrelTimeMode::Paused && NewMode == Campaign->TimeMode)
    {
        NewMode = ECastrelTimeMode::Paused;
    }
    Campaign->SetTimeMode(NewMode);
}

void AStrategyPlayerController::OnCheat()
{
    // The two blocks do not exclude each other: with both options on, one key press switches the
    // cheat menu and the event debugging view together.
    if (AllowCheats)
    {
        if (!ShowHud)
        {
            ToggleHud();
        }
        ShowCheatMenu = !ShowCheatMenu;
        UpdateCampaignStateWidgets();
    }
    if (EventDebugging)
    {
        if (!ShowHud)
        {
            ToggleHud();
        }
        ShowEventDebuggingOnly = !ShowEventDebuggingOnly;
        UpdateCampaignStateWidgets();
    }
}

// --- Camera blends --------------------------------------------------------------------------

void AStrategyPlayerController::GetActorViewPoint(const AActor* Actor, FVector& OutLocation, FQuat& OutRotation) const
{
    ABlendingCamera::GetActorViewPoint(Actor, OutLocation, OutRotation);
}

// Moves the view to InTarget through a temporary camera that PlayerTick advances. If the target is
// already in view, or is already the goal of the running blend, nothing changes.
void AStrategyPlayerController::StartBlending(AActor* InTarget, float InTime, bool MoveToPositionFirst)
{
    if (InTarget == GetViewTarget())
    {
        return;
    }
    if (ABlendingCamera* Running = BlendingCamera.Get())
    {
        if (InTarget != Running->Target.Get())
        {
            // A new target bends the running blend from where the camera is now, so the view does
            // not jump back. The camera keeps the curve settings it was spawned with.
            Running->SetupBlend(this, InTarget, Running->GetActorLocation(), Running->GetActorQuat(), InTime, false);
        }
        return;
    }
    // Starts from what the player sees at the moment; the pawn stands in if there is no view
    // target.
    AActor* From = GetViewTarget() ? GetViewTarget() : GetPawn();
    FVector Location;
    FQuat Rotation;
    GetActorViewPoint(From, Location, Rotation);
    UWorld* World = GetWorld();
    ABlendingCamera* Camera = World ? World->SpawnActor<ABlendingCamera>(Location, Rotation.Rotator()) : nullptr;
    if (!Camera)
    {
        return;
    }
    BlendingCamera = Camera;
    // The settings are copied before SetupBlend, so that the blend finds them in place when it is
    // set up.
    Camera->BlendingCameraRotation = BlendingCameraRotation;
    Camera->UseBlendingCameraRotationBezier = UseBlendingCameraRotationBezier;
    Camera->BlendingCameraPosition = BlendingCameraPosition;
    Camera->UseBlendingCameraPositionBezier = UseBlendingCameraPositionBezier;
    Camera->CameraBlendDistance = CameraBlendDistance;
    Camera->SetupBlend(this, InTarget, Location, Rotation, InTime, MoveToPositionFirst);
}

// Ends a blend at once, without the linger time that PlayerTick grants, and leaves the pointer
// null so that the next StartBlending spawns a new camera.
void AStrategyPlayerController::DestroyBlendingCamera()
{
    if (ABlendingCamera* Camera = BlendingCamera.Get())
    {
        Camera->Destroy();
    }
    BlendingCamera = nullptr;
}
