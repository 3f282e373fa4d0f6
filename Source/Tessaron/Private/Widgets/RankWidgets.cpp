/*
 * Connects rank widgets to a rank and its slots. URankWidget stores its context before calling
 * OnSetup, so the hook can already read it, and passes objects to the rank; URankListWidget only
 * keeps its context. The empty implementations are defaults for hooks a widget may leave alone.
 */
#include "Widgets/RankWidgets.h"

#include "Families/RankBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Strategy/RankStateWidget.h"
#include "Strategy/Tessaron_StateBase.h"

void URankWidget::Setup(URankBase* InRank, ERankStateType InRankStateType, UUserWidget* InParent, ATessaron_StateBase* InRankState)
{
    Rank = InRank;
    RankStateType = InRankStateType;
    Parent = InParent;
    RankState = InRankState;
    OnSetup();
}

void URankWidget::SetRankObject(UObject* InObject)
{
    URankBase* Shown = Rank.Get();
    // The change is announced only when the rank accepts the object; a refusal leaves the widget
    // as it was.
    if (IsValid(Shown) && Shown->AddToSlot(InObject))
    {
        OnRankObjectChanged();
    }
}

void URankWidget::GetRankObjects(TArray<UObject*>& OutObjects) const
{
    const URankBase* Shown = Rank.Get();
    if (!IsValid(Shown))
    {
        return;
    }
    for (const FRankSlot& Slot : Shown->Slots)
    {
        // Empty slots add null, so the appended entries keep the order and number of the slots;
        // callers must check each one.
        OutObjects.Add(Slot.Object.Get());
    }
}

void URankWidget::OnSetup_Implementation() {}
void URankWidget::OnRankObjectChanged_Implementation() {}
void URankWidget::OnSlotsChanged_Implementation() {}

void URankListWidget::Setup_Implementation(URankStateWidget* InRankStateWidget, UTessaron_GameInstance* InGameInstance,
                                           ERankStateType InRankStateType)
{
    RankStateWidget = InRankStateWidget;
    GameInstance = InGameInstance;
    RankStateType = InRankStateType;
}

void URankListWidget::OnRankObjectChanged_Implementation() {}
