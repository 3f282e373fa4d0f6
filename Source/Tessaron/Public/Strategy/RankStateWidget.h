#pragma once

#include "CoreMinimal.h"
#include "Strategy/Tessaron_StateWidget.h"
#include "RankStateWidget.generated.h"

// The ranks screen's widget: content hears of the characters placed in and taken from ranks.
UCLASS(Blueprintable)
class URankStateWidget : public UTessaron_StateWidget
{
    GENERATED_BODY()

public:
    UFUNCTION(BlueprintNativeEvent)
    void OnCharacterAssigned();
    UFUNCTION(BlueprintNativeEvent)
    void OnRankObjectChanged();
    UFUNCTION(BlueprintNativeEvent)
    void RemoveCharacter();
};
