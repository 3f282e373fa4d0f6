#pragma once

#include "CoreMinimal.h"
#include "Internationalization/Text.h"

// Writing names and texts into rich-text markup. Everything a builder takes from a save, a mod
// or a translation goes through these, so that it can neither close the run it stands in nor
// open a tag of its own.
namespace TessaronMarkup
{
// The four markup escapes, with each line break as a space: a run ends with its line.
FString Escape(const FString& Text);
// The same, following Text through a change of culture.
FText EscapeLinked(const FText& Text);
// An attribute value: ' name="escaped value"'.
FString Attribute(const char* Name, const FString& Value);
} // namespace TessaronMarkup

struct FTooltipDataRow;
class UDataTable;
template <typename T> class TSoftObjectPtr;

namespace TessaronMarkup
{
// <img src="path"/> for a material's object path.
FString ImageRun(const FString& MaterialPath);
// The row of a tooltip table: the table loaded when needed, its row struct a tooltip row, the
// ID not none. Null otherwise, quietly.
const FTooltipDataRow* FindTooltipRow(const TSoftObjectPtr<UDataTable>& DataSet, FName ID);
// One argument per icon of the row, named by its key, holding the icon's image run.
FFormatNamedArguments IconArguments(const FTooltipDataRow& Row);
} // namespace TessaronMarkup
