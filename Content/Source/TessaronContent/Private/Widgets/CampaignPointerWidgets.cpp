/*
 * Runs an agreement prompt whose two buttons record the player's answer, and a cursor that changes
 * its look during a drag. The agreement's status is worked out afresh on construction and after
 * each click. On each drag change the cursor shows one of its two children and collapses the
 * other.
 */
#include "Widgets/CampaignPointerWidgets.h"

#include "Components/ContentWidgets.h"
#include "Components/TextBlock.h"

void UCampaignPlayerAgreement::NativeConstruct()
{
    Super::NativeConstruct();
    if (auto* Button = Cast<UButton>(GetWidgetFromName("AcceptButton")))
    {
        // A widget can be constructed again when it returns to the screen; the unique bind keeps
        // one click from answering twice.
        Button->OnClicked.AddUniqueDynamic(this, &UCampaignPlayerAgreement::OnAcceptClicked);
    }
    if (auto* Button = Cast<UButton>(GetWidgetFromName("DeclineButton")))
    {
        Button->OnClicked.AddUniqueDynamic(this, &UCampaignPlayerAgreement::OnDeclineClicked);
    }
    ShowStatus();
}

void UCampaignPlayerAgreement::ShowStatus()
{
    auto* Status = Cast<UTextBlock>(GetWidgetFromName("AgreementStatus"));
    if (!Status)
    {
        return;
    }
    // The version test comes before the answer, so "Accepted" shows only when no prompt for this
    // version is due.
    const char* Shown = ShowPlayerAgreement(AgreementVersion) ? "A new version awaits you"
                        : HasAgreed()                         ? "Accepted"
                                                              : "Not accepted";
    Status->SetText(FText::FromString(Shown));
}

void UCampaignPlayerAgreement::OnAcceptClicked()
{
    AgreePlayerAgreement(true, AgreementVersion);
    ShowStatus();
}

void UCampaignPlayerAgreement::OnDeclineClicked()
{
    AgreePlayerAgreement(false, AgreementVersion);
    ShowStatus();
}

void UCampaignCursorWidget::OnDragDropChanged_Implementation(bool Started)
{
    WasDragAndDrop = Started;
    if (UWidget* Pointer = GetWidgetFromName("CursorPointer"))
    {
        // HitTestInvisible keeps the cursor's own picture from catching the mouse meant for the
        // widgets beneath.
        Pointer->SetVisibility(Started ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
    }
    if (UWidget* Drag = GetWidgetFromName("CursorDrag"))
    {
        Drag->SetVisibility(Started ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
    }
}
