#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "PanelSlot.generated.h"

// How a panel holds one child: the child and the layout values the panel reads for it.
// A panel slot of a built panel is also built: its layout widget slot follows the values.
UCLASS(Abstract)
class UPanelSlot : public UVisual
{
    GENERATED_BODY()

public:
    UPROPERTY()
    UPanelWidget* Parent = nullptr;

    UPROPERTY()
    UWidget* Content = nullptr;

    // Pushes the slot's values to the layout widget's slot, when it exists.
    virtual void SynchronizeProperties() {}
    void ReleaseSlateResources(bool bReleaseChildren) override;
};
