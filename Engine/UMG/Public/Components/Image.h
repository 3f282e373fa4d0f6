/*
 * Shows a picture or takes up blank room, in two leaf widgets that derive from UWidget directly
 * and so have no slots. The setters work on stored values, and the layout widget exists once
 * RebuildWidget has made it.
 */
#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "Slate/SBox.h"
#include "Slate/SImage.h"
#include "Slate/SlateBrush.h"
#include "Image.generated.h"

// Used here as pointers alone, so forward declarations are enough.
class UTexture2D;
class UMaterialInterface;

// A brush (texture, material or plain colour) at its image size, tinted.
UCLASS()
class UImage : public UWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateBrush Brush;

    // Multiplied into the brush, so white leaves it unchanged.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FLinearColor ColorAndOpacity = FLinearColor(1.f, 1.f, 1.f, 1.f);

    // Lets bound code supply the tint in place of the stored colour.
    UPROPERTY()
    FGetLinearColor ColorAndOpacityDelegate;

    void SetBrush(const FSlateBrush& InBrush);
    // With bMatchSize the brush takes the texture's size.
    void SetBrushFromTexture(UTexture2D* Texture, bool bMatchSize = false);
    void SetBrushFromMaterial(UMaterialInterface* Material);
    void SetBrushResourceObject(UObject* ResourceObject);
    void SetBrushSize(FVector2D DesiredSize);
    void SetBrushTintColor(FSlateColor TintColor);
    void SetColorAndOpacity(FLinearColor InColorAndOpacity);
    void SetOpacity(float InOpacity);

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    TSharedRef<SWidget> RebuildWidget() override;

private:
    TSharedPtr<SImage> MyImage;
};

// Empty space of a given size.
UCLASS()
class USpacer : public UWidget
{
    GENERATED_BODY()

public:
    // Starts at 1 by 1, so a new spacer takes almost no room.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FVector2D Size = FVector2D(1.f, 1.f);

    void SetSize(FVector2D InSize);
    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    TSharedRef<SWidget> RebuildWidget() override;

private:
    TSharedPtr<SSpacer> MySpacer;
};
