/*
 * Wraps ICU regular expressions for UTF-8 strings. A pattern is compiled once and shared; a
 * matcher clones it and steps through its input with FindNext, and the limits and groups then
 * describe the current match. A pattern that fails to compile records an error, and matchers built
 * from it find nothing.
 */
#include "Internationalization/Regex.h"

#include <unicode/uregex.h>
#include <unicode/utext.h>

FRegexPattern::FRegexPattern(const FString& SourceString) : Source(SourceString)
{
    UErrorCode Status = U_ZERO_ERROR;
    UText* PatternText = utext_openUTF8(nullptr, *Source, Source.Len(), &Status);
    UParseError Where = {};
    URegularExpression* Regex = U_SUCCESS(Status) ? uregex_openUText(PatternText, 0, &Where, &Status) : nullptr;
    utext_close(PatternText);
    if (U_FAILURE(Status) || !Regex)
    {
        uregex_close(Regex);
        Error = FString::Printf("%s at offset %d", u_errorName(Status), static_cast<int>(Where.offset));
        return;
    }
    Compiled = std::shared_ptr<URegularExpression>(Regex, uregex_close);
}

FRegexMatcher::FRegexMatcher(const FRegexPattern& Pattern, const FString& InInput) : Input(InInput)
{
    if (!Pattern.Compiled)
    {
        return;
    }
    // A clone keeps the shared pattern free of this walk's state.
    UErrorCode Status = U_ZERO_ERROR;
    Matcher = uregex_clone(Pattern.Compiled.get(), &Status);
    // The UText reads Input's bytes in place, so Input must stay unchanged while the matcher is in
    // use.
    Text = U_SUCCESS(Status) ? utext_openUTF8(nullptr, *Input, Input.Len(), &Status) : nullptr;
    if (U_SUCCESS(Status))
    {
        uregex_setUText(Matcher, Text, &Status);
    }
    if (U_FAILURE(Status))
    {
        uregex_close(Matcher);
        utext_close(Text);
        Matcher = nullptr;
        Text = nullptr;
    }
}

FRegexMatcher::~FRegexMatcher()
{
    uregex_close(Matcher);
    utext_close(Text);
}

bool FRegexMatcher::FindNext()
{
    if (!Matcher)
    {
        return false;
    }
    UErrorCode Status = U_ZERO_ERROR;
    // A search that fails with an error also clears the match, so later limits read as INDEX_NONE.
    bMatched = uregex_findNext(Matcher, &Status) && U_SUCCESS(Status);
    return bMatched;
}

// Offsets are byte positions in the UTF-8 text, which is what Mid expects. A group outside the
// pattern, or one that took no part in the match, gives INDEX_NONE.
int32 FRegexMatcher::GetBeginLimit(int32 Group) const
{
    UErrorCode Status = U_ZERO_ERROR;
    const int64_t At = bMatched ? uregex_start64(Matcher, Group, &Status) : -1;
    return U_SUCCESS(Status) && At >= 0 ? static_cast<int32>(At) : INDEX_NONE;
}

int32 FRegexMatcher::GetEndLimit(int32 Group) const
{
    UErrorCode Status = U_ZERO_ERROR;
    const int64_t At = bMatched ? uregex_end64(Matcher, Group, &Status) : -1;
    return U_SUCCESS(Status) && At >= 0 ? static_cast<int32>(At) : INDEX_NONE;
}

// Returns empty both for a group that did not match and for one that matched nothing;
// GetBeginLimit tells them apart.
FString FRegexMatcher::GetCaptureGroup(int32 Group) const
{
    const int32 Begin = GetBeginLimit(Group);
    const int32 End = GetEndLimit(Group);
    return Begin == INDEX_NONE || End < Begin ? FString() : Input.Mid(Begin, End - Begin);
}
