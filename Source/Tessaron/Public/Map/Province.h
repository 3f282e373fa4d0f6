#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "Math/Color.h"
#include "PrimitiveComponent.h"
#include "Strategy/MapModeBase.h"
#include "Province.generated.h"

class AFiefdom;
class ATessaron_StateBase;
class UBoxComponent;
class UMapModeBase;
class UMaterialInterface;
class UProceduralMeshComponent;
class USplineComponent;

// Bounds of a province's outline: a box and a sphere around one centre, in world space, stored
// with the map.
USTRUCT(BlueprintType)
struct FProvinceSplineBounds
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FVector Origin = FVector::ZeroVector;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FVector BoxExtent = FVector::ZeroVector;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float SphereRadius = 0.f;
};

// An area of the campaign map outlined by a closed spline, drawn with an area, a border and a
// stencil mesh built with the map. It colours itself by the map mode or the current screen,
// fades when hidden or shown, and answers whether a point lies inside it. Outlines run
// counter-clockwise seen from above.
UCLASS(Blueprintable)
class AProvince : public AActor
{
    GENERATED_BODY()

public:
    AProvince();

    UPROPERTY(BlueprintReadOnly)
    EProvinceState State = EProvinceState::Disabled;
    UPROPERTY(BlueprintReadOnly)
    float CurrentAlpha = 0.f;
    UPROPERTY(BlueprintReadOnly)
    bool IsProvinceHiding = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float FadeInSpeed = 2.f;
    // Written by the map manager's visibility update.
    UPROPERTY(BlueprintReadWrite)
    bool SeenByPlayer = false;
    UPROPERTY(BlueprintReadOnly)
    float StencilAlpha = 0.f;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AFiefdom> Fiefdom;

    // Mesh authoring settings, used when the map is built.
    UPROPERTY(EditAnywhere)
    float TriangleSize = 400.f;
    UPROPERTY(EditAnywhere)
    bool DoSnap = true;
    UPROPERTY(EditAnywhere)
    bool DoTrace = true;
    UPROPERTY(EditAnywhere)
    float SnapRadius = 500.f;
    UPROPERTY(EditAnywhere)
    float TraceStartHeight = 10000.f;
    UPROPERTY(EditAnywhere)
    float TraceEndHeight = -100.f;
    UPROPERTY(EditAnywhere)
    float HeightOffset = 0.1f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UMaterialInterface* MeshMaterial = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UMaterialInterface* BorderMeshMaterial = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UMaterialInterface* StencilMeshMaterial = nullptr;
    UPROPERTY(EditAnywhere)
    float BorderAlign = 1.f;
    UPROPERTY(EditAnywhere)
    float BorderThickness = 500.f;
    UPROPERTY(EditAnywhere)
    bool MirrorBorderUVs = true;
    UPROPERTY(EditAnywhere)
    bool UseVertexColor = true;
    UPROPERTY(EditAnywhere)
    float VertexColorDistance = 2.f;
    UPROPERTY(EditAnywhere)
    FColor VertexColor = FColor(0, 255, 0, 255);
    UPROPERTY(EditAnywhere)
    FColor VertexBorderColor = FColor(0, 255, 0, 255);

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UBoxComponent* BoundingBox = nullptr;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UProceduralMeshComponent* ProceduralMesh = nullptr;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UProceduralMeshComponent* BorderMesh = nullptr;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UProceduralMeshComponent* StencilMesh = nullptr;
    // The outline, a closed loop; the root.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    USplineComponent* SplineComponent = nullptr;
    // Bounds of the outline in world space, stored with the map.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FProvinceSplineBounds SplineBounds;

    // Within SplineBounds (edges included, height ignored) and to the left of the outline at its
    // nearest point; a point on the outline is outside.
    UFUNCTION(BlueprintPure)
    bool IsVectorInside(FVector Position) const;
    UFUNCTION(BlueprintPure)
    bool IsDisabled() const { return State == EProvinceState::Disabled || State == EProvinceState::MapMode_Disabled; }
    // Starts the fade out (true) or in.
    UFUNCTION(BlueprintCallable)
    virtual void SetProvinceHidden(bool Hidden);
    UFUNCTION(BlueprintCallable)
    void MakeAllLinear() {}

    // Whether the pointer ray meets the area mesh.
    UFUNCTION(BlueprintCallable)
    virtual bool IsHovered(FVector Origin, FVector Direction);
    // Sets the display state from the map mode, else from the current screen.
    virtual void UpdateProvinceState(ATessaron_StateBase* InState, UMapModeBase* MapMode);
    // The stored state and the state passed to content for a map mode's answer, matched by name:
    // a map-mode colour gives its MapMode_ state, Disabled stores Disabled but passes
    // MapMode_Disabled, Normal and anything else give Normal.
    static void MapModeStates(EProvinceState ModeAnswer, EProvinceState& OutStored, EProvinceState& OutPassed);

    void Tick(float DeltaSeconds) override;

    // The area in the colour of a display state, lighter when selected. A map that stored no
    // area mesh gets one from the outline first (which the pointer test then meets too).
    void ShowState(EProvinceState Shown, bool Selected);
    void BuildAreaFromOutline();

    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnUpdateState(EProvinceState InState, bool Selected) {}
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnZoomChanged(bool AlwaysShow, int32 ZoomLevel) {}
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnAlphaChanged(float NewAlpha) {}
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnStencilChanged() {}
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnHover() {}
};

// A fiefdom's field patch: field foliage when enabled, forest when not.
UCLASS(Blueprintable)
class AFarmField : public AProvince
{
    GENERATED_BODY()

public:
    AFarmField();

    UPROPERTY(EditAnywhere)
    float TreeFrequency = 50.f;
    UPROPERTY(EditAnywhere)
    int32 Attempts = 3;
    UPROPERTY(EditAnywhere)
    float TreeOffset = 10.f;
    UPROPERTY(EditAnywhere)
    int32 TreesRandomSeed = 0;
    // Produced when the map is built.
    UPROPERTY(EditAnywhere)
    TArray<FVector> FieldPositions;
    UPROPERTY(EditAnywhere)
    TArray<FVector> ForestPositions;
    UPROPERTY(EditAnywhere)
    bool GenerateTrees = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool IsEnabled = false;

    UFUNCTION(BlueprintCallable)
    void Enable(bool InEnable);
    // Shows the field or the forest and places their foliage.
    void UpdateField();

    // Where a position's instance goes among foliage of TotalWeight (the truncated running sum of
    // the weights): OutPick falls in [0, TotalWeight) and picks the first component whose running
    // sum exceeds it. False (no instance) for a total of 0 or less, or a position whose values
    // do not fit an integer.
    static bool FoliagePlacement(const FVector& Position, int32 TotalWeight, int32& OutPick, float& OutYaw, float& OutScaleFraction);
};
