#pragma once

#include "Blueprint/UserWidget.h"
#include "Characters/CharacterBase.h"
#include "Components/Image.h"
#include "CoreMinimal.h"
#include "VH_RichTextBlock.h"
#include "Widgets/CharacterDecorator.h"
#include "Widgets/CharacterDetailTooltips.h"
#include "Widgets/FamilyDecorator.h"
#include "Widgets/GameTooltips.h"
#include "Widgets/IconDecorator.h"
#include "Widgets/ResourceDecorator.h"
#include "Widgets/LocationTooltips.h"
#include "Widgets/TooltipDecorator.h"
#include "Widgets/TooltipWidget.h"
#include "Widgets/UnitTooltips.h"
#include "Widgets/WeddingCostDecorator.h"
#include "Widgets/WidgetWithTooltipBase.h"
#include "WidgetTestTypes.generated.h"

// What the test widgets did, in order: "Setup <ID>", "Update <ID> <BecameVisible>".
TArray<FString>& WidgetTestLog();

// A character whose title the test sets.
UCLASS()
class UWidgetTestCharacter : public UCharacterBase
{
    GENERATED_BODY()

public:
    FText TestTitle;
    FText GetTitle() const override { return TestTitle; }
};

// A tooltip of a fixed size (set before it is made) that logs its set-ups and updates.
UCLASS()
class UWidgetTestTooltip : public UTooltipWidget
{
    GENERATED_BODY()

public:
    static FVector2D NextSize;

    void NativeOnInitialized() override;
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

// The same with a class start time of one second.
UCLASS()
class UWidgetTestSlowTooltip : public UWidgetTestTooltip
{
    GENERATED_BODY()

public:
    UWidgetTestSlowTooltip() { StartTime = 1.f; }
};

// A widget to hover: a panel holding one spacer of the given size, both reachable.
UCLASS()
class UWidgetTestOwner : public UUserWidget
{
    GENERATED_BODY()

public:
    static FVector2D NextSize;

    UPROPERTY()
    UWidget* Inner = nullptr;

    void NativeOnInitialized() override;
};

UCLASS()
class UWidgetTestCharacterTooltip : public UCharacterTooltip
{
    GENERATED_BODY()
};

UCLASS()
class UWidgetTestFamilyTooltip : public UFamilyTooltip
{
    GENERATED_BODY()
};

// The decorators as content sets them up: tooltip classes, the test table, plain colours.
UCLASS()
class UWidgetTestCharacterDecorator : public UCharacterDecorator
{
    GENERATED_BODY()

public:
    UWidgetTestCharacterDecorator();
};

UCLASS()
class UWidgetTestFamilyDecorator : public UFamilyDecorator
{
    GENERATED_BODY()

public:
    UWidgetTestFamilyDecorator();
};

UCLASS()
class UWidgetTestTooltipDecorator : public UTooltipDecorator
{
    GENERATED_BODY()

public:
    UWidgetTestTooltipDecorator();
};

UCLASS()
class UWidgetTestWeddingCostDecorator : public UWeddingCostDecorator
{
    GENERATED_BODY()

public:
    UWidgetTestWeddingCostDecorator();
};

// A user widget whose root is a shared-decorator rich-text block of the test decorators.
UCLASS()
class UWidgetTestTextHost : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY()
    UVH_RichTextBlock* Block = nullptr;

    void NativeOnInitialized() override;
};

// Concrete forms of the typed tooltips; the location and building ones log their updates.
UCLASS()
class UWidgetTestLocationTooltip : public ULocationTooltip
{
    GENERATED_BODY()

public:
    UWidgetTestLocationTooltip() { UpdateOnDayChange = true; }
    void OnUpdate_Implementation(bool BecameVisible) override;
};

UCLASS()
class UWidgetTestBuildingTooltip : public UBuildingTooltip
{
    GENERATED_BODY()

public:
    void OnUpdate_Implementation(bool BecameVisible) override;
};

UCLASS()
class UWidgetTestHappinessTooltip : public UHappinessTooltip
{
    GENERATED_BODY()
};

UCLASS()
class UWidgetTestResourceTooltip : public UResourceTooltip
{
    GENERATED_BODY()
};

UCLASS()
class UWidgetTestCaravanTooltip : public UCaravanTooltip
{
    GENERATED_BODY()
};

UCLASS()
class UWidgetTestRelationTooltip : public URelationTooltip
{
    GENERATED_BODY()
};

UCLASS()
class UWidgetTestRankPowerTooltip : public URankPowerTooltip
{
    GENERATED_BODY()
};

UCLASS()
class UWidgetTestTradeMeterTooltip : public UTradeMeterTooltip
{
    GENERATED_BODY()
};

UCLASS()
class UWidgetTestEventChoiceTooltip : public UEventChoiceTooltip
{
    GENERATED_BODY()
};

UCLASS()
class UWidgetTestWeddingCostTooltip : public UWeddingCostTooltip
{
    GENERATED_BODY()
};

// The unit tooltip logs its refreshes.
UCLASS()
class UWidgetTestUnitTooltip : public UUnitTooltip
{
    GENERATED_BODY()

public:
    void OnUpdate_Implementation(bool BecameVisible) override;
};

UCLASS()
class UWidgetTestUnitListTooltip : public UUnitListTooltip
{
    GENERATED_BODY()
};

UCLASS()
class UWidgetTestMoraleTooltip : public UMoraleTooltip
{
    GENERATED_BODY()
};

UCLASS()
class UWidgetTestSkillTooltip : public USkillTooltip
{
    GENERATED_BODY()
};

UCLASS()
class UWidgetTestDelegationTooltip : public UDelegationTooltip
{
    GENERATED_BODY()
};

// A widget owning a tooltip, with something to hover: one spacer of 100 x 40.
UCLASS()
class UWidgetTestOwningWidget : public UWidgetWithTooltipBase
{
    GENERATED_BODY()

public:
    void NativeOnInitialized() override;
};

// A resource widget of a run with a value: a spacer.
UCLASS()
class UWidgetTestResourceWidget : public UResourceDecoratorWidget
{
    GENERATED_BODY()

public:
    void NativeOnInitialized() override;
};

// The resource decorator over the test table.
UCLASS()
class UWidgetTestResourceDecorator : public UResourceDecorator
{
    GENERATED_BODY()

public:
    UWidgetTestResourceDecorator();
};

// A plain rich-text block of the image decorators, its font size set per test.
UCLASS()
class UWidgetTestImageHost : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY()
    URichTextBlock* Block = nullptr;

    void NativeOnInitialized() override;
};
