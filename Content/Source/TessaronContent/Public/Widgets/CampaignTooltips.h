#pragma once

#include "CoreMinimal.h"
#include "Widgets/CharacterTooltip.h"
#include "Widgets/FamilyTooltip.h"
#include "Widgets/GameTooltips.h"
#include "Widgets/ResourceDecorator.h"
#include "Widgets/TooltipWidget.h"
#include "CampaignTooltips.generated.h"

// The campaign's tooltip layouts share one tree: "TooltipTitle" (text), "TooltipImage" (image,
// shown only with a material), "TooltipText" (rich text with the campaign's decorators) and
// "LockProgress" (the lock bar below).

// The bar under a tooltip that grows to BarWidth as the tooltip around it locks: its "Bar" size
// box follows the tooltip's time fraction each frame it is painted, so a layout needs no code
// of its own for it.
UCLASS()
class UCampaignLockProgress : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float BarWidth = 160.f;

    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
};

// A data-table or custom-text tooltip.
UCLASS()
class UCampaignDataTooltip : public UTooltipWidget
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

// A character: its title, its house and a link to what a character is.
UCLASS()
class UCampaignCharacterTooltip : public UCharacterTooltip
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

// A family: its surname over its crest.
UCLASS()
class UCampaignFamilyTooltip : public UFamilyTooltip
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

// What a wedding costs, one resource a line.
UCLASS()
class UCampaignWeddingCostTooltip : public UWeddingCostTooltip
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

// A resource with an amount inside a line of text: "Amount" shows the value in whole units.
UCLASS()
class UCampaignResourceAmount : public UResourceDecoratorWidget
{
    GENERATED_BODY()

public:
    void NativeConstruct() override;
};
