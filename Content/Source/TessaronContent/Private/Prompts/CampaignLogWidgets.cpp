#include "Prompts/CampaignLogWidgets.h"

#include "Blueprint/WidgetTree.h"
#include "Components/PanelWidget.h"
#include "Components/RichTextBlock.h"
#include "Components/TextBlock.h"
#include "Slate/RichTextMarkupParser.h"
#include "Strategy/Tessaron_GameState.h"

FString UCampaignNotificationsWidget::BuildLine(const FNotification& Entry)
{
    // Messages are markup already (the same texts reach the journal); only the date is taken as it stands.
    return FRichTextMarkupParser::EscapeText(Entry.Time.ToString()) + "  " + Entry.Message.ToString();
}

URichTextBlock* UCampaignNotificationsWidget::MakeRow()
{
    FTextBlockStyle Style;
    Style.Font = GetDefault<UTextBlock>()->Font;
    Style.Font.Size = FontSize;
    Style.ColorAndOpacity = TextColor;
    URichTextBlock* Line = WidgetTree->ConstructWidget<URichTextBlock>();
    Line->SetTextStyleSet(TextStyleSet);
    Line->SetDefaultTextStyle(Style);
    Line->SetDecorators(DecoratorClasses);
    return Line;
}

void UCampaignNotificationsWidget::OnUpdate()
{
    auto* Rows = Cast<UPanelWidget>(GetWidgetFromName("NotificationRows"));
    const UNotificationsSystem* System = NotificationsSystem.Get();
    if (!Rows || !System)
    {
        return;
    }
    // The rows are kept and given their new texts: a notification makes no new row, and no new
    // decorator objects, once the list is full.
    const TArray<FNotification>& Entries = System->NewNotifications;
    while (Rows->GetChildrenCount() > Entries.Num())
    {
        Rows->RemoveChildAt(Rows->GetChildrenCount() - 1);
    }
    for (int32 Index = 0; Index < Entries.Num(); ++Index)
    {
        if (Index == Rows->GetChildrenCount())
        {
            Rows->AddChild(MakeRow());
        }
        CastChecked<URichTextBlock>(Rows->GetChildAt(Index))->SetText(FText::FromString(BuildLine(Entries[Index])));
    }
}

void UCampaignJournalWidget::ShowCategory(ESystemLogCategory InCategory, bool InAllCategories)
{
    Category = InCategory;
    AllCategories = InAllCategories;
    MarkDirtyForUpdate();
}

FString UCampaignJournalWidget::BuildPage() const
{
    const UNotificationsSystem* System = NotificationsSystem.Get();
    const ATessaron_GameState* State = GameState.Get();
    FString Page;
    if (!System)
    {
        return Page;
    }
    for (const FSystemLogMessage& Entry : System->SystemLog)
    {
        if (!AllCategories && Entry.Category != Category)
        {
            continue;
        }
        FText Date;
        if (State)
        {
            State->GetTessaronDateFormat(Entry.DayNumber, Date);
        }
        if (!Page.IsEmpty())
        {
            Page += "\n";
        }
        // Messages are markup already: their builders escaped what they took from saves and mods.
        Page += FRichTextMarkupParser::EscapeText(Date.ToString()) + "  " + Entry.Message.ToString();
    }
    return Page;
}

void UCampaignJournalWidget::OnSetup()
{
    MarkDirtyForUpdate();
}

void UCampaignJournalWidget::OnUpdate()
{
    if (auto* Text = Cast<URichTextBlock>(GetWidgetFromName("JournalText")))
    {
        Text->SetText(FText::FromString(BuildPage()));
    }
}
