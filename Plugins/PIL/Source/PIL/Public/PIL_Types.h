#pragma once

#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "PIL_Types.generated.h"

class UPIL_PortraitPiece;
class UPIL_PortraitPieceLibrary;

// A list of portrait tags.
USTRUCT(BlueprintType)
struct FIL_TagSelector
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    TArray<FName> Tags;
};

USTRUCT(BlueprintType)
struct FIL_ColorSelector
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TArray<FName> Colors;
};

// One library per gender.
USTRUCT(BlueprintType)
struct FIL_GenderedLibrarySelector
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TSoftObjectPtr<UPIL_PortraitPieceLibrary> FemaleLibrary;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TSoftObjectPtr<UPIL_PortraitPieceLibrary> MaleLibrary;
};

// A library entry: the piece and copies of its tags, so that choosing loads only the chosen piece.
USTRUCT(BlueprintType)
struct FCachedPortraitPiece
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TSoftObjectPtr<UPIL_PortraitPiece> Portrait;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool IsHead = false;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TArray<FName> DescriptiveTags;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TArray<FName> IncompatibleTags;
};
