/*
 * Parses INI-style text into sections that map a key to a list of values, and writes back the part
 * that belongs to the user. Text read in several passes is layered: a later pass edits what
 * earlier ones left, through the operator in front of a key. Two states run side by side: Sections
 * holds the merged result that the getters read, and UserLayer holds the operator lines to be
 * saved. The setters change both, so the saved lines, read again over the same defaults, rebuild
 * the same values.
 */
#include "Misc/ConfigFile.h"

#include "Logging/Log.h"
#include "Misc/FileHelper.h"
#include "Misc/MessageQuote.h"

DEFINE_LOG_CATEGORY_STATIC(LogConfig, Log, All);

namespace
{
bool IsOpChar(char C)
{
    return C == '+' || C == '-' || C == '.' || C == '!';
}

// Reads a double-quoted value starting at Text[0] == '"'. False when the closing quote is missing.
bool Unquote(const FString& Text, FString& OutValue)
{
    FString Result;
    for (int32 i = 1; i < Text.Len(); ++i)
    {
        const char C = Text[i];
        if (C == '"')
        {
            // Text after the closing quote is ignored. OutValue is written only here, so a missing
            // quote leaves it untouched.
            OutValue = Result;
            return true;
        }
        if (C == '\\' && i + 1 < Text.Len())
        {
            const char Next = Text[++i];
            Result += Next == 'n' ? '\n' : Next == 't' ? '\t' : Next;
            continue;
        }
        Result += C;
    }
    return false;
}
} // namespace

// Combine trims values and strips a leading quote, so outer blanks, a leading quote or a line
// break must be wrapped to be read back. A value such as C:\dir needs no quotes and stays as it
// is, because Combine undoes escapes only inside quotes.
FString FConfigFile::QuoteValueIfNeeded(const FString& Value)
{
    bool bNeedsQuotes = Value.StartsWith("\"", ESearchCase::CaseSensitive);
    if (!Value.IsEmpty() && (Value[0] == ' ' || Value[0] == '\t' || Value[Value.Len() - 1] == ' ' || Value[Value.Len() - 1] == '\t'))
    {
        bNeedsQuotes = true;
    }
    for (const char C : Value.View())
    {
        if (C == '\n' || C == '\r')
        {
            bNeedsQuotes = true;
        }
    }
    if (!bNeedsQuotes)
    {
        return Value;
    }
    FString Result("\"");
    for (const char C : Value.View())
    {
        switch (C)
        {
        case '"':
            Result += "\\\"";
            break;
        case '\\':
            Result += "\\\\";
            break;
        case '\n':
            Result += "\\n";
            break;
        case '\t':
            Result += "\\t";
            break;
        // Carriage returns are dropped, so CR LF inside a value reads back as a plain line feed.
        case '\r':
            break;
        default:
            Result += C;
        }
    }
    Result += '"';
    return Result;
}

// '+' adds a value unless it is present, '.' adds it regardless, '-' removes equal values and '!'
// drops the key. With no operator the new value replaces the whole list. Values are compared with
// case.
void FConfigFile::Apply(FSection& Section, char Op, const FString& Key, const FString& Value)
{
    switch (Op)
    {
    case '+':
    {
        TArray<FString>& Values = Section.FindOrAdd(Key);
        if (!Values.ContainsByPredicate([&](const FString& V) { return V.Equals(Value, ESearchCase::CaseSensitive); }))
        {
            Values.Add(Value);
        }
        break;
    }
    case '.':
        Section.FindOrAdd(Key).Add(Value);
        break;
    case '-':
        if (TArray<FString>* Values = Section.Find(Key))
        {
            // The key stays even when its list becomes empty: GetArray then succeeds with no
            // values, while GetString fails.
            Values->RemoveAll([&](const FString& V) { return V.Equals(Value, ESearchCase::CaseSensitive); });
        }
        break;
    case '!':
        Section.Remove(Key);
        break;
    default:
        Section.Add(Key, TArray<FString>{Value});
        break;
    }
}

void FConfigFile::Combine(const FString& Text, const FString& SourceName, bool bUserLayer)
{
    FString CurrentSection;
    bool bHaveSection = false;
    int32 LineNumber = 0;
    TArray<FString> Lines;
    // Empty lines are kept so that LineNumber matches the source in the warnings.
    Text.ParseIntoArray(Lines, "\n", false);
    for (const FString& RawLine : Lines)
    {
        ++LineNumber;
        const FString Line = RawLine.TrimStartAndEnd();
        if (Line.IsEmpty() || Line[0] == ';' || Line[0] == '#')
        {
            continue;
        }
        if (Line[0] == '[')
        {
            if (!Line.EndsWith("]", ESearchCase::CaseSensitive) || Line.Len() < 3)
            {
                UE_LOG(LogConfig, Warning, "%s(%d): bad section header skipped: %s", *SourceName, LineNumber, *QuoteForMessage(Line));
                // Without this, the lines below a broken header would land in the section before
                // it.
                bHaveSection = false;
                continue;
            }
            CurrentSection = Line.Mid(1, Line.Len() - 2).TrimStartAndEnd();
            // "[ ]" passes the length check but trims to nothing, so the lines below it are
            // skipped too.
            bHaveSection = !CurrentSection.IsEmpty();
            if (bHaveSection)
            {
                Sections.FindOrAdd(CurrentSection);
            }
            continue;
        }
        if (!bHaveSection)
        {
            UE_LOG(LogConfig, Warning, "%s(%d): line outside any section skipped: %s", *SourceName, LineNumber, *QuoteForMessage(Line));
            continue;
        }
        const char Op = IsOpChar(Line[0]) ? Line[0] : '\0';
        const FString Body = Op ? Line.Mid(1) : Line;
        FString Key, Value;
        // The split is at the first '=', so "A=b=c" gives key "A" and value "b=c".
        if (!Body.Split("=", &Key, &Value, ESearchCase::CaseSensitive))
        {
            // '!' needs no value, so "!Paths" alone clears the key.
            if (Op != '!')
            {
                UE_LOG(LogConfig, Warning, "%s(%d): line without '=' skipped: %s", *SourceName, LineNumber, *QuoteForMessage(Line));
                continue;
            }
            Key = Body;
        }
        Key = Key.TrimStartAndEnd();
        Value = Value.TrimStartAndEnd();
        if (Key.IsEmpty())
        {
            UE_LOG(LogConfig, Warning, "%s(%d): line without a key skipped: %s", *SourceName, LineNumber, *QuoteForMessage(Line));
            continue;
        }
        // Trimming comes before unquoting, so blanks inside the quotes survive.
        if (Value.StartsWith("\"", ESearchCase::CaseSensitive))
        {
            FString Unquoted;
            if (!Unquote(Value, Unquoted))
            {
                UE_LOG(LogConfig, Warning, "%s(%d): unclosed quote, line skipped: %s", *SourceName, LineNumber, *QuoteForMessage(Line));
                continue;
            }
            Value = Unquoted;
        }
        Apply(Sections.FindOrAdd(CurrentSection), Op, Key, Value);
        if (bUserLayer)
        {
            // The operator is stored with the unquoted value; UserLayerText puts quotes back where
            // needed.
            UserLayer.FindOrAdd(CurrentSection).Add(FLine{Op, Key, Value});
        }
    }
}

// When the file can't be loaded, nothing that was combined before changes.
bool FConfigFile::CombineFromFile(const FString& Filename, bool bUserLayer)
{
    FString Text;
    if (!FFileHelper::LoadFileToString(Text, Filename))
    {
        return false;
    }
    Combine(Text, Filename, bUserLayer);
    return true;
}

void FConfigFile::Empty()
{
    Sections.Empty();
    UserLayer.Empty();
    bDirty = false;
}

// Returns the first value of a list. OutValue is left alone on failure, so a caller can preset a
// default; GetArray clears its output instead.
bool FConfigFile::GetString(const FString& Section, const FString& Key, FString& OutValue) const
{
    const FSection* Found = Sections.Find(Section);
    const TArray<FString>* Values = Found ? Found->Find(Key) : nullptr;
    if (!Values || Values->IsEmpty())
    {
        return false;
    }
    OutValue = (*Values)[0];
    return true;
}

bool FConfigFile::GetArray(const FString& Section, const FString& Key, TArray<FString>& OutValues) const
{
    const FSection* Found = Sections.Find(Section);
    const TArray<FString>* Values = Found ? Found->Find(Key) : nullptr;
    if (!Values)
    {
        OutValues.Reset();
        return false;
    }
    OutValues = *Values;
    return true;
}

// Drops the user's earlier lines for the key before adding the new ones, so old operators can't
// act on the new value. Lines of other keys keep their order.
void FConfigFile::ReplaceUserLines(const FString& Section, const FString& Key, TArray<FLine> Lines)
{
    TArray<FLine>& Existing = UserLayer.FindOrAdd(Section);
    Existing.RemoveAll([&](const FLine& Line) { return Line.Key == Key; });
    Existing.Append(Lines);
    bDirty = true;
}

void FConfigFile::SetString(const FString& Section, const FString& Key, const FString& Value)
{
    Apply(Sections.FindOrAdd(Section), '\0', Key, Value);
    ReplaceUserLines(Section, Key, {FLine{'\0', Key, Value}});
}

void FConfigFile::SetArray(const FString& Section, const FString& Key, const TArray<FString>& Values)
{
    Sections.FindOrAdd(Section).Add(Key, Values);
    // Clear what the defaults gave, then add each value; '.' keeps repeated values.
    TArray<FLine> Lines{FLine{'!', Key, FString("ClearArray")}};
    // {a, b, a} is saved as "!Key=ClearArray", "+Key=a", "+Key=b", ".Key=a". A '+' on the last
    // line would be dropped as a duplicate on reading.
    TArray<FString> Seen;
    for (const FString& Value : Values)
    {
        const bool bRepeat = Seen.ContainsByPredicate([&](const FString& V) { return V.Equals(Value, ESearchCase::CaseSensitive); });
        Lines.Add(FLine{bRepeat ? '.' : '+', Key, Value});
        Seen.Add(Value);
    }
    ReplaceUserLines(Section, Key, Lines);
}

bool FConfigFile::RemoveKey(const FString& Section, const FString& Key)
{
    FSection* Found = Sections.Find(Section);
    const bool bRemoved = Found && Found->Remove(Key) > 0;
    if (bRemoved)
    {
        // A '!' line is kept, not just the old lines removed, because the defaults would bring the
        // key back on the next load. Apply ignores the text ClearArray.
        ReplaceUserLines(Section, Key, {FLine{'!', Key, FString("ClearArray")}});
    }
    return bRemoved;
}

void FConfigFile::EmptySection(const FString& Section)
{
    FSection* Found = Sections.Find(Section);
    if (!Found)
    {
        return;
    }
    // The keys are copied first because RemoveKey changes the map that would otherwise be walked.
    TArray<FString> Keys;
    Found->GetKeys(Keys);
    for (const FString& Key : Keys)
    {
        RemoveKey(Section, Key);
    }
}

FString FConfigFile::UserLayerText() const
{
    FString Text;
    for (const auto& Pair : UserLayer)
    {
        if (Pair.Value.IsEmpty())
        {
            continue;
        }
        if (!Text.IsEmpty())
        {
            Text += "\n";
        }
        Text += FString("[") + Pair.Key + "]\n";
        for (const FLine& Line : Pair.Value)
        {
            // A plain assignment has the operator '\0', which must not reach the text.
            if (Line.Op)
            {
                Text += Line.Op;
            }
            Text += Line.Key + "=" + QuoteValueIfNeeded(Line.Value) + "\n";
        }
    }
    return Text;
}

bool FConfigFile::Write(const FString& Filename)
{
    if (!FFileHelper::SaveStringToFile(UserLayerText(), Filename, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM, EFileWrite::Atomic))
    {
        UE_LOG(LogConfig, Warning, "could not write %s", *Filename);
        return false;
    }
    // Cleared only after a successful save, so a failed write leaves the changes marked as
    // unsaved.
    bDirty = false;
    return true;
}
