/*
 * Turns plain strings, object paths and tooltip rows into pieces of rich-text markup. Both escape
 * functions first flatten line breaks and then escape, and Attribute and ImageRun build on Escape,
 * so a path taken from a row's icon is escaped as well.
 */
#include "Widgets/MarkupText.h"

#include "Slate/RichTextMarkupParser.h"
#include "Widgets/TooltipDataRow.h"

namespace TessaronMarkup
{
namespace
{
FString LineBreaksAsSpaces(const FString& Text)
{
    FString Out;
    for (int32 i = 0; i < Text.Len(); ++i)
    {
        const char C = Text[i];
        // Drops the first half of a CR LF pair so that the pair becomes one space, not two; a lone
        // CR or LF still gives one each.
        if (C == '\r' && i + 1 < Text.Len() && Text[i + 1] == '\n')
        {
            continue;
        }
        Out += (C == '\r' || C == '\n') ? ' ' : C;
    }
    return Out;
}
} // namespace

FString Escape(const FString& Text)
{
    return FRichTextMarkupParser::EscapeText(LineBreaksAsSpaces(Text));
}

FText EscapeLinked(const FText& Text)
{
    return FRichTextMarkupParser::EscapeText(Text.Derive(LineBreaksAsSpaces));
}

FString Attribute(const char* Name, const FString& Value)
{
    return FString(" ") + FString(Name) + FString("=\"") + Escape(Value) + FString("\"");
}
} // namespace TessaronMarkup


namespace TessaronMarkup
{
FString ImageRun(const FString& MaterialPath)
{
    return FString("<img") + Attribute("src", MaterialPath) + FString("/>");
}

const FTooltipDataRow* FindTooltipRow(const TSoftObjectPtr<UDataTable>& DataSet, FName ID)
{
    const UDataTable* Table = DataSet.LoadSynchronous();
    if (!Table || ID.IsNone() || !Table->GetRowStruct() || !Table->GetRowStruct()->IsChildOf(FTooltipDataRow::StaticStruct()))
    {
        return nullptr;
    }
    // The unchecked lookup does not compare types, so this cast relies on the row struct test
    // above. An unknown ID gives null.
    return reinterpret_cast<const FTooltipDataRow*>(Table->FindRowUnchecked(ID));
}

FFormatNamedArguments IconArguments(const FTooltipDataRow& Row)
{
    FFormatNamedArguments Arguments;
    for (const auto& Icon : Row.Icons)
    {
        // Marked culture invariant because a path must not be translated.
        Arguments.Add(Icon.Key, FText::AsCultureInvariant(ImageRun(Icon.Value.ToString())));
    }
    return Arguments;
}
} // namespace TessaronMarkup
