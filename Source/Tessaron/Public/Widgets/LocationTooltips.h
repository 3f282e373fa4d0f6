/*
 * Five tooltip classes for strategy objects share one shape: a static Set call names the widget to
 * hover over and the subject to show, a Hover handler takes the same arguments behind the pointer
 * data, and a static Create takes a controller in place of the hovered widget. The subject, its
 * class, start time and tutorial therefore travel as arguments through static functions, and an
 * instance holds just what it displays. Unhover handlers take less: the widget and whatever part
 * of the subject names the tooltip. The name used for closing must match the one used for opening.
 */
#pragma once

#include "CoreMinimal.h"
#include "Widgets/TooltipWidget.h"
#include "LocationTooltips.generated.h"

class ALocationBase;
class APopulationCenter;
class UCaravanBase;
class UProfessionData;
class UResourceData;

// The tooltip of a location, known by its object name; refreshed each day when the class asks.
UCLASS(Abstract, Blueprintable)
class ULocationTooltip : public UTooltipWidget
{
    GENERATED_BODY()

public:
    // Weak, so an open tooltip does not keep a destroyed location alive; test it before each read.
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<ALocationBase> Location;
    // Editable in class defaults alone, so placed or created instances share their class's choice.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool UpdateOnDayChange = false;

    // UMG can destruct and later construct the same widget object again, so cleanup here must
    // tolerate running more than once.
    void NativeDestruct() override;

    // A dynamic delegate finds its handler by reflected name, hence the UFUNCTION mark; the four
    // integers must keep matching the delegate's signature.
    UFUNCTION()
    void OnDayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour);

    // The soft class pointer lets a widget name its tooltip class without that class being loaded
    // yet. Arguments after the widget recur in the same order in the Hover handler and in Create,
    // so change the three lists together.
    UFUNCTION(BlueprintCallable)
    static void SetWidgetLocationTooltip(UWidget* Widget, TSoftClassPtr<ULocationTooltip> WidgetClass, ALocationBase* InLocation, float InStartTime,
                                         TSoftClassPtr<ATutorialStepState> InTutorial);
    UFUNCTION()
    static void OnLocationTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget, TSoftClassPtr<ULocationTooltip> WidgetClass,
                                       ALocationBase* InLocation, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial);
    // Class, start time and tutorial matter for opening; closing needs the location, whose object
    // name identifies the tooltip.
    UFUNCTION()
    static void OnLocationTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, ALocationBase* InLocation);
    static ULocationTooltip* CreateLocationTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<ULocationTooltip> WidgetClass,
                                                   ALocationBase* InLocation, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial);
};

// The tooltip of a building ("<name>_Details"), refreshed whenever its values change.
UCLASS(Abstract, Blueprintable)
class UBuildingTooltip : public UTooltipWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UProfessionData> Building;

    // Construct and destruct can alternate several times for one object, so anything subscribed in
    // the first must be released in the second, or handlers pile up.
    void NativeConstruct() override;
    void NativeDestruct() override;

    UFUNCTION(BlueprintCallable)
    static void SetWidgetBuildingTooltip(UWidget* Widget, TSoftClassPtr<UBuildingTooltip> WidgetClass, UProfessionData* InBuilding, float InStartTime,
                                         TSoftClassPtr<ATutorialStepState> InTutorial);
    UFUNCTION()
    static void OnBuildingTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget, TSoftClassPtr<UBuildingTooltip> WidgetClass,
                                       UProfessionData* InBuilding, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial);
    UFUNCTION()
    static void OnBuildingTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, UProfessionData* InBuilding);
    // The suffix keeps this apart from the happiness tooltip of the same profession object: for
    // one named Mill, the names are Mill_Details and Mill.
    static UBuildingTooltip* CreateBuildingTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UBuildingTooltip> WidgetClass,
                                                   UProfessionData* InBuilding, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial);
};

// The happiness of a profession, known by the profession's bare object name.
UCLASS(Abstract, Blueprintable)
class UHappinessTooltip : public UTooltipWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UProfessionData> Profession;
    // Growth per happiness level, copied when the tooltip opens.
    UPROPERTY(BlueprintReadOnly)
    TArray<int32> PopulationGrowthArray;

    UFUNCTION(BlueprintCallable)
    static void SetWidgetHappinessTooltip(UWidget* Widget, TSoftClassPtr<UHappinessTooltip> WidgetClass, UProfessionData* InProfession,
                                          float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial);
    UFUNCTION()
    static void OnHappinessTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget, TSoftClassPtr<UHappinessTooltip> WidgetClass,
                                        UProfessionData* InProfession, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial);
    UFUNCTION()
    static void OnHappinessTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, UProfessionData* InProfession);
    static UHappinessTooltip* CreateHappinessTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UHappinessTooltip> WidgetClass,
                                                     UProfessionData* InProfession, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial);
};

// A resource, optionally with a place and a value ("<resource>_<custom name>", "_Details" by default).
UCLASS(Abstract, Blueprintable)
class UResourceTooltip : public UTooltipWidget
{
    GENERATED_BODY()

public:
    // A strong reference, unlike the weak subjects of the other tooltips: the garbage collector
    // keeps the resource while this tooltip lives.
    UPROPERTY(BlueprintReadOnly)
    UResourceData* Resource = nullptr;
    // Null is an ordinary case here, since a resource can be shown without a place.
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<APopulationCenter> Location;
    UPROPERTY(BlueprintReadOnly)
    float Value = 0.f;

    UFUNCTION(BlueprintCallable)
    static void SetWidgetResourceTooltip(UWidget* Widget, TSoftClassPtr<UResourceTooltip> WidgetClass, UResourceData* InResource,
                                         APopulationCenter* InLocation, float InValue, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial,
                                         FName InCustomName);
    UFUNCTION()
    static void OnResourceTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget, TSoftClassPtr<UResourceTooltip> WidgetClass,
                                       UResourceData* InResource, APopulationCenter* InLocation, float InValue, float InStartTime,
                                       TSoftClassPtr<ATutorialStepState> InTutorial, FName InCustomName);
    // Place and value are not part of the name, so the same resource with the same custom name
    // counts as one tooltip even for two different places.
    UFUNCTION()
    static void OnResourceTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, UResourceData* InResource, FName InCustomName);
    static UResourceTooltip* CreateResourceTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UResourceTooltip> WidgetClass,
                                                   UResourceData* InResource, APopulationCenter* InLocation, float InValue, float InStartTime,
                                                   TSoftClassPtr<ATutorialStepState> InTutorial, FName InCustomName);
    // Opening and closing must pass the same custom name to arrive at the same result: a resource
    // named Grain with Market gives Grain_Market, and by default Grain_Details.
    static FName MakeID(const UResourceData* InResource, FName InCustomName);
};

// One caravan at a time ("Caravan"), of the campaign's caravans only.
UCLASS(Abstract, Blueprintable)
class UCaravanTooltip : public UTooltipWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UCaravanBase> Caravan;

    // Takes a UUserWidget where the other tooltips accept any UWidget, so a bare image or button
    // cannot be passed.
    UFUNCTION(BlueprintCallable)
    static void SetWidgetCaravanTooltip(UUserWidget* Widget, TSoftClassPtr<UCaravanTooltip> WidgetClass, UCaravanBase* InCaravan, float InStartTime,
                                        TSoftClassPtr<ATutorialStepState> InTutorial);
    UFUNCTION()
    static void OnCaravanTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UUserWidget* Widget, TSoftClassPtr<UCaravanTooltip> WidgetClass,
                                      UCaravanBase* InCaravan, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial);
    // No caravan is needed to close, because the name is the same for whichever caravan is shown.
    UFUNCTION()
    static void OnCaravanTooltipUnhover(FPointerEvent PointerEvent, UUserWidget* Widget);
    static UCaravanTooltip* CreateCaravanTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UCaravanTooltip> WidgetClass,
                                                 UCaravanBase* InCaravan, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial);
};
