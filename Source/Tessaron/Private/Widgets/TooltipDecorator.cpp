/*
 * Writes tooltip markup and turns it back into hoverable words. The two Create functions format an
 * ID, the visible text and optionally a string table reference into a tooltip run; when a rich
 * text block parses such a run, the inline decorator builds a hover helper for it. Hovering the
 * helper calls OnTooltipRunHovered, which opens a tooltip through the strategy controller or marks
 * the one already open under that ID as hovered, and leaving it calls OnRunUnhovered. The ID is
 * the link between markup, data table row and open tooltip.
 */
#include "Widgets/TooltipDecorator.h"

#include "Internationalization/StringTableRegistry.h"
#include "Strategy/StrategyPlayerController.h"
#include "Widgets/MarkupText.h"
#include "Widgets/RichTextRuns.h"
#include "Widgets/TooltipDataRow.h"

namespace
{
// The patterns are made once: the results are formatted texts that keep their arguments' links.
const FTextFormat& TooltipPattern()
{
    static const FTextFormat Pattern = FTextFormat::FromString("<tooltip id=\"{Tooltip}\">{Text}</>");
    return Pattern;
}

const FTextFormat& CustomTooltipPattern()
{
    static const FTextFormat Pattern =
        FTextFormat::FromString("<tooltip id=\"{Tooltip}\" custom_namespace=\"{CustomNamespace}\" custom_key=\"{CustomKey}\">{Text}</>");
    return Pattern;
}

// For values that land inside a quoted attribute: they are escaped as markup, and culture
// invariant because IDs and keys must read the same in every language.
FText EscapedInvariant(const FString& Value)
{
    return FText::AsCultureInvariant(TessaronMarkup::Escape(Value));
}
} // namespace

FText UTooltipDecorator::CreateTooltipDecoratorText(FName Tooltip, const FText& Text)
{
    FFormatNamedArguments Arguments;
    Arguments.Add("Tooltip", EscapedInvariant(Tooltip.ToString()));
    Arguments.Add("Text", TessaronMarkup::EscapeLinked(Text));
    return FText::Format(TooltipPattern(), Arguments);
}

// Writes the string table ID and key of Custom into the run, not its words. CreateDecoratorWidget
// looks the words up again from these two attributes, so Custom should come from a string table.
FText UTooltipDecorator::CreateCustomTooltipDecoratorText(FName Tooltip, const FText& Text, const FText& Custom)
{
    FName TableId;
    FString Key;
    Custom.GetTableIdAndKey(TableId, Key);
    FFormatNamedArguments Arguments;
    Arguments.Add("Tooltip", EscapedInvariant(Tooltip.ToString()));
    Arguments.Add("Text", TessaronMarkup::EscapeLinked(Text));
    Arguments.Add("CustomNamespace", EscapedInvariant(TableId.ToString()));
    Arguments.Add("CustomKey", EscapedInvariant(Key));
    return FText::Format(CustomTooltipPattern(), Arguments);
}

// Returns the row's text, or an empty text when the row is not found. Without SetupIcons the text
// comes back as stored, with its icon placeholders unfilled.
FText UTooltipDecorator::FindTooltipText(TSoftObjectPtr<UDataTable> InDataSet, FName InID, bool SetupIcons)
{
    const FTooltipDataRow* Row = TessaronMarkup::FindTooltipRow(InDataSet, InID);
    if (!Row)
    {
        return FText();
    }
    if (!SetupIcons)
    {
        return Row->TooltipText.Text;
    }
    return FText::Format(FTextFormat(Row->TooltipText.Text), TessaronMarkup::IconArguments(*Row));
}

namespace
{
// Serves one rich text block. The decorator object is held weakly, as this Slate-side object is
// not seen by the garbage collector.
class FRichInlineTooltip : public FRichTextDecorator
{
public:
    FRichInlineTooltip(URichTextBlock* InOwner, UTooltipDecorator* InDecorator) : FRichTextDecorator(InOwner), Decorator(InDecorator) {}

    bool Supports(const FTextRunParseResults& Run, const FString& Text) const override
    {
        return TessaronRuns::Supports(Run, Text, "tooltip", "id");
    }

protected:
    TSharedPtr<SWidget> CreateDecoratorWidget(const FTextRunInfo& RunInfo, const FTextBlockStyle& DefaultTextStyle) const override
    {
        UTooltipDecorator* Object = Decorator.Get();
        if (!Object)
        {
            return nullptr;
        }
        const FName ID(TessaronRuns::Attribute(RunInfo, "id"));
        FText CustomText;
        // Both attributes are needed to name a table entry. With one missing, CustomText stays
        // empty and the hover falls back to the data table row.
        if (TessaronRuns::HasAttribute(RunInfo, "custom_namespace") && TessaronRuns::HasAttribute(RunInfo, "custom_key"))
        {
            const FName TableId(TessaronRuns::Attribute(RunInfo, "custom_namespace"));
            // Loaded now, so the text shows in the current language when hovered.
            FStringTableRegistry::Get().FindOrLoadStringTable(TableId);
            CustomText = FText::FromStringTable(TableId, TessaronRuns::Attribute(RunInfo, "custom_key"));
        }
        TSharedRef<SHoverHelper> Helper =
            TessaronRuns::Wrap(TessaronRuns::MakeWords(DefaultTextStyle, Object->ColorAndOpacity, RunInfo.Content, true));
        // The callbacks run long after this call, so they copy the ID and texts and hold both
        // objects weakly. A decorator collected in the meantime makes the hover do nothing; a
        // collected block arrives as null and is refused in OnTooltipRunHovered.
        const TWeakObjectPtr<UTooltipDecorator> WeakDecorator(Object);
        const TWeakObjectPtr<URichTextBlock> WeakOwner(Owner);
        const FText Words = RunInfo.Content;
        TessaronRuns::BindHover(
            Helper,
            [=](const SHoverHelper& Run) {
                if (UTooltipDecorator* Live = WeakDecorator.Get())
                {
                    Live->OnTooltipRunHovered(ID, Run, WeakOwner.Get(), CustomText, nullptr, Words);
                }
            },
            [=] {
                if (UTooltipDecorator* Live = WeakDecorator.Get())
                {
                    Live->OnRunUnhovered(ID);
                }
            });
        return Helper;
    }

private:
    TWeakObjectPtr<UTooltipDecorator> Decorator;
};
} // namespace

TSharedPtr<ITextDecorator> UTooltipDecorator::CreateDecorator(URichTextBlock* InOwner)
{
    return MakeShared<FRichInlineTooltip>(InOwner, this);
}

void UTooltipDecorator::OnTooltipRunHovered(FName ID, const SHoverHelper& Run, URichTextBlock* Owner, const FText& CustomText,
                                            UMaterialInterface* CustomMaterial, const FText& CustomTitle)
{
    AStrategyPlayerController* Controller = TessaronRuns::StrategyControllerOf(this);
    if (!IsValid(Owner) || !Controller)
    {
        return;
    }
    // A tooltip already open under this ID is kept, not rebuilt. Marking its owner as hovered
    // makes its tick refill the despawn time, so returning to the words in time keeps it open.
    if (UTooltipWidget* Open = Controller->TooltipWidgets.FindRef(ID))
    {
        Open->SetIsOwnerHovered(true);
        return;
    }
    FText Text;
    FText Title;
    UMaterialInterface* Material = CustomMaterial;
    // Without custom text the row supplies text and title, and the run's words become the title
    // only if the row has none. With custom text the row is not read, and the words are the title.
    // A custom material wins over the row's.
    if (CustomText.IsEmpty())
    {
        UMaterialInterface* RowMaterial = nullptr;
        if (!UTooltipWidget::FindTooltipRow(DataSet, ID, Text, RowMaterial, Title) || Text.IsEmpty())
        {
            return;
        }
        if (!Material)
        {
            Material = RowMaterial;
        }
        if (Title.IsEmpty())
        {
            Title = CustomTitle;
        }
    }
    else
    {
        Text = CustomText;
        Title = CustomTitle;
    }
    UTooltipWidget* Tooltip = Controller->AddTooltip(Owner, ID, Text, Material, Title, nullptr, WidgetClass,
                                                     UTooltipWidget::FindTooltipAncestor(Owner), false, 0.5f, false, {}, nullptr);
    if (Tooltip)
    {
        // The owner is the whole text block, so the run's own geometry is passed to place the
        // tooltip at the hovered words. The hovered mark must follow before the first tick, which
        // otherwise finds nothing holding the tooltip open.
        Tooltip->SetOwnerFromGeometry(Run.GetCachedGeometry());
        Tooltip->SetIsOwnerHovered(true);
    }
}

void UTooltipDecorator::OnRunUnhovered(FName ID)
{
    if (AStrategyPlayerController* Controller = TessaronRuns::StrategyControllerOf(this))
    {
        Controller->UnhoverTooltip(ID);
    }
}
