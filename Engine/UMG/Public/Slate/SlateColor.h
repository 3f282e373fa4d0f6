#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "SlateColor.generated.h"

UENUM(BlueprintType)
enum class ESlateColorStylingMode : uint8
{
    UseColor_Specified,
    // The foreground colour the parent hands down (a button's text follows the button).
    UseColor_Foreground,
};

// A colour that is either fixed or taken from the widget style's foreground colour.
USTRUCT(BlueprintType)
struct FSlateColor
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FLinearColor SpecifiedColor = FLinearColor(1.f, 1.f, 1.f, 1.f);

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    ESlateColorStylingMode ColorUseRule = ESlateColorStylingMode::UseColor_Specified;

    FSlateColor() = default;
    FSlateColor(const FLinearColor& InColor) : SpecifiedColor(InColor) {}

    static FSlateColor UseForeground()
    {
        FSlateColor Color;
        Color.ColorUseRule = ESlateColorStylingMode::UseColor_Foreground;
        return Color;
    }

    const FLinearColor& GetSpecifiedColor() const { return SpecifiedColor; }
    bool IsColorSpecified() const { return ColorUseRule == ESlateColorStylingMode::UseColor_Specified; }
    // The colour in effect under a foreground colour.
    FLinearColor GetColor(const FLinearColor& ForegroundColor) const
    {
        return IsColorSpecified() ? SpecifiedColor : ForegroundColor;
    }
    bool operator==(const FSlateColor& Other) const
    {
        return SpecifiedColor == Other.SpecifiedColor && ColorUseRule == Other.ColorUseRule;
    }
};
