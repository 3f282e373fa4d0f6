/*
 * Defines the tooltips for relations, rank power, trades, event choices, war scores, wedding costs
 * and work effort. They share one pattern: a SetWidget method binds hover handlers, the hover
 * handler finds the controller and calls the Create method, and Show puts the result up.
 * Unhovering releases by ID, so each type must compute the same ID when creating and when
 * releasing. Game objects are captured weakly by the handlers, while plain values such as costs
 * and indices are copied when binding.
 */
#include "Widgets/GameTooltips.h"

#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "EENM_Event.h"
#include "Families/FamilyBase.h"
#include "Families/WarBase.h"
#include "Locations/ProfessionData.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/TutorialStepState.h"
#include "Widgets/TypedTooltips.h"
#include "Widgets/WidgetWithTooltipBase.h"

// ---- Relation ------------------------------------------------------------------------------

namespace
{
// A relation needs both characters and both their families live. The characters are tested first
// because the later operands call GetFamily on them.
bool CanShowRelation(const UCharacterBase* Own, const UCharacterBase* Other)
{
    return TypedTooltip::IsLive(Own) && TypedTooltip::IsLive(Other) && TypedTooltip::IsLive(Own->GetFamily()) &&
           TypedTooltip::IsLive(Other->GetFamily());
}
} // namespace

FName URelationTooltip::MakeID(const URelationData* InOptionalSpecificRelation)
{
    static const FName Whole("Relation");
    // The specific relation's name separates its tooltip from the general one. The characters are
    // not part of the ID, so general tooltips for different pairs all use "Relation".
    return InOptionalSpecificRelation ? InOptionalSpecificRelation->GetFName() : Whole;
}

URelationTooltip* URelationTooltip::CreateRelationTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<URelationTooltip> WidgetClass,
                                                          UCharacterBase* InOwnCharacter, UCharacterBase* InOtherCharacter,
                                                          URelationData* InOptionalSpecificRelation, float InStartTime,
                                                          TSoftClassPtr<ATutorialStepState> InTutorial)
{
    if (!CanShowRelation(InOwnCharacter, InOtherCharacter))
    {
        return nullptr;
    }
    const FName ID = MakeID(InOptionalSpecificRelation);
    URelationTooltip* Tooltip = TypedTooltip::Make<URelationTooltip>(Controller, WidgetClass, ID);
    if (!Tooltip)
    {
        return nullptr;
    }
    // The tooltip's own data goes in before Setup, so it is complete by the time the common
    // initialisation runs.
    Tooltip->OwnCharacter = InOwnCharacter;
    Tooltip->OtherCharacter = InOtherCharacter;
    Tooltip->SpecificRelation = InOptionalSpecificRelation;
    TypedTooltip::Setup(Tooltip, Controller, ID, InOwnCharacter, InStartTime, InTutorial);
    return Tooltip;
}

void URelationTooltip::OnRelationTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget,
                                              TSoftClassPtr<URelationTooltip> WidgetClass, UCharacterBase* InOwnCharacter,
                                              UCharacterBase* InOtherCharacter, URelationData* InOptionalSpecificRelation, float InStartTime,
                                              TSoftClassPtr<ATutorialStepState> InTutorial)
{
    AStrategyPlayerController* Controller = TypedTooltip::ControllerFor(Widget);
    // A character has no relation to itself.
    if (!Controller || InOwnCharacter == InOtherCharacter || !CanShowRelation(InOwnCharacter, InOtherCharacter))
    {
        return;
    }
    // The handler's geometry and pointer event are not used; they are there to fit the hover
    // callback. Placement is left to Show, which receives the widget.
    if (URelationTooltip* Tooltip =
            CreateRelationTooltip(Controller, WidgetClass, InOwnCharacter, InOtherCharacter, InOptionalSpecificRelation, InStartTime, InTutorial))
    {
        TypedTooltip::Show(Controller, Widget, Tooltip);
    }
}

void URelationTooltip::OnRelationTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, URelationData* InOptionalSpecificRelation)
{
    // MakeID has to be given the same relation as on creation. Null here releases "Relation", not
    // the tooltip of a specific relation.
    TypedTooltip::Release(Widget, MakeID(InOptionalSpecificRelation));
}

void URelationTooltip::SetWidgetRelationTooltip(UWidget* Widget, TSoftClassPtr<URelationTooltip> WidgetClass, UCharacterBase* InOwnCharacter,
                                                UCharacterBase* InOtherCharacter, URelationData* InOptionalSpecificRelation, float InStartTime,
                                                TSoftClassPtr<ATutorialStepState> InTutorial)
{
    const TWeakObjectPtr<UWidget> WeakWidget(Widget);
    // Weak copies let the characters, the relation and the widget be destroyed while the binding
    // remains. Each hover resolves them afresh and passes null for those that are gone.
    const TWeakObjectPtr<UCharacterBase> WeakOwn(InOwnCharacter);
    const TWeakObjectPtr<UCharacterBase> WeakOther(InOtherCharacter);
    const TWeakObjectPtr<URelationData> WeakRelation(InOptionalSpecificRelation);
    // Without a specific relation the handlers release "Relation" even once a given one is gone.
    const bool bSpecific = InOptionalSpecificRelation != nullptr;
    TypedTooltip::Bind(
        Widget,
        [=](const FGeometry& Geometry, const FPointerEvent& Event) {
            // A vanished specific relation would arrive as null, and null means the general
            // tooltip. Stopping here prevents the wrong kind from appearing.
            if (bSpecific && !WeakRelation.IsValid())
            {
                return;
            }
            OnRelationTooltipHover(Geometry, Event, WeakWidget.Get(), WidgetClass, WeakOwn.Get(), WeakOther.Get(), WeakRelation.Get(), InStartTime,
                                   InTutorial);
        },
        [=](const FPointerEvent& Event) {
            // The same distinction applies on leaving: a lost specific relation would turn into
            // the ID "Relation" and release a tooltip this binding did not show.
            if (!bSpecific || WeakRelation.IsValid())
            {
                OnRelationTooltipUnhover(Event, WeakWidget.Get(), WeakRelation.Get());
            }
        });
}

// ---- Rank power ----------------------------------------------------------------------------

URankPowerTooltip* URankPowerTooltip::CreateRankPowerTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<URankPowerTooltip> WidgetClass,
                                                             UFamilyBase* InFamily, float InStartTime)
{
    if (!TypedTooltip::IsLive(InFamily))
    {
        return nullptr;
    }
    // A fixed ID, so rank power tooltips for different families share one name. The unhover
    // handler spells the same text and must change with it.
    static const FName ID("RankPower");
    URankPowerTooltip* Tooltip = TypedTooltip::Make<URankPowerTooltip>(Controller, WidgetClass, ID);
    if (!Tooltip)
    {
        return nullptr;
    }
    Tooltip->Family = InFamily;
    TypedTooltip::Setup(Tooltip, Controller, ID, InFamily, InStartTime);
    return Tooltip;
}

void URankPowerTooltip::OnRankPowerTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UUserWidget* Widget,
                                                TSoftClassPtr<URankPowerTooltip> WidgetClass, UFamilyBase* InFamily, float InStartTime)
{
    if (AStrategyPlayerController* Controller = TypedTooltip::ControllerFor(Widget))
    {
        // The family may be null here if it has gone since binding; the liveness check in the
        // Create method covers that and yields no tooltip.
        if (URankPowerTooltip* Tooltip = CreateRankPowerTooltip(Controller, WidgetClass, InFamily, InStartTime))
        {
            TypedTooltip::Show(Controller, Widget, Tooltip);
        }
    }
}

void URankPowerTooltip::OnRankPowerTooltipUnhover(FPointerEvent PointerEvent, UUserWidget* Widget)
{
    // FNames built from the same text compare equal, so this matches the static ID used at
    // creation.
    TypedTooltip::Release(Widget, FName("RankPower"));
}

void URankPowerTooltip::SetWidgetRankPowerTooltip(UUserWidget* Widget, TSoftClassPtr<URankPowerTooltip> WidgetClass, UFamilyBase* InFamily,
                                                  float InStartTime)
{
    const TWeakObjectPtr<UUserWidget> WeakWidget(Widget);
    const TWeakObjectPtr<UFamilyBase> WeakFamily(InFamily);
    TypedTooltip::Bind(
        Widget,
        [=](const FGeometry& Geometry, const FPointerEvent& Event) {
            // WidgetClass and InStartTime are captured by value, so later changes to the caller's
            // variables do not reach this binding.
            OnRankPowerTooltipHover(Geometry, Event, WeakWidget.Get(), WidgetClass, WeakFamily.Get(), InStartTime);
        },
        [=](const FPointerEvent& Event) { OnRankPowerTooltipUnhover(Event, WeakWidget.Get()); });
}

// ---- Trade meter ---------------------------------------------------------------------------

UTradeMeterTooltip* UTradeMeterTooltip::CreateTradeMeterTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UTradeMeterTooltip> WidgetClass,
                                                                UFamilyBase* InPlayerFamily, UCharacterBase* InPlayerOverseer,
                                                                const TArray<FResourceValue>& InSellResources, UFamilyBase* InOtherFamily,
                                                                UCharacterBase* InOtherOverseer, const TArray<FResourceValue>& InBuyResources,
                                                                int32 InDurationMultiplier, float InStartTime,
                                                                TSoftClassPtr<ATutorialStepState> InTutorial)
{
    // Only the two families are required. The overseers are stored unchecked, so code reading them
    // from the tooltip must allow for null.
    if (!TypedTooltip::IsLive(InPlayerFamily) || !TypedTooltip::IsLive(InOtherFamily))
    {
        return nullptr;
    }
    static const FName ID("TradeMeter");
    UTradeMeterTooltip* Tooltip = TypedTooltip::Make<UTradeMeterTooltip>(Controller, WidgetClass, ID);
    if (!Tooltip)
    {
        return nullptr;
    }
    // The player's side and the other side are kept apart: SellResources goes with the player's
    // family and overseer, BuyResources with the other family's.
    Tooltip->PlayerFamily = InPlayerFamily;
    Tooltip->PlayerOverseer = InPlayerOverseer;
    Tooltip->SellResources = InSellResources;
    Tooltip->OtherFamily = InOtherFamily;
    Tooltip->OtherOverseer = InOtherOverseer;
    Tooltip->BuyResources = InBuyResources;
    Tooltip->DurationMultiplier = InDurationMultiplier;
    // Setup takes a single object, and the player's family is the one handed over; the other party
    // is reachable only through the tooltip's own fields.
    TypedTooltip::Setup(Tooltip, Controller, ID, InPlayerFamily, InStartTime, InTutorial);
    return Tooltip;
}

void UTradeMeterTooltip::OnTradeMeterTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidgetWithTooltipBase* Widget,
                                                  TSoftClassPtr<UTradeMeterTooltip> WidgetClass, UFamilyBase* InPlayerFamily,
                                                  UCharacterBase* InPlayerOverseer, TArray<FResourceValue> InSellResources,
                                                  UFamilyBase* InOtherFamily, UCharacterBase* InOtherOverseer,
                                                  TArray<FResourceValue> InBuyResources, int32 InDurationMultiplier, float InStartTime,
                                                  TSoftClassPtr<ATutorialStepState> InTutorial)
{
    AStrategyPlayerController* Controller = TypedTooltip::ControllerFor(Widget);
    if (!Controller)
    {
        return;
    }
    if (UTradeMeterTooltip* Tooltip = CreateTradeMeterTooltip(Controller, WidgetClass, InPlayerFamily, InPlayerOverseer, InSellResources, InOtherFamily,
                                                              InOtherOverseer, InBuyResources, InDurationMultiplier, InStartTime, InTutorial))
    {
        TypedTooltip::Show(Controller, Widget, Tooltip);
        // The ID is also recorded in the owning widget after showing. The unhover handler below
        // does not read it back and releases the fixed name instead.
        TypedTooltip::RememberInOwner(Widget, Tooltip->TooltipID);
    }
}

void UTradeMeterTooltip::OnTradeMeterTooltipUnhover(FPointerEvent PointerEvent, UWidgetWithTooltipBase* Widget)
{
    TypedTooltip::Release(Widget, FName("TradeMeter"));
}

void UTradeMeterTooltip::SetWidgetTradeMeterTooltip(UWidgetWithTooltipBase* Widget, TSoftClassPtr<UTradeMeterTooltip> WidgetClass,
                                                    UFamilyBase* InPlayerFamily, UCharacterBase* InPlayerOverseer,
                                                    TArray<FResourceValue> InSellResources, UFamilyBase* InOtherFamily,
                                                    UCharacterBase* InOtherOverseer, TArray<FResourceValue> InBuyResources,
                                                    int32 InDurationMultiplier, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial)
{
    const TWeakObjectPtr<UWidgetWithTooltipBase> WeakWidget(Widget);
    // Families and overseers can disappear while the trade screen's binding is still there, so
    // they are looked up again at each hover.
    const TWeakObjectPtr<UFamilyBase> WeakPlayer(InPlayerFamily);
    const TWeakObjectPtr<UCharacterBase> WeakPlayerOverseer(InPlayerOverseer);
    const TWeakObjectPtr<UFamilyBase> WeakOther(InOtherFamily);
    const TWeakObjectPtr<UCharacterBase> WeakOtherOverseer(InOtherOverseer);
    TypedTooltip::Bind(
        Widget,
        [=](const FGeometry& Geometry, const FPointerEvent& Event) {
            // The two resource arrays were copied into the handler when it was bound. If the offer
            // changes afterwards, the tooltip keeps showing the old amounts until this method is
            // called again with the new ones.
            OnTradeMeterTooltipHover(Geometry, Event, WeakWidget.Get(), WidgetClass, WeakPlayer.Get(), WeakPlayerOverseer.Get(), InSellResources,
                                     WeakOther.Get(), WeakOtherOverseer.Get(), InBuyResources, InDurationMultiplier, InStartTime, InTutorial);
        },
        [=](const FPointerEvent& Event) { OnTradeMeterTooltipUnhover(Event, WeakWidget.Get()); });
}

// ---- Event choice --------------------------------------------------------------------------

FName UEventChoiceTooltip::MakeID(int32 InChoice)
{
    // The index becomes part of the name, so choice 2 gives "Choice2" and each choice of an event
    // has its own tooltip. The event is not included: choice 2 of another event has the same ID.
    return FName(FString::Printf("Choice%d", InChoice));
}

UEventChoiceTooltip* UEventChoiceTooltip::CreateEventChoiceTooltip(AStrategyPlayerController* Controller,
                                                                   TSoftClassPtr<UEventChoiceTooltip> WidgetClass, UEENM_Event* InEvent,
                                                                   int32 InChoice, float InStartTime)
{
    if (!TypedTooltip::IsLive(InEvent))
    {
        return nullptr;
    }
    const FName ID = MakeID(InChoice);
    UEventChoiceTooltip* Tooltip = TypedTooltip::Make<UEventChoiceTooltip>(Controller, WidgetClass, ID);
    if (!Tooltip)
    {
        return nullptr;
    }
    Tooltip->Event = InEvent;
    // The index is stored as given, without a range check against the event's choices.
    // SetWidgetEventChoiceTooltip checks it before binding, but a direct caller has to do so
    // itself.
    Tooltip->Choice = InChoice;
    // No object is passed to Setup for this type; the event is held by the tooltip alone.
    TypedTooltip::Setup(Tooltip, Controller, ID, nullptr, InStartTime);
    return Tooltip;
}

void UEventChoiceTooltip::OnEventChoiceTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget,
                                                    TSoftClassPtr<UEventChoiceTooltip> WidgetClass, UEENM_Event* InEvent, int32 InChoice,
                                                    float InStartTime)
{
    if (AStrategyPlayerController* Controller = TypedTooltip::ControllerFor(Widget))
    {
        // If the event has gone since binding, the Create method receives null and returns before
        // a widget is made.
        if (UEventChoiceTooltip* Tooltip = CreateEventChoiceTooltip(Controller, WidgetClass, InEvent, InChoice, InStartTime))
        {
            TypedTooltip::Show(Controller, Widget, Tooltip);
        }
    }
}

void UEventChoiceTooltip::OnEventChoiceTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, int32 InChoice)
{
    // The ID is rebuilt from the index alone, so releasing works even when the event no longer
    // exists.
    TypedTooltip::Release(Widget, MakeID(InChoice));
}

void UEventChoiceTooltip::SetWidgetEventChoiceTooltip(UWidget* Widget, TSoftClassPtr<UEventChoiceTooltip> WidgetClass, UEENM_Event* InEvent,
                                                      int32 InChoice, float InStartTime)
{
    // The order matters: the event must be live and the index valid before Choices is read. With
    // three choices, index 3 fails IsValidIndex and the element is not touched.
    const bool bHasKeyWords =
        TypedTooltip::IsLive(InEvent) && InEvent->Choices.IsValidIndex(InChoice) && !InEvent->Choices[InChoice].KeyWords.IsEmpty();
    if (!bHasKeyWords)
    {
        // A widget may be reused for another choice. Without key words there is nothing to
        // explain, so the tooltip under this choice's ID is cleared instead of leaving an earlier
        // one attached.
        UTooltipWidget::ClearWidgetTooltip(Widget, MakeID(InChoice));
        return;
    }
    const TWeakObjectPtr<UWidget> WeakWidget(Widget);
    const TWeakObjectPtr<UEENM_Event> WeakEvent(InEvent);
    TypedTooltip::Bind(
        Widget,
        [=](const FGeometry& Geometry, const FPointerEvent& Event) {
            // The index is fixed at binding, whereas the event is resolved at each hover. Key
            // words are not tested again here.
            OnEventChoiceTooltipHover(Geometry, Event, WeakWidget.Get(), WidgetClass, WeakEvent.Get(), InChoice, InStartTime);
        },
        [=](const FPointerEvent& Event) { OnEventChoiceTooltipUnhover(Event, WeakWidget.Get(), InChoice); });
}

// ---- War score -----------------------------------------------------------------------------

UWarScoreTooltip* UWarScoreTooltip::CreateWarScoreTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UWarScoreTooltip> WidgetClass,
                                                          UWarBase* InWar, float InStartTime)
{
    if (!TypedTooltip::IsLive(InWar))
    {
        return nullptr;
    }
    // One name serves all wars, so only the widget and the stored War tell two score tooltips
    // apart. OnWarScoreTooltipUnhover repeats this text and has to match.
    static const FName ID("WarScore");
    UWarScoreTooltip* Tooltip = TypedTooltip::Make<UWarScoreTooltip>(Controller, WidgetClass, ID);
    if (!Tooltip)
    {
        return nullptr;
    }
    Tooltip->War = InWar;
    // The war is both the tooltip's data and the object given to Setup; this type has no tutorial
    // parameter to pass along.
    TypedTooltip::Setup(Tooltip, Controller, ID, InWar, InStartTime);
    return Tooltip;
}

void UWarScoreTooltip::OnWarScoreTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget,
                                              TSoftClassPtr<UWarScoreTooltip> WidgetClass, UWarBase* InWar, float InStartTime)
{
    // Without a strategy controller there is nowhere to show a tooltip, so the hover is silently
    // ignored.
    if (AStrategyPlayerController* Controller = TypedTooltip::ControllerFor(Widget))
    {
        if (UWarScoreTooltip* Tooltip = CreateWarScoreTooltip(Controller, WidgetClass, InWar, InStartTime))
        {
            TypedTooltip::Show(Controller, Widget, Tooltip);
        }
    }
}

void UWarScoreTooltip::OnWarScoreTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget)
{
    TypedTooltip::Release(Widget, FName("WarScore"));
}

void UWarScoreTooltip::SetWidgetWarScoreTooltip(UWidget* Widget, TSoftClassPtr<UWarScoreTooltip> WidgetClass, UWarBase* InWar, float InStartTime)
{
    const TWeakObjectPtr<UWidget> WeakWidget(Widget);
    // A war can end and be destroyed while its widget is still on screen. The weak pointer then
    // gives null, and creation stops at the liveness check.
    const TWeakObjectPtr<UWarBase> WeakWar(InWar);
    TypedTooltip::Bind(
        Widget,
        [=](const FGeometry& Geometry, const FPointerEvent& Event) {
            OnWarScoreTooltipHover(Geometry, Event, WeakWidget.Get(), WidgetClass, WeakWar.Get(), InStartTime);
        },
        [=](const FPointerEvent& Event) { OnWarScoreTooltipUnhover(Event, WeakWidget.Get()); });
}

// ---- Wedding cost --------------------------------------------------------------------------

namespace
{
FName WeddingID(FName ID)
{
    static const FName Default("WeddingCost");
    // Callers may name the tooltip themselves, for instance to tell several cost displays apart.
    // None maps to "WeddingCost"; creation and release both go through here so that the default is
    // the same.
    return ID.IsNone() ? Default : ID;
}
} // namespace

UWeddingCostTooltip* UWeddingCostTooltip::CreateWeddingCostTooltip(AStrategyPlayerController* Controller,
                                                                   TSoftClassPtr<UWeddingCostTooltip> WidgetClass,
                                                                   const TArray<FResourceValue>& InCost, FName ID, float InStartTime)
{
    // Unlike the other Create methods, there is no game object to check: the cost is plain data,
    // and even an empty array produces a tooltip.
    const FName TooltipName = WeddingID(ID);
    UWeddingCostTooltip* Tooltip = TypedTooltip::Make<UWeddingCostTooltip>(Controller, WidgetClass, TooltipName);
    if (!Tooltip)
    {
        return nullptr;
    }
    // The tooltip takes its own copy of the cost, so the caller's array need not outlive this
    // call.
    Tooltip->Cost = InCost;
    TypedTooltip::Setup(Tooltip, Controller, TooltipName, nullptr, InStartTime);
    return Tooltip;
}

void UWeddingCostTooltip::OnWeddingCostTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget,
                                                    TSoftClassPtr<UWeddingCostTooltip> WidgetClass, TArray<FResourceValue> InCost,
                                                    float InStartTime, FName ID)
{
    AStrategyPlayerController* Controller = TypedTooltip::ControllerFor(Widget);
    if (!Controller)
    {
        return;
    }
    if (UWeddingCostTooltip* Tooltip = CreateWeddingCostTooltip(Controller, WidgetClass, InCost, ID, InStartTime))
    {
        TypedTooltip::Show(Controller, Widget, Tooltip);
        // Stores the resolved name, not the raw argument: with an ID of None the owner remembers
        // "WeddingCost".
        TypedTooltip::RememberInOwner(Widget, Tooltip->TooltipID);
    }
}

void UWeddingCostTooltip::OnWeddingCostTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, FName ID)
{
    // The owner's recorded ID comes first, then the one given at binding. Passing the result
    // through WeddingID turns a remaining None into the default that creation used.
    TypedTooltip::Release(Widget, WeddingID(TypedTooltip::OwnerIDOr(Widget, ID)));
}

void UWeddingCostTooltip::SetWidgetWeddingCostTooltip(UWidget* Widget, TSoftClassPtr<UWeddingCostTooltip> WidgetClass, TArray<FResourceValue> InCost,
                                                      FName ID, float InStartTime)
{
    const TWeakObjectPtr<UWidget> WeakWidget(Widget);
    TypedTooltip::Bind(
        Widget,
        [=](const FGeometry& Geometry, const FPointerEvent& Event) {
            // InCost is the copy made at binding, so a changed price needs a new call to this
            // method. Mind the argument order: the hover handler takes the start time before the
            // ID, while this method takes them the other way round.
            OnWeddingCostTooltipHover(Geometry, Event, WeakWidget.Get(), WidgetClass, InCost, InStartTime, ID);
        },
        [=](const FPointerEvent& Event) { OnWeddingCostTooltipUnhover(Event, WeakWidget.Get(), ID); });
}

// ---- Work effort ---------------------------------------------------------------------------

UWorkEffortTooltip* UWorkEffortTooltip::CreateWorkEffortTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UWorkEffortTooltip> WidgetClass,
                                                                const FWorkEffortTier& InWorkEffort, UProfessionData* InProfession,
                                                                float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial)
{
    if (!TypedTooltip::IsLive(InProfession))
    {
        return nullptr;
    }
    // The name comes from the tier itself. Tiers that should have separate tooltips therefore need
    // different TooltipID values; nothing here replaces an ID of None with a default.
    UWorkEffortTooltip* Tooltip = TypedTooltip::Make<UWorkEffortTooltip>(Controller, WidgetClass, InWorkEffort.TooltipID);
    if (!Tooltip)
    {
        return nullptr;
    }
    Tooltip->Profession = InProfession;
    // The whole tier is copied into the tooltip, so it stays readable after the caller's value
    // changes or goes away.
    Tooltip->WorkEffort = InWorkEffort;
    // Setup must be given the same TooltipID as Make above and Release below, since that ID is
    // what connects the three.
    TypedTooltip::Setup(Tooltip, Controller, InWorkEffort.TooltipID, InProfession, InStartTime, InTutorial);
    return Tooltip;
}

void UWorkEffortTooltip::OnWorkEffortTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget,
                                                  TSoftClassPtr<UWorkEffortTooltip> WidgetClass, FWorkEffortTier InWorEffort,
                                                  UProfessionData* InProfession, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial)
{
    if (AStrategyPlayerController* Controller = TypedTooltip::ControllerFor(Widget))
    {
        // The profession is checked inside the Create method, so a null from an expired weak
        // pointer ends there without a tooltip.
        if (UWorkEffortTooltip* Tooltip = CreateWorkEffortTooltip(Controller, WidgetClass, InWorEffort, InProfession, InStartTime, InTutorial))
        {
            TypedTooltip::Show(Controller, Widget, Tooltip);
        }
    }
}

void UWorkEffortTooltip::OnWorkEffortTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, FWorkEffortTier InWorkEffort)
{
    // Only the tier's ID is needed to release, so this does not depend on the profession still
    // being there.
    TypedTooltip::Release(Widget, InWorkEffort.TooltipID);
}

void UWorkEffortTooltip::SetWidetWorkEffortTooltip(UWidget* Widget, TSoftClassPtr<UWorkEffortTooltip> WidgetClass, FWorkEffortTier InWorkEffort,
                                                   UProfessionData* InProfession, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial)
{
    const TWeakObjectPtr<UWidget> WeakWidget(Widget);
    // The profession is a game object and is held weakly; the tier is a plain value and is
    // captured whole by both handlers.
    const TWeakObjectPtr<UProfessionData> WeakProfession(InProfession);
    TypedTooltip::Bind(
        Widget,
        [=](const FGeometry& Geometry, const FPointerEvent& Event) {
            // Both handlers carry the tier as it was at binding, so showing and releasing use the
            // same TooltipID even if the caller later alters its own copy.
            OnWorkEffortTooltipHover(Geometry, Event, WeakWidget.Get(), WidgetClass, InWorkEffort, WeakProfession.Get(), InStartTime, InTutorial);
        },
        [=](const FPointerEvent& Event) { OnWorkEffortTooltipUnhover(Event, WeakWidget.Get(), InWorkEffort); });
}
