#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Font.generated.h"

USTRUCT(BlueprintType)
struct FFontTypefaceEntry
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere)
    FName Name;

    // A TrueType or OpenType file, relative to the content folder.
    UPROPERTY(EditAnywhere)
    FString FontFile;
};

// A font asset: font files by typeface name ("Regular", "Bold"...). A font info naming this
// font and a typeface draws with that typeface's file, else with FontFile. Without a file (or
// with one that is missing or outside the content folder) text uses the default font, with
// a warning.
UCLASS(BlueprintType)
class UFont : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    FString FontFile;

    UPROPERTY(EditAnywhere)
    TArray<FFontTypefaceEntry> Typefaces;

    // The full path of the file for a typeface; empty for the default font.
    FString ResolveFontFile(FName Typeface) const;
};
