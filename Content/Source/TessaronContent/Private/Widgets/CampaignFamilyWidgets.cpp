/*
 * Shows a family's title, a card for each member and details of its head, and supplies the text
 * rows for a single character. The family widget builds its list and head panel once and refills
 * them when it is set up again. Cards and rows read their character anew on each update and go
 * blank when it is gone.
 */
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
        // The portrait is handed a null character too, so it learns of the loss just as the name
        // does.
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
    // The list object is kept between set-ups, and only its contents are created again below.
    if (!Members)
    {
        Members = CreateWidget<UCharacterDetailsList>(this, UCharacterDetailsList::StaticClass());
    }
    TArray<UCharacterBase*> Living;
    if (IsValid(Shown))
    {
        for (const TWeakObjectPtr<UCharacterBase>& Member : Shown->Members)
        {
            // Members are held weakly; entries whose character object no longer exists are dropped
            // before sorting.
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
    ShowHeadInfo(IsValid(Shown) ? Shown->HeadOfFamily.Get() : nullptr);
}

// The info widget is created and added to the layout on the first successful call; later calls
// only change its character. A null head is passed on to it as well.
void UCampaignFamilyWidget::ShowHeadInfo(UCharacterBase* Head)
{
    auto* Place = Cast<UPanelWidget>(GetWidgetFromName("FamilyInfo"));
    if (!Place)
    {
        return;
    }
    if (!HeadInfo)
    {
        UClass* Class = InfoClass.LoadSynchronous();
        // An unset class, or one not derived from UCharacterInfo, creates nothing. HeadInfo then
        // stays null, so the next call tries again.
        HeadInfo = Class && Class->IsChildOf(UCharacterInfo::StaticClass()) ? CreateWidget<UCharacterInfo>(this, Class) : nullptr;
        if (!HeadInfo)
        {
            return;
        }
        Place->AddChild(HeadInfo);
    }
    HeadInfo->SetCharacter(Head, Cast<UPanelWidget>(HeadInfo->GetWidgetFromName("InfoRows")), true);
}

void UCampaignCharacterInfoRow::OnSetup_Implementation()
{
    OnUpdate_Implementation();
}

void UCampaignCharacterInfoRow::OnUpdate_Implementation()
{
    if (auto* Line = Cast<UTextBlock>(GetWidgetFromName("RowText")))
    {
        const UCharacterBase* Shown = Character.Get();
        Line->SetText(IsValid(Shown) ? GetRowText(*Shown) : FText());
    }
}

// Derived rows override this to supply their line. The update calls it only with a valid
// character, so overrides need not check for that.
FText UCampaignCharacterInfoRow::GetRowText(const UCharacterBase& Shown) const
{
    return FText();
}

FText UCampaignCharacterAgeRow::GetRowText(const UCharacterBase& Shown) const
{
    return FText::FromString(FString::Printf("Age %d", Shown.GetAgeCallable()));
}

FText UCampaignCharacterStandingRow::GetRowText(const UCharacterBase& Shown) const
{
    const UFamilyBase* Family = Shown.GetFamily();
    const UFamilyData* Data = IsValid(Family) ? Family->FamilyData : nullptr;
    // The localized name wins when it has text, then the plain FamilyName; without family data the
    // name is empty.
    const FString House = !Data ? FString() : Data->LocalizedFamilyName.Text.IsEmpty() ? Data->FamilyName : Data->LocalizedFamilyName.Text.ToString();
    return FText::FromString(Shown.IsHeadOfTheFamily() ? FString::Printf("Head of the house %s", *House) : FString::Printf("Of the house %s", *House));
}
