/*
 * Builds the widget trees of the test widgets in code, in place of designed assets. Pages and
 * menus offer a column for their children, and an option adds a label to its column and records
 * each update in one shared log, from which tests read the update order.
 */
#include "SettingsWidgetTestTypes.h"

#include "Blueprint/WidgetTree.h"
#include "Components/ContentWidgets.h"

TArray<FString>& SettingsUpdateLog()
{
    // Lives as long as the program, so tests must empty it themselves.
    static TArray<FString> Log;
    return Log;
}

void USettingsTestOption::NativeOnInitialized()
{
    Options = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), "Options");
    Label = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), "Label");
    FSlateFontInfo Font = Label->Font;
    Font.Size = 12;
    Label->SetFont(Font);
    Options->AddChild(Label);
    WidgetTree->RootWidget = Options;
}

void USettingsTestOption::OnUpdate_Implementation()
{
    SettingsUpdateLog().Add(MyText.ToString());
    // "Music volume" with "80 %" shows as "Music volume: 80 %"; without a second text the first
    // stands alone.
    Label->SetText(
        MySecondaryText.IsEmpty() ? MyText : FText::FromString(MyText.ToString() + ": " + MySecondaryText.ToString()));
}

void USettingsTestPage::NativeOnInitialized()
{
    UBorder* Background = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), "Background");
    Background->SetBrush(FSlateBrush::Solid(FLinearColor(0.08f, 0.1f, 0.16f, 1.f)));
    Background->SetPadding(FMargin(10.f, 8.f));
    Options = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), "Options");
    Background->AddChild(Options);
    WidgetTree->RootWidget = Background;
}

void UMainMenuTestMenu::NativeOnInitialized()
{
    Options = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), "Options");
    WidgetTree->RootWidget = Options;
}
