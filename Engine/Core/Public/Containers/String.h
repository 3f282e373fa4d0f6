#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"

#include <string>
#include <string_view>

namespace ESearchCase
{
enum Type
{
    CaseSensitive,
    IgnoreCase
};
}
namespace ESearchDir
{
enum Type
{
    FromStart,
    FromEnd
};
}

// A UTF-8 string. Equality, ordering and hashing ignore ASCII case, as the engine's do;
// Equals(..., CaseSensitive) and the Cmp functions give the exact compares.
class FString
{
    std::string Data;

public:
    FString() = default;
    FString(const char* Text) : Data(Text ? Text : "") {}
    FString(const char* Text, int32 Length) : Data(Text, static_cast<size_t>(Length)) {}
    FString(std::string Text) : Data(std::move(Text)) {}
    FString(std::string_view Text) : Data(Text) {}
    explicit FString(int32 Count, char Fill) : Data(static_cast<size_t>(Count), Fill) {}

    static FString Printf(const char* Format, ...) __attribute__((format(printf, 1, 2)));
    static FString FromInt(int64 Value) { return FString(std::to_string(Value)); }
    // Six decimals trimmed of trailing zeros, keeping one ("1.0"), as the engine sanitizes floats.
    static FString SanitizeFloat(double Value, int32 MinFractionalDigits = 1);
    static FString Join(const TArray<FString>& Parts, const char* Separator);
    static FString Chr(char C) { return FString(1, C); }

    const char* operator*() const { return Data.c_str(); }
    const std::string& ToStdString() const { return Data; }
    std::string& GetStdString() { return Data; }
    std::string_view View() const { return Data; }

    int32 Len() const { return static_cast<int32>(Data.size()); }
    bool IsEmpty() const { return Data.empty(); }
    void Empty() { Data.clear(); }
    void Reset() { Data.clear(); }
    char operator[](int32 Index) const { return Data[static_cast<size_t>(Index)]; }
    char& operator[](int32 Index) { return Data[static_cast<size_t>(Index)]; }
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }

    FString& operator+=(const FString& Other)
    {
        Data += Other.Data;
        return *this;
    }
    FString& operator+=(const char* Other)
    {
        Data += Other;
        return *this;
    }
    FString& operator+=(char C)
    {
        Data += C;
        return *this;
    }
    FString& AppendChar(char C) { return *this += C; }
    FString& Append(const FString& Other) { return *this += Other; }
    friend FString operator+(FString A, const FString& B) { return A += B; }
    friend FString operator+(FString A, const char* B) { return A += B; }
    friend FString operator+(const char* A, const FString& B) { return FString(A) += B; }

    // Case-insensitive (the engine's default).
    bool operator==(const FString& Other) const { return Equals(Other, ESearchCase::IgnoreCase); }
    bool operator==(const char* Other) const { return Equals(FString(Other), ESearchCase::IgnoreCase); }
    bool operator<(const FString& Other) const { return Compare(Other, ESearchCase::IgnoreCase) < 0; }
    bool Equals(const FString& Other, ESearchCase::Type Case = ESearchCase::CaseSensitive) const;
    int32 Compare(const FString& Other, ESearchCase::Type Case = ESearchCase::CaseSensitive) const;

    int32 Find(const FString& Sub, ESearchCase::Type Case = ESearchCase::IgnoreCase,
               ESearchDir::Type Dir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
    bool Contains(const FString& Sub, ESearchCase::Type Case = ESearchCase::IgnoreCase) const
    {
        return Find(Sub, Case) != INDEX_NONE;
    }
    bool FindChar(char C, int32& OutIndex) const;
    bool FindLastChar(char C, int32& OutIndex) const;
    bool StartsWith(const FString& Prefix, ESearchCase::Type Case = ESearchCase::IgnoreCase) const;
    bool EndsWith(const FString& Suffix, ESearchCase::Type Case = ESearchCase::IgnoreCase) const;

    FString Left(int32 Count) const;
    FString Right(int32 Count) const;
    FString Mid(int32 Start, int32 Count = 0x7fffffff) const;
    FString LeftChop(int32 Count) const { return Left(Len() - Count); }
    FString RightChop(int32 Count) const { return Right(Len() - Count); }
    void LeftInline(int32 Count) { *this = Left(Count); }
    void RightChopInline(int32 Count) { *this = RightChop(Count); }
    void LeftChopInline(int32 Count) { *this = LeftChop(Count); }

    FString Replace(const FString& From, const FString& To, ESearchCase::Type Case = ESearchCase::IgnoreCase) const;
    int32 ReplaceInline(const FString& From, const FString& To, ESearchCase::Type Case = ESearchCase::IgnoreCase);
    // Splits at the first (or last) occurrence; false when the delimiter is absent.
    bool Split(const FString& Delimiter, FString* OutLeft, FString* OutRight,
               ESearchCase::Type Case = ESearchCase::IgnoreCase, ESearchDir::Type Dir = ESearchDir::FromStart) const;
    int32 ParseIntoArray(TArray<FString>& OutArray, const char* Delimiter, bool bCullEmpty = true) const;

    FString TrimStart() const;
    FString TrimEnd() const;
    FString TrimStartAndEnd() const;
    void TrimStartAndEndInline() { *this = TrimStartAndEnd(); }
    FString TrimQuotes(bool* bQuotesRemoved = nullptr) const;
    // Unicode case mapping of every script, as the root locale does it ("straße" -> "STRASSE").
    // Text that is not valid UTF-8 is mapped in its ASCII letters only, its other bytes kept.
    FString ToUpper() const;
    FString ToLower() const;
    // ASCII letters only: for protocol words and keys that must not change with the text's script.
    FString ToUpperAscii() const;
    FString ToLowerAscii() const;
    FString Reverse() const;

    bool IsNumeric() const;

    // Strict parsers: the whole text must be a number.
    bool ToInt32(int32& Out) const;
    bool ToInt64(int64& Out) const;
    bool ToDouble(double& Out) const;

    TArray<char> GetCharArray() const { return TArray<char>(Data.begin(), Data.end()); }
};

// Lenient conversions in the C library's manner: leading number, else 0.
namespace FCString
{
int32 Atoi(const char* Text);
int64 Atoi64(const char* Text);
float Atof(const char* Text);
double Atod(const char* Text);
int32 Stricmp(const char* A, const char* B);
int32 Strcmp(const char* A, const char* B);
} // namespace FCString

uint32 GetTypeHash(const FString& Text);
uint32 HashCombine(uint32 A, uint32 B);
char ToLowerAscii(char C);
