#pragma once

#include "CoreMinimal.h"
#include "Slate/SWidget.h"
#include "Slate/SlateEnums.h"
#include "UObject/ObjectMacros.h"
#include "SlateWrapperTypes.generated.h"

// How much of a box a slot takes: its child's desired size, or a share of what is left.
USTRUCT(BlueprintType)
struct FSlateChildSize
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Value = 1.f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    ESlateSizeRule SizeRule = ESlateSizeRule::Fill;

    FSlateChildSize() = default;
    explicit FSlateChildSize(ESlateSizeRule InRule) : SizeRule(InRule) {}
};

// The Slate slot of a built panel that holds a given layout widget.
template <typename PanelType> auto* FindSlateSlotOf(PanelType& Panel, const SWidget* Content)
{
    using SlotType = std::remove_reference_t<decltype(Panel.GetSlot(0))>;
    for (int32 i = 0; i < Panel.NumSlots(); ++i)
    {
        if (Panel.GetSlot(i).GetWidget().Get() == Content)
        {
            return &Panel.GetSlot(i);
        }
    }
    return static_cast<SlotType*>(nullptr);
}
