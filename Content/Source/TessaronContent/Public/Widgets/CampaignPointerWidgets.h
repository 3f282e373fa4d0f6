#pragma once

#include "CoreMinimal.h"
#include "Widgets/GameWidgets.h"
#include "CampaignPointerWidgets.generated.h"

// The agreement's text, "AcceptButton" and "DeclineButton" (buttons) that answer for
// AgreementVersion, and "AgreementStatus" (a text): "Accepted", "Not accepted", or
// "A new version awaits you" after an older one was accepted.
UCLASS()
class UCampaignPlayerAgreement : public UPlayerAgreement
{
    GENERATED_BODY()

public:
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 AgreementVersion = 1;

    void NativeConstruct() override;
    // Redraws the status from the stored answer.
    void ShowStatus();

private:
    UFUNCTION()
    void OnAcceptClicked();
    UFUNCTION()
    void OnDeclineClicked();
};

// "CursorPointer" shows while nothing is dragged, "CursorDrag" while something is.
UCLASS()
class UCampaignCursorWidget : public UCursorWidget
{
    GENERATED_BODY()

public:
    void OnDragDropChanged_Implementation(bool Started) override;
};
