#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"

enum EName
{
    NAME_None = 0
};

// Number zero means "no number"; "Name_12" is stored as base "Name" with number 13.
inline constexpr int32 NAME_NO_NUMBER_INTERNAL = 0;
#define NAME_EXTERNAL_TO_INTERNAL(x) ((x) + 1)
#define NAME_INTERNAL_TO_EXTERNAL(x) ((x) - 1)

// An interned name. Comparison ignores case and is an index compare; the spelling of the
// first use is kept for display.
class FName
{
    int32 ComparisonIndex = 0;
    int32 Number = NAME_NO_NUMBER_INTERNAL;

public:
    constexpr FName() = default;
    constexpr FName(EName) {}
    FName(const char* Text);
    FName(const FString& Text) : FName(*Text) {}
    FName(const char* Text, int32 InNumber);
    FName(FName Other, int32 InNumber) : ComparisonIndex(Other.ComparisonIndex), Number(InNumber) {}

    // Looks a name up without adding it; returns NAME_None when unknown.
    static FName Find(const char* Text);

    bool IsNone() const { return ComparisonIndex == 0 && Number == NAME_NO_NUMBER_INTERNAL; }
    bool IsValid() const { return true; }
    FString ToString() const;
    void ToString(FString& Out) const { Out = ToString(); }
    void AppendString(FString& Out) const { Out += ToString(); }
    FString GetPlainNameString() const;
    int32 GetNumber() const { return Number; }
    void SetNumber(int32 InNumber) { Number = InNumber; }
    int32 GetComparisonIndex() const { return ComparisonIndex; }

    bool operator==(FName Other) const { return ComparisonIndex == Other.ComparisonIndex && Number == Other.Number; }
    bool operator!=(FName Other) const { return !(*this == Other); }
    bool operator==(EName) const { return IsNone(); }
    // Fast and stable within a run: by table index, then number.
    bool FastLess(FName Other) const
    {
        return ComparisonIndex != Other.ComparisonIndex ? ComparisonIndex < Other.ComparisonIndex : Number < Other.Number;
    }
    // Alphabetical without regard to case, then by number.
    bool LexicalLess(FName Other) const;
    bool operator<(FName Other) const { return LexicalLess(Other); }

    bool IsEqual(FName Other) const { return *this == Other; }
};

inline uint32 GetTypeHash(FName Name)
{
    return static_cast<uint32>(Name.GetComparisonIndex()) * 2654435761u + static_cast<uint32>(Name.GetNumber());
}
