/*
 * Shows professions as detail widgets and keeps those widgets in step with the data through
 * delegates. A widget is created through the static factory, which attaches it and then binds it
 * in SetupBuildingWidget; value changes afterwards arrive at Update and end in the overridable
 * OnUpdate. The list reconciles its widgets with a requested set instead of rebuilding them, and
 * forwards changes of its professions as one broadcast. The helper widget at the end holds a pair
 * of buildings and a pair of characters for comparison by its hooks.
 */
#include "Widgets/BuildingDetailsWidget.h"

#include "Characters/CharacterBase.h"
#include "Components/PanelWidget.h"
#include "Locations/BuildingBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Widgets/DetailWidgetFactory.h"
#include "Widgets/TooltipWidget.h"

namespace
{
// The profession is dereferenced unchecked, so callers must validate it first. A missing location
// or a controller of another class gives null.
AStrategyPlayerController* ControllerOfLocation(const UProfessionData* Profession)
{
    const ALocationBase* Location = Profession->CachedLocation.Get();
    return IsValid(Location) ? Cast<AStrategyPlayerController>(Location->StrategyController.Get()) : nullptr;
}
} // namespace

UBuildingDetailsWidget* UBuildingDetailsWidget::CreateBuildingDetailsWidget(UPanelWidget* Parent, TSoftClassPtr<UBuildingDetailsWidget> WidgetClass,
                                                                            UProfessionData* InBuilding)
{
    // The location is required because the controller that creates the widget is taken from it.
    if (!IsValid(Parent) || WidgetClass.IsNull() || !IsValid(InBuilding) || !IsValid(InBuilding->CachedLocation.Get()))
    {
        return nullptr;
    }
    AInputController* Controller = InBuilding->CachedLocation->StrategyController.Get();
    if (!IsValid(Controller))
    {
        return nullptr;
    }
    UClass* Class = DetailWidgets::ResolveClass(WidgetClass, StaticClass());
    auto* Widget = Class ? Cast<UBuildingDetailsWidget>(DetailWidgets::MakeKept(Controller, Class, StaticClass())) : nullptr;
    if (!Widget)
    {
        return nullptr;
    }
    // The widget is in its panel before setup runs, so OnSetup and OnUpdate can rely on having a
    // parent.
    Parent->AddChild(Widget);
    Widget->SetupBuildingWidget(InBuilding);
    return Widget;
}

void UBuildingDetailsWidget::SetupBuildingWidget(UProfessionData* InBuilding)
{
    if (!IsValid(InBuilding))
    {
        return;
    }
    Building = InBuilding->BuildingBase;
    BuildingData = InBuilding;
    StrategyController = ControllerOfLocation(InBuilding);
    // AddDynamic expects that the same function is not bound already, so this setup should run
    // once per widget. Use SetProfession to show another profession later.
    InBuilding->ValuesChanged.AddDynamic(this, &UBuildingDetailsWidget::Update);
    if (ATessaron_GameState* State = InBuilding->Tessaron_GameState.Get())
    {
        State->PopulationDragged.AddDynamic(this, &UBuildingDetailsWidget::OnPopulationDragged);
    }
    OnSetup();
    OnUpdate();
}

void UBuildingDetailsWidget::SetProfession(UProfessionData* InProfession)
{
    if (InProfession == BuildingData.Get())
    {
        return;
    }
    if (UProfessionData* Previous = BuildingData.Get(); IsValid(Previous))
    {
        // Without this the widget would keep refreshing on changes of the profession it no longer
        // shows, and returning to that profession would bind Update twice.
        Previous->ValuesChanged.RemoveAll(this);
    }
    BuildingData = InProfession;
    if (IsValid(InProfession))
    {
        StrategyController = ControllerOfLocation(InProfession);
        InProfession->ValuesChanged.AddDynamic(this, &UBuildingDetailsWidget::Update);
    }
    // Also runs for a null profession, so OnUpdate overrides must cope with empty BuildingData.
    OnUpdate();
}

void UBuildingDetailsWidget::SetHoveredCharacter(UCharacterBase* InCharacter)
{
    OnCharacterHover(InCharacter);
}

void UBuildingDetailsWidget::Click(int32 InIndex)
{
    // Listeners receive the index passed in by the caller, not the widget's own Index field.
    OnClick.Broadcast(InIndex);
}

void UBuildingDetailsWidget::Update()
{
    OnUpdate();
}

void UBuildingDetailsWidget::OnSetup_Implementation() {}
void UBuildingDetailsWidget::OnUpdate_Implementation() {}
void UBuildingDetailsWidget::OnCharacterHover_Implementation(UCharacterBase* HoveredCharacter) {}
void UBuildingDetailsWidget::OnPopulationDragged_Implementation(UProfessionData* InProfession, bool InStarted) {}

void UBuildingDetailsWidget::NativeDestruct()
{
    UUserWidget::NativeDestruct();
    UTooltipWidget::ClearWidgetTooltip(this, NAME_None);
    if (UProfessionData* Profession = BuildingData.Get(); IsValid(Profession))
    {
        // The game state is reached through the profession, the same way SetupBuildingWidget found
        // it when binding.
        if (ATessaron_GameState* State = Profession->Tessaron_GameState.Get(); IsValid(State))
        {
            State->ClearAllEvents(this);
        }
        Profession->ClearAllEvents(this);
    }
}

// Reuses widgets whose profession is still wanted, drops the others and appends new ones. With A,
// B, C shown and D, C requested, B and A are removed and D is added, giving C at index 0 and D at
// index 1; the order follows the existing widgets, not the request.
bool UBuildingDetailsList::CreateList(UPanelWidget* Parent, TSoftClassPtr<UBuildingDetailsWidget> WidgetClass, TArray<UProfessionData*> InBuildings,
                                      TArray<UBuildingDetailsWidget*>& OutBuildingWidgets, bool IgnoreUnbuilt)
{
    // Emptied before the checks, so a failed call leaves the caller with an empty array rather
    // than old widgets.
    OutBuildingWidgets.Empty();
    if (!IsValid(Parent) || WidgetClass.IsNull())
    {
        return false;
    }
    if (IgnoreUnbuilt)
    {
        // InBuildings was passed by value, so this filtering does not alter the caller's array.
        InBuildings.RemoveAll([](const UProfessionData* Profession) { return !IsValid(Profession) || Profession->BuiltBuildings.IsEmpty(); });
    }
    for (int32 Index = BuildingWidgets.Num() - 1; Index >= 0; --Index)
    {
        UBuildingDetailsWidget* Widget = BuildingWidgets[Index];
        UProfessionData* Shown = IsValid(Widget) ? Widget->BuildingData.Get() : nullptr;
        if (Shown && InBuildings.Contains(Shown))
        {
            Widget->OnUpdate();
            continue;
        }
        if (IsValid(Widget))
        {
            if (IsValid(Shown))
            {
                // Releases the list's own binding; the widget's binding is handled in its
                // NativeDestruct. The profession can then be bound afresh if it is requested
                // again.
                Shown->ClearAllEvents(this);
            }
            Widget->RemoveFromParent();
        }
        // RemoveAt keeps the remaining order, on which the Index values assigned below depend. The
        // backward loop keeps unvisited positions valid.
        BuildingWidgets.RemoveAt(Index);
    }
    for (UProfessionData* Profession : InBuildings)
    {
        const bool Shown = BuildingWidgets.ContainsByPredicate(
            [Profession](const UBuildingDetailsWidget* Widget) { return IsValid(Widget) && Widget->BuildingData.Get() == Profession; });
        if (Shown)
        {
            continue;
        }
        // The factory returns null for an invalid profession, so Profession is dereferenced only
        // after it succeeded.
        if (UBuildingDetailsWidget* Widget = UBuildingDetailsWidget::CreateBuildingDetailsWidget(Parent, WidgetClass, Profession))
        {
            Profession->ValuesChanged.AddDynamic(this, &UBuildingDetailsList::BuildingChanged);
            BuildingWidgets.Add(Widget);
        }
    }
    // Renumbers the whole list, since removals shift the widgets that were kept.
    for (int32 Index = 0; Index < BuildingWidgets.Num(); ++Index)
    {
        if (IsValid(BuildingWidgets[Index]))
        {
            BuildingWidgets[Index]->Index = Index;
        }
    }
    OutBuildingWidgets = BuildingWidgets;
    return !BuildingWidgets.IsEmpty();
}

void UBuildingDetailsList::DestroyList()
{
    for (UBuildingDetailsWidget* Widget : BuildingWidgets)
    {
        if (!IsValid(Widget))
        {
            continue;
        }
        if (UProfessionData* Profession = Widget->BuildingData.Get(); IsValid(Profession))
        {
            Profession->ClearAllEvents(this);
        }
        Widget->RemoveFromParent();
    }
    // Leaves the list empty, so a second call, such as the one from NativeDestruct, has nothing to
    // do.
    BuildingWidgets.Empty();
}

void UBuildingDetailsList::UpdateList()
{
    for (UBuildingDetailsWidget* Widget : BuildingWidgets)
    {
        if (IsValid(Widget))
        {
            Widget->OnUpdate();
        }
    }
}

void UBuildingDetailsList::BuildingChanged()
{
    OnBuildingChanged.Broadcast();
}

void UBuildingDetailsList::NativeDestruct()
{
    DestroyList();
    UUserWidget::NativeDestruct();
}

void UBuildingHelperWidget::Setup(UProfessionData* InBuilding1, UProfessionData* InBuilding2, UCharacterBase* InCharacter1,
                                  UCharacterBase* InCharacter2)
{
    if (!GameState.IsValid())
    {
        GameState = DetailWidgets::CampaignStateOf(static_cast<const UObject*>(this));
    }
    // OnSetup runs only when one of the four inputs changed, OnUpdate on every call. Passing the
    // same four twice therefore gives one setup and two updates. If the first call passes four
    // nulls, they equal the unset pointers and OnSetup is not called.
    if (InBuilding1 != BuildingData1.Get() || InBuilding2 != BuildingData2.Get() || InCharacter1 != CharacterBase1.Get() ||
        InCharacter2 != CharacterBase2.Get())
    {
        BuildingData1 = InBuilding1;
        BuildingData2 = InBuilding2;
        CharacterBase1 = InCharacter1;
        CharacterBase2 = InCharacter2;
        OnSetup();
    }
    OnUpdate();
}

void UBuildingHelperWidget::Update()
{
    OnUpdate();
}

void UBuildingHelperWidget::OnSetup_Implementation() {}
void UBuildingHelperWidget::OnUpdate_Implementation() {}
