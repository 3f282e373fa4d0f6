#pragma once

#include "CoreMinimal.h"
#include "HostWidget.h"
#include "CampaignHostWidget.generated.h"

class UCanvasPanel;

// The campaign's host: its layout's root is a canvas, and each widget it is given goes onto that
// canvas at the widget's desired size and at the z-order asked for. A widget added again keeps
// its place and takes the new z-order.
UCLASS()
class UCampaignHostWidget : public UHostWidget
{
    GENERATED_BODY()

public:
    void AddWidget_Implementation(UUserWidget* Widget, int32 zOrder) override;
    UWidget* GetChildParent_Implementation() override;

private:
    UCanvasPanel* GetCanvas() const;
};
