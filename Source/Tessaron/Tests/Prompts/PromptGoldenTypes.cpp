/*
 * Builds in code the widget trees that the golden pictures show. Each NativeOnInitialized creates
 * the panels and text blocks, keeps pointers to those that change and sets the root; the later
 * callbacks fill them through these pointers, so they rely on initialization having run. A
 * category passes its box to an inherited call for its prompts, and a prompt does the same for its
 * targets, while the notifications widget makes its own lines.
 */
#include "PromptGoldenTypes.h"

#include "Prompts/ActionPrompt.h"
#include "Prompts/NotificationsSystem.h"
#include "Slate/SlateBrush.h"

namespace
{
// Starts from the new block's own font and changes only the size, so the other font settings keep
// their defaults. The block is not part of a layout until the caller adds it to a panel or makes
// it the root.
UTextBlock* MakeText(UWidgetTree* Tree, int32 Size, const FLinearColor& Color)
{
    UTextBlock* Text = Tree->ConstructWidget<UTextBlock>();
    FSlateFontInfo Font = Text->Font;
    Font.Size = Size;
    Text->SetFont(Font);
    Text->SetColorAndOpacity(FSlateColor(Color));
    return Text;
}
const FLinearColor Parchment(0.93f, 0.87f, 0.72f, 1.f);
const FLinearColor Gold(0.95f, 0.75f, 0.3f, 1.f);
} // namespace

void UGoldenPromptList::NativeOnInitialized()
{
    UBorder* Background = WidgetTree->ConstructWidget<UBorder>();
    Background->SetBrushColor(FLinearColor(0.08f, 0.07f, 0.06f, 1.f));
    Background->SetPadding(FMargin(6.f));
    CategoryBox = WidgetTree->ConstructWidget<UVerticalBox>();
    Background->SetContent(CategoryBox);
    WidgetTree->RootWidget = Background;
}

void UGoldenPromptCategory::NativeOnInitialized()
{
    UVerticalBox* Root = WidgetTree->ConstructWidget<UVerticalBox>();
    TitleText = MakeText(WidgetTree, 22, Gold);
    PromptBox = WidgetTree->ConstructWidget<UVerticalBox>();
    Root->AddChild(TitleText);
    Root->AddChild(PromptBox);
    WidgetTree->RootWidget = Root;
    // A category starts out taking no room in the list and stays that way until
    // OnBecameVisible(true) is called.
    SetVisibility(ESlateVisibility::Collapsed);
}

void UGoldenPromptCategory::OnSetup()
{
    TitleText->SetText(Title);
    CreateActionPromptList(PromptBox);
}

void UGoldenPromptCategory::OnBecameVisible(bool Visible)
{
    // SelfHitTestInvisible draws the category without letting it catch the pointer itself, while
    // its children still can.
    SetVisibility(Visible ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
}

UGoldenPromptWidget::UGoldenPromptWidget()
{
    TargetWidgetClass = UGoldenPromptTarget::StaticClass();
}

void UGoldenPromptWidget::NativeOnInitialized()
{
    UVerticalBox* Root = WidgetTree->ConstructWidget<UVerticalBox>();
    TitleText = MakeText(WidgetTree, 18, Parchment);
    TargetBox = WidgetTree->ConstructWidget<UVerticalBox>();
    Root->AddChild(TitleText);
    Root->AddChild(TargetBox);
    WidgetTree->RootWidget = Root;
}

void UGoldenPromptWidget::OnUpdate()
{
    const UActionPrompt* Prompt = ActionPrompt.Get();
    // With the prompt gone, the title and rows stay as they were last written.
    if (!Prompt)
    {
        return;
    }
    const int32 New = Prompt->GetNewTargetCount();
    TitleText->SetText(FText::FromString(FString::Printf("  %s (%d)", *Prompt->GetTitle().ToString(), New)));
    CreateTargetWidgets(TargetBox);
}

void UGoldenPromptTarget::NativeOnInitialized()
{
    NameText = MakeText(WidgetTree, 16, FLinearColor(0.75f, 0.75f, 0.7f, 1.f));
    WidgetTree->RootWidget = NameText;
}

void UGoldenPromptTarget::OnUpdate()
{
    const UObject* Target = Object.Get();
    const UActionPrompt* Prompt = ActionPrompt.Get();
    // Without a prompt the row counts as seen. A seen target named Alda gives "      Alda" and an
    // unseen one "      Alda *"; a lost target is written as "?".
    const bool Unseen = Prompt && Prompt->IsTargetUnseen(const_cast<UObject*>(Target));
    NameText->SetText(FText::FromString(FString::Printf("      %s%s", Target ? *Target->GetName() : "?", Unseen ? " *" : "")));
}

void UGoldenNotifications::NativeOnInitialized()
{
    UBorder* Background = WidgetTree->ConstructWidget<UBorder>();
    Background->SetBrushColor(FLinearColor(0.08f, 0.07f, 0.06f, 1.f));
    Background->SetPadding(FMargin(6.f));
    Rows = WidgetTree->ConstructWidget<UVerticalBox>();
    Background->SetContent(Rows);
    WidgetTree->RootWidget = Background;
}

void UGoldenNotifications::OnUpdate()
{
    // Clearing first keeps repeated updates from doubling the lines. Rows follow the order of
    // NewNotifications with no sorting here, and a missing system gives an empty array and so no
    // rows.
    Rows->ClearChildren();
    const UNotificationsSystem* System = NotificationsSystem.Get();
    for (const FNotification& Entry : System ? System->NewNotifications : TArray<FNotification>())
    {
        UTextBlock* Line = MakeText(WidgetTree, 18, Parchment);
        Line->SetText(FText::FromString(Entry.Time.ToString() + "  " + Entry.Message.ToString()));
        Rows->AddChild(Line);
    }
}
