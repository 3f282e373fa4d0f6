/*
 * Tooltips for a single unit, a list of units and a unit's morale in a conflict, all following one
 * path. A SetWidget method binds enter and leave handlers that hold their objects weakly. On
 * enter, the handler calls a Create method, which makes the tooltip, fills its fields and runs
 * Setup, and then shows it from the hovered widget. On leave, it releases the tooltip by ID, so
 * both sides must arrive at the same ID. The unit tooltip also listens to its unit and updates
 * while values change.
 */
#include "Widgets/UnitTooltips.h"

#include "Characters/UnitBase.h"
#include "Characters/UnitData.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Locations/ResourceData.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Widgets/TypedTooltips.h"
#include "Widgets/WidgetWithTooltipBase.h"

#include <limits>

// ---- Unit ----------------------------------------------------------------------------------

FName UUnitTooltip::MakeID(const UObject* InUnit, EConflictTooltipType InType)
{
    // A unit named Unit_3 gives Unit_3_Military, Unit_3_Social or, for the remaining types,
    // Unit_3_Details. The kinds have separate IDs, so one does not block another for the same
    // unit. InUnit must not be null, as its name is read.
    const TCHAR* Suffix = InType == EConflictTooltipType::Military ? TEXT("_Military")
                          : InType == EConflictTooltipType::Social ? TEXT("_Social")
                                                                   : TEXT("_Details");
    return FName(InUnit->GetName() + FString(Suffix));
}

void UUnitTooltip::BindToUnit(UUnitBase* InUnit)
{
    // NativeConstruct and SetupUnitTooltip may both come here for the same unit; the unique form
    // keeps each event bound once.
    InUnit->PlaygroundHealthChanged.AddUniqueDynamic(this, &UUnitTooltip::OnValueChanged);
    InUnit->PlaygroundMoraleChanged.AddUniqueDynamic(this, &UUnitTooltip::OnValueChanged);
    InUnit->PlaygroundModifiersChanged.AddUniqueDynamic(this, &UUnitTooltip::OnValueChanged);
}

void UUnitTooltip::SetupUnitTooltip(AStrategyPlayerController* Controller, UUnitBase* InUnit, float InStartTime, EConflictTooltipType InType)
{
    // MakeID needs a non-null unit; CreateUnitTooltip has made sure of that before calling.
    const FName ID = MakeID(InUnit, InType);
    Unit = InUnit;
    // A tooltip describes either a unit or plain unit data, so setting one source clears the
    // other.
    UnitData = nullptr;
    if (TypedTooltip::IsLive(InUnit))
    {
        BindToUnit(InUnit);
    }
    // Social is true whatever the unit says and Military is false even for a unit using social
    // stamina; only DependingOnCurrentConflictType asks the unit.
    UseSocialStamina = InType == EConflictTooltipType::Social || (InType == EConflictTooltipType::DependingOnCurrentConflictType && InUnit->UseSocialStamina);
    // Comes last so that the unit and the stamina choice are in place for whatever the common
    // set-up displays.
    TypedTooltip::Setup(this, Controller, ID, InUnit, InStartTime);
}

void UUnitTooltip::NativeConstruct()
{
    // Put back on screen it listens again; a new one binds in its set-up, which comes later.
    if (UUnitBase* Live = Unit.Get(); TypedTooltip::IsLive(Live))
    {
        BindToUnit(Live);
    }
    UTooltipWidget::NativeConstruct();
}

void UUnitTooltip::NativeDestruct()
{
    if (UUnitBase* Live = Unit.Get(); TypedTooltip::IsLive(Live))
    {
        // Has to happen while Unit is still set; it is cleared further down.
        Live->ClearAllEvents(this);
    }
    if (AConflictResolutionState* Conflict = GetConflictResolution())
    {
        // RemoveAll does nothing on an event this tooltip never joined, so all six can be cleared
        // without tracking which were bound.
        for (FConflictResolutionUnitEvent* Event : {&Conflict->OnDragStarted, &Conflict->OnDragEnded, &Conflict->OnDragEnter, &Conflict->OnDragExit,
                                                    &Conflict->OnMovementUpdated, &Conflict->OnDisengagingUpdated})
        {
            Event->RemoveAll(this);
        }
    }
    // Cleared only after the events are released, since that step needs the pointer.
    Unit = nullptr;
    UTooltipWidget::NativeDestruct();
}

AConflictResolutionState* UUnitTooltip::GetConflictResolution() const
{
    const ATessaron_GameState* State = GameState.Get();
    // GameState is checked first, so a tooltip without one simply reports no conflict.
    if (!IsValid(State))
    {
        return nullptr;
    }
    AConflictResolutionState* Conflict =
        Cast<AConflictResolutionState>(State->GetState(TSoftClassPtr<AStateBase>(AConflictResolutionState::StaticClass())));
    return IsValid(Conflict) ? Conflict : nullptr;
}

void UUnitTooltip::OnValueChanged(UUnitBase* InUnit)
{
    // The events are bound to this tooltip's own unit, so the unit passed in is not needed.
    Update();
}

UUnitTooltip* UUnitTooltip::CreateUnitTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UUnitTooltip> WidgetClass, UUnitBase* InUnit,
                                              float InStartTime, EConflictTooltipType InType)
{
    // Must precede Make, because building the ID reads the unit's name.
    if (!TypedTooltip::IsLive(InUnit))
    {
        return nullptr;
    }
    // Uses the default pooled creation and Z order 100. Null also means that this unit's tooltip
    // of the same type is already open.
    UUnitTooltip* Tooltip = TypedTooltip::Make<UUnitTooltip>(Controller, WidgetClass, MakeID(InUnit, InType));
    if (Tooltip)
    {
        Tooltip->SetupUnitTooltip(Controller, InUnit, InStartTime, InType);
    }
    return Tooltip;
}

void UUnitTooltip::OnUnitTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget, TSoftClassPtr<UUnitTooltip> WidgetClass,
                                      UUnitBase* InUnit, float InStartTime, EConflictTooltipType InType)
{
    if (AStrategyPlayerController* Controller = TypedTooltip::ControllerFor(Widget))
    {
        if (UUnitTooltip* Tooltip = CreateUnitTooltip(Controller, WidgetClass, InUnit, InStartTime, InType))
        {
            // Reached only for a newly made tooltip, so entering again while one is open neither
            // registers it twice nor changes the owner's ID.
            TypedTooltip::Show(Controller, Widget, Tooltip);
            TypedTooltip::RememberInOwner(Widget, Tooltip->TooltipID);
        }
    }
}

void UUnitTooltip::OnUnitTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, UUnitBase* InUnit, EConflictTooltipType InType)
{
    if (InUnit)
    {
        // InType must be the one used on enter: a tooltip opened as _Social is not found under
        // _Military.
        TypedTooltip::Release(Widget, MakeID(InUnit, InType));
    }
}

void UUnitTooltip::SetWidgetUnitTooltip(UWidget* Widget, TSoftClassPtr<UUnitTooltip> WidgetClass, UUnitBase* InUnit, float InStartTime,
                                        EConflictTooltipType InType)
{
    // The handlers stay on the widget and can outlast the unit. A weak pointer then gives null,
    // which the hover and unhover methods test for, where a raw one would dangle.
    const TWeakObjectPtr<UWidget> WeakWidget(Widget);
    const TWeakObjectPtr<UUnitBase> WeakUnit(InUnit);
    // Bind replaces earlier handlers, so a widget carries one of these tooltips at a time: a later
    // unit, list or morale binding takes over from this one.
    TypedTooltip::Bind(
        Widget,
        [=](const FGeometry& Geometry, const FPointerEvent& Event) {
            OnUnitTooltipHover(Geometry, Event, WeakWidget.Get(), WidgetClass, WeakUnit.Get(), InStartTime, InType);
        },
        [=](const FPointerEvent& Event) { OnUnitTooltipUnhover(Event, WeakWidget.Get(), WeakUnit.Get(), InType); });
}

UUnitTooltip* UUnitTooltip::CreateUnitTooltipFromData(AStrategyPlayerController* Controller, TSoftClassPtr<UUnitTooltip> WidgetClass,
                                                      UUnitData* InUnit, float InStartTime)
{
    if (!TypedTooltip::IsLive(InUnit))
    {
        return nullptr;
    }
    // Data has no conflict type of its own, so the ID ends in _Details; the unhover method must
    // pass the same type.
    const FName ID = MakeID(InUnit, EConflictTooltipType::DependingOnCurrentConflictType);
    // Kept creation makes an invalid controller a fatal error in Make, unlike the pooled path of
    // CreateUnitTooltip.
    UUnitTooltip* Tooltip = TypedTooltip::Make<UUnitTooltip>(Controller, WidgetClass, ID, TypedTooltip::ECreation::Kept);
    if (!Tooltip)
    {
        return nullptr;
    }
    // With no unit set, there is nothing for this tooltip to bind to or to release on destruction.
    Tooltip->Unit = nullptr;
    Tooltip->UnitData = InUnit;
    // There is no unit to ask which pool it uses, so data is shown with social stamina off.
    Tooltip->UseSocialStamina = false;
    TypedTooltip::Setup(Tooltip, Controller, ID, InUnit, InStartTime);
    return Tooltip;
}

void UUnitTooltip::OnUnitTooltipHoverFromData(FGeometry InGeometry, FPointerEvent PointerEvent, UWidgetWithTooltipBase* Widget,
                                              TSoftClassPtr<UUnitTooltip> WidgetClass, UUnitData* InUnit, float InStartTime)
{
    if (AStrategyPlayerController* Controller = TypedTooltip::ControllerFor(Widget))
    {
        if (UUnitTooltip* Tooltip = CreateUnitTooltipFromData(Controller, WidgetClass, InUnit, InStartTime))
        {
            TypedTooltip::Show(Controller, Widget, Tooltip);
            // The owner remembers the ID so that other code can find the open tooltip through
            // OwnerIDOr.
            TypedTooltip::RememberInOwner(Widget, Tooltip->TooltipID);
        }
    }
}

void UUnitTooltip::OnUnitTooltipUnhoverFromData(FPointerEvent PointerEvent, UWidgetWithTooltipBase* Widget, UUnitData* InUnit)
{
    if (InUnit)
    {
        // The type repeats the one in CreateUnitTooltipFromData; changing only one of them would
        // leave the tooltip unreleased.
        TypedTooltip::Release(Widget, MakeID(InUnit, EConflictTooltipType::DependingOnCurrentConflictType));
    }
}

void UUnitTooltip::SetWidgetUnitTooltipFromData(UWidgetWithTooltipBase* Widget, TSoftClassPtr<UUnitTooltip> WidgetClass, UUnitData* InUnit,
                                                float InStartTime)
{
    // Weak for the same reason as in SetWidgetUnitTooltip: widget or data may be gone when the
    // pointer arrives.
    const TWeakObjectPtr<UWidgetWithTooltipBase> WeakWidget(Widget);
    const TWeakObjectPtr<UUnitData> WeakData(InUnit);
    TypedTooltip::Bind(
        Widget,
        [=](const FGeometry& Geometry, const FPointerEvent& Event) {
            OnUnitTooltipHoverFromData(Geometry, Event, WeakWidget.Get(), WidgetClass, WeakData.Get(), InStartTime);
        },
        [=](const FPointerEvent& Event) { OnUnitTooltipUnhoverFromData(Event, WeakWidget.Get(), WeakData.Get()); });
}

// ---- Unit list -----------------------------------------------------------------------------

void UUnitListTooltip::NativeDestruct()
{
    for (const TWeakObjectPtr<UUnitBase>& Entry : Units)
    {
        // Units destroyed while the list was open come back as null and are skipped.
        if (UUnitBase* Live = Entry.Get(); TypedTooltip::IsLive(Live))
        {
            Live->ClearAllEvents(this);
        }
    }
    UTooltipWidget::NativeDestruct();
}

bool UUnitListTooltip::GetUnits(TArray<UUnitBase*>& OutUnits) const
{
    // Whatever the caller had in the array is lost, and false means that no listed unit is left
    // alive.
    OutUnits.Empty();
    for (const TWeakObjectPtr<UUnitBase>& Entry : Units)
    {
        if (UUnitBase* Live = Entry.Get(); TypedTooltip::IsLive(Live))
        {
            OutUnits.Add(Live);
        }
    }
    return !OutUnits.IsEmpty();
}

int32 UUnitListTooltip::GetAvarageHealth(const TArray<UUnitBase*>& InUnits)
{
    // The result is the whole group's health as a percentage, not the mean of each unit's
    // percentage. Units at 30 of 40 and 10 of 160 give 40 of 200, which is 20, while averaging 75
    // and 6.25 would give about 40.
    int64 Current = 0;
    int64 Maximum = 0;
    for (const UUnitBase* Unit : InUnits)
    {
        if (!TypedTooltip::IsLive(Unit))
        {
            continue;
        }
        // The pool is chosen per unit, so a mixed list adds social stamina for some units and
        // health for others.
        const double Pool = Unit->UseSocialStamina ? Unit->SocialStamina : Unit->Health;
        // The running total is cut to a whole number after each unit: pools of 10.6 and 10.6 add
        // up to 20, not 21.
        Current = static_cast<int64>(static_cast<double>(Current) + Pool);
        Maximum = static_cast<int64>(static_cast<double>(Maximum) + Unit->GetPlaygroundStartingHealth());
    }
    // Covers an empty list, one without live units and starting values of zero, all of which would
    // divide by zero.
    if (Maximum <= 0)
    {
        return 0;
    }
    // The cast drops the fraction, so 2 of 3 gives 66.
    return static_cast<int32>(static_cast<double>(Current) / static_cast<double>(Maximum) * 100.0);
}

TArray<FResourceValue> UUnitListTooltip::GetUnitsUpkeep(const TArray<UUnitBase*>& InUnits)
{
    TArray<FResourceValue> Upkeep;
    for (const UUnitBase* Unit : InUnits)
    {
        // A unit that is gone or has no data adds no upkeep.
        const UUnitData* Data = TypedTooltip::IsLive(Unit) ? Unit->GetUnitData() : nullptr;
        if (!Data)
        {
            continue;
        }
        for (const FResourceValue& Cost : Data->UpkeepCost)
        {
            // Each resource gets one entry: costs of 3 and 4 from two units end as a single 7. The
            // pointer is used up before the next Add, which could move the array.
            FResourceValue* Merged = Upkeep.FindByPredicate([&](const FResourceValue& Entry) { return Entry.Resource == Cost.Resource; });
            if (!Merged)
            {
                // The first cost of a resource is copied as it stands; the clamping below applies
                // from the second one on.
                Upkeep.Add(Cost);
                continue;
            }
            // A large army's sum stays a number rather than wrapping round.
            const int64 Sum = static_cast<int64>(Merged->Value) + Cost.Value;
            // Adding in 64 bits leaves room to see the overflow: 2147483647 plus 1 is held at
            // 2147483647. The resource's own limit is applied after that.
            Merged->Value = static_cast<int32>(FMath::Clamp<int64>(Sum, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
            UResourceData::ClampResourceValue(*Merged);
        }
    }
    return Upkeep;
}

UUnitListTooltip* UUnitListTooltip::CreateUnitListTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UUnitListTooltip> WidgetClass,
                                                          FName ObjectName, const TArray<UUnitBase*>& InUnits, float InStartTime)
{
    // Tested before Make, which would otherwise already have put an empty tooltip on screen.
    if (InUnits.IsEmpty())
    {
        return nullptr;
    }
    // ObjectName serves unchanged as the ID, so the caller has to pass the same name to the
    // unhover method.
    UUnitListTooltip* Tooltip = TypedTooltip::Make<UUnitListTooltip>(Controller, WidgetClass, ObjectName, TypedTooltip::ECreation::Kept);
    if (!Tooltip)
    {
        return nullptr;
    }
    // Make has already added the tooltip to the viewport, so the units arrive after that but
    // before Setup. Display code that needs them has to run from Setup onwards.
    Tooltip->Units.Empty();
    for (UUnitBase* Unit : InUnits)
    {
        Tooltip->Units.Add(Unit);
    }
    // No custom object is passed, as there is no single one; the units are read back through
    // GetUnits.
    TypedTooltip::Setup(Tooltip, Controller, ObjectName, nullptr, InStartTime);
    return Tooltip;
}

void UUnitListTooltip::OnUnitListTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget,
                                              TSoftClassPtr<UUnitListTooltip> WidgetClass, FName ObjectName, TArray<UUnitBase*> InUnits,
                                              float InStartTime)
{
    if (AStrategyPlayerController* Controller = TypedTooltip::ControllerFor(Widget))
    {
        if (UUnitListTooltip* Tooltip = CreateUnitListTooltip(Controller, WidgetClass, ObjectName, InUnits, InStartTime))
        {
            // The ID is not written into the owner here, unlike for the unit tooltip; the leave
            // handler carries its own copy.
            TypedTooltip::Show(Controller, Widget, Tooltip);
        }
    }
}

void UUnitListTooltip::OnUnitListTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, FName ObjectName)
{
    TypedTooltip::Release(Widget, ObjectName);
}

void UUnitListTooltip::SetWidgetUnitListTooltip(UWidget* Widget, TSoftClassPtr<UUnitListTooltip> WidgetClass, TArray<UUnitBase*> InUnits,
                                                float InStartTime)
{
    // Bind tests the widget too, but its name is read for the ID before that.
    if (!IsValid(Widget))
    {
        return;
    }
    // A widget named ArmyRow gives ArmyRow_UnitList. Object names are unique only within their
    // outer, so two widgets of the same name share an ID and cannot both have a list open.
    const FName ID(Widget->GetName() + FString("_UnitList"));
    const TWeakObjectPtr<UWidget> WeakWidget(Widget);
    TArray<TWeakObjectPtr<UUnitBase>> WeakUnits;
    for (UUnitBase* Unit : InUnits)
    {
        // The handlers keep weak copies, because the raw pointers in InUnits could dangle by the
        // time of a hover.
        WeakUnits.Add(Unit);
    }
    TypedTooltip::Bind(
        Widget,
        [=](const FGeometry& Geometry, const FPointerEvent& Event) {
            // Units gone since the binding are left out; with none left the hover opens nothing.
            TArray<UUnitBase*> Live;
            for (const TWeakObjectPtr<UUnitBase>& Unit : WeakUnits)
            {
                if (Unit.IsValid())
                {
                    Live.Add(Unit.Get());
                }
            }
            OnUnitListTooltipHover(Geometry, Event, WeakWidget.Get(), WidgetClass, ID, Live, InStartTime);
        },
        [=](const FPointerEvent& Event) { OnUnitListTooltipUnhover(Event, WeakWidget.Get(), ID); });
}

// ---- Morale --------------------------------------------------------------------------------

UMoraleTooltip* UMoraleTooltip::CreateMoraleTooltip(AStrategyPlayerController* Controller, TSoftClassPtr<UMoraleTooltip> WidgetClass,
                                                    UUnitBase* InUnit, AConflictResolutionState* InConflictResolution, float InStartTime)
{
    // Both are needed, since the tooltip shows the unit's morale within this conflict.
    if (!TypedTooltip::IsLive(InUnit) || !TypedTooltip::IsLive(InConflictResolution))
    {
        return nullptr;
    }
    // One fixed ID for all units means a single morale tooltip at a time: while one is open, Make
    // returns null for another unit as well.
    static const FName ID("Morale");
    UMoraleTooltip* Tooltip = TypedTooltip::Make<UMoraleTooltip>(Controller, WidgetClass, ID);
    if (!Tooltip)
    {
        return nullptr;
    }
    // The type is copied at creation, so it stays readable even if the conflict goes away.
    Tooltip->ConflictResolutionType = InConflictResolution->Type;
    Tooltip->ConflictResolution = InConflictResolution;
    Tooltip->Unit = InUnit;
    // The conflict is the custom object here, not the unit as in the unit tooltip.
    TypedTooltip::Setup(Tooltip, Controller, ID, InConflictResolution, InStartTime);
    return Tooltip;
}

void UMoraleTooltip::OnMoraleTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget, TSoftClassPtr<UMoraleTooltip> WidgetClass,
                                          UUnitBase* InUnit, AConflictResolutionState* InConflictResolution, float InStartTime)
{
    if (AStrategyPlayerController* Controller = TypedTooltip::ControllerFor(Widget))
    {
        if (UMoraleTooltip* Tooltip = CreateMoraleTooltip(Controller, WidgetClass, InUnit, InConflictResolution, InStartTime))
        {
            TypedTooltip::Show(Controller, Widget, Tooltip);
        }
    }
}

void UMoraleTooltip::OnMoraleTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget)
{
    // Must match the name in CreateMoraleTooltip. Since it does not depend on the unit, leaving
    // still releases the tooltip after the unit is gone.
    TypedTooltip::Release(Widget, FName("Morale"));
}

void UMoraleTooltip::SetWidgetMoraleTooltip(UWidget* Widget, TSoftClassPtr<UMoraleTooltip> WidgetClass, UUnitBase* InUnit,
                                            AConflictResolutionState* InConflictResolution, float InStartTime)
{
    // Widget, unit and conflict can each end before the next hover, so all three are held weakly.
    const TWeakObjectPtr<UWidget> WeakWidget(Widget);
    const TWeakObjectPtr<UUnitBase> WeakUnit(InUnit);
    const TWeakObjectPtr<AConflictResolutionState> WeakConflict(InConflictResolution);
    TypedTooltip::Bind(
        Widget,
        [=](const FGeometry& Geometry, const FPointerEvent& Event) {
            // A unit or conflict that has gone arrives as null and CreateMoraleTooltip then opens
            // nothing.
            OnMoraleTooltipHover(Geometry, Event, WeakWidget.Get(), WidgetClass, WeakUnit.Get(), WeakConflict.Get(), InStartTime);
        },
        [=](const FPointerEvent& Event) { OnMoraleTooltipUnhover(Event, WeakWidget.Get()); });
}
