#pragma once

#include "Characters/CharacterBase.h"
#include "CoreMinimal.h"
#include "WidgetTestTypes.generated.h"

// A character whose title the test sets.
UCLASS()
class UWidgetTestCharacter : public UCharacterBase
{
    GENERATED_BODY()

public:
    FText TestTitle;
    FText GetTitle() const override { return TestTitle; }
};
