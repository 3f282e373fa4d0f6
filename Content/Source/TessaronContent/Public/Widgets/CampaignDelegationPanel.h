#pragma once

#include "Characters/DelegationData.h"
#include "CoreMinimal.h"
#include "Widgets/DelegationConfirmWidget.h"
#include "CampaignDelegationPanel.generated.h"

class AFiefdom;
class ALocationBase;
class ATessaron_StateBase;
class UCampaignDelegationPanel;

// Hears one of the panel's buttons and hands its index to the panel's current step.
UCLASS()
class UCampaignDelegationPanelClick : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(Transient)
    TWeakObjectPtr<UCampaignDelegationPanel> Panel;
    UPROPERTY(Transient)
    int32 Index = 0;

    UFUNCTION()
    void Clicked();
};

// Sends the member selected on the map screen: a click on another house's seat (a row of the panel,
// or the seat's widget on the map) picks the target, a
// click on a kind the member may send there opens the kind's confirmation, and its confirmation sends
// him. The layout names "PanelTitle" (a text) and the "Choices" box (the step's buttons, one a
// row); the confirmation goes into the "ConfirmSlot" panel, and "BackButton" steps back.
UCLASS()
class UCampaignDelegationPanel : public UUserWidget
{
    GENERATED_BODY()

public:
    // The kinds offered, in this order, where the member may send them; each goes to the head of
    // the house at the picked seat.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftObjectPtr<UDelegationData>> SendableDelegations;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateColor TextColor = FSlateColor(FLinearColor(0.93f, 0.87f, 0.74f, 1.f));

    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ATessaron_StateBase> State;
    // The member being sent: the state's selection when the panel last looked.
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UCharacterBase> Member;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AFiefdom> Target;
    UPROPERTY(BlueprintReadOnly, Transient)
    UDelegationData* Kind = nullptr;
    // What the "Choices" buttons stand for in this step, in their order.
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<TWeakObjectPtr<AFiefdom>> ShownTargets;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<UDelegationData*> ShownKinds;
    UPROPERTY(BlueprintReadOnly, Transient)
    UDelegationConfirmWidget* Confirm = nullptr;
    // The last delegation the panel sent.
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UDelegationBase> Sent;

    // Follows the state's selected member: a new one starts again from the targets.
    void Refresh(ATessaron_StateBase* InState);
    // The step's choice at Index: a target, then a kind; false when there is none.
    UFUNCTION(BlueprintCallable)
    bool Choose(int32 Index);
    // Takes Seat as the target while the panel asks for one and the seat is among them.
    UFUNCTION(BlueprintCallable)
    bool PickTarget(ALocationBase* Seat);
    UFUNCTION(BlueprintCallable)
    void StepBack();
    UFUNCTION()
    void OnConfirmClosed(bool Confirmed);

    // The seats of the other houses whose heads could receive someone.
    static TArray<AFiefdom*> FindTargets(const UCharacterBase& Sender);
    // Whom the panel's kinds go to at a seat: the house's living head.
    static UCharacterBase* HostAt(const AFiefdom& Seat);
    static ECanSendToDelegation CanSend(UCharacterBase& Sender, AFiefdom& Seat, UDelegationData& InKind);
    static UDelegationBase* Send(UCharacterBase& Sender, AFiefdom& Seat, UDelegationData& InKind);

    void NativeConstruct() override;
    void NativeDestruct() override;

private:
    UPROPERTY(Transient)
    TArray<UCampaignDelegationPanelClick*> Clicks;

    void Rebuild();
    void ShowChoices(const FText& Title, const TArray<FText>& Labels);
    // Closes the confirmation and drops the kind it was for.
    void CloseConfirm();
};

// The confirmation of a delegation: what is sent where, its costs and the ride, in "ConfirmText";
// "SendButton" and "CancelButton" close it.
UCLASS()
class UCampaignDelegationConfirmWidget : public UDelegationConfirmWidget
{
    GENERATED_BODY()

public:
    UFUNCTION()
    void OnSendClicked();
    UFUNCTION()
    void OnCancelClicked();

    // The text the confirmation shows.
    FText Describe() const;

    void OnSetup_Implementation() override;
    void OnUpdate_Implementation() override;
};
