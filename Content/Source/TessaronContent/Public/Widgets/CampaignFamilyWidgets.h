#pragma once

#include "CoreMinimal.h"
#include "Widgets/CharacterDetailsWidget.h"
#include "Widgets/GameWidgets.h"
#include "CampaignFamilyWidgets.generated.h"

// A member's card: the portrait in "CardPortrait" (a portrait widget) facing as the card asks,
// the name in "CardName" (a text).
UCLASS()
class UCampaignCharacterCard : public UCharacterDetailsWidget
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation() override;
};

// A family: its name in "FamilyTitle" (a text) and a card for each living member in
// "FamilyMembers" (a panel), the head first, then the eldest.
UCLASS()
class UCampaignFamilyWidget : public UFamilyWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UCharacterDetailsWidget> CardClass;
    UPROPERTY(BlueprintReadOnly, Transient)
    UCharacterDetailsList* Members = nullptr;

    void OnSetup_Implementation() override;
};
