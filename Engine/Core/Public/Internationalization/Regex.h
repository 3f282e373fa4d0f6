#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"

#include <memory>

struct URegularExpression;
struct UText;

// A regular expression with Unicode classes ("[\p{L}0-9]" is a letter of any script or a digit).
// The syntax is that of ICU. A pattern that does not compile is kept: it matches nothing and
// GetError says why. Copies share the compiled pattern.
class FRegexPattern
{
public:
    explicit FRegexPattern(const FString& SourceString);

    const FString& GetSourceString() const { return Source; }
    bool IsValid() const { return Compiled != nullptr; }
    const FString& GetError() const { return Error; }

private:
    friend class FRegexMatcher;
    FString Source;
    FString Error;
    std::shared_ptr<URegularExpression> Compiled;
};

// Walks the matches of a pattern in a text. Positions are byte offsets into the UTF-8 text;
// INDEX_NONE before the first match, after the last one and for a group that took no part.
class FRegexMatcher
{
public:
    FRegexMatcher(const FRegexPattern& Pattern, const FString& Input);
    ~FRegexMatcher();
    FRegexMatcher(const FRegexMatcher&) = delete;
    FRegexMatcher& operator=(const FRegexMatcher&) = delete;

    // The next match after the previous one; false when there is none (or the pattern is bad).
    bool FindNext();
    int32 GetMatchBeginning() const { return GetBeginLimit(0); }
    int32 GetMatchEnding() const { return GetEndLimit(0); }
    int32 GetBeginLimit(int32 Group) const;
    int32 GetEndLimit(int32 Group) const;
    // Group 0 is the whole match; empty when the group did not take part.
    FString GetCaptureGroup(int32 Group) const;

private:
    const FString Input;
    URegularExpression* Matcher = nullptr;
    UText* Text = nullptr;
    bool bMatched = false;
};
