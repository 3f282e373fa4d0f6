#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "Widgets/CharacterDecorator.h"
#include "Widgets/TooltipWidget.h"
#include "TooltipBenchmarkTypes.generated.h"

// A tooltip with a small fixed layout.
UCLASS()
class UBenchmarkTooltip : public UTooltipWidget
{
    GENERATED_BODY()

public:
    void NativeOnInitialized() override;
};

// A widget whose root is a rich-text block reading character runs.
UCLASS()
class UBenchmarkTextHost : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY()
    URichTextBlock* Block = nullptr;

    void NativeOnInitialized() override;
};
