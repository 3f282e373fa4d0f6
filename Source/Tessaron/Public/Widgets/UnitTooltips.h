#pragma once

#include "CoreMinimal.h"
#include "Conflicts/ConflictTypes.h"
#include "Locations/LocationTypes.h"
#include "Widgets/TooltipWidget.h"
#include "UnitTooltips.generated.h"

class AConflictResolutionState;
class UUnitBase;
class UUnitData;
class UWidgetWithTooltipBase;

// Which pool a unit tooltip shows: the unit's own choice, health, or social stamina.
UENUM(BlueprintType)
enum class EConflictTooltipType : uint8
{
    DependingOnCurrentConflictType = 0,
    Military = 1,
    Social = 2,
};

// One unit ("<name>_Details", "_Military" or "_Social"), refreshed by its playground events;
// or a unit type from its data ("<data>_Details").
UCLASS(Abstract, Blueprintable)
class UUnitTooltip : public UTooltipWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UUnitBase> Unit;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UUnitData> UnitData;
    // Social stamina in place of health.
    UPROPERTY(BlueprintReadOnly)
    bool UseSocialStamina = false;

    void NativeConstruct() override;
    void NativeDestruct() override;

    // The conflict being fought, when it is the game's active state.
    UFUNCTION(BlueprintCallable)
    AConflictResolutionState* GetConflictResolution() const;
    UFUNCTION()
    void OnValueChanged(UUnitBase* InUnit);

    UFUNCTION(BlueprintCallable)
    static void SetWidgetUnitTooltip(UWidget* Widget, TSoftClassPtr<UUnitTooltip> WidgetClass, UUnitBase* InUnit, float InStartTime,
                                     EConflictTooltipType InType);
    UFUNCTION()
    static void OnUnitTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget, TSoftClassPtr<UUnitTooltip> WidgetClass,
                                   UUnitBase* InUnit, float InStartTime, EConflictTooltipType InType);
    UFUNCTION()
    static void OnUnitTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, UUnitBase* InUnit, EConflictTooltipType InType);
    static UUnitTooltip* CreateUnitTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UUnitTooltip> WidgetClass, UUnitBase* InUnit,
                                           float InStartTime, EConflictTooltipType InType);

    UFUNCTION(BlueprintCallable)
    static void SetWidgetUnitTooltipFromData(UWidgetWithTooltipBase* Widget, TSoftClassPtr<UUnitTooltip> WidgetClass, UUnitData* InUnit,
                                             float InStartTime);
    UFUNCTION()
    static void OnUnitTooltipHoverFromData(FGeometry InGeometry, FPointerEvent PointerEvent, UWidgetWithTooltipBase* Widget,
                                           TSoftClassPtr<UUnitTooltip> WidgetClass, UUnitData* InUnit, float InStartTime);
    UFUNCTION()
    static void OnUnitTooltipUnhoverFromData(FPointerEvent PointerEvent, UWidgetWithTooltipBase* Widget, UUnitData* InUnit);
    static UUnitTooltip* CreateUnitTooltipFromData(AStrategyPlayerController* Controller, TSoftClassPtr<UUnitTooltip> WidgetClass, UUnitData* InUnit,
                                                   float InStartTime);

    static FName MakeID(const UObject* InUnit, EConflictTooltipType InType);

private:
    void SetupUnitTooltip(AStrategyPlayerController* Controller, UUnitBase* InUnit, float InStartTime, EConflictTooltipType InType);
    void BindToUnit(UUnitBase* InUnit);
};

// A group of units with their average health and summed upkeep.
UCLASS(Abstract, Blueprintable)
class UUnitListTooltip : public UTooltipWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(Transient)
    TArray<TWeakObjectPtr<UUnitBase>> Units;

    void NativeDestruct() override;

    // The units still live, in order; false when none is.
    UFUNCTION(BlueprintCallable)
    bool GetUnits(TArray<UUnitBase*>& OutUnits) const;
    // Current over starting health as a truncated percentage, each unit's value truncated as it is
    // added; 0 when the starting health adds up to nothing.
    UFUNCTION(BlueprintPure)
    static int32 GetAvarageHealth(const TArray<UUnitBase*>& InUnits);
    // The units' upkeep merged by resource in order of first appearance, each sum within its
    // resource's limits.
    UFUNCTION(BlueprintCallable)
    static TArray<FResourceValue> GetUnitsUpkeep(const TArray<UUnitBase*>& InUnits);

    // The binder knows the list as "<widget>_UnitList".
    UFUNCTION(BlueprintCallable)
    static void SetWidgetUnitListTooltip(UWidget* Widget, TSoftClassPtr<UUnitListTooltip> WidgetClass, TArray<UUnitBase*> InUnits, float InStartTime);
    UFUNCTION()
    static void OnUnitListTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget, TSoftClassPtr<UUnitListTooltip> WidgetClass,
                                       FName ObjectName, TArray<UUnitBase*> InUnits, float InStartTime);
    UFUNCTION()
    static void OnUnitListTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, FName ObjectName);
    static UUnitListTooltip* CreateUnitListTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UUnitListTooltip> WidgetClass, FName ObjectName,
                                                   const TArray<UUnitBase*>& InUnits, float InStartTime);
};

// The morale of a unit in a conflict; one at a time ("Morale").
UCLASS(Abstract, Blueprintable)
class UMoraleTooltip : public UTooltipWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UUnitBase> Unit;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AConflictResolutionState> ConflictResolution;
    UPROPERTY(BlueprintReadOnly)
    EPlaygroundType ConflictResolutionType = EPlaygroundType::Social;

    UFUNCTION(BlueprintCallable)
    static void SetWidgetMoraleTooltip(UWidget* Widget, TSoftClassPtr<UMoraleTooltip> WidgetClass, UUnitBase* InUnit,
                                       AConflictResolutionState* InConflictResolution, float InStartTime);
    UFUNCTION()
    static void OnMoraleTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget, TSoftClassPtr<UMoraleTooltip> WidgetClass,
                                     UUnitBase* InUnit, AConflictResolutionState* InConflictResolution, float InStartTime);
    UFUNCTION()
    static void OnMoraleTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget);
    // None without the unit or its conflict as well: the conflict's type is copied.
    static UMoraleTooltip* CreateMoraleTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UMoraleTooltip> WidgetClass, UUnitBase* InUnit,
                                               AConflictResolutionState* InConflictResolution, float InStartTime);
};
