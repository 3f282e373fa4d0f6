#include "Widgets/TooltipDecorator.h"

#include "Internationalization/StringTableRegistry.h"
#include "Widgets/MarkupText.h"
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
