/*
 * Records what the detail widgets do, so that a test can compare it with an expected list. The
 * widget subclasses append a line to one shared log from the hooks they override, while the panel
 * keeps its own list of children added and removed. The panel names a widget by the object it
 * shows, using the same naming as the log lines. The log lasts as long as the process, so a test
 * has to empty it before relying on its contents.
 */
#include "DetailWidgetTestTypes.h"

#include "Characters/CharacterBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Strategy/MapModeBase.h"

TArray<FString>& DetailTestLog()
{
    // One array, made on the first call and handed out by reference, so callers can both append to
    // it and empty it.
    static TArray<FString> Log;
    return Log;
}

namespace
{
FString NameOf(const UObject* Object)
{
    // A null object gets a name too, so a hook that runs after its object is gone still leaves a
    // readable line.
    return Object ? Object->GetName() : FString("none");
}

FString ShownBy(const UWidget* Widget)
{
    // The casts also match subclasses, so the test widgets take the branch of their base class.
    if (const auto* Building = Cast<UBuildingDetailsWidget>(Widget))
    {
        return NameOf(Building->BuildingData.Get());
    }
    if (const auto* Caravan = Cast<UCaravanDetailsWidget>(Widget))
    {
        return NameOf(Caravan->Caravan.Get());
    }
    if (const auto* Card = Cast<UCharacterDetailsWidget>(Widget))
    {
        return NameOf(Card->Character.Get());
    }
    if (const auto* Resource = Cast<UResourceWidget>(Widget))
    {
        return NameOf(Resource->Resource);
    }
    if (Cast<UDetailTestSeparator>(Widget))
    {
        return "|";
    }
    // Widgets of other kinds go by their own name, and a null widget, which fails every cast
    // above, reads "none".
    return NameOf(Widget);
}
} // namespace

TArray<FString> UDetailTestPanel::Shown() const
{
    TArray<FString> Names;
    for (UWidget* Child : GetAllChildren())
    {
        Names.Add(ShownBy(Child));
    }
    return Names;
}

TArray<FString> UDetailTestPanel::TakeChanges()
{
    TArray<FString> Out;
    for (const TPair<bool, TWeakObjectPtr<UWidget>>& Change : Changes)
    {
        // The weak pointer is resolved only here, so a child destroyed since it was recorded reads
        // "+none" or "-none".
        Out.Add(FString(Change.Key ? "+" : "-") + ShownBy(Change.Value.Get()));
    }
    Changes.Empty();
    return Out;
}

void UDetailTestPanel::OnSlotAdded(UPanelSlot* InSlot)
{
    UVerticalBox::OnSlotAdded(InSlot);
    Changes.Add({true, InSlot->Content});
}

void UDetailTestPanel::OnSlotRemoved(UPanelSlot* InSlot)
{
    UVerticalBox::OnSlotRemoved(InSlot);
    Changes.Add({false, InSlot->Content});
}

void UDetailTestBuildingWidget::OnSetup_Implementation()
{
    DetailTestLog().Add(FString("Setup ") + NameOf(BuildingData.Get()));
}

void UDetailTestBuildingWidget::OnUpdate_Implementation()
{
    DetailTestLog().Add(FString("Update ") + NameOf(BuildingData.Get()));
}

void UDetailTestCaravanWidget::OnUpdate_Implementation()
{
    DetailTestLog().Add(FString("Update ") + NameOf(Caravan.Get()));
}

void UDetailTestCaravanList::Update_Implementation()
{
    DetailTestLog().Add("Refresh");
}

void UDetailTestCard::OnSetup_Implementation()
{
    DetailTestLog().Add(FString("Setup ") + NameOf(Character.Get()));
}

void UDetailTestCard::OnUpdate_Implementation()
{
    DetailTestLog().Add(FString("Update ") + NameOf(Character.Get()));
}

void UDetailTestCard::OnReparented_Implementation()
{
    DetailTestLog().Add(FString("Reparented ") + NameOf(Character.Get()));
}

void UDetailTestInfoRow::OnUpdate_Implementation()
{
    // The class name tells the rows apart, since UDetailTestOtherInfoRow inherits this method
    // unchanged.
    DetailTestLog().Add(FString("Row ") + GetClass()->GetName() + " " + NameOf(Character.Get()));
}

void UDetailTestResourceWidget::OnSetup_Implementation()
{
    DetailTestLog().Add(FString::Printf("Setup %s %d", *NameOf(Resource), Value));
}

void UDetailTestResourceWidget::OnUpdate_Implementation()
{
    DetailTestLog().Add(FString("Update ") + NameOf(Resource));
}

void UDetailTestResourceWidget::ValueChanged_Implementation()
{
    // %g drops trailing zeros: 2.50 is logged as "2.5" and 3.0 as "3".
    DetailTestLog().Add(FString::Printf("Changed %s %d %g", *NameOf(Resource), Value, FloatValue));
}

void UDetailTestResourceList::OnInternalValueChanged_Implementation(UResourceData* Resource, int32 Value)
{
    // Logged before the base handler runs, so this line precedes anything that handler causes to
    // be logged.
    DetailTestLog().Add(FString::Printf("List %s %d", *NameOf(Resource), Value));
    UResourceList::OnInternalValueChanged_Implementation(Resource, Value);
}

void UDetailTestMapModePanel::OnSetup_Implementation()
{
    // The "Map" prefix keeps these lines distinct from the "Setup" and "Update" lines of the other
    // widgets in the shared log.
    DetailTestLog().Add(FString("MapSetup ") + NameOf(MapMode.Get()));
}

void UDetailTestMapModePanel::OnUpdate_Implementation()
{
    DetailTestLog().Add(FString("MapUpdate ") + NameOf(MapMode.Get()));
}
