#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "DataTable.h"
#include "MaterialInterface.h"
#include "Slate/Geometry.h"
#include "Slate/InputEvents.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "TooltipWidget.generated.h"

class AStrategyPlayerController;
class ATessaron_GameState;
class ATutorialStepState;
class UTessaron_GameInstance;

// A hover tooltip of the campaign interface. It waits its spawn time, shows beside its owner
// inside the viewport, locks after its lock time (then the pointer may enter it and open child
// tooltips from its links) and closes itself once neither its owner, itself (locked) nor a
// child tooltip holds it and its despawn time has run out. The strategy controller's registry
// knows it by TooltipID. Layouts are content: subclasses draw the fields in OnSetup/OnUpdate.
UCLASS(Abstract, Blueprintable)
class UTooltipWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    // Overwritten by every set-up from the player's setting.
    UPROPERTY(EditDefaultsOnly)
    float LockTime = 0.f;
    // Delay after the spawn wait before the visible time counts; a class default.
    UPROPERTY(EditDefaultsOnly)
    float StartTime = 0.f;
    // Hover margin on every side.
    UPROPERTY(EditDefaultsOnly)
    FVector2D ExtendedSize = FVector2D(0.f, 0.f);
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool UseMousePositionForX = true;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AStrategyPlayerController> StrategyPlayerController;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<ATessaron_GameState> GameState;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UTessaron_GameInstance> GameInstance;
    // The tooltip holding the owner: nesting.
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UTooltipWidget> ParentTooltip;
    UPROPERTY(BlueprintReadOnly)
    UMaterialInterface* TooltipMaterial = nullptr;
    UPROPERTY(BlueprintReadOnly)
    FName TooltipID;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UObject> Object;
    UPROPERTY(BlueprintReadOnly)
    FText Text;
    UPROPERTY(BlueprintReadOnly)
    TArray<FText> AdditionalText;
    UPROPERTY(BlueprintReadOnly)
    FText Title;

    UPROPERTY()
    float WaitTime = 0.f;
    UPROPERTY()
    bool IsOwnerHovered = false;
    UPROPERTY()
    bool IsLocked = false;
    UPROPERTY()
    bool IsTooltipHovered = false;
    // Only tooltips added to the viewport tick, place and close themselves.
    UPROPERTY()
    bool InViewport = false;
    // Shown only while the main menu is open; other tooltips only while it is closed.
    UPROPERTY()
    bool MenuTooltip = false;
    UPROPERTY()
    float CurrentTime = 0.f;
    UPROPERTY()
    float VisibleTime = 0.f;
    // The owner's rectangle in viewport pixels.
    UPROPERTY()
    FVector2D OwnerPos = FVector2D(0.f, 0.f);
    UPROPERTY()
    FVector2D OwnerSize = FVector2D(0.f, 0.f);
    UPROPERTY()
    bool HasSetPosition = false;
    UPROPERTY()
    bool HasPaintedAfterSettingPosition = false;
    UPROPERTY(BlueprintReadOnly)
    TSoftClassPtr<ATutorialStepState> Tutorial;
    UPROPERTY()
    float DestroyWaitTime = 0.f;

    void NativeDestruct() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

    // The built-in placement does not ask it; content may.
    UFUNCTION(BlueprintNativeEvent)
    void CalculateDesiredPosition(FVector2D InDesiredPos, FVector2D InMousePos, FVector2D& OutDesiredPos);
    UFUNCTION(BlueprintNativeEvent)
    void OnUpdate(bool BecameVisible);
    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();

    // --- Set-up and state --------------------------------------------------------------------
    // The common set-up of every creation path; keeps IsOwnerHovered and DestroyWaitTime.
    void SetupTooltip(AStrategyPlayerController* Controller, FName ID, const FText& InText, UMaterialInterface* Material,
                      const FText& InTitle, UObject* CustomObject, UTooltipWidget* Parent, bool IntoViewport, bool InMenuTooltip,
                      float InStartTime, const TArray<FText>& AdditionalTexts, TSoftClassPtr<ATutorialStepState> InTutorial);
    // Visibility by lock, placement and main menu; then OnUpdate. Bound to change events by name.
    UFUNCTION()
    void Update();
    void SetIsOwnerHovered(bool InHovered);
    void SetOwnerFromWidget(UWidget* Owner);
    void SetOwnerFromGeometry(const FGeometry& Geometry);
    void SetOwnerPositionAndSize(FVector2D Position, FVector2D Size);
    void UpdatePositionInViewport();
    UFUNCTION(BlueprintPure)
    float GetTimeFraction() const;
    UFUNCTION(BlueprintPure)
    bool IsWaiting() const { return WaitTime > 0.f; }
    UFUNCTION()
    void OnMainMenuChanged(bool InMainMenu);

    // The nearest tooltip holding the widget, up its panels and then its outers.
    static UTooltipWidget* FindTooltipAncestor(UWidget* Widget);
    // Whether Ancestor is up Tooltip's chain of parents; a chain that comes back on itself ends.
    static bool IsDescendantOf(const UTooltipWidget* Tooltip, const UTooltipWidget* Ancestor);

    // The timings are the player's settings as they were at the first tooltip of the run.
    static void ResetCachedTimingsForTests();

    // --- Data-table and custom-text tooltips ---------------------------------------------------
    // Makes and sets up a tooltip (not registered); none for an empty text or an unusable class.
    UFUNCTION(BlueprintCallable)
    static UTooltipWidget* CreateTooltipWidget(AStrategyPlayerController* InController, TSoftClassPtr<UTooltipWidget> WidgetClass,
                                               FName InID, FText InText, UMaterialInterface* InMaterial, FText InTitle,
                                               UObject* InCustomObject, UTooltipWidget* InParent, bool IntoViewport, bool InMenuTooltip,
                                               float InStartTime, TArray<FText> InAdditionalTexts,
                                               TSoftClassPtr<ATutorialStepState> InTutorial);
    // The class a soft reference names, loaded when needed; none unless it is a tooltip class.
    static UClass* LoadTooltipClass(const TSoftClassPtr<UTooltipWidget>& WidgetClass);

    UFUNCTION()
    static void OnTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget, TSoftClassPtr<UTooltipWidget> WidgetClass,
                               TSoftObjectPtr<UDataTable> DataSet, FName ID, FText CustomText, UMaterialInterface* CustomMaterial,
                               FText CustomTitle, UObject* CustomObject, bool InMenuTooltip, float InStartTime, bool InClearOthers,
                               bool InDontUseExtendedBounds, TArray<FText> InAdditionalTexts, TSoftClassPtr<ATutorialStepState> InTutorial);
    UFUNCTION()
    static void OnTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, FName ID);
    // Hovering the widget opens the tooltip of ID; replaces any handlers the widget had.
    UFUNCTION(BlueprintCallable)
    static void SetWidgetTooltip(UWidget* Widget, TSoftClassPtr<UTooltipWidget> WidgetClass, TSoftObjectPtr<UDataTable> DataSet, FName ID,
                                 FText CustomText, UMaterialInterface* CustomMaterial, FText CustomTitle, UObject* CustomObject,
                                 bool InMenuTooltip, float InStartTime, bool InClearOthers, bool InDontUseExtendedBounds,
                                 TSoftClassPtr<ATutorialStepState> InTutorial);
    // The same for a custom text; an open tooltip of ID takes the new additional texts at once.
    UFUNCTION(BlueprintCallable)
    static void SetCustomWidgetTooltip(UWidget* Widget, TSoftClassPtr<UTooltipWidget> WidgetClass, TSoftObjectPtr<UDataTable> DataSet,
                                       FName ID, TArray<FText> InAdditionalTexts, TSoftClassPtr<ATutorialStepState> InTutorial,
                                       FText InCustomText, FText InCustomTitle);
    // Removes the widget's handlers and closes the tooltip of ID.
    UFUNCTION(BlueprintCallable)
    static void ClearWidgetTooltip(UWidget* Widget, FName ID);
    UFUNCTION(BlueprintCallable)
    static FText GetTooltipText(TSoftObjectPtr<UDataTable> DataSet, FName ID);
    // Refills this tooltip's text, image and title from a row; the ID stays.
    UFUNCTION(BlueprintCallable)
    bool UpdateDataSetRow(TSoftObjectPtr<UDataTable> DataSet, FName InID);
    // The row of ID: Text and Title are the caller's when not empty, else the row's, with the
    // row's icons made image runs. False without a row.
    UFUNCTION(BlueprintCallable)
    static bool FindTooltipRow(TSoftObjectPtr<UDataTable> DataSet, FName ID, FText& Text, UMaterialInterface*& Material, FText& Title);

    // The first local player controller of the widget's world, when it is a live strategy one.
    static AStrategyPlayerController* FindStrategyController(const UObject* WorldContext);

private:
    bool IsSourceGone() const;
    bool IsRegisteredUnderID() const;
    // Closes through the registry while it knows this tooltip, else only leaves the screen.
    void CloseItself();
    void SetViewportVisibility(ESlateVisibility InVisibility);
};
