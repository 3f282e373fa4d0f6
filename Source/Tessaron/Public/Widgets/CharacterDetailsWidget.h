#pragma once

#include "Blueprint/UserWidget.h"
#include "Conflicts/ConflictTypes.h"
#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "Widgets/WidgetWithTooltipBase.h"
#include "CharacterDetailsWidget.generated.h"

class ATessaron_GameState;
class UCharacterBase;
class UCharacterData;
class UDelegationBase;
class UDelegationData;
class UPanelSlot;
class UPanelWidget;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FCharacterListCharacterEvent, UCharacterBase*, InCharacter);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FCharacterListEvent);

// A character's portrait card in a family or delegation panel.
UCLASS(Blueprintable)
class UCharacterDetailsWidget : public UWidgetWithTooltipBase
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ATessaron_GameState> GameState;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UCharacterBase> Character;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UCharacterData> CharacterData;
    UPROPERTY(BlueprintReadOnly, Transient)
    ECharacterIconOrientation IconOrientation = ECharacterIconOrientation::Automatic;
    UPROPERTY(BlueprintReadOnly, Transient)
    bool DragAndDroppable = false;

    // A new card in Parent, kept by the local strategy controller. A card inside a mirrored
    // panel is mirrored back, so its portrait reads the right way round.
    UFUNCTION(BlueprintCallable)
    static UCharacterDetailsWidget* CreateCharacterDetailsWidget(UPanelWidget* Parent, TSoftClassPtr<UCharacterDetailsWidget> WidgetClass,
                                                                 UCharacterBase* InCharacter, ECharacterIconOrientation InOrientation,
                                                                 bool InDragAndDroppable);
    UFUNCTION(BlueprintCallable)
    void Setup(UCharacterBase* InCharacter, AStrategyPlayerController* InController, ECharacterIconOrientation InOrientation,
               bool InDragAndDroppable);
    UFUNCTION(BlueprintCallable)
    void SetCharacter(UCharacterBase* InCharacter, bool ForceUpdate);
    // The delegation of the current state, when it is one of the campaign's states.
    UFUNCTION(BlueprintCallable)
    UDelegationBase* GetStateDelegationBase() const;
    UFUNCTION(BlueprintCallable)
    UDelegationData* GetStateDelegationData() const;
    UFUNCTION(BlueprintCallable)
    void Update();

    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();
    UFUNCTION(BlueprintNativeEvent)
    void OnUpdate();
    UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
    void OnReparented();

    void NativeConstruct() override;
    void NativeDestruct() override;

private:
    void BindToSources();
};

// One card per character of an input array inside a panel, reconciled at every call.
UCLASS(Blueprintable)
class UCharacterDetailsList : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<UCharacterDetailsWidget*> CharacterWidgets;
    UPROPERTY(BlueprintAssignable)
    FCharacterListCharacterEvent OnCharacterDropped;
    UPROPERTY(BlueprintAssignable)
    FCharacterListEvent OnCharacterChanged;
    UPROPERTY(BlueprintReadOnly, Transient)
    bool DisableIfInDelegation = false;
    UPROPERTY(BlueprintReadOnly, Transient)
    bool DisableIfNotHome = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ECharacterIconOrientation IconOrientation = ECharacterIconOrientation::Automatic;
    // New cards take the value CreateList is given.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool DragAndDroppable = true;

    UFUNCTION(BlueprintCallable)
    bool CreateList(UPanelWidget* Parent, TSoftClassPtr<UCharacterDetailsWidget> WidgetClass, TArray<UCharacterBase*> InCharacters,
                    bool InDisableIfInDelegation, bool InDisableIfNotHome, bool InDragAndDroppable);
    // The head of a family first, then the eldest to the youngest; characters already gone last.
    UFUNCTION(BlueprintCallable)
    static TArray<UCharacterBase*> SortCharacters(TArray<UCharacterBase*> InCharacters);
    // The order cards and lists use.
    static bool ComesBefore(const UCharacterBase* A, const UCharacterBase* B);
    UFUNCTION(BlueprintCallable)
    void DestroyList();
    UFUNCTION(BlueprintCallable)
    void UpdateList();
    UFUNCTION(BlueprintCallable)
    void UpdateEnabledStates();
    UFUNCTION(BlueprintCallable)
    void CharacterChanged();
    UFUNCTION(BlueprintCallable)
    void OnCharacterDrop(UCharacterBase* InCharacter);

    UFUNCTION(BlueprintNativeEvent)
    void SetupChildSlot(UPanelSlot* InSlot);

    void NativeDestruct() override;

private:
    void AddToParent(UPanelWidget* Parent, UCharacterDetailsWidget* Card);
};
