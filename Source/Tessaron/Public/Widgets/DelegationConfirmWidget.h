#pragma once

#include "Blueprint/UserWidget.h"
#include "Characters/CharacterBase.h"
#include "Characters/DelegationData.h"
#include "Components/PanelWidget.h"
#include "CoreMinimal.h"
#include "Locations/ProfessionData.h"
#include "UObject/WeakObjectPtr.h"
#include "DelegationConfirmWidget.generated.h"

class AFiefdom;
class APopulationCenter;
class AStrategyPlayerController;
class UCharacterData;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FDelegationConfirmEvent, bool, Confirmed);

// The confirmation before a character is sent: content shows the costs and the target and calls
// Close; whoever listens to OnClose does the sending.
UCLASS(Blueprintable)
class UDelegationConfirmWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AStrategyPlayerController> StrategyController;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UCharacterBase> Character;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UCharacterData> CharacterData;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UProfessionData> BuildingData;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<APopulationCenter> PopulationCenter;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AFiefdom> MyFiefdom;
    UPROPERTY(BlueprintReadOnly, Transient)
    UDelegationData* DelegationData = nullptr;
    UPROPERTY(BlueprintAssignable)
    FDelegationConfirmEvent OnClose;

    // A widget of the delegation's confirmation class in Parent, for sending the character to
    // the building.
    UFUNCTION(BlueprintCallable)
    static UDelegationConfirmWidget* CreateDelegationConfirmWidget(UPanelWidget* Parent, UCharacterBase* InCharacter, UProfessionData* InBuilding,
                                                                   UDelegationData* InDelegation);
    UFUNCTION(BlueprintCallable)
    void Close(bool Confirm);
    UFUNCTION(BlueprintCallable)
    void Update();

    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();
    UFUNCTION(BlueprintNativeEvent)
    void OnUpdate();

    void NativeDestruct() override;
};
