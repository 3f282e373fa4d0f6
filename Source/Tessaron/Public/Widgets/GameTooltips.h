/*
 * Gives seven kinds of tooltip the same four static steps: a Set function ties the tooltip to a
 * widget, a hover handler opens it, an unhover handler releases it, and a Create function makes
 * the instance for a player controller. Static steps have no tooltip object to read from, so the
 * subject travels as arguments from Set through hover to Create, matching the properties the
 * instance shows to Blueprint. Unhover gets the widget and, where tooltips of a kind differ by ID,
 * the value that picks one. A new subject value therefore has to be added along the whole chain.
 */
#pragma once

#include "CoreMinimal.h"
#include "Locations/LocationTypes.h"
#include "Widgets/TooltipWidget.h"
#include "GameTooltips.generated.h"

// Pointers and weak pointers need only these names; FResourceValue and FWorkEffortTier are held by
// value below and need their full definitions.
class UCharacterBase;
class UEENM_Event;
class UFamilyBase;
class UProfessionData;
class URelationData;
class UWarBase;
class UWidgetWithTooltipBase;

// The relation between two characters ("Relation", or the specific relation's name).
UCLASS(Abstract, Blueprintable)
class URelationTooltip : public UTooltipWidget
{
    GENERATED_BODY()

public:
    // Both characters are held weakly: an open tooltip does not keep them in memory, so content
    // must expect either to turn null.
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UCharacterBase> OwnCharacter;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UCharacterBase> OtherCharacter;
    // A strong reference, unlike the characters: the garbage collector sees it through UPROPERTY.
    // Null stands for the general relation.
    UPROPERTY(BlueprintReadOnly)
    URelationData* SpecificRelation = nullptr;

    // Tells the two modes apart by the pointer alone, so it also answers false before
    // SpecificRelation has been filled in.
    UFUNCTION(BlueprintPure)
    bool IsSpecificRelationTooltip() const { return SpecificRelation != nullptr; }

    UFUNCTION(BlueprintCallable)
    static void SetWidgetRelationTooltip(UWidget* Widget, TSoftClassPtr<URelationTooltip> WidgetClass, UCharacterBase* InOwnCharacter,
                                         UCharacterBase* InOtherCharacter, URelationData* InOptionalSpecificRelation, float InStartTime,
                                         TSoftClassPtr<ATutorialStepState> InTutorial);
    // UFUNCTION puts the handler into the reflection data, which binding to a dynamic delegate by
    // name requires. After the geometry and pointer event, the parameters repeat those of
    // SetWidgetRelationTooltip in the same order.
    UFUNCTION()
    static void OnRelationTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget, TSoftClassPtr<URelationTooltip> WidgetClass,
                                       UCharacterBase* InOwnCharacter, UCharacterBase* InOtherCharacter, URelationData* InOptionalSpecificRelation,
                                       float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial);
    // Gets the relation data but neither character, as MakeID needs nothing more to name the
    // tooltip.
    UFUNCTION()
    static void OnRelationTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, URelationData* InOptionalSpecificRelation);
    // Not a UFUNCTION, so Blueprint cannot call it and has to go through SetWidgetRelationTooltip.
    static URelationTooltip* CreateRelationTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<URelationTooltip> WidgetClass,
                                                   UCharacterBase* InOwnCharacter, UCharacterBase* InOtherCharacter,
                                                   URelationData* InOptionalSpecificRelation, float InStartTime,
                                                   TSoftClassPtr<ATutorialStepState> InTutorial);
    // The characters play no part in the ID: two different pairs without a specific relation both
    // get "Relation" and cannot be told apart by it.
    static FName MakeID(const URelationData* InOptionalSpecificRelation);
};

// One family's rank power at a time ("RankPower").
UCLASS(Abstract, Blueprintable)
class URankPowerTooltip : public UTooltipWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UFamilyBase> Family;

    // Asks for a UUserWidget, narrower than the UWidget of the relation tooltip, and takes no
    // tutorial state, so the later steps carry none either.
    UFUNCTION(BlueprintCallable)
    static void SetWidgetRankPowerTooltip(UUserWidget* Widget, TSoftClassPtr<URankPowerTooltip> WidgetClass, UFamilyBase* InFamily, float InStartTime);
    UFUNCTION()
    static void OnRankPowerTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UUserWidget* Widget,
                                        TSoftClassPtr<URankPowerTooltip> WidgetClass, UFamilyBase* InFamily, float InStartTime);
    // No family is passed: with one ID for the whole class there is nothing to choose between.
    UFUNCTION()
    static void OnRankPowerTooltipUnhover(FPointerEvent PointerEvent, UUserWidget* Widget);
    static URankPowerTooltip* CreateRankPowerTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<URankPowerTooltip> WidgetClass,
                                                     UFamilyBase* InFamily, float InStartTime);
};

// The trade being weighed ("TradeMeter"): what each side gives and who oversees it.
UCLASS(Abstract, Blueprintable)
class UTradeMeterTooltip : public UTooltipWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UFamilyBase> PlayerFamily;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UCharacterBase> PlayerOverseer;
    // The tooltip's own array, so later edits to the caller's offer do not show here.
    UPROPERTY(BlueprintReadOnly)
    TArray<FResourceValue> SellResources;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UFamilyBase> OtherFamily;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UCharacterBase> OtherOverseer;
    UPROPERTY(BlueprintReadOnly)
    TArray<FResourceValue> BuyResources;
    // Zero until it is filled in, so content should not take zero for a real multiplier.
    UPROPERTY(BlueprintReadOnly)
    int32 DurationMultiplier = 0;

    // Both arrays come by value, as the offers stand at this call; a trade that changes afterwards
    // has to be passed in again.
    UFUNCTION(BlueprintCallable)
    static void SetWidgetTradeMeterTooltip(UWidgetWithTooltipBase* Widget, TSoftClassPtr<UTradeMeterTooltip> WidgetClass, UFamilyBase* InPlayerFamily,
                                           UCharacterBase* InPlayerOverseer, TArray<FResourceValue> InSellResources, UFamilyBase* InOtherFamily,
                                           UCharacterBase* InOtherOverseer, TArray<FResourceValue> InBuyResources, int32 InDurationMultiplier,
                                           float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial);
    // The player's side comes first, then the other side, with the same family, overseer and array
    // types. Swapping the two sides by mistake still compiles.
    UFUNCTION()
    static void OnTradeMeterTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidgetWithTooltipBase* Widget,
                                         TSoftClassPtr<UTradeMeterTooltip> WidgetClass, UFamilyBase* InPlayerFamily, UCharacterBase* InPlayerOverseer,
                                         TArray<FResourceValue> InSellResources, UFamilyBase* InOtherFamily, UCharacterBase* InOtherOverseer,
                                         TArray<FResourceValue> InBuyResources, int32 InDurationMultiplier, float InStartTime,
                                         TSoftClassPtr<ATutorialStepState> InTutorial);
    UFUNCTION()
    static void OnTradeMeterTooltipUnhover(FPointerEvent PointerEvent, UWidgetWithTooltipBase* Widget);
    // Takes the arrays by const reference, so the call itself copies neither, unlike the two steps
    // before it.
    static UTradeMeterTooltip* CreateTradeMeterTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UTradeMeterTooltip> WidgetClass,
                                                       UFamilyBase* InPlayerFamily, UCharacterBase* InPlayerOverseer,
                                                       const TArray<FResourceValue>& InSellResources, UFamilyBase* InOtherFamily,
                                                       UCharacterBase* InOtherOverseer, const TArray<FResourceValue>& InBuyResources,
                                                       int32 InDurationMultiplier, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial);
};

// The key words of one choice of an event ("Choice<index>").
UCLASS(Abstract, Blueprintable)
class UEventChoiceTooltip : public UTooltipWidget
{
    GENERATED_BODY()

public:
    // Held strongly, unlike the weak subjects of the other tooltips. Choice means nothing without
    // it.
    UPROPERTY(BlueprintReadOnly)
    UEENM_Event* Event = nullptr;
    // Zero by default, so the index alone does not tell whether the tooltip was filled; a null
    // Event does.
    UPROPERTY(BlueprintReadOnly)
    int32 Choice = 0;

    // Binds only a choice that has key words; otherwise clears the widget's tooltip of that index.
    UFUNCTION(BlueprintCallable)
    static void SetWidgetEventChoiceTooltip(UWidget* Widget, TSoftClassPtr<UEventChoiceTooltip> WidgetClass, UEENM_Event* InEvent, int32 InChoice,
                                            float InStartTime);
    UFUNCTION()
    static void OnEventChoiceTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget,
                                          TSoftClassPtr<UEventChoiceTooltip> WidgetClass, UEENM_Event* InEvent, int32 InChoice, float InStartTime);
    UFUNCTION()
    static void OnEventChoiceTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, int32 InChoice);
    static UEventChoiceTooltip* CreateEventChoiceTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UEventChoiceTooltip> WidgetClass,
                                                         UEENM_Event* InEvent, int32 InChoice, float InStartTime);
    // Made from the index alone: choice 2 gives "Choice2" whatever the event, so the same choice
    // of two events shares one ID.
    static FName MakeID(int32 InChoice);
};

// The score of a war; one at a time ("WarScore").
UCLASS(Blueprintable)
class UWarScoreTooltip : public UTooltipWidget
{
    // Without the Abstract specifier this class can be instantiated itself; the tooltips above
    // need a concrete subclass as WidgetClass.
    GENERATED_BODY()

public:
    // Weak, so a war that has been collected reads as null here.
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UWarBase> War;

    UFUNCTION(BlueprintCallable)
    static void SetWidgetWarScoreTooltip(UWidget* Widget, TSoftClassPtr<UWarScoreTooltip> WidgetClass, UWarBase* InWar, float InStartTime);
    UFUNCTION()
    static void OnWarScoreTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget, TSoftClassPtr<UWarScoreTooltip> WidgetClass,
                                       UWarBase* InWar, float InStartTime);
    UFUNCTION()
    static void OnWarScoreTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget);
    static UWarScoreTooltip* CreateWarScoreTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UWarScoreTooltip> WidgetClass, UWarBase* InWar,
                                                   float InStartTime);
};

// What a wedding costs ("WeddingCost" unless an ID is given).
UCLASS(Abstract, Blueprintable)
class UWeddingCostTooltip : public UTooltipWidget
{
    GENERATED_BODY()

public:
    // Holds amounts only and no link to the couple or their families, so the caller has to work
    // out the cost beforehand.
    UPROPERTY(BlueprintReadOnly)
    TArray<FResourceValue> Cost;

    // Costs that must be told apart need different IDs; without one, they all fall under
    // "WeddingCost".
    UFUNCTION(BlueprintCallable)
    static void SetWidgetWeddingCostTooltip(UWidget* Widget, TSoftClassPtr<UWeddingCostTooltip> WidgetClass, TArray<FResourceValue> InCost, FName ID,
                                            float InStartTime);
    // ID stands last here, after InStartTime, while the Set and Create functions take it before
    // InStartTime. Arguments bound to this handler must follow the handler's own order.
    UFUNCTION()
    static void OnWeddingCostTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget,
                                          TSoftClassPtr<UWeddingCostTooltip> WidgetClass, TArray<FResourceValue> InCost, float InStartTime, FName ID);
    // Needs the same ID as the hover, the only argument that tells one cost tooltip from another.
    UFUNCTION()
    static void OnWeddingCostTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, FName ID);
    static UWeddingCostTooltip* CreateWeddingCostTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UWeddingCostTooltip> WidgetClass,
                                                         const TArray<FResourceValue>& InCost, FName ID, float InStartTime);
};

// A work-effort tier of a profession, known by the tier's tooltip ID.
UCLASS(Blueprintable)
class UWorkEffortTooltip : public UTooltipWidget
{
    GENERATED_BODY()

public:
    // Weak, while the tier below is a copy: the tier's values can still be read after the
    // profession has turned null.
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UProfessionData> Profession;
    UPROPERTY(BlueprintReadOnly)
    FWorkEffortTier WorkEffort;

    // Nothing in the signature ties the tier to the profession, so the caller must pair them
    // correctly.
    UFUNCTION(BlueprintCallable)
    static void SetWidetWorkEffortTooltip(UWidget* Widget, TSoftClassPtr<UWorkEffortTooltip> WidgetClass, FWorkEffortTier InWorkEffort,
                                          UProfessionData* InProfession, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial);
    UFUNCTION()
    static void OnWorkEffortTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget, TSoftClassPtr<UWorkEffortTooltip> WidgetClass,
                                         FWorkEffortTier InWorEffort, UProfessionData* InProfession, float InStartTime,
                                         TSoftClassPtr<ATutorialStepState> InTutorial);
    // Takes the whole tier, which carries the tooltip ID, but no profession; tiers with equal IDs
    // cannot be told apart here.
    UFUNCTION()
    static void OnWorkEffortTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, FWorkEffortTier InWorkEffort);
    static UWorkEffortTooltip* CreateWorkEffortTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UWorkEffortTooltip> WidgetClass,
                                                       const FWorkEffortTier& InWorkEffort, UProfessionData* InProfession, float InStartTime,
                                                       TSoftClassPtr<ATutorialStepState> InTutorial);
};
