#pragma once

#include "CoreMinimal.h"
#include "Slate/Margin.h"
#include "Slate/SlateColor.h"
#include "Slate/SlateEnums.h"
#include "UObject/ObjectMacros.h"
#include "SlateBrush.generated.h"

// What a box is painted with: a resource object (a texture or a material; none paints the
// tint as a solid colour), a tint and the image's natural size.
USTRUCT(BlueprintType)
struct FSlateBrush
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector2D ImageSize = FVector2D(32.f, 32.f);

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FMargin Margin;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateColor TintColor;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    ESlateBrushDrawType DrawAs = ESlateBrushDrawType::Image;

    FSlateBrush() = default;

    UObject* GetResourceObject() const { return ResourceObject; }
    void SetResourceObject(UObject* InResourceObject) { ResourceObject = InResourceObject; }
    FVector2D GetImageSize() const { return ImageSize; }

    bool operator==(const FSlateBrush& Other) const
    {
        return ImageSize == Other.ImageSize && Margin == Other.Margin && TintColor == Other.TintColor &&
               DrawAs == Other.DrawAs && ResourceObject == Other.ResourceObject;
    }

    // A brush drawing a plain colour.
    static FSlateBrush Solid(const FLinearColor& Color)
    {
        FSlateBrush Brush;
        Brush.TintColor = FSlateColor(Color);
        return Brush;
    }

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    UObject* ResourceObject = nullptr;
};
