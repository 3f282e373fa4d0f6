#include "Widgets/CampaignTypedTooltips.h"

#include "CampaignTooltipLayout.h"
#include "Characters/DelegationData.h"
#include "Characters/UnitBase.h"
#include "Characters/UnitData.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"
#include "Slate/RichTextMarkupParser.h"

using CampaignTooltipLayout::Fill;
using CampaignTooltipLayout::ShowLockProgress;

void UCampaignLocationTooltip::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    ULocationTooltip::NativeTick(MyGeometry, InDeltaTime);
    ShowLockProgress(*this, LockBarWidth);
}

void UCampaignLocationTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignLocationTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    const ALocationBase* Shown = Location.Get();
    Fill(*this, IsValid(Shown) ? Shown->GetTitle() : FText(), IsValid(Shown) ? Shown->Description.Text : FText(), nullptr);
}

void UCampaignBuildingTooltip::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    UBuildingTooltip::NativeTick(MyGeometry, InDeltaTime);
    ShowLockProgress(*this, LockBarWidth);
}

void UCampaignBuildingTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignBuildingTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    const UProfessionData* Shown = Building.Get();
    Fill(*this, IsValid(Shown) ? Shown->GetTitle() : FText(), IsValid(Shown) ? Shown->Description.Text : FText(), nullptr);
}

void UCampaignCaravanTooltip::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    UCaravanTooltip::NativeTick(MyGeometry, InDeltaTime);
    ShowLockProgress(*this, LockBarWidth);
}

void UCampaignCaravanTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignCaravanTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    const UCaravanBase* Shown = Caravan.Get();
    Fill(*this, IsValid(Shown) ? Shown->GetTitle() : FText(), FText(), nullptr);
}

void UCampaignUnitTooltip::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    UUnitTooltip::NativeTick(MyGeometry, InDeltaTime);
    ShowLockProgress(*this, LockBarWidth);
}

void UCampaignUnitTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignUnitTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    const UUnitBase* Shown = Unit.Get();
    const UUnitData* Kind = UnitData.Get();
    const FText Title = IsValid(Shown) ? Shown->GetTitle() : IsValid(Kind) ? Kind->GetUnitTitle() : FText();
    Fill(*this, Title, IsValid(Kind) ? Kind->MechanicalDescription.Text : FText(), nullptr);
}

void UCampaignDelegationTooltip::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    UDelegationTooltip::NativeTick(MyGeometry, InDeltaTime);
    ShowLockProgress(*this, LockBarWidth);
}

void UCampaignDelegationTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignDelegationTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    // A reason may name characters of a save: it is shown as text, never read as markup.
    FString Lines;
    for (const FDelegationCantSend& Entry : Reasons)
    {
        Lines += (Lines.IsEmpty() ? FString() : FString("\n")) + FRichTextMarkupParser::EscapeText(Entry.Reason.ToString());
    }
    Fill(*this, IsValid(Delegation) ? Delegation->GetTitle() : FText(), FText::AsCultureInvariant(Lines), nullptr);
}
