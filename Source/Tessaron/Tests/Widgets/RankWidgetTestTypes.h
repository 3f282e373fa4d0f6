/*
 * Supplies the rank widget tests with a subclass whose two overrides just count their calls, so
 * tests can compare totals.
 */
#pragma once

#include "CoreMinimal.h"
#include "Widgets/RankWidgets.h"
#include "RankWidgetTestTypes.generated.h"

// Counts the changes it is told of.
UCLASS()
class UWidgetTestRankWidget : public URankWidget
{
    GENERATED_BODY()

public:
    int32 Setups = 0;
    int32 Changes = 0;

    void OnSetup_Implementation() override { ++Setups; }
    void OnRankObjectChanged_Implementation() override { ++Changes; }
};
