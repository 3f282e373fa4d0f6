/*
 * Fills panels with one widget per resource and keeps their amounts current. ResourceWidgets holds
 * an entry for each parent panel, with its widgets and separators. CreateList,
 * CreateListFromBuilding and CreateListFromValues store their source in members, bring the entry
 * in line through BuildList and end in UpdateList; CreateGrid fills its entry by itself and leaves
 * the source alone. The source is shared by all entries, so the latest of those three calls
 * decides what every later refresh shows. Amounts travel in hundredths, while a widget's Value
 * counts whole units. Entry indices hold only until an entry is removed.
 */
#include "Widgets/ResourceList.h"

#include "Characters/CharacterBase.h"
#include "Components/GridPanel.h"
#include "Components/PanelWidget.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "InputController.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Math/MathUtility.h"
#include "Misc/FatalError.h"
#include "Widgets/DetailWidgetFactory.h"
#include "Widgets/LocationTooltips.h"
#include "Widgets/ResourceWidget.h"
#include "Widgets/TooltipWidget.h"

namespace
{
// Whether a list of that filter looks after the resource's widgets; the others are the
// other half of a shared panel.
bool Manages(EResources Filter, const UResourceData* Resource)
{
    switch (Filter)
    {
    case EResources::NoResourcesWithFixedPrices:
        // An invalid resource falls to this half, so that exactly one of the two price filters
        // looks after its widget.
        return !IsValid(Resource) || !Resource->UseFixedPrice;
    case EResources::OnlyResourcesWithFixedPrices:
        return IsValid(Resource) && Resource->UseFixedPrice;
    case EResources::AllResources:
        break;
    }
    return true;
}

// Works on its own copy of the array. Invalid resources go under every filter, although Manages
// would accept them for two of the three.
TArray<UResourceData*> Filtered(TArray<UResourceData*> Resources, EResources Filter)
{
    Resources.RemoveAll([Filter](const UResourceData* Resource) { return !IsValid(Resource) || !Manages(Filter, Resource); });
    return Resources;
}

// Searches from the end, so the last of several entries wins: amounts of 500 and then 800 for one
// resource give 800. The result points into the caller's array and lasts only until that array
// changes. Null means no array or no entry.
const FResourceValue* LastEntryOf(const TArray<FResourceValue>* Amounts, const UResourceData* Resource)
{
    if (!Amounts)
    {
        return nullptr;
    }
    for (int32 Index = Amounts->Num() - 1; Index >= 0; --Index)
    {
        if ((*Amounts)[Index].Resource == Resource)
        {
            return &(*Amounts)[Index];
        }
    }
    return nullptr;
}

// A kept widget owning its value takes a new amount in hundredths.
void TakeAmount(UResourceWidget* Widget, int32 Amount)
{
    // Compares whole units: a widget at 12 ignores 1250, since 1250 / 100 is 12, while 1350 sets
    // Value to 13 and FloatValue to 13.5. Widgets that do not own their value are left to
    // RefreshWidget.
    if (Widget->UpdateValueInternally && Amount / 100 != Widget->Value)
    {
        Widget->ChangeValue(Amount / 100, static_cast<float>(Amount) * 0.01f, true);
    }
}

// Null if the panel's player is not an AInputController; CreateResourceWidget then makes no
// widgets, and the list can only keep those it has.
AInputController* OwningInputController(const UPanelWidget* Parent)
{
    AInputController* Controller = Cast<AInputController>(Parent->GetOwningPlayer());
    return IsValid(Controller) ? Controller : nullptr;
}

// Production is halted when a building that makes the resource makes none of it today.
bool HasProducerOf(const ALocationBase* Location, UResourceData* Resource)
{
    TArray<UProfessionData*> Producers, Users;
    Location->GetResourceBuildings(Resource, Producers, Users, true, true, false);
    return !Producers.IsEmpty();
}
} // namespace

// Resources that compare equal keep their incoming order. The comparison dereferences both sides,
// so nulls must be gone before the call.
void UResourceList::SortResources(TArray<UResourceData*>& InOutResources)
{
    InOutResources.StableSort([](const UResourceData* A, const UResourceData* B) { return UResourceData::SortsBefore(*A, *B); });
}

int32 UResourceList::FindOrAddWidgetsList(UPanelWidget* Parent)
{
    // Drops one entry whose panel no longer exists. This comes before the search because a removal
    // shifts the indices of later entries, and the index returned below must stay right.
    DestroyList(nullptr);
    const int32 Found = ResourceWidgets.IndexOfByPredicate([Parent](const FResourceWidgetsList& Entry) { return Entry.Parent.Get() == Parent; });
    if (Found != INDEX_NONE)
    {
        return Found;
    }
    FResourceWidgetsList Entry;
    Entry.Parent = Parent;
    return ResourceWidgets.Add(Entry);
}

// Makes a widget and fills its fields before OnSetup and OnUpdate run, so both events can read
// them. The controller may hand out a pooled widget, which is why fields are written even when the
// input is empty. Returns null without a class, controller or valid resource.
UResourceWidget* UResourceList::CreateResourceWidget(AInputController* Controller, UPanelWidget* Parent, UClass* WidgetClass, UResourceData* InResource,
                                                     const FWidgetInputs& Inputs, int32 InitialAmount, bool InSending, bool InDisableAppraise,
                                                     bool InUseOtherResource)
{
    if (!WidgetClass || !IsValid(InResource) || !IsValid(Controller))
    {
        return nullptr;
    }
    auto* Widget = Cast<UResourceWidget>(Controller->CreateWidget(WidgetClass));
    if (!Widget)
    {
        return nullptr;
    }
    // BuildList passes no parent and places the widget later, in sorted order; CreateGrid has it
    // added here.
    if (Parent)
    {
        Parent->AddChild(Widget);
    }
    Widget->Resource = InResource;
    Widget->Profession = Inputs.Profession;
    Widget->Overseer = Inputs.Overseer;
    Widget->Family = Inputs.Family;
    Widget->OtherFamily = Inputs.OtherFamily;
    Widget->Population = Inputs.Population;
    Widget->Sending = InSending;
    Widget->DisableAppraise = InDisableAppraise;
    Widget->UseOtherResource = InUseOtherResource;
    // Starts on whole units: 1250 gives a Value of 12 and a FloatValue of 12.0. The previous value
    // is set equal, so a new widget shows no change.
    Widget->Value = InitialAmount / 100;
    Widget->FloatValue = static_cast<float>(Widget->Value);
    Widget->PreviousFloatValue = Widget->FloatValue;
    Widget->ListWidget = this;
    Widget->OnSetup();
    Widget->OnUpdate();
    return Widget;
}

// Removes just this list's handlers; live bindings of other objects stay.
void UResourceList::Unbind(UResourceWidget* Widget)
{
    Widget->OnValueChanged.RemoveAll(this);
    Widget->OnValueChanged.RemoveDeadBindings();
    Widget->OnClickCustom.RemoveAll(this);
    Widget->OnClickCustom.RemoveDeadBindings();
}

// Adding uniquely makes a repeated call harmless: each change or click still reaches the list
// once.
void UResourceList::Bind(UResourceWidget* Widget)
{
    Widget->OnValueChanged.AddUniqueDynamic(this, &UResourceList::OnInternalValueChanged);
    Widget->OnClickCustom.AddUniqueDynamic(this, &UResourceList::OnCustomClick);
}

// Detaches a widget from the location, the list's handlers and its panel. The pointer stays in the
// entry's array, so the caller must remove it there.
void UResourceList::DropWidget(UResourceWidget* Widget, ALocationBase* InLocation)
{
    if (!IsValid(Widget))
    {
        return;
    }
    if (IsValid(InLocation))
    {
        InLocation->UnbindCharacterEvents(Widget);
    }
    // Unbound before it leaves the panel: a widget that returns to the controller's pool must not
    // carry this list's handlers to its next user.
    Unbind(Widget);
    Widget->RemoveFromParent();
}

// Brings one entry in line with InResources: drops widgets no longer wanted, then either rebuilds
// the order or, if nothing moved, updates amounts in place. EntryIndex must be valid and its panel
// alive. Inputs reach newly made widgets only; kept ones hold what they were created with.
// InResources is a copy because it gets sorted here.
bool UResourceList::BuildList(int32 EntryIndex, TArray<UResourceData*> InResources, const FWidgetInputs& Inputs, AInputController* Controller,
                              UClass* WidgetClass, ALocationBase* InLocation, EResources Filter, const TArray<FResourceValue>* Amounts)
{
    UPanelWidget* Parent = ResourceWidgets[EntryIndex].Parent.Get();
    {
        TArray<UResourceWidget*>& Widgets = ResourceWidgets[EntryIndex].Widgets;
        // Runs backwards so that RemoveAt does not shift widgets still to be visited.
        for (int32 Index = Widgets.Num() - 1; Index >= 0; --Index)
        {
            UResourceWidget* Widget = Widgets[Index];
            // Widgets of the other filter half are kept whatever InResources says. Invalid widgets
            // fall through and are removed, so the code below can dereference each one left.
            if (IsValid(Widget) && (!Manages(Filter, Widget->Resource) || InResources.Contains(Widget->Resource)))
            {
                continue;
            }
            DropWidget(Widget, InLocation);
            Widgets.RemoveAt(Index);
        }
    }
    SortResources(InResources);
    TArray<UResourceWidget*> Managed = ResourceWidgets[EntryIndex].Widgets.FilterByPredicate(
        [Filter](const UResourceWidget* Widget) { return Manages(Filter, Widget->Resource); });
    // The counts are compared first, which keeps the index into InResources in range. Kept widgets
    // A, C against wanted A, B, C differ in number and force a rebuild; A, B against A, B skips it
    // and leaves the panel untouched.
    const bool SameOrder = Managed.Num() == InResources.Num() && [&] {
        for (int32 Index = 0; Index < Managed.Num(); ++Index)
        {
            if (Managed[Index]->Resource != InResources[Index])
            {
                return false;
            }
        }
        return true;
    }();

    if (!SameOrder)
    {
        // New widgets are made while the kept ones still stand in the panel: a kept widget
        // taken out goes back to the controller's pool and could be handed out again.
        for (UResourceData* Resource : InResources)
        {
            if (Managed.ContainsByPredicate([Resource](const UResourceWidget* Widget) { return Widget->Resource == Resource; }))
            {
                continue;
            }
            // Without an entry the new widget starts at 0. Lists that pass no Amounts rely on the
            // UpdateList that follows to bring in the figures.
            const FResourceValue* Entry = LastEntryOf(Amounts, Resource);
            if (UResourceWidget* Widget = CreateResourceWidget(Controller, nullptr, WidgetClass, Resource, Inputs, Entry ? Entry->Value : 0,
                                                               MarkWidgetsAsSending, DisableTradeAppraise, false))
            {
                ResourceWidgets[EntryIndex].Widgets.Add(Widget);
                Managed.Add(Widget);
            }
        }
        // Separators of this half are all made anew, as the borders between groups may have moved.
        // Those of the other filter stay.
        FResourceWidgetsList& List = ResourceWidgets[EntryIndex];
        for (int32 Index = List.Separators.Num() - 1; Index >= 0; --Index)
        {
            if (List.Separators[Index].Filter == Filter)
            {
                if (IsValid(List.Separators[Index].Widget))
                {
                    List.Separators[Index].Widget->RemoveFromParent();
                }
                List.Separators.RemoveAt(Index);
            }
        }
        // AddChild appends at the end, so this half's widgets must all leave the panel before they
        // are added back in order.
        for (UResourceWidget* Widget : Managed)
        {
            Widget->RemoveFromParent();
        }
        UClass* SeparatorClass = DetailWidgets::ResolveClass(SeperatorWidgetClass, UUserWidget::StaticClass());
        TArray<UResourceWidget*> Ordered;
        const UResourceData* Previous = nullptr;
        for (UResourceData* Resource : InResources)
        {
            UResourceWidget* const* Found = Managed.FindByPredicate([Resource](const UResourceWidget* Widget) { return Widget->Resource == Resource; });
            // Happens when the widget could not be created. Previous is not moved on, so a
            // resource that is not shown cannot cause a separator.
            if (!Found)
            {
                continue;
            }
            // A separator goes before a resource whose group differs from the last one shown,
            // never before the first. Groups 1, 1, 2 get one separator, ahead of the third widget.
            if (SeparatorClass && Previous && Previous->ResourceGroup != Resource->ResourceGroup)
            {
                if (UUserWidget* Separator = ::CreateWidget(Controller, SeparatorClass))
                {
                    Parent->AddChild(Separator);
                    List.Separators.Add({Separator, Filter});
                }
            }
            Previous = Resource;
            UResourceWidget* Widget = *Found;
            Parent->AddChild(Widget);
            Ordered.Add(Widget);
            // Taking a widget out of its panel drops the list's bindings with its layout.
            Bind(Widget);
            // New widgets hold their amount already.
            const FResourceValue* Entry = LastEntryOf(Amounts, Resource);
            // On this path a kept widget that owns its value goes to 0 when it has no entry, also
            // when Amounts is null. The handlers are bound by now, so the change is reported
            // through the list.
            TakeAmount(Widget, Entry ? Entry->Value : 0);
            // Tooltips need a population centre; for other locations, or none, the cast gives null
            // and the widget gets no tooltip here.
            APopulationCenter* Centre = Cast<APopulationCenter>(InLocation);
            if (!TooltipClass.IsNull() && IsValid(Centre))
            {
                UResourceTooltip::SetWidgetResourceTooltip(Widget, TooltipClass, Resource, Centre, 0.f, 0.5f, nullptr, NAME_None);
            }
        }
        // The kept widgets of the other half stay where they are; this half's take the order.
        List.Widgets.RemoveAll([&Ordered](UResourceWidget* Widget) { return Ordered.Contains(Widget); });
        // Matches the panel, where this half was appended too: N1, F1, F2 with an order of N1, N2
        // becomes F1, F2, N1, N2.
        List.Widgets.Append(Ordered);
        return !List.Widgets.IsEmpty();
    }
    // The order already fits, so only amounts change. A widget without an entry keeps its value.
    if (Amounts)
    {
        for (UResourceWidget* Widget : Managed)
        {
            if (const FResourceValue* Entry = LastEntryOf(Amounts, Widget->Resource))
            {
                TakeAmount(Widget, Entry->Value);
            }
        }
    }
    // Counts the whole entry, so this is also true when just the other half has widgets.
    return !ResourceWidgets[EntryIndex].Widgets.IsEmpty();
}

// Lists a location's resources. Two calls on the same panel, one for each price filter, fill it in
// halves that leave each other's widgets alone. False means either unusable arguments, with
// nothing changed, or an entry that ended up empty, with the source already switched.
bool UResourceList::CreateList(UPanelWidget* Parent, TSoftClassPtr<UResourceWidget> WidgetClass, ALocationBase* InLocation, bool ShowAllResources,
                               bool CalculateProductionAndConsumption, bool CalculateResourcesInCaravans, bool UseLocationProducedList,
                               EResources ResourceTypes)
{
    if (!IsValid(InLocation) || !IsValid(Parent) || WidgetClass.IsNull())
    {
        return false;
    }
    TArray<UResourceData*> Resources;
    if (UseLocationProducedList)
    {
        for (const TPair<UResourceData*, TWeakObjectPtr<UProfessionData>>& Pair : InLocation->ResourceToBuilding)
        {
            Resources.Add(Pair.Key);
        }
    }
    else
    {
        InLocation->GetResources(Resources, false, ShowAllResources);
    }
    Resources = Filtered(Resources, ResourceTypes);
    // A new location clears every panel, not just Parent. It must happen before Location is
    // replaced, because ClearEntry unbinds the widgets' character events from the old one. After a
    // building or values list Location is null, so that switch clears everything as well.
    if (InLocation != Location.Get())
    {
        DestroyAllLists();
    }
    Location = InLocation;
    Building = nullptr;
    // With the values emptied, a location that later disappears makes RefreshWidget show 0 rather
    // than figures from an earlier list.
    ValuesList.Empty();
    ShouldCalculateProductionAndConsumption = CalculateProductionAndConsumption;
    ShouldCalculateResourcesInCaravans = CalculateResourcesInCaravans;
    ShouldUseLocationProducedList = UseLocationProducedList;
    const int32 Entry = FindOrAddWidgetsList(Parent);
    UClass* Class = DetailWidgets::ResolveClass(WidgetClass, UResourceWidget::StaticClass());
    if (!BuildList(Entry, Resources, FWidgetInputs(), InLocation->StrategyController.Get(), Class, InLocation, ResourceTypes, nullptr))
    {
        return false;
    }
    UpdateList();
    return true;
}

// Lists what GetCurrentProductionResources puts in ValuesList. The amounts are those read at this
// moment; UpdateList shows them again but does not ask the building anew.
bool UResourceList::CreateListFromBuilding(UPanelWidget* Parent, TSoftClassPtr<UResourceWidget> WidgetClass, UProfessionData* BuildingData,
                                           UCharacterBase* InOverseer, int32 InPopulation, bool CalculateProductionAndConsumption,
                                           bool CalculateResourcesInCaravans)
{
    if (!IsValid(BuildingData) || !IsValid(BuildingData->CachedLocation.Get()) || !IsValid(Parent) || WidgetClass.IsNull())
    {
        return false;
    }
    ALocationBase* BuildingLocation = BuildingData->CachedLocation.Get();
    ValuesList.Empty();
    Building = BuildingData;
    Overseer = InOverseer;
    Population = InPopulation;
    // Cleared although the building has a location, because RefreshWidget would otherwise show
    // that location's stock in place of ValuesList. BuildingLocation is handed to BuildList
    // directly, for unbinding events and for tooltips.
    Location = nullptr;
    ShouldCalculateProductionAndConsumption = CalculateProductionAndConsumption;
    ShouldCalculateResourcesInCaravans = CalculateResourcesInCaravans;
    ShouldUseLocationProducedList = false;
    // While the building is updating, ValuesList stays empty. No resource is then wanted,
    // BuildList drops the panel's widgets and the method returns false.
    if (!BuildingData->IsUpdating)
    {
        TArray<FResourceValue> Requirements;
        BuildingData->GetCurrentProductionResources(ValuesList, Requirements, Population, nullptr);
    }
    TArray<UResourceData*> Resources;
    for (const FResourceValue& Entry : ValuesList)
    {
        if (Entry.Resource)
        {
            // Several entries for one resource share one widget, which shows the last entry's
            // amount.
            Resources.AddUnique(Entry.Resource);
        }
    }
    FWidgetInputs Inputs;
    Inputs.Profession = BuildingData;
    Inputs.Overseer = InOverseer;
    Inputs.Population = Population;
    const int32 Entry = FindOrAddWidgetsList(Parent);
    UClass* Class = DetailWidgets::ResolveClass(WidgetClass, UResourceWidget::StaticClass());
    if (!BuildList(Entry, Resources, Inputs, BuildingLocation->StrategyController.Get(), Class, BuildingLocation, EResources::AllResources, nullptr))
    {
        return false;
    }
    UpdateList();
    return true;
}

// Shows fixed amounts, given in hundredths. They are stored for RefreshWidget and also passed to
// BuildList, so widgets that own their value receive them too. There is no location, so balance,
// caravan figures and the halted mark stay at zero or false.
bool UResourceList::CreateListFromValues(UPanelWidget* Parent, TSoftClassPtr<UResourceWidget> WidgetClass, TArray<FResourceValue> Values,
                                         UCharacterBase* InOverseer, UFamilyBase* InFamily, UFamilyBase* InOtherFamily)
{
    if (!IsValid(Parent) || WidgetClass.IsNull())
    {
        return false;
    }
    Building = nullptr;
    Location = nullptr;
    ValuesList = Values;
    Overseer = InOverseer;
    Family = InFamily;
    OtherFamily = InOtherFamily;
    ShouldCalculateProductionAndConsumption = false;
    ShouldCalculateResourcesInCaravans = false;
    ShouldUseLocationProducedList = false;
    TArray<UResourceData*> Resources;
    for (const FResourceValue& Entry : Values)
    {
        if (Entry.Resource)
        {
            Resources.AddUnique(Entry.Resource);
        }
    }
    FWidgetInputs Inputs;
    Inputs.Overseer = InOverseer;
    Inputs.Family = InFamily;
    Inputs.OtherFamily = InOtherFamily;
    // Not a parameter here: this is whatever the last building list stored.
    Inputs.Population = Population;
    const int32 Entry = FindOrAddWidgetsList(Parent);
    UClass* Class = DetailWidgets::ResolveClass(WidgetClass, UResourceWidget::StaticClass());
    if (!BuildList(Entry, Resources, Inputs, OwningInputController(Parent), Class, nullptr, EResources::AllResources, &ValuesList))
    {
        return false;
    }
    UpdateList();
    return true;
}

// Lays out all loaded resources in a grid. Widgets already present keep their cell and value, and
// only missing ones are created. A row count below one is refused, as it divides the number of
// resources below.
bool UResourceList::CreateGrid(UPanelWidget* Parent, TSoftClassPtr<UResourceWidget> WidgetClass, int32 Rows, bool InUseOtherResource)
{
    if (!IsValid(Parent) || WidgetClass.IsNull() || Rows < 1)
    {
        return false;
    }
    TArray<UResourceData*> Resources;
    UTessaron_AssetManager::GetAllLoadedResources(Resources);
    Resources.RemoveAll([](const UResourceData* Resource) { return !IsValid(Resource); });
    AInputController* Controller = OwningInputController(Parent);
    const int32 EntryIndex = FindOrAddWidgetsList(Parent);
    TArray<UResourceWidget*>& Widgets = ResourceWidgets[EntryIndex].Widgets;
    for (int32 Index = Widgets.Num() - 1; Index >= 0; --Index)
    {
        if (!IsValid(Widgets[Index]) || !Resources.Contains(Widgets[Index]->Resource))
        {
            DropWidget(Widgets[Index], nullptr);
            Widgets.RemoveAt(Index);
        }
    }
    SortResources(Resources);
    UClass* Class = DetailWidgets::ResolveClass(WidgetClass, UResourceWidget::StaticClass());
    // More rows than resources would give no column at all.
    const int32 Columns = FMath::Max(1, Resources.Num() / Rows);
    // Cells follow the position in the full sorted array, so skipping an existing widget leaves
    // its cell alone. Ten resources in 3 rows give 3 columns; index 5 lands in column 2, row 1,
    // and index 9 in column 0 of a fourth row.
    for (int32 Index = 0; Index < Resources.Num(); ++Index)
    {
        UResourceData* Resource = Resources[Index];
        if (Widgets.ContainsByPredicate([Resource](const UResourceWidget* Widget) { return Widget->Resource == Resource; }))
        {
            continue;
        }
        FWidgetInputs Inputs;
        Inputs.Population = -1;
        UResourceWidget* Widget = CreateResourceWidget(Controller, Parent, Class, Resource, Inputs, 0, false, false, InUseOtherResource);
        if (!Widget)
        {
            continue;
        }
        // The slot has this type only when Parent is a grid panel; in other panels widgets stand
        // in the order they were added.
        if (UGridSlot* GridSlot = Cast<UGridSlot>(Widget->Slot))
        {
            GridSlot->SetColumn(Index % Columns);
            GridSlot->SetRow(Index / Columns);
        }
        Widgets.Add(Widget);
    }
    return !Widgets.IsEmpty();
}

// Pushes current figures into one widget. Widgets that own their value are merely redrawn. The
// others take the stock of a live location or, without one, the last matching entry of ValuesList.
void UResourceList::RefreshWidget(UResourceWidget* Widget, ALocationBase* InLocation) const
{
    Widget->DisableAppraise = DisableTradeAppraise;
    if (Widget->UpdateValueInternally)
    {
        Widget->OnUpdate();
        return;
    }
    UResourceData* Resource = Widget->Resource;
    int32 Amount = 0;
    float Figures[5] = {0.f, 0.f, 0.f, 0.f, 0.f}; // balance, production, consumption, taxes, taxes received
    int32 InCaravans = 0;
    bool IsHalted = false;
    if (InLocation)
    {
        UFamilyBase* Owner = InLocation->OwnerFamilyBase.Get();
        // Without an owner there is no balance to ask for, so the widget keeps the figures it last
        // showed.
        if (!IsValid(Owner))
        {
            return;
        }
        if (!Resource)
        {
            LowLevelFatalError("Null resource! Callstack:\n%s", *FFatalError::GetCallstack());
        }
        if (ShouldCalculateProductionAndConsumption)
        {
            // The first five results line up with Figures and are turned from hundredths into
            // units, 1250 into 12.5. The remaining four are not used here.
            int32 Flows[9] = {};
            Owner->CalculateCompleteBalance(Resource, Flows[0], Flows[1], Flows[2], Flows[3], Flows[4], Flows[5], Flows[6], Flows[7], Flows[8]);
            for (int32 Index = 0; Index < 5; ++Index)
            {
                Figures[Index] = static_cast<float>(Flows[Index]) * 0.01f;
            }
            // The building search runs only when production is zero, since the left side is tested
            // first.
            IsHalted = Flows[1] == 0 && HasProducerOf(InLocation, Resource);
        }
        const UTessaron_GameInstance* Instance = InLocation->GameInstance.Get();
        if (ShouldCalculateResourcesInCaravans && Instance)
        {
            InCaravans = Instance->GetResourceInCaravans(Owner, Resource);
        }
        // The resource's Index is its position in the location's stock array. A mismatch stops the
        // program here, with both numbers in the message, instead of reading past the array.
        if (!InLocation->Resources.IsValidIndex(Resource->Index))
        {
            LowLevelFatalError("Resource %s with index of %d does not have valid index in resource array of %d", *Resource->GetTitle().ToString(),
                               Resource->Index, InLocation->Resources.Num());
        }
        const FResourceValue& Stock = InLocation->Resources[Resource->Index];
        // The slot must really hold this resource; otherwise the amount counts as 0.
        Amount = Stock.Resource == Resource ? Stock.Value : 0;
    }
    else if (const FResourceValue* Entry = LastEntryOf(&ValuesList, Resource))
    {
        Amount = Entry->Value;
    }
    Widget->ApplyDisplayedValues(Amount, Population, Overseer.Get(), Figures[0], Figures[1], Figures[2], InCaravans, Figures[3], Figures[4], IsHalted);
    // ApplyDisplayedValues returns early when no figure changed, so this call lets a new
    // DisableAppraise show even then.
    Widget->OnUpdate();
}

// Refreshes the widgets of every panel, not only the one built last.
void UResourceList::UpdateList()
{
    ALocationBase* Live = IsValid(Location.Get()) ? Location.Get() : nullptr;
    for (FResourceWidgetsList& Entry : ResourceWidgets)
    {
        // Goes through a copy because an OnUpdate handler may call RemoveFromList, which changes
        // Entry.Widgets during the loop.
        for (UResourceWidget* Widget : TArray<UResourceWidget*>(Entry.Widgets))
        {
            if (IsValid(Widget))
            {
                RefreshWidget(Widget, Live);
            }
        }
    }
}

// Sets widgets that own their value in every panel; resources not named in Values keep theirs.
// Unlike TakeAmount it drops the fraction: 1250 gives 12 and 12.0. If a resource comes twice, the
// later entry stands at the end.
void UResourceList::UpdateFromValues(TArray<FResourceValue> Values)
{
    for (const FResourceValue& Entry : Values)
    {
        for (FResourceWidgetsList& List : ResourceWidgets)
        {
            for (UResourceWidget* Widget : List.Widgets)
            {
                if (IsValid(Widget) && Widget->UpdateValueInternally && Widget->Resource == Entry.Resource && Widget->Value != Entry.Value / 100)
                {
                    Widget->ChangeValue(Entry.Value / 100, static_cast<float>(Entry.Value / 100), true);
                }
            }
        }
    }
}

// InValue is in whole units and replaces the value rather than adding to it. With Toggle, a value
// below 1 becomes InValue and a higher one becomes 0, so repeated calls with 5 go 0, 5, 0. Only
// the first widget found is touched, and a resource without a widget is ignored.
void UResourceList::AddResource(UResourceData* InResource, int32 InValue, bool Toggle)
{
    for (FResourceWidgetsList& List : ResourceWidgets)
    {
        for (UResourceWidget* Widget : List.Widgets)
        {
            if (!IsValid(Widget) || Widget->Resource != InResource)
            {
                continue;
            }
            if (!Toggle)
            {
                if (Widget->UpdateValueInternally && InValue != Widget->Value)
                {
                    Widget->ChangeValue(InValue, static_cast<float>(InValue), false);
                }
            }
            else if (Widget->Value < 1)
            {
                // No check of UpdateValueInternally is needed here, as SetValue makes it itself.
                Widget->SetValue(InValue);
            }
            else if (Widget->UpdateValueInternally)
            {
                Widget->ChangeValue(0, 0.f, false);
            }
            return;
        }
    }
}

// Unlike AddResource this reaches each matching widget in every panel. SetValue skips those that
// do not own their value or already have it.
void UResourceList::SetInternalValuesForResource(UResourceData* InResource, int32 InValue)
{
    for (FResourceWidgetsList& List : ResourceWidgets)
    {
        for (UResourceWidget* Widget : List.Widgets)
        {
            if (IsValid(Widget) && Widget->Resource == InResource)
            {
                Widget->SetValue(InValue);
            }
        }
    }
}

// Returns the widgets' whole units as hundredths, divided and rounded down: 7 by 2 gives 350, 10
// by 3 gives 333. A divisor below 1 gives an empty array. A resource shown in two panels appears
// twice.
TArray<FResourceValue> UResourceList::GetValues(bool OnlyNonZeroValues, int32 DivideBy) const
{
    TArray<FResourceValue> Out;
    if (DivideBy < 1)
    {
        return Out;
    }
    for (const FResourceWidgetsList& List : ResourceWidgets)
    {
        for (const UResourceWidget* Widget : List.Widgets)
        {
            if (!IsValid(Widget) || (OnlyNonZeroValues && Widget->Value == 0))
            {
                continue;
            }
            FResourceValue Entry;
            Entry.Resource = Widget->Resource;
            Entry.Value = FMath::FloorToInt(static_cast<float>(Widget->Value) / static_cast<float>(DivideBy) * 100.f);
            UResourceData::ClampResourceValue(Entry);
            Out.Add(Entry);
        }
    }
    return Out;
}

void UResourceList::EnableSelection(bool InSelection)
{
    for (FResourceWidgetsList& List : ResourceWidgets)
    {
        for (UResourceWidget* Widget : List.Widgets)
        {
            if (IsValid(Widget))
            {
                Widget->EnableSelection(InSelection);
            }
        }
    }
    // Sent on each call, even if no widget changed its state.
    OnSelectionEnabled.Broadcast(InSelection);
}

// Takes the widget out of its entry and unbinds it, but leaves it in the panel; closing it is up
// to the caller. False means no entry holds it, which lets RemoveFromList ignore a second call.
bool UResourceList::ForgetWidget(UResourceWidget* Widget)
{
    for (FResourceWidgetsList& List : ResourceWidgets)
    {
        if (List.Widgets.Remove(Widget) > 0)
        {
            Unbind(Widget);
            return true;
        }
    }
    return false;
}

// Removing the entry moves later ones down by one, so indices taken before this call are no longer
// valid. InLocation may be null; then no character events are unbound.
void UResourceList::ClearEntry(int32 EntryIndex, ALocationBase* InLocation)
{
    FResourceWidgetsList& List = ResourceWidgets[EntryIndex];
    for (UResourceWidget* Widget : List.Widgets)
    {
        DropWidget(Widget, InLocation);
    }
    for (const FResourceSeparator& Separator : List.Separators)
    {
        if (IsValid(Separator.Widget))
        {
            Separator.Widget->RemoveFromParent();
        }
    }
    ResourceWidgets.RemoveAt(EntryIndex);
}

// With a null Parent this looks for an entry whose panel is gone. At most one entry is removed per
// call.
void UResourceList::DestroyList(UPanelWidget* Parent)
{
    const int32 Found = ResourceWidgets.IndexOfByPredicate([Parent](const FResourceWidgetsList& Entry) {
        return Parent ? Entry.Parent.Get() == Parent : !IsValid(Entry.Parent.Get());
    });
    if (Found != INDEX_NONE)
    {
        ClearEntry(Found, Location.Get());
    }
}

void UResourceList::DestroyAllLists()
{
    // Each pass removes entry 0 and the rest move up, so the loop ends when none is left.
    while (!ResourceWidgets.IsEmpty())
    {
        ClearEntry(0, Location.Get());
    }
}

// Passes a widget's change on, so listeners subscribe once to the list instead of to widgets that
// come and go.
void UResourceList::OnInternalValueChanged_Implementation(UResourceData* Resource, int32 Value)
{
    OnValueChanged.Broadcast(Resource, Value);
}

void UResourceList::OnCustomClick(UResourceData* InResource, FName InData)
{
    OnResourceCustomClick.Broadcast(InResource, InData);
}

void UResourceList::NativeDestruct()
{
    UTooltipWidget::ClearWidgetTooltip(this, NAME_None);
    // Done before the base teardown, so that no widget returning to the pool is still bound to
    // this list.
    DestroyAllLists();
    UUserWidget::NativeDestruct();
}
