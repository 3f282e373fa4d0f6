#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "SlateFontInfo.generated.h"

// A font face and size. FontObject is a UFont asset (a font file and its typefaces); without
// one the default font of the font services is used. Size is in points at 96 dots per inch,
// so a size of 24 is 32 layout units high.
USTRUCT(BlueprintType)
struct FSlateFontInfo
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    UObject* FontObject = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName TypefaceFontName;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    int32 Size = 24;

    // Extra space between characters in thousandths of the font size.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    int32 LetterSpacing = 0;

    FSlateFontInfo() = default;
    FSlateFontInfo(UObject* InFontObject, int32 InSize, FName InTypefaceFontName = NAME_None)
        : FontObject(InFontObject), TypefaceFontName(InTypefaceFontName), Size(InSize)
    {
    }

    bool operator==(const FSlateFontInfo& Other) const
    {
        return FontObject == Other.FontObject && TypefaceFontName == Other.TypefaceFontName && Size == Other.Size &&
               LetterSpacing == Other.LetterSpacing;
    }
};
