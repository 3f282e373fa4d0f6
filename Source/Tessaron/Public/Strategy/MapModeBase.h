#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "MapModeBase.generated.h"

class AFiefdom;
class ALocationBase;
class AProvince;
class AStrategyPlayerController;
class ATessaron_GameState;
class UCharacterBase;
class UMapModeData;

// How a province looks on the map; a map mode gives one of the MapMode_ states.
UENUM(BlueprintType)
enum class EProvinceState : uint8
{
    Disabled = 0,
    Normal = 1,
    MapMode_Disabled = 2,
    MapMode_Green = 3,
    MapMode_Red = 4,
    MapMode_Yellow = 5,
    MapMode_Orange = 6,
    MapMode_BrightGreen = 7,
    MapMode_BrightRed = 8,
    MapMode_BrightYellow = 9,
    MapMode_BrightOrange = 10,
};

// The gameplay side of an active map overlay. Objects come from the player controller's object
// pool and go back to it, so a mode taken again keeps the fields it had (its selection
// included); only Data, GameState and PlayerController are set each time it is enabled.
// Content classes decide the colours and the selection rules.
UCLASS(Blueprintable)
class UMapModeBase : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    UMapModeData* Data = nullptr;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<ATessaron_GameState> GameState;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AStrategyPlayerController> PlayerController;

    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool AllowResourceSelection = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool ShowProvinces = true;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool AllowProvinceSelection = false;
    // A resource picked in this mode goes to the current state.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool SelectResourceForState = false;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UCharacterBase> Character;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<ALocationBase> Location;
    // In selection order.
    UPROPERTY(BlueprintReadOnly)
    TArray<TWeakObjectPtr<AFiefdom>> SelectedFiefdoms;

    UFUNCTION(BlueprintPure)
    bool IsFiefdomSelected(AFiefdom* InFiefdom) const;
    // With InAllVassals the fiefdoms of every vassal down the chains follow. True when the
    // selection changed. InCallUpdate refreshes the overlay once, after the whole change.
    UFUNCTION(BlueprintCallable)
    bool SetFiefdomSelected(AFiefdom* InFiefdom, bool InAllVassals, bool InSelected, bool InCallUpdate);
    UFUNCTION(BlueprintCallable)
    bool ToggleFiefdomSelected(AFiefdom* InFiefdom, bool InAllVassals);
    UFUNCTION(BlueprintCallable)
    void SetCharacter(UCharacterBase* InCharacter);
    UFUNCTION(BlueprintCallable)
    void SetLocation(ALocationBase* InLocation);

    UFUNCTION(BlueprintNativeEvent)
    bool CanSelectProvince(AProvince* InProvince);
    UFUNCTION(BlueprintNativeEvent)
    EProvinceState GetMapModeColor(AProvince* InProvince);
    UFUNCTION(BlueprintNativeEvent)
    void OnActivated();
    UFUNCTION(BlueprintNativeEvent)
    void OnDeactivated();
    UFUNCTION(BlueprintNativeEvent)
    void OnFiefdomSelected();
    UFUNCTION(BlueprintNativeEvent)
    void OnProvinceClicked(AProvince* InProvince);

private:
    // The selection change without the refresh; Visited holds the families already walked, so
    // a vassal cycle from a save or content ends.
    bool SelectFiefdomAndVassals(AFiefdom* InFiefdom, bool InAllVassals, bool InSelected, TSet<const UObject*>& Visited);
    // Redraws the overlay and refreshes the state widgets.
    void RefreshAfterSubjectChange();
    // The map manager's zoom level applied again, which redraws every province.
    void RedrawProvinces();
};
