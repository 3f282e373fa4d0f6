#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "AutoText.generated.h"

// One localized text, edited in content and carried through saves as a whole.
USTRUCT(BlueprintType)
struct FAutoText
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame) FText Text;
};
