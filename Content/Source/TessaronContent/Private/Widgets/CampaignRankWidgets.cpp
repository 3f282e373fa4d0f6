/*
 * Shows the campaign's ranks as a list, and within one rank its title and a row for each object in
 * it. The list widget creates a rank widget for each valid family or character rank and hands it
 * the rank, the list itself and the strategy state. Both widgets clear their rows and build them
 * anew on a change, so nothing may be kept in a row between changes.
 */
#include "Widgets/CampaignRankWidgets.h"

#include "Blueprint/WidgetTree.h"
#include "Characters/UnitBase.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Strategy/RankStateWidget.h"

namespace
{
// Anything that is neither a unit nor a family reads "Free", and so does null, since a cast of
// null gives null. A family without data gives an empty text instead.
FText ContenderName(const UObject* Object)
{
    if (const auto* Unit = Cast<UUnitBase>(Object))
    {
        return Unit->GetTitle();
    }
    if (const auto* Family = Cast<UFamilyBase>(Object))
    {
        const UFamilyData* Data = Family->FamilyData;
        if (!Data)
        {
            return FText();
        }
        return Data->LocalizedFamilyName.Text.IsEmpty() ? FText::FromString(Data->FamilyName)
                                                        : Data->LocalizedFamilyName.Text;
    }
    return FText::FromString("Free");
}
} // namespace

void UCampaignRankWidget::OnSetup_Implementation()
{
    ShowRank();
}

void UCampaignRankWidget::OnRankObjectChanged_Implementation()
{
    ShowRank();
}

void UCampaignRankWidget::OnSlotsChanged_Implementation()
{
    ShowRank();
}

void UCampaignRankWidget::ShowRank()
{
    const URankBase* Shown = Rank.Get();
    if (auto* Title = Cast<UTextBlock>(GetWidgetFromName("RankTitle")))
    {
        Title->SetText(IsValid(Shown) ? Shown->GetTitle() : FText());
    }
    auto* Rows = Cast<UPanelWidget>(GetWidgetFromName("RankSlots"));
    // The title is already written here, so a layout without the slots panel still shows it.
    if (!Rows || !WidgetTree)
    {
        return;
    }
    // Rows are added from scratch below; without the clear, two changes with three slots each
    // would leave six rows.
    Rows->ClearChildren();
    TArray<UObject*> Contenders;
    GetRankObjects(Contenders);
    for (const UObject* Contender : Contenders)
    {
        auto* Row = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass());
        Row->SetText(ContenderName(Contender));
        Rows->AddChild(Row);
    }
}

void UCampaignRankListWidget::Setup_Implementation(URankStateWidget* InRankStateWidget,
                                                   UTessaron_GameInstance* InGameInstance,
                                                   ERankStateType InRankStateType)
{
    Super::Setup_Implementation(InRankStateWidget, InGameInstance, InRankStateType);
    // The list reads the game instance and the state widget from members, not from these
    // arguments, so it is built after the base setup.
    ShowRanks();
}

void UCampaignRankListWidget::OnRankObjectChanged_Implementation()
{
    ShowRanks();
}

void UCampaignRankListWidget::ShowRanks()
{
    auto* Rows = Cast<UPanelWidget>(GetWidgetFromName("RankRows"));
    // The soft class is loaded on the spot, which blocks until it is there. If it is unset or not
    // a rank widget, the rows already shown stay untouched.
    UClass* Class = RankClass.IsNull() ? nullptr : RankClass.LoadSynchronous();
    if (!Rows || !Class || !Class->IsChildOf(URankWidget::StaticClass()))
    {
        return;
    }
    Rows->ClearChildren();
    const UTessaron_GameInstance* Instance = GameInstance.Get();
    if (!IsValid(Instance))
    {
        return;
    }
    // Family ranks go in before character ranks, which sets the order of the rows. The widgets are
    // created while looping over this copy, not over the game instance's own arrays.
    TArray<URankBase*> Ranks;
    for (URankBase* Shown : Instance->FamilyRanks)
    {
        Ranks.Add(Shown);
    }
    for (URankBase* Shown : Instance->CharacterRanks)
    {
        Ranks.Add(Shown);
    }
    const URankStateWidget* StateWidget = RankStateWidget.Get();
    ATessaron_StateBase* State = IsValid(StateWidget) ? StateWidget->CastrelState.Get() : nullptr;
    for (URankBase* Shown : Ranks)
    {
        if (!IsValid(Shown))
        {
            continue;
        }
        if (auto* Widget = CreateWidget<URankWidget>(this, Class))
        {
            Rows->AddChild(Widget);
            Widget->Setup(Shown, RankStateType, this, State);
        }
    }
}
