#pragma once

#include "CoreMinimal.h"
#include "CurvedTextTypes.h"
#include "Math/Color.h"
#include "PrimitiveComponent.h"
#include "UObject/EnumAsByte.h"
#include "CurvedTextRenderComponent.generated.h"

class UFont;
class UMaterialInterface;
class USplineComponent;
struct FCurvedTextSnapshot;

// World text whose characters follow a spline: glyph quads cut from an offline font's pages,
// one mesh section per page, laid from the spline's end towards its start (squeezed onto it
// when the line is longer). Without a spline, or with one of no length, the text lies flat
// in the component's Y-Z plane. The mesh is rebuilt with the render state: after a setter, a
// material change, registration or a move; a change of the spline's points shows at the
// next rebuild. A culture change rebuilds every curved text.
UCLASS(BlueprintType, Blueprintable)
class UCurvedTextRenderComponent : public UPrimitiveComponent
{
    GENERATED_BODY()

public:
    UCurvedTextRenderComponent();

    UPROPERTY(Instanced)
    USplineComponent* SplineComponent = nullptr;

    // A line feed or the tag "<br>" breaks lines.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FText Text;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UMaterialInterface* TextMaterial = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UFont* Font = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TEnumAsByte<EHorizTextAligment> HorizontalAlignment = EHTA_Left;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TEnumAsByte<EVerticalTextAligment> VerticalAlignment = EVRTA_TextBottom;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FColor TextRenderColor = FColor(255, 255, 255, 255);

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float XScale = 1.f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float YScale = 1.f;

    // Height of the text in world units.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float WorldSize = 30.f;

    // The reciprocal of the font's own size.
    UPROPERTY()
    float InvDefaultSize = 1.f / 30.f;

    // Extra space between characters, in font units.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, AdvancedDisplay)
    float HorizSpacingAdjust = 0.f;

    // Extra height per line, in font units.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, AdvancedDisplay)
    float VertSpacingAdjust = 0.f;

    // Carried into the proxy; draws no differently.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, AdvancedDisplay)
    bool bAlwaysRenderAsText = false;

    UFUNCTION(BlueprintCallable)
    void SetText(const FString& Value);
    UFUNCTION(BlueprintCallable)
    void K2_SetText(const FText& Value);
    // InvDefaultSize follows the font's tallest character (1 for none, or for a font whose
    // characters have no height); WorldSize stays.
    UFUNCTION(BlueprintCallable)
    void SetFont(UFont* Value);
    UFUNCTION(BlueprintCallable)
    void SetTextMaterial(UMaterialInterface* Material);
    UFUNCTION(BlueprintCallable)
    void SetTextRenderColor(FColor Value);
    UFUNCTION(BlueprintCallable)
    void SetHorizontalAlignment(uint8 Value);
    UFUNCTION(BlueprintCallable)
    void SetVerticalAlignment(uint8 Value);
    UFUNCTION(BlueprintCallable)
    void SetHorizSpacingAdjust(float Value);
    UFUNCTION(BlueprintCallable)
    void SetVertSpacingAdjust(float Value);
    UFUNCTION(BlueprintCallable)
    void SetXScale(float Value);
    UFUNCTION(BlueprintCallable)
    void SetYScale(float Value);
    UFUNCTION(BlueprintCallable)
    void SetWorldSize(float Value);

    // Twice the extent of the bounds with the identity transform, and with the world's.
    UFUNCTION(BlueprintPure)
    FVector GetTextLocalSize() const;
    UFUNCTION(BlueprintPure)
    FVector GetTextWorldSize() const;

    // The bounds for a transform: the text's box widened by the spline's own.
    FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const;
    // The world matrix, moved so the text sits at its vertical alignment.
    FTransform GetRenderMatrix() const;
    // The snapshot a proxy takes (the spline sampled, the shared page materials looked up).
    FCurvedTextSnapshot MakeSnapshot() const;
    // TextMaterial when it is a surface material, else the engine's default surface material.
    UMaterialInterface* GetEffectiveMaterial() const;
    void GetUsedMaterials(TArray<UMaterialInterface*>& OutMaterials) const;

    int32 GetNumMaterials() const override { return 1; }
    UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
    void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) override;
    FBox CalcLocalBounds() const override;
    FPrimitiveSceneProxy* CreateSceneProxy() override;
    void PostLoad() override;

private:
    // The snapshot without the spline samples or the materials (what measuring needs).
    void FillTextSnapshot(FCurvedTextSnapshot& Snapshot) const;
};
