#pragma once

#include "AutoText.h"
#include "CoreMinimal.h"
#include "DataTable.h"
#include "LoadingScreenText.generated.h"

// One hint of a loading screen's hint table, with the font size and typeface it is shown in.
USTRUCT(BlueprintType)
struct FLoadingScreenText : public FTableRowBase
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FAutoText Text;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    int32 FontSize = 24;

    // None: the font's default typeface.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName TypefaceFontName;
};
