/*
 * Handles how a province reacts on the map: point and cursor tests, fading, and the choice of its
 * display state. UpdateProvinceState takes the state from the active map mode or else from the
 * game state, stores it and hands the shown value to OnUpdateState and ShowState. Tick moves two
 * independent alphas, one for hiding and one for the stencil, and switches itself off when both
 * have settled. SetProvinceHidden switches it on again.
 */
#include "Map/Province.h"

#include "CollisionQuery.h"
#include "ProceduralMeshComponent.h"
#include "ShapeComponent.h"
#include "SplineComponent.h"
#include "Strategy/MapModeBase.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_StateBase.h"
#include "World.h"

AProvince::AProvince()
{
    SplineComponent = CreateDefaultSubobject<USplineComponent>(TEXT("Spline"));
    SetRootComponent(SplineComponent);
    // The outline shows on the map.
    SplineComponent->LineWidth = 120.f;
    // The spline update is held back here and done once by SetSplinePoints, which replaces the
    // points with a default square.
    SplineComponent->SetClosedLoop(true, false);
    SplineComponent->SetSplinePoints({FVector(0, 0, 0), FVector(1000, 0, 0), FVector(1000, 1000, 0), FVector(0, 1000, 0)},
                                     ESplineCoordinateSpace::Local, true);
    ProceduralMesh = CreateDefaultSubobject<UProceduralMeshComponent>(TEXT("ProceduralMesh"));
    ProceduralMesh->SetupAttachment(SplineComponent);
    BorderMesh = CreateDefaultSubobject<UProceduralMeshComponent>(TEXT("BorderMesh"));
    BorderMesh->SetupAttachment(SplineComponent);
    StencilMesh = CreateDefaultSubobject<UProceduralMeshComponent>(TEXT("StencilMesh"));
    StencilMesh->SetupAttachment(SplineComponent);
    PrimaryActorTick.bCanEverTick = true;
}

bool AProvince::IsVectorInside(FVector Position) const
{
    const FVector Min = SplineBounds.Origin - SplineBounds.BoxExtent;
    const FVector Max = SplineBounds.Origin + SplineBounds.BoxExtent;
    // A cheap box test in XY that spares most far points the spline search. Height is ignored, and
    // NaN coordinates fail the negated test.
    if (!(Position.X >= Min.X && Position.X <= Max.X && Position.Y >= Min.Y && Position.Y <= Max.Y) || !SplineComponent)
    {
        return false;
    }
    // One closest-point search serves both: it is the costly part, and every frame's fake caravans ask.
    const float Key = SplineComponent->FindInputKeyClosestToWorldLocation(Position);
    const FVector Closest = SplineComponent->GetLocationAtSplineInputKey(Key, ESplineCoordinateSpace::World);
    const FVector Tangent = SplineComponent->GetDirectionAtSplineInputKey(Key, ESplineCoordinateSpace::World);
    // Positive when the point lies on the inner side of the tangent for an outline ordered like
    // the default square. On its first edge the tangent is (1, 0): the point (500, 100) gives 100,
    // inside, while (500, -100) gives -100. Reversed point order flips the answer, and a point
    // exactly on the outline counts as outside.
    return Tangent.Y * (Closest.X - Position.X) - Tangent.X * (Closest.Y - Position.Y) > 0.f;
}

void AProvince::SetProvinceHidden(bool Hidden)
{
    if (Hidden == IsProvinceHiding)
    {
        return;
    }
    IsProvinceHiding = Hidden;
    SetActorTickEnabled(true);
    // Both meshes are shown even when hiding, so that the fade can be seen; Tick hides them once
    // alpha reaches 0.
    ProceduralMesh->SetHiddenInGame(false);
    BorderMesh->SetHiddenInGame(false);
}

void AProvince::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (DeltaSeconds == 0.f)
    {
        return;
    }
    bool FadeDone = false;
    if (IsProvinceHiding)
    {
        // FadeInSpeed drives both directions: at speed 2, a step of 0.1 takes alpha from 1 to 0.8.
        // If the stencil keeps the tick alive after the fade ends, this branch runs again, clamps
        // to 0 and still counts as done.
        CurrentAlpha -= DeltaSeconds * FadeInSpeed;
        if (CurrentAlpha <= 0.f)
        {
            CurrentAlpha = 0.f;
            ProceduralMesh->SetHiddenInGame(true);
            BorderMesh->SetHiddenInGame(true);
            FadeDone = true;
        }
        OnAlphaChanged(CurrentAlpha);
    }
    else if (CurrentAlpha < 1.f)
    {
        CurrentAlpha = FMath::Min(1.f, CurrentAlpha + DeltaSeconds * FadeInSpeed);
        FadeDone = CurrentAlpha >= 1.f;
        OnAlphaChanged(CurrentAlpha);
    }
    else
    {
        FadeDone = true;
    }
    bool StencilMoving = false;
    if (SeenByPlayer && StencilAlpha < 1.f)
    {
        // The stencil takes one second for the full range, whatever FadeInSpeed is.
        StencilAlpha = FMath::Min(1.f, StencilAlpha + DeltaSeconds);
        OnStencilChanged();
        StencilMoving = StencilAlpha < 1.f;
    }
    else if (!SeenByPlayer && StencilAlpha > 0.f)
    {
        StencilAlpha = FMath::Max(0.f, StencilAlpha - DeltaSeconds);
        StencilMesh->SetHiddenInGame(StencilAlpha <= 0.f);
        OnStencilChanged();
        StencilMoving = StencilAlpha > 0.f;
    }
    // Both fades must have settled, as switching off earlier would freeze the other halfway. After
    // that, a change of SeenByPlayer shows only once ticking resumes.
    if (FadeDone && !StencilMoving)
    {
        SetActorTickEnabled(false);
    }
}

bool AProvince::IsHovered(FVector Origin, FVector Direction)
{
    if (!ProceduralMesh || Direction.Z == 0.f)
    {
        return false;
    }
    const float Height = ProceduralMesh->Bounds.Origin.Z - ProceduralMesh->Bounds.BoxExtent.Z;
    // Distance along the ray to the horizontal plane at the mesh's lowest point, so the trace
    // reaches through the whole mesh. From height 1000 with Direction.Z of -0.5 and the plane at
    // 0, this is 2000.
    const float Along = (Height - Origin.Z) / Direction.Z;
    // A nearly level ray can overflow the division.
    if (!std::isfinite(Along))
    {
        return false;
    }
    FHitResult Hit;
    FCollisionQueryParams Params(FName("IsHovered"), true);
    return ProceduralMesh->LineTraceComponent(Hit, Origin, Origin + Direction * Along, Params);
}

// Splits a map mode's answer into the state to keep and the state to show. The two differ only for
// the disabled answers, kept as Disabled but shown as MapMode_Disabled. Anything that is neither
// disabled nor a map mode colour becomes Normal.
void AProvince::MapModeStates(EProvinceState ModeAnswer, EProvinceState& OutStored, EProvinceState& OutPassed)
{
    switch (ModeAnswer)
    {
    case EProvinceState::Disabled:
    case EProvinceState::MapMode_Disabled:
        OutStored = EProvinceState::Disabled;
        OutPassed = EProvinceState::MapMode_Disabled;
        return;
    case EProvinceState::MapMode_Green:
    case EProvinceState::MapMode_Red:
    case EProvinceState::MapMode_Yellow:
    case EProvinceState::MapMode_Orange:
    case EProvinceState::MapMode_BrightGreen:
    case EProvinceState::MapMode_BrightRed:
    case EProvinceState::MapMode_BrightYellow:
    case EProvinceState::MapMode_BrightOrange:
        OutStored = OutPassed = ModeAnswer;
        return;
    default:
        OutStored = OutPassed = EProvinceState::Normal;
        return;
    }
}

void AProvince::UpdateProvinceState(ATessaron_StateBase* InState, UMapModeBase* MapMode)
{
    const auto* Controller = GetWorld() ? GetWorld()->GetFirstPlayerController<AStrategyPlayerController>() : nullptr;
    const bool Selected = Controller && Controller->SelectedProvince.Get() == this;
    // A map mode that shows provinces takes precedence; the game state is not asked at all then.
    if (IsValid(MapMode) && MapMode->ShowProvinces)
    {
        EProvinceState Passed = EProvinceState::MapMode_Disabled;
        if (MapMode->AllowProvinceSelection && !MapMode->CanSelectProvince(this))
        {
            // A refused selection is stored as MapMode_Disabled, which keeps it distinct from a
            // mode that answered disabled and is stored as Disabled. Both are shown alike.
            State = EProvinceState::MapMode_Disabled;
        }
        else
        {
            MapModeStates(MapMode->GetMapModeColor(this), State, Passed);
        }
        OnUpdateState(State == EProvinceState::MapMode_Disabled ? State : Passed, Selected);
        ShowState(State == EProvinceState::MapMode_Disabled ? State : Passed, Selected);
        return;
    }
    EProvinceState Result = EProvinceState::Normal;
    if (IsValid(InState) && InState->CanSelectProvinces)
    {
        // The selected province skips the CanSelectProvince test, so it goes to the override even
        // when it could not be picked now. If provinces cannot be selected at all, the result
        // stays Normal.
        Result = (Selected || InState->CanSelectProvince(this)) ? InState->OverrideProvinceState(this, EProvinceState::Normal, Selected)
                                                                : EProvinceState::Disabled;
    }
    State = Result;
    OnUpdateState(State, Selected);
    ShowState(State, Selected);
}
