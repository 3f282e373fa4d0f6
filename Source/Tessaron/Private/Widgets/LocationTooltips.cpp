/*
 * Creates, shows and releases the tooltips for locations, buildings, happiness, resources and
 * caravans. Each class follows one path: its SetWidget method binds two handlers to a widget, the
 * hover handler finds the controller, creates the tooltip and shows it, and the unhover handler
 * releases it by name. That name is worked out separately on both sides, so creation and release
 * must build the same ID. The shared steps live in TypedTooltip; the classes differ in their ID,
 * in the data they fill in before Setup and in the game events they listen to.
 */
#include "Widgets/LocationTooltips.h"

#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/PopulationGrowth.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/TutorialStepState.h"
#include "Widgets/TypedTooltips.h"

// ---- Location ------------------------------------------------------------------------------

ULocationTooltip* ULocationTooltip::CreateLocationTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<ULocationTooltip> WidgetClass,
                                                          ALocationBase* InLocation, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial)
{
    // Checked before anything else because the ID is read from the location itself.
    if (!TypedTooltip::IsLive(InLocation))
    {
        return nullptr;
    }
    // The object's own name is the ID, so each location has its own tooltip, and
    // OnLocationTooltipUnhover can find it again from the location alone.
    const FName ID = InLocation->GetFName();
    ULocationTooltip* Tooltip = TypedTooltip::Make<ULocationTooltip>(Controller, WidgetClass, ID);
    if (!Tooltip)
    {
        return nullptr;
    }
    // Filled in before Setup, so whatever Setup runs on the tooltip already finds the location.
    Tooltip->Location = InLocation;
    TypedTooltip::Setup(Tooltip, Controller, ID, InLocation, InStartTime, InTutorial);
    // Day updates are opt-in per tooltip, through a flag on the widget. The game state is read
    // from the tooltip after Setup; without a valid one the tooltip is still returned, it just
    // does not follow the calendar.
    if (Tooltip->UpdateOnDayChange)
    {
        if (ATessaron_GameState* State = Tooltip->GameState.Get(); IsValid(State))
        {
            State->OnDayChanged.AddDynamic(Tooltip, &ULocationTooltip::OnDayChanged);
        }
    }
    return Tooltip;
}

// The unbinding comes before the parent's teardown, while the tooltip is still whole. The location
// is held weakly and may have been destroyed first, in which case there is nothing left to unbind
// from.
void ULocationTooltip::NativeDestruct()
{
    // A layout may have bound to its location's events: a pooled tooltip must not keep hearing them.
    if (ALocationBase* Live = Location.Get(); TypedTooltip::IsLive(Live))
    {
        Live->UnbindCharacterEvents(this);
    }
    UTooltipWidget::NativeDestruct();
}

// The four numbers are unused, but the signature has to match the day event for AddDynamic to
// accept the method.
void ULocationTooltip::OnDayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour)
{
    Update();
}

void ULocationTooltip::OnLocationTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget,
                                              TSoftClassPtr<ULocationTooltip> WidgetClass, ALocationBase* InLocation, float InStartTime,
                                              TSoftClassPtr<ATutorialStepState> InTutorial)
{
    // The controller comes from the hovered widget, not from the caller, since the handler may run
    // long after the binding. When the controller or the tooltip cannot be had, the hover simply
    // shows nothing.
    if (AStrategyPlayerController* Controller = TypedTooltip::ControllerFor(Widget))
    {
        if (ULocationTooltip* Tooltip = CreateLocationTooltip(Controller, WidgetClass, InLocation, InStartTime, InTutorial))
        {
            TypedTooltip::Show(Controller, Widget, Tooltip);
        }
    }
}

void ULocationTooltip::OnLocationTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, ALocationBase* InLocation)
{
    if (InLocation)
    {
        TypedTooltip::Release(Widget, InLocation->GetFName());
    }
}

void ULocationTooltip::SetWidgetLocationTooltip(UWidget* Widget, TSoftClassPtr<ULocationTooltip> WidgetClass, ALocationBase* InLocation,
                                                float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial)
{
    // The handlers stay bound to the widget for an open-ended time, so they hold the widget and
    // the location weakly: the binding keeps neither alive, and each event resolves them afresh.
    // The class, start time and tutorial are copied as they are now; to change them, bind again.
    const TWeakObjectPtr<UWidget> WeakWidget(Widget);
    const TWeakObjectPtr<ALocationBase> WeakLocation(InLocation);
    TypedTooltip::Bind(
        Widget,
        [=](const FGeometry& Geometry, const FPointerEvent& Event) {
            OnLocationTooltipHover(Geometry, Event, WeakWidget.Get(), WidgetClass, WeakLocation.Get(), InStartTime, InTutorial);
        },
        [=](const FPointerEvent& Event) { OnLocationTooltipUnhover(Event, WeakWidget.Get(), WeakLocation.Get()); });
}

// ---- Building ------------------------------------------------------------------------------

namespace
{
FName DetailsID(const UObject* Object)
{
    // The suffix sets this ID apart from the bare object name, which the happiness tooltip uses
    // for the same kind of object. A profession named Smith gives Smith_Details here and Smith
    // there, so both tooltips can exist side by side.
    return FName(Object->GetName() + FString("_Details"));
}
} // namespace

UBuildingTooltip* UBuildingTooltip::CreateBuildingTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UBuildingTooltip> WidgetClass,
                                                          UProfessionData* InBuilding, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial)
{
    if (!TypedTooltip::IsLive(InBuilding))
    {
        return nullptr;
    }
    // Must be the same DetailsID that OnBuildingTooltipUnhover passes to Release.
    const FName ID = DetailsID(InBuilding);
    UBuildingTooltip* Tooltip = TypedTooltip::Make<UBuildingTooltip>(Controller, WidgetClass, ID, TypedTooltip::ECreation::Pooled, -1);
    if (!Tooltip)
    {
        return nullptr;
    }
    // Its construct step binds to the building: it must know it first.
    Tooltip->Building = InBuilding;
    // Adding to the viewport runs NativeConstruct at once, so that step may rely on Building but
    // not on anything Setup provides, which comes a line later. The 100 is the layer: the tooltip
    // is drawn over viewport widgets added with a lower one.
    Tooltip->AddToViewport(100);
    TypedTooltip::Setup(Tooltip, Controller, ID, InBuilding, InStartTime, InTutorial);
    return Tooltip;
}

void UBuildingTooltip::NativeConstruct()
{
    if (UProfessionData* Live = Building.Get(); IsValid(Live))
    {
        // Every change of the building's values refreshes the open tooltip through the inherited
        // Update. The binding is made at construct time, not in CreateBuildingTooltip, so that it
        // pairs with the clearing in NativeDestruct each time the widget is shown and removed.
        Live->ValuesChanged.AddDynamic(this, &UTooltipWidget::Update);
    }
    UTooltipWidget::NativeConstruct();
}

void UBuildingTooltip::NativeDestruct()
{
    if (UProfessionData* Live = Building.Get(); IsValid(Live))
    {
        // Works on the building the tooltip names now, so Building must not be switched between
        // construct and destruct, or the events of the earlier one stay bound. Without this step,
        // a tooltip constructed again would bind Update to the same building a second time.
        Live->ClearAllEvents(this);
    }
    UTooltipWidget::NativeDestruct();
}

void UBuildingTooltip::OnBuildingTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget,
                                              TSoftClassPtr<UBuildingTooltip> WidgetClass, UProfessionData* InBuilding, float InStartTime,
                                              TSoftClassPtr<ATutorialStepState> InTutorial)
{
    if (AStrategyPlayerController* Controller = TypedTooltip::ControllerFor(Widget))
    {
        if (UBuildingTooltip* Tooltip = CreateBuildingTooltip(Controller, WidgetClass, InBuilding, InStartTime, InTutorial))
        {
            TypedTooltip::Show(Controller, Widget, Tooltip);
        }
    }
}

void UBuildingTooltip::OnBuildingTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, UProfessionData* InBuilding)
{
    // The check is needed because DetailsID reads the name straight from the pointer.
    if (InBuilding)
    {
        TypedTooltip::Release(Widget, DetailsID(InBuilding));
    }
}

void UBuildingTooltip::SetWidgetBuildingTooltip(UWidget* Widget, TSoftClassPtr<UBuildingTooltip> WidgetClass, UProfessionData* InBuilding,
                                                float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial)
{
    // Same weak capture as for locations: a building that is destroyed while the binding exists
    // arrives in the handlers as null.
    const TWeakObjectPtr<UWidget> WeakWidget(Widget);
    const TWeakObjectPtr<UProfessionData> WeakBuilding(InBuilding);
    TypedTooltip::Bind(
        Widget,
        [=](const FGeometry& Geometry, const FPointerEvent& Event) {
            OnBuildingTooltipHover(Geometry, Event, WeakWidget.Get(), WidgetClass, WeakBuilding.Get(), InStartTime, InTutorial);
        },
        [=](const FPointerEvent& Event) { OnBuildingTooltipUnhover(Event, WeakWidget.Get(), WeakBuilding.Get()); });
}

// ---- Happiness -----------------------------------------------------------------------------

UHappinessTooltip* UHappinessTooltip::CreateHappinessTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UHappinessTooltip> WidgetClass,
                                                             UProfessionData* InProfession, float InStartTime,
                                                             TSoftClassPtr<ATutorialStepState> InTutorial)
{
    // Only a missing profession is refused.
    if (!InProfession)
    {
        return nullptr;
    }
    // The plain profession name, without the suffix used by the building tooltip.
    const FName ID = InProfession->GetFName();
    UHappinessTooltip* Tooltip = TypedTooltip::Make<UHappinessTooltip>(Controller, WidgetClass, ID);
    if (!Tooltip)
    {
        return nullptr;
    }
    Tooltip->Profession = InProfession;
    const UPopulationGrowth* Growth = UPopulationGrowth::CreateCachedPopulationGrowth(Controller);
    // The levels are copied into the tooltip, so later changes to the growth data do not reach it
    // until it is created again. The array is assigned even when there is no growth data: it then
    // becomes empty, so a reused tooltip does not go on showing old levels. Code that reads it
    // must therefore check the length before indexing by happiness level.
    Tooltip->PopulationGrowthArray = Growth ? Growth->PopulationGrowthPerHappinessLevel : TArray<int32>();
    TypedTooltip::Setup(Tooltip, Controller, ID, InProfession, InStartTime, InTutorial);
    return Tooltip;
}

void UHappinessTooltip::OnHappinessTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget,
                                                TSoftClassPtr<UHappinessTooltip> WidgetClass, UProfessionData* InProfession, float InStartTime,
                                                TSoftClassPtr<ATutorialStepState> InTutorial)
{
    if (AStrategyPlayerController* Controller = TypedTooltip::ControllerFor(Widget))
    {
        if (UHappinessTooltip* Tooltip = CreateHappinessTooltip(Controller, WidgetClass, InProfession, InStartTime, InTutorial))
        {
            TypedTooltip::Show(Controller, Widget, Tooltip);
        }
    }
}

void UHappinessTooltip::OnHappinessTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, UProfessionData* InProfession)
{
    // Guards the name lookup below; the weak profession captured at binding may have become null
    // by now.
    if (InProfession)
    {
        TypedTooltip::Release(Widget, InProfession->GetFName());
    }
}

void UHappinessTooltip::SetWidgetHappinessTooltip(UWidget* Widget, TSoftClassPtr<UHappinessTooltip> WidgetClass, UProfessionData* InProfession,
                                                  float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial)
{
    // Widget and profession are resolved when the event fires, so hovering after the profession is
    // gone reaches CreateHappinessTooltip with null, which it refuses.
    const TWeakObjectPtr<UWidget> WeakWidget(Widget);
    const TWeakObjectPtr<UProfessionData> WeakProfession(InProfession);
    TypedTooltip::Bind(
        Widget,
        [=](const FGeometry& Geometry, const FPointerEvent& Event) {
            OnHappinessTooltipHover(Geometry, Event, WeakWidget.Get(), WidgetClass, WeakProfession.Get(), InStartTime, InTutorial);
        },
        [=](const FPointerEvent& Event) { OnHappinessTooltipUnhover(Event, WeakWidget.Get(), WeakProfession.Get()); });
}

// ---- Resource ------------------------------------------------------------------------------

FName UResourceTooltip::MakeID(const UResourceData* InResource, FName InCustomName)
{
    // The custom name lets one resource have several tooltips at a time. A resource named Grain
    // gives Grain_Details without a custom name and Grain_Market with the name Market. InResource
    // is read without a check, so callers test it first.
    return FName(InResource->GetName() + FString("_") + (InCustomName.IsNone() ? FString("Details") : InCustomName.ToString()));
}

UResourceTooltip* UResourceTooltip::CreateResourceTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UResourceTooltip> WidgetClass,
                                                          UResourceData* InResource, APopulationCenter* InLocation, float InValue, float InStartTime,
                                                          TSoftClassPtr<ATutorialStepState> InTutorial, FName InCustomName)
{
    if (!TypedTooltip::IsLive(InResource))
    {
        return nullptr;
    }
    const FName ID = MakeID(InResource, InCustomName);
    // Asks for a kept widget, where the building tooltip asks for a pooled one. The fields below
    // are written on every call, so a widget used before takes on the new location and value.
    UResourceTooltip* Tooltip = TypedTooltip::Make<UResourceTooltip>(Controller, WidgetClass, ID, TypedTooltip::ECreation::Kept);
    if (!Tooltip)
    {
        return nullptr;
    }
    Tooltip->Resource = InResource;
    // Only the resource is required. The location is passed on unchecked, so layouts must be ready
    // for a tooltip without one.
    Tooltip->Location = InLocation;
    Tooltip->Value = InValue;
    // The subject handed to Setup is the location, not the resource; the other tooltips here pass
    // the object they describe.
    TypedTooltip::Setup(Tooltip, Controller, ID, InLocation, InStartTime, InTutorial);
    return Tooltip;
}

void UResourceTooltip::OnResourceTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget,
                                              TSoftClassPtr<UResourceTooltip> WidgetClass, UResourceData* InResource, APopulationCenter* InLocation,
                                              float InValue, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial, FName InCustomName)
{
    if (AStrategyPlayerController* Controller = TypedTooltip::ControllerFor(Widget))
    {
        if (UResourceTooltip* Tooltip =
                CreateResourceTooltip(Controller, WidgetClass, InResource, InLocation, InValue, InStartTime, InTutorial, InCustomName))
        {
            TypedTooltip::Show(Controller, Widget, Tooltip);
        }
    }
}

// Needs the same custom name as the hover: created as Grain_Market, the tooltip is not found when
// Grain_Details is released.
void UResourceTooltip::OnResourceTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, UResourceData* InResource, FName InCustomName)
{
    if (InResource)
    {
        TypedTooltip::Release(Widget, MakeID(InResource, InCustomName));
    }
}

void UResourceTooltip::SetWidgetResourceTooltip(UWidget* Widget, TSoftClassPtr<UResourceTooltip> WidgetClass, UResourceData* InResource,
                                                APopulationCenter* InLocation, float InValue, float InStartTime,
                                                TSoftClassPtr<ATutorialStepState> InTutorial, FName InCustomName)
{
    const TWeakObjectPtr<UWidget> WeakWidget(Widget);
    const TWeakObjectPtr<UResourceData> WeakResource(InResource);
    const TWeakObjectPtr<APopulationCenter> WeakLocation(InLocation);
    // InValue is copied when the binding is made, so each hover shows the number of that moment. A
    // caller whose value changes has to call this method again; the resource and the location, by
    // contrast, are looked up on every event.
    TypedTooltip::Bind(
        Widget,
        [=](const FGeometry& Geometry, const FPointerEvent& Event) {
            OnResourceTooltipHover(Geometry, Event, WeakWidget.Get(), WidgetClass, WeakResource.Get(), WeakLocation.Get(), InValue, InStartTime,
                                   InTutorial, InCustomName);
        },
        [=](const FPointerEvent& Event) { OnResourceTooltipUnhover(Event, WeakWidget.Get(), WeakResource.Get(), InCustomName); });
}

// ---- Caravan -------------------------------------------------------------------------------

UCaravanTooltip* UCaravanTooltip::CreateCaravanTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UCaravanTooltip> WidgetClass,
                                                       UCaravanBase* InCaravan, float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial)
{
    // The controller is checked here as well, ahead of the campaign lookup, so a call without one
    // ends early.
    if (!TypedTooltip::IsLive(InCaravan) || !IsValid(Controller))
    {
        return nullptr;
    }
    // Only the campaign's caravans: those the caravan's own campaign lists.
    const UTessaron_GameInstance* Campaign = InCaravan->GameInstance.Get();
    // A caravan that still exists but has left its campaign's list gets no tooltip, and neither
    // does one without a valid campaign.
    if (!IsValid(Campaign) || !Campaign->Caravans.Contains(InCaravan))
    {
        return nullptr;
    }
    // One fixed name for all caravans, unlike the per-object IDs above: tooltips of two caravans
    // share an ID and are not told apart by it. The static makes the name once, on the first call
    // that gets this far.
    static const FName ID("Caravan");
    UCaravanTooltip* Tooltip = TypedTooltip::Make<UCaravanTooltip>(Controller, WidgetClass, ID);
    if (!Tooltip)
    {
        return nullptr;
    }
    // Because the ID says nothing about which caravan is meant, this assignment is what ties the
    // tooltip to the hovered one, and it has to happen on each call.
    Tooltip->Caravan = InCaravan;
    TypedTooltip::Setup(Tooltip, Controller, ID, InCaravan, InStartTime, InTutorial);
    return Tooltip;
}

void UCaravanTooltip::OnCaravanTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UUserWidget* Widget,
                                            TSoftClassPtr<UCaravanTooltip> WidgetClass, UCaravanBase* InCaravan, float InStartTime,
                                            TSoftClassPtr<ATutorialStepState> InTutorial)
{
    if (AStrategyPlayerController* Controller = TypedTooltip::ControllerFor(Widget))
    {
        if (UCaravanTooltip* Tooltip = CreateCaravanTooltip(Controller, WidgetClass, InCaravan, InStartTime, InTutorial))
        {
            TypedTooltip::Show(Controller, Widget, Tooltip);
        }
    }
}

void UCaravanTooltip::OnCaravanTooltipUnhover(FPointerEvent PointerEvent, UUserWidget* Widget)
{
    // The literal must stay equal to the ID in CreateCaravanTooltip. As the name does not depend
    // on the caravan, the release needs no caravan pointer and still works after the caravan is
    // gone.
    TypedTooltip::Release(Widget, FName("Caravan"));
}

void UCaravanTooltip::SetWidgetCaravanTooltip(UUserWidget* Widget, TSoftClassPtr<UCaravanTooltip> WidgetClass, UCaravanBase* InCaravan,
                                              float InStartTime, TSoftClassPtr<ATutorialStepState> InTutorial)
{
    // The hover handler needs both pointers; the unhover handler uses the widget alone.
    const TWeakObjectPtr<UUserWidget> WeakWidget(Widget);
    const TWeakObjectPtr<UCaravanBase> WeakCaravan(InCaravan);
    TypedTooltip::Bind(
        Widget,
        [=](const FGeometry& Geometry, const FPointerEvent& Event) {
            OnCaravanTooltipHover(Geometry, Event, WeakWidget.Get(), WidgetClass, WeakCaravan.Get(), InStartTime, InTutorial);
        },
        [=](const FPointerEvent& Event) { OnCaravanTooltipUnhover(Event, WeakWidget.Get()); });
}
