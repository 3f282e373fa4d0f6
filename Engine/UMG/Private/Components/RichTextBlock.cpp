/*
 * Shows marked-up text whose runs are styled by a data table and drawn by decorator objects.
 * UpdateStyleData prepares the style set and decorator instances, CreateDecorators asks each
 * instance for its text decorator, and RebuildWidget hands both to the layout widget. While text
 * is laid out, FRichTextDecorator turns each parsed run into either a widget run or a styled text
 * run. A valid StyleInstance marks the prepared data as current, so resetting it makes the next
 * build prepare it again.
 */
#include "Components/RichTextBlock.h"

#include "Slate/FontServices.h"
#include "Slate/Utf8.h"

TSharedRef<IRun> FRichTextDecorator::Create(const FTextRunParseResults& RunParseResult, const FString& OriginalText,
                                            const TSharedRef<FString>& InOutModelText, const FTextBlockStyle& DefaultStyle)
{
    FTextRunInfo RunInfo(RunParseResult.Name, FText::FromString(RunParseResult.Content));
    for (const auto& Pair : RunParseResult.MetaData)
    {
        // Metadata values arrive as index ranges into the original markup, so they are cut out of
        // OriginalText and unescaped here.
        RunInfo.MetaData.Add(Pair.Key, FRichTextMarkupParser::UnescapeText(OriginalText, Pair.Value.BeginIndex, Pair.Value.EndIndex));
    }
    // The run's range starts where the model text ends now, so this must be read before anything
    // is appended. If the model holds 3 characters and "Bob" is added, the run covers 3 to 6.
    const int32 Begin = InOutModelText->Len();
    if (TSharedPtr<SWidget> Widget = CreateDecoratorWidget(RunInfo, DefaultStyle))
    {
        // A widget has no text of its own. The invisible character gives its run a non-empty range
        // in the model text.
        FUtf8::AppendCodePoint(*InOutModelText, FUtf8::ZeroWidthSpace);
        const FSlateWidgetRun::FWidgetRunInfo WidgetInfo(Widget.ToSharedRef(), FSlateFontMeasure::Get().GetBaseline(DefaultStyle.Font));
        return FSlateWidgetRun::Create(RunInfo, InOutModelText, WidgetInfo, FTextRange(Begin, InOutModelText->Len()));
    }
    // Style and text are copies that the decorator may change for this run; left alone, the run
    // shows its content in the default style.
    FTextBlockStyle Style = DefaultStyle;
    FString Shown = RunParseResult.Content;
    CreateDecoratorText(RunInfo, Style, Shown);
    *InOutModelText += Shown;
    return FSlateTextRun::Create(RunInfo, InOutModelText, Style, FTextRange(Begin, InOutModelText->Len()));
}

URichTextBlock::URichTextBlock() : DefaultTextStyleOverride(FTextBlockStyle::GetDefault()), DefaultTextStyle(FTextBlockStyle::GetDefault())
{
    // The block lets the pointer through to its runs' widgets.
    Visibility = ESlateVisibility::SelfHitTestInvisible;
}

void URichTextBlock::SetText(const FText& InText)
{
    Text = InText;
    if (MyRichTextBlock.IsValid())
    {
        MyRichTextBlock->SetText(Text);
    }
}

// An explicit override wins over the style taken from the table.
const FTextBlockStyle& URichTextBlock::GetDefaultTextStyle() const
{
    return bOverrideDefaultStyle ? DefaultTextStyleOverride : DefaultTextStyle;
}

void URichTextBlock::SetDefaultTextStyle(const FTextBlockStyle& InDefaultTextStyle)
{
    bOverrideDefaultStyle = true;
    DefaultTextStyleOverride = InDefaultTextStyle;
    if (MyRichTextBlock.IsValid())
    {
        MyRichTextBlock->SetTextStyle(GetDefaultTextStyle());
    }
}

// The override value itself is kept but no longer used; the table's style applies again.
void URichTextBlock::ClearAllDefaultStyleOverrides()
{
    bOverrideDefaultStyle = false;
    if (MyRichTextBlock.IsValid())
    {
        MyRichTextBlock->SetTextStyle(GetDefaultTextStyle());
    }
}

void URichTextBlock::SetTextStyleSet(UDataTable* NewTextStyleSet)
{
    // Setting the same table again does nothing, so edits to its rows are not picked up this way.
    if (TextStyleSet == NewTextStyleSet)
    {
        return;
    }
    TextStyleSet = NewTextStyleSet;
    StyleInstance.Reset();
    if (MyRichTextBlock.IsValid())
    {
        // Only the styles are rebuilt; the decorator instances stay. Without a layout widget the
        // work waits for UpdateStyleData.
        RebuildStyleInstance();
        MyRichTextBlock->SetDecoratorStyleSet(StyleInstance.Get());
        MyRichTextBlock->SetTextStyle(GetDefaultTextStyle());
    }
}

void URichTextBlock::SetDecorators(const TArray<TSubclassOf<URichTextBlockDecorator>>& InDecoratorClasses)
{
    DecoratorClasses = InDecoratorClasses;
    InstanceDecorators.Empty();
    // Needed even though the table is unchanged: UpdateStyleData returns early while StyleInstance
    // is valid and would not create the new decorators.
    StyleInstance.Reset();
    if (MyRichTextBlock.IsValid())
    {
        UpdateStyleData();
        TArray<TSharedRef<ITextDecorator>> Decorators;
        CreateDecorators(Decorators);
        MyRichTextBlock->SetDecoratorStyleSet(StyleInstance.Get());
        MyRichTextBlock->SetDecorators(Decorators);
    }
}

// Gives the first instance of the class or of a subclass. The instances are made in
// UpdateStyleData, so the result is null before that has run.
URichTextBlockDecorator* URichTextBlock::GetDecoratorByClass(TSubclassOf<URichTextBlockDecorator> DecoratorClass) const
{
    for (URichTextBlockDecorator* Decorator : InstanceDecorators)
    {
        if (Decorator && DecoratorClass.Get() && Decorator->IsA(DecoratorClass.Get()))
        {
            return Decorator;
        }
    }
    return nullptr;
}

void URichTextBlock::SetAutoWrapText(bool InAutoTextWrap)
{
    AutoWrapText = InAutoTextWrap;
    if (MyRichTextBlock.IsValid())
    {
        MyRichTextBlock->SetAutoWrapText(InAutoTextWrap);
    }
}

void URichTextBlock::SetJustification(ETextJustify InJustification)
{
    Justification = InJustification;
    if (MyRichTextBlock.IsValid())
    {
        MyRichTextBlock->SetJustification(InJustification);
    }
}

void URichTextBlock::SetMinDesiredWidth(float InMinDesiredWidth)
{
    MinDesiredWidth = InMinDesiredWidth;
    if (MyRichTextBlock.IsValid())
    {
        MyRichTextBlock->SetMinDesiredWidth(InMinDesiredWidth);
    }
}

void URichTextBlock::RefreshTextLayout()
{
    if (MyRichTextBlock.IsValid())
    {
        MyRichTextBlock->Refresh();
    }
}

void URichTextBlock::RebuildStyleInstance()
{
    StyleInstance = MakeShared<FTextStyleSet>();
    // Starting from the engine default keeps a style of the previous table from lingering when the
    // new one has no "Default" row.
    DefaultTextStyle = FTextBlockStyle::GetDefault();
    // The rows are raw memory that is cast below, so the table's row struct must be
    // FRichTextStyleRow or derived from it. Otherwise the style set stays empty.
    if (!TextStyleSet || !TextStyleSet->GetRowStruct() || !TextStyleSet->GetRowStruct()->IsChildOf(FRichTextStyleRow::StaticStruct()))
    {
        return;
    }
    for (const auto& Pair : TextStyleSet->GetRowMap())
    {
        const FRichTextStyleRow* Row = reinterpret_cast<const FRichTextStyleRow*>(Pair.Value);
        StyleInstance->Set(Pair.Key, Row->TextStyle);
        if (Pair.Key == FName("Default"))
        {
            DefaultTextStyle = Row->TextStyle;
        }
    }
}

void URichTextBlock::UpdateStyleData()
{
    if (StyleInstance.IsValid())
    {
        return;
    }
    RebuildStyleInstance();
    InstanceDecorators.Empty();
    for (const TSubclassOf<URichTextBlockDecorator>& DecoratorClass : DecoratorClasses)
    {
        UClass* Class = DecoratorClass.Get();
        // Unset classes are skipped, and abstract ones can't be instantiated.
        if (!Class || Class->HasAnyClassFlags(CLASS_Abstract))
        {
            continue;
        }
        // One decorator object per class: a class listed twice uses the same one twice.
        URichTextBlockDecorator* const* Existing = InstanceDecorators.FindByPredicate(
            [Class](const URichTextBlockDecorator* Decorator) { return Decorator && Decorator->GetClass() == Class; });
        InstanceDecorators.Add(Existing ? *Existing : NewObject<URichTextBlockDecorator>(this, Class));
    }
}

void URichTextBlock::CreateDecorators(TArray<TSharedRef<ITextDecorator>>& OutDecorators)
{
    for (URichTextBlockDecorator* Decorator : InstanceDecorators)
    {
        if (IsValid(Decorator))
        {
            // A decorator may return null to contribute nothing. The order of the classes is kept.
            if (TSharedPtr<ITextDecorator> Made = Decorator->CreateDecorator(this))
            {
                OutDecorators.Add(Made.ToSharedRef());
            }
        }
    }
}

void URichTextBlock::SynchronizeProperties()
{
    UWidget::SynchronizeProperties();
    if (!MyRichTextBlock.IsValid())
    {
        return;
    }
    // Picks up the default style that UpdateStyleData may have read from the table during the
    // build.
    MyRichTextBlock->SetTextStyle(GetDefaultTextStyle());
    MyRichTextBlock->SetText(Text);
    MyRichTextBlock->SetJustification(Justification);
    MyRichTextBlock->SetAutoWrapText(AutoWrapText);
    MyRichTextBlock->SetWrapTextAt(WrapTextAt);
    MyRichTextBlock->SetMargin(Margin);
    MyRichTextBlock->SetMinDesiredWidth(MinDesiredWidth);
}

TSharedRef<SWidget> URichTextBlock::RebuildWidget()
{
    // Must come first: it fills the instances that CreateDecorators walks through and the style
    // set passed on below.
    UpdateStyleData();
    TArray<TSharedRef<ITextDecorator>> Decorators;
    CreateDecorators(Decorators);
    MyRichTextBlock = MakeShared<SRichTextBlock>();
    // A plain pointer shares no ownership; StyleInstance is what keeps the style set alive.
    MyRichTextBlock->SetDecoratorStyleSet(StyleInstance.Get());
    MyRichTextBlock->SetDecorators(Decorators);
    return MyRichTextBlock.ToSharedRef();
}

// The style set and decorator instances are kept, so a later rebuild can use them again.
void URichTextBlock::ReleaseSlateResources(bool bReleaseChildren)
{
    UWidget::ReleaseSlateResources(bReleaseChildren);
    MyRichTextBlock.Reset();
}
