#pragma once

#include "CoreMinimal.h"
#include "Widgets/CharacterDetailsWidget.h"
#include "Widgets/CharacterInfo.h"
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

// A family: its name in "FamilyTitle" (a text), a card for each living member in
// "FamilyMembers" (a panel), the head first, then the eldest, and the head's info in
// "FamilyInfo" (a panel).
UCLASS()
class UCampaignFamilyWidget : public UFamilyWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UCharacterDetailsWidget> CardClass;
    UPROPERTY(BlueprintReadOnly, Transient)
    UCharacterDetailsList* Members = nullptr;
    // Its rows go into its own "InfoRows" (a panel).
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UCharacterInfo> InfoClass;
    UPROPERTY(BlueprintReadOnly, Transient)
    UCharacterInfo* HeadInfo = nullptr;

    void OnSetup_Implementation() override;

private:
    void ShowHeadInfo(UCharacterBase* Head);
};

// A row of a member's info: its line in "RowText" (a text).
UCLASS()
class UCampaignCharacterInfoRow : public UCharacterInfoRow
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation() override;

protected:
    virtual FText GetRowText(const UCharacterBase& Shown) const;
};

// "Age N", in whole years.
UCLASS()
class UCampaignCharacterAgeRow : public UCampaignCharacterInfoRow
{
    GENERATED_BODY()

protected:
    FText GetRowText(const UCharacterBase& Shown) const override;
};

// "Head of the house F" or "Of the house F", F the member's family.
UCLASS()
class UCampaignCharacterStandingRow : public UCampaignCharacterInfoRow
{
    GENERATED_BODY()

protected:
    FText GetRowText(const UCharacterBase& Shown) const override;
};
