#pragma once

#include "CoreMinimal.h"
#include "Widgets/CharacterDetailTooltips.h"
#include "Widgets/LocationTooltips.h"
#include "Widgets/UnitTooltips.h"
#include "CampaignTypedTooltips.generated.h"

// Tooltips of game objects in the campaign's shared tooltip tree: the object's title over its
// description, where it has one.

UCLASS()
class UCampaignLocationTooltip : public ULocationTooltip
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float LockBarWidth = 160.f;

    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

UCLASS()
class UCampaignBuildingTooltip : public UBuildingTooltip
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float LockBarWidth = 160.f;

    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

UCLASS()
class UCampaignCaravanTooltip : public UCaravanTooltip
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float LockBarWidth = 160.f;

    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

// A unit: its name over its kind.
UCLASS()
class UCampaignUnitTooltip : public UUnitTooltip
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float LockBarWidth = 160.f;

    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

// A kind of delegation: its name over each reason it cannot be sent.
UCLASS()
class UCampaignDelegationTooltip : public UDelegationTooltip
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float LockBarWidth = 160.f;

    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};
