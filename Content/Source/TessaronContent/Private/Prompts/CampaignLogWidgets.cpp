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

FString UCampaignJournalWidget::BuildLine(const FSystemLogMessage& Entry) const
{
    FText Date;
    if (const ATessaron_GameState* State = GameState.Get())
    {
        State->GetTessaronDateFormat(Entry.DayNumber, Date);
    }
    // Messages are markup already: their builders escaped what they took from saves and mods.
    return FRichTextMarkupParser::EscapeText(Date.ToString()) + "  " + Entry.Message.ToString();
}

void UCampaignJournalWidget::OnSetup()
{
    // The base widget unbinds every event of this widget from the system when it goes.
    if (UNotificationsSystem* System = NotificationsSystem.Get())
    {
        System->OnSystemLogChanged.AddDynamic(this, &UNotificationsWidget::MarkDirtyForUpdate);
    }
    MarkDirtyForUpdate();
}

URichTextBlock* UCampaignJournalWidget::MakeRow()
{
    URichTextBlock* Row = WidgetTree->ConstructWidget<URichTextBlock>();
    Row->SetAutoWrapText(true);
    Row->SetDecorators(DecoratorClasses);
    return Row;
}

void UCampaignJournalWidget::OnUpdate()
{
    auto* Rows = Cast<UPanelWidget>(GetWidgetFromName("JournalRows"));
    const UNotificationsSystem* System = NotificationsSystem.Get();
    if (!Rows || !System)
    {
        return;
    }
    // A row keeps its text, its runs' widgets and its decorators while its entry stays: a new
    // entry lays out one new row, not the whole page. A loaded log or another category gives
    // the kept rows their new texts.
    if (ShownEntries.Num() != Rows->GetChildrenCount())
    {
        Rows->ClearChildren();
        ShownEntries.Empty();
    }
    int32 Shown = 0;
    for (const FSystemLogMessage& Entry : System->SystemLog)
    {
        if (!AllCategories && Entry.Category != Category)
        {
            continue;
        }
        const FString& Message = Entry.Message.ToString();
        const bool NewRow = Shown == ShownEntries.Num();
        if (NewRow)
        {
            Rows->AddChild(MakeRow());
            ShownEntries.AddDefaulted();
        }
        FShownEntry& Kept = ShownEntries[Shown];
        if (NewRow || Kept.Day != Entry.DayNumber || Kept.Message != Message)
        {
            Kept = {Entry.DayNumber, Message};
            CastChecked<URichTextBlock>(Rows->GetChildAt(Shown))->SetText(FText::FromString(BuildLine(Entry)));
        }
        ++Shown;
    }
    while (Rows->GetChildrenCount() > Shown)
    {
        Rows->RemoveChildAt(Rows->GetChildrenCount() - 1);
    }
    ShownEntries.SetNum(Shown);
}
