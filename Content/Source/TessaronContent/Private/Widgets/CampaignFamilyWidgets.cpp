#include "Widgets/CampaignFamilyWidgets.h"

#include "Characters/CharacterBase.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Widgets/CharacterWidget.h"

void UCampaignCharacterCard::OnSetup_Implementation()
{
    OnUpdate_Implementation();
}

void UCampaignCharacterCard::OnUpdate_Implementation()
{
    UCharacterBase* Shown = Character.Get();
    if (auto* Name = Cast<UTextBlock>(GetWidgetFromName("CardName")))
    {
        Name->SetText(IsValid(Shown) ? Shown->GetTitle() : FText());
    }
    if (auto* Portrait = Cast<UCharacterWidget>(GetWidgetFromName("CardPortrait")))
    {
        Portrait->Orientation = IconOrientation;
        Portrait->SetCharacter(Shown, false);
    }
}

void UCampaignFamilyWidget::OnSetup_Implementation()
{
    const UFamilyBase* Shown = Family.Get();
    if (auto* Title = Cast<UTextBlock>(GetWidgetFromName("FamilyTitle")))
    {
        const UFamilyData* Data = IsValid(Shown) ? Shown->FamilyData : nullptr;
        Title->SetText(Data ? FText::FromString(Data->FamilyName) : FText());
    }
    auto* Panel = Cast<UPanelWidget>(GetWidgetFromName("FamilyMembers"));
    if (!Panel)
    {
        return;
    }
    if (!Members)
    {
        Members = CreateWidget<UCharacterDetailsList>(this, UCharacterDetailsList::StaticClass());
    }
    TArray<UCharacterBase*> Living;
    if (IsValid(Shown))
    {
        for (const TWeakObjectPtr<UCharacterBase>& Member : Shown->Members)
        {
            if (UCharacterBase* Each = Member.Get())
            {
                Living.Add(Each);
            }
        }
    }
    if (Members)
    {
        Members->CreateList(Panel, CardClass, UCharacterDetailsList::SortCharacters(Living), false, false, false);
    }
}
