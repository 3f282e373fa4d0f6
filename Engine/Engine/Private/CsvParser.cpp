/*
 * Splits CSV text into rows of fields in a single pass over the bytes. Characters gather in Field,
 * EndField moves it into Row, and EndRow moves the row into OutRows. The first quoting error ends
 * the parse with a line number, and rows finished before it stay in OutRows.
 */
#include "CsvParser.h"

bool FCsvParser::Parse(std::string_view Text, TArray<TArray<FString>>& OutRows, FString& OutError)
{
    OutRows.Reset();
    // Skips a UTF-8 byte order mark, which would otherwise become part of the first field.
    if (Text.substr(0, 3) == "\xEF\xBB\xBF")
    {
        Text.remove_prefix(3);
    }
    TArray<FString> Row;
    std::string Field;
    bool bFieldQuoted = false;
    bool bRowHasContent = false;
    int32 Line = 1;
    auto EndField = [&] {
        Row.Add(FString(std::move(Field)));
        Field.clear();
        bFieldQuoted = false;
    };
    // The last field has no comma after it, so it is closed here: "a," gives two fields, the
    // second empty. A line without content adds no row, so a stored row has at least one field.
    auto EndRow = [&] {
        if (bRowHasContent)
        {
            EndField();
            OutRows.Add(std::move(Row));
        }
        Row = TArray<FString>();
        Field.clear();
        bFieldQuoted = false;
        bRowHasContent = false;
    };
    for (size_t i = 0; i < Text.size(); ++i)
    {
        const char C = Text[i];
        // A quote opens a quoted field just at its start; in 5" it is kept as plain text.
        if (C == '"' && Field.empty() && !bFieldQuoted)
        {
            bFieldQuoted = true;
            bRowHasContent = true;
            const int32 StartLine = Line;
            bool bClosed = false;
            for (++i; i < Text.size(); ++i)
            {
                if (Text[i] == '"')
                {
                    if (i + 1 < Text.size() && Text[i + 1] == '"')
                    {
                        Field += '"';
                        ++i;
                        continue;
                    }
                    bClosed = true;
                    break;
                }
                Line += Text[i] == '\n' ? 1 : 0;
                Field += Text[i];
            }
            if (!bClosed)
            {
                OutError = FString::Printf("line %d: a quoted field is not closed", StartLine);
                return false;
            }
            if (i + 1 < Text.size() && Text[i + 1] != ',' && Text[i + 1] != '\n' && Text[i + 1] != '\r')
            {
                OutError = FString::Printf("line %d: text after the closing quote of a field", Line);
                return false;
            }
        }
        else if (C == ',')
        {
            bRowHasContent = true;
            EndField();
        }
        else if (C == '\n' || C == '\r')
        {
            if (C == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
            {
                ++i;
            }
            EndRow();
            ++Line;
        }
        else
        {
            if (bFieldQuoted)
            {
                OutError = FString::Printf("line %d: text after the closing quote of a field", Line);
                return false;
            }
            // Spaces alone are no content, so a line of spaces is dropped like a blank one.
            bRowHasContent = bRowHasContent || C != ' ';
            Field += C;
        }
    }
    EndRow();
    return true;
}
