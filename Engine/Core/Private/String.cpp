/*
 * Implements the string class on top of std::string, with C-string number parsing, comparison and
 * hashing beside it. Text is taken as UTF-8, but lengths and indices count bytes. Find underlies
 * Split, ReplaceInline and ParseIntoArray. Case-insensitive comparison folds ASCII letters alone,
 * and GetTypeHash folds the same way so that strings equal under it hash alike; ToUpper and
 * ToLower go further and map full Unicode through ICU.
 */
#include "Containers/String.h"

#include "FormatVarArgs.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unicode/uchar.h>
#include <unicode/ustring.h>

// Bytes outside A-Z pass through, so UTF-8 sequences stay intact and the result does not depend on
// the locale.
char ToLowerAscii(char C)
{
    return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}

static char ToUpperAscii(char C)
{
    return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C;
}

static bool CharsEqual(char A, char B, ESearchCase::Type Case)
{
    return Case == ESearchCase::CaseSensitive ? A == B : ToLowerAscii(A) == ToLowerAscii(B);
}

static bool IsSpace(char C)
{
    return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\v' || C == '\f';
}

// The first vsnprintf measures and the second writes. Reading a va_list uses it up, so the
// measuring pass works on a copy. An empty result and a formatting error both return an empty
// string.
std::string FormatVarArgs(const char* Format, va_list Args)
{
    va_list Copy;
    va_copy(Copy, Args);
    const int Needed = std::vsnprintf(nullptr, 0, Format, Copy);
    va_end(Copy);
    if (Needed <= 0)
    {
        return std::string();
    }
    std::string Text(static_cast<size_t>(Needed) + 1, '\0');
    std::vsnprintf(Text.data(), Text.size(), Format, Args);
    Text.resize(static_cast<size_t>(Needed));
    return Text;
}

FString FString::Printf(const char* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    FString Result(FormatVarArgs(Format, Args));
    va_end(Args);
    return Result;
}

// Starts from the six decimals of %f and cuts trailing zeros down to MinFractionalDigits: 1.5 with
// a minimum of 1 goes from "1.500000" to "1.5", and 2 gives "2.0". A minimum above six adds no
// zeros.
FString FString::SanitizeFloat(double Value, int32 MinFractionalDigits)
{
    if (std::isnan(Value))
    {
        return FString("nan");
    }
    if (std::isinf(Value))
    {
        return FString(Value > 0 ? "inf" : "-inf");
    }
    FString Result = Printf("%f", Value);
    int32 Dot = INDEX_NONE;
    // printf may write a different decimal separator under another C locale; such text is returned
    // uncut.
    if (!Result.FindChar('.', Dot))
    {
        return Result;
    }
    int32 End = Result.Len();
    const int32 MinEnd = Dot + 1 + MinFractionalDigits;
    while (End > MinEnd && Result[End - 1] == '0')
    {
        --End;
    }
    // With a minimum of 0, "2.000000" is cut to "2.", so the bare dot goes too.
    if (MinFractionalDigits == 0 && End == Dot + 1)
    {
        End = Dot;
    }
    return Result.Left(End);
}

FString FString::Join(const TArray<FString>& Parts, const char* Separator)
{
    FString Result;
    for (int32 i = 0; i < Parts.Num(); ++i)
    {
        if (i > 0)
        {
            Result += Separator;
        }
        Result += Parts[i];
    }
    return Result;
}

bool FString::Equals(const FString& Other, ESearchCase::Type Case) const
{
    return Compare(Other, Case) == 0;
}

int32 FString::Compare(const FString& Other, ESearchCase::Type Case) const
{
    if (Case == ESearchCase::CaseSensitive)
    {
        const int R = Data.compare(Other.Data);
        return R < 0 ? -1 : (R > 0 ? 1 : 0);
    }
    return FCString::Stricmp(Data.c_str(), Other.Data.c_str());
}

int32 FString::Find(const FString& Sub, ESearchCase::Type Case, ESearchDir::Type Dir, int32 StartPosition) const
{
    const int32 SubLen = Sub.Len();
    // An empty Sub matches at the near end for the search direction, whatever StartPosition is.
    if (SubLen == 0)
    {
        return Dir == ESearchDir::FromStart ? 0 : Len();
    }
    auto MatchesAt = [&](int32 At) {
        for (int32 j = 0; j < SubLen; ++j)
        {
            if (!CharsEqual(Data[static_cast<size_t>(At + j)], Sub.Data[static_cast<size_t>(j)], Case))
            {
                return false;
            }
        }
        return true;
    };
    if (Dir == ESearchDir::FromStart)
    {
        const int32 Start = StartPosition == INDEX_NONE ? 0 : std::max(0, StartPosition);
        for (int32 i = Start; i + SubLen <= Len(); ++i)
        {
            if (MatchesAt(i))
            {
                return i;
            }
        }
        return INDEX_NONE;
    }
    // From the end the start position is exclusive, as the engine's.
    int32 Start = Len() - SubLen;
    if (StartPosition != INDEX_NONE)
    {
        // A match must end at or before StartPosition: "abc" in "abcabc" with StartPosition 3
        // starts at min(3, 0) = 0.
        Start = std::min(Start, StartPosition - SubLen);
    }
    for (int32 i = Start; i >= 0; --i)
    {
        if (MatchesAt(i))
        {
            return i;
        }
    }
    return INDEX_NONE;
}

bool FString::FindChar(char C, int32& OutIndex) const
{
    const size_t Pos = Data.find(C);
    OutIndex = Pos == std::string::npos ? INDEX_NONE : static_cast<int32>(Pos);
    return OutIndex != INDEX_NONE;
}

bool FString::FindLastChar(char C, int32& OutIndex) const
{
    const size_t Pos = Data.rfind(C);
    OutIndex = Pos == std::string::npos ? INDEX_NONE : static_cast<int32>(Pos);
    return OutIndex != INDEX_NONE;
}

bool FString::StartsWith(const FString& Prefix, ESearchCase::Type Case) const
{
    if (Prefix.Len() > Len())
    {
        return false;
    }
    for (int32 i = 0; i < Prefix.Len(); ++i)
    {
        if (!CharsEqual(Data[static_cast<size_t>(i)], Prefix.Data[static_cast<size_t>(i)], Case))
        {
            return false;
        }
    }
    return true;
}

bool FString::EndsWith(const FString& Suffix, ESearchCase::Type Case) const
{
    if (Suffix.Len() > Len())
    {
        return false;
    }
    const int32 Offset = Len() - Suffix.Len();
    for (int32 i = 0; i < Suffix.Len(); ++i)
    {
        if (!CharsEqual(Data[static_cast<size_t>(Offset + i)], Suffix.Data[static_cast<size_t>(i)], Case))
        {
            return false;
        }
    }
    return true;
}

FString FString::Left(int32 Count) const
{
    const int32 N = std::clamp(Count, 0, Len());
    return FString(Data.substr(0, static_cast<size_t>(N)));
}

FString FString::Right(int32 Count) const
{
    const int32 N = std::clamp(Count, 0, Len());
    return FString(Data.substr(static_cast<size_t>(Len() - N)));
}

FString FString::Mid(int32 Start, int32 Count) const
{
    // 64-bit sums let a huge Count such as MAX_int32 mean the rest of the string without overflow.
    // A negative Start uses up part of Count: Mid(-2, 5) runs from 0 up to 3 and returns at most
    // three characters.
    const int64 First = std::clamp<int64>(Start, 0, Len());
    const int64 Last = std::clamp<int64>(static_cast<int64>(Start) + std::max(0, Count), First, Len());
    return FString(Data.substr(static_cast<size_t>(First), static_cast<size_t>(Last - First)));
}

FString FString::Replace(const FString& From, const FString& To, ESearchCase::Type Case) const
{
    FString Result(*this);
    Result.ReplaceInline(From, To, Case);
    return Result;
}

int32 FString::ReplaceInline(const FString& From, const FString& To, ESearchCase::Type Case)
{
    // Find reports an empty From at position 0 each time, so the loop below would not end.
    if (From.IsEmpty())
    {
        return 0;
    }
    int32 Count = 0;
    std::string Out;
    int32 i = 0;
    while (i < Len())
    {
        const int32 Found = Find(From, Case, ESearchDir::FromStart, i);
        if (Found == INDEX_NONE)
        {
            break;
        }
        // Scanning goes on behind the match in the original text, so inserted text is not searched
        // again: replacing "a" with "aa" ends, and replacing "//" with "/" in "///" gives "//".
        Out.append(Data, static_cast<size_t>(i), static_cast<size_t>(Found - i));
        Out += To.Data;
        i = Found + From.Len();
        ++Count;
    }
    if (Count > 0)
    {
        Out.append(Data, static_cast<size_t>(i), std::string::npos);
        Data = std::move(Out);
    }
    return Count;
}

bool FString::Split(const FString& Delimiter, FString* OutLeft, FString* OutRight, ESearchCase::Type Case,
                    ESearchDir::Type Dir) const
{
    const int32 At = Find(Delimiter, Case, Dir);
    if (At == INDEX_NONE)
    {
        return false;
    }
    // Both parts are copied before either output is written, because OutLeft or OutRight may point
    // to this string. With no delimiter found the outputs stay as they were.
    const FString LeftPart = Left(At);
    const FString RightPart = Mid(At + Delimiter.Len());
    if (OutLeft)
    {
        *OutLeft = LeftPart;
    }
    if (OutRight)
    {
        *OutRight = RightPart;
    }
    return true;
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, const char* Delimiter, bool bCullEmpty) const
{
    // OutArray must not hold this string, since Reset would destroy it before it is read.
    OutArray.Reset();
    const FString Delim(Delimiter);
    if (Delim.IsEmpty())
    {
        if (!IsEmpty() || !bCullEmpty)
        {
            OutArray.Add(*this);
        }
        return OutArray.Num();
    }
    int32 Start = 0;
    // The <= lets a trailing delimiter produce its last empty piece: without culling, "a," split
    // at "," gives "a" and an empty entry, and an empty string gives one empty entry.
    while (Start <= Len())
    {
        int32 At = Find(Delim, ESearchCase::CaseSensitive, ESearchDir::FromStart, Start);
        if (At == INDEX_NONE)
        {
            At = Len();
        }
        FString Part = Mid(Start, At - Start);
        if (!bCullEmpty || !Part.IsEmpty())
        {
            OutArray.Add(std::move(Part));
        }
        Start = At + Delim.Len();
        if (At == Len())
        {
            break;
        }
    }
    return OutArray.Num();
}

FString FString::TrimStart() const
{
    size_t i = 0;
    while (i < Data.size() && IsSpace(Data[i]))
    {
        ++i;
    }
    return FString(Data.substr(i));
}

FString FString::TrimEnd() const
{
    size_t n = Data.size();
    while (n > 0 && IsSpace(Data[n - 1]))
    {
        --n;
    }
    return FString(Data.substr(0, n));
}

FString FString::TrimStartAndEnd() const
{
    return TrimStart().TrimEnd();
}

FString FString::TrimQuotes(bool* bQuotesRemoved) const
{
    const bool bQuoted = Len() >= 2 && Data.front() == '"' && Data.back() == '"';
    if (bQuotesRemoved)
    {
        *bQuotesRemoved = bQuoted;
    }
    return bQuoted ? Mid(1, Len() - 2) : *this;
}

namespace
{
bool IsAscii(std::string_view Text)
{
    for (const char C : Text)
    {
        if (static_cast<unsigned char>(C) >= 0x80)
        {
            return false;
        }
    }
    return true;
}

std::string MapAscii(std::string Text, char (*Map)(char))
{
    for (char& C : Text)
    {
        C = Map(C);
    }
    return Text;
}

using FUnicodeCaseMap = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// UTF-8 -> UTF-16 -> mapped -> UTF-8. False when the text is not valid UTF-8.
bool MapUnicode(std::string_view Text, FUnicodeCaseMap Map, std::string& Out)
{
    UErrorCode Status = U_ZERO_ERROR;
    int32_t Units = 0;
    // With no buffer ICU reports the needed length and sets U_BUFFER_OVERFLOW_ERROR, which is
    // expected here; other failures, such as invalid UTF-8, end the mapping. Status is reset
    // before the next call because ICU functions return at once when handed a failure.
    u_strFromUTF8(nullptr, 0, &Units, Text.data(), static_cast<int32_t>(Text.size()), &Status);
    if (Status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(Status))
    {
        return false;
    }
    std::u16string Source(static_cast<size_t>(Units), u'\0');
    Status = U_ZERO_ERROR;
    // The buffer has no room for a terminator. ICU reports that as a warning, which U_FAILURE does
    // not count.
    u_strFromUTF8(Source.data(), Units, nullptr, Text.data(), static_cast<int32_t>(Text.size()), &Status);
    if (U_FAILURE(Status))
    {
        return false;
    }
    // Full mappings can grow the text ("ß" -> "SS", "ŉ" -> "ʼN"): ask for the length first.
    Status = U_ZERO_ERROR;
    const int32_t MappedUnits = Map(nullptr, 0, Source.data(), Units, "", &Status);
    if (Status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(Status))
    {
        return false;
    }
    std::u16string Mapped(static_cast<size_t>(MappedUnits), u'\0');
    Status = U_ZERO_ERROR;
    Map(Mapped.data(), MappedUnits, Source.data(), Units, "", &Status);
    if (U_FAILURE(Status))
    {
        return false;
    }
    int32_t Bytes = 0;
    Status = U_ZERO_ERROR;
    u_strToUTF8(nullptr, 0, &Bytes, Mapped.data(), MappedUnits, &Status);
    if (Status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(Status))
    {
        return false;
    }
    Out.assign(static_cast<size_t>(Bytes), '\0');
    Status = U_ZERO_ERROR;
    u_strToUTF8(Out.data(), Bytes, nullptr, Mapped.data(), MappedUnits, &Status);
    return U_SUCCESS(Status);
}

std::string MapCase(const std::string& Text, FUnicodeCaseMap Map, char (*AsciiMap)(char))
{
    std::string Out;
    // ASCII text takes the direct path without conversion. Invalid UTF-8 falls back to it too, so
    // its ASCII letters are mapped and other bytes survive unchanged.
    if (IsAscii(Text) || !MapUnicode(Text, Map, Out))
    {
        return MapAscii(Text, AsciiMap);
    }
    return Out;
}
} // namespace

FString FString::ToUpper() const
{
    // The leading :: is needed because the member ToUpperAscii hides the free function of that
    // name.
    return FString(MapCase(Data, u_strToUpper, ::ToUpperAscii));
}

FString FString::ToLower() const
{
    return FString(MapCase(Data, u_strToLower, ::ToLowerAscii));
}

FString FString::ToUpperAscii() const
{
    return FString(MapAscii(Data, ::ToUpperAscii));
}

FString FString::ToLowerAscii() const
{
    return FString(MapAscii(Data, ::ToLowerAscii));
}

FString FString::Reverse() const
{
    // Reverses bytes, so a multi-byte UTF-8 character does not survive; suited to ASCII text.
    return FString(std::string(Data.rbegin(), Data.rend()));
}

bool FString::IsNumeric() const
{
    // Accepts what strtod does, so "1e3" and "inf" count as numeric.
    double Ignored = 0;
    return ToDouble(Ignored);
}

bool FString::ToInt64(int64& Out) const
{
    const std::string Trimmed = TrimStartAndEnd().Data;
    if (Trimmed.empty())
    {
        return false;
    }
    // strtoll sets errno on overflow but does not clear it, so a stale ERANGE would reject a good
    // number.
    errno = 0;
    char* End = nullptr;
    const long long Value = std::strtoll(Trimmed.c_str(), &End, 10);
    // End must reach the end of the text, which rejects "12x" and "12.5". Out is written on
    // success alone.
    if (errno == ERANGE || End != Trimmed.c_str() + Trimmed.size())
    {
        return false;
    }
    Out = Value;
    return true;
}

bool FString::ToInt32(int32& Out) const
{
    int64 Wide = 0;
    if (!ToInt64(Wide) || Wide < INT32_MIN || Wide > INT32_MAX)
    {
        return false;
    }
    Out = static_cast<int32>(Wide);
    return true;
}

bool FString::ToDouble(double& Out) const
{
    const std::string Trimmed = TrimStartAndEnd().Data;
    if (Trimmed.empty())
    {
        return false;
    }
    char* End = nullptr;
    const double Value = std::strtod(Trimmed.c_str(), &End);
    // There is no range test as in ToInt64: "1e999" is accepted and gives infinity.
    if (End != Trimmed.c_str() + Trimmed.size())
    {
        return false;
    }
    Out = Value;
    return true;
}

namespace FCString
{
int32 Atoi(const char* Text)
{
    const long long Value = std::strtoll(Text ? Text : "", nullptr, 10);
    // Unlike ToInt32, text after the number is ignored and large values saturate: "12abc" gives 12
    // and "3000000000" gives 2147483647.
    return static_cast<int32>(std::clamp<long long>(Value, INT32_MIN, INT32_MAX));
}
int64 Atoi64(const char* Text)
{
    return std::strtoll(Text ? Text : "", nullptr, 10);
}
float Atof(const char* Text)
{
    return static_cast<float>(std::strtod(Text ? Text : "", nullptr));
}
double Atod(const char* Text)
{
    return std::strtod(Text ? Text : "", nullptr);
}
int32 Stricmp(const char* A, const char* B)
{
    for (;; ++A, ++B)
    {
        // Compared as unsigned so that bytes from 0x80 up sort after ASCII. A string that is a
        // prefix of the other meets its terminator first and sorts lower.
        const unsigned char CA = static_cast<unsigned char>(ToLowerAscii(*A));
        const unsigned char CB = static_cast<unsigned char>(ToLowerAscii(*B));
        if (CA != CB || CA == 0)
        {
            return CA < CB ? -1 : (CA > CB ? 1 : 0);
        }
    }
}
int32 Strcmp(const char* A, const char* B)
{
    const int R = std::strcmp(A, B);
    return R < 0 ? -1 : (R > 0 ? 1 : 0);
}
} // namespace FCString

uint32 GetTypeHash(const FString& Text)
{
    // FNV-1a over lower-cased bytes, matching case-insensitive equality.
    uint32 Hash = 2166136261u;
    for (const char C : Text.View())
    {
        // The uint8 cast stops a negative char from being sign-extended into the upper bits of the
        // hash.
        Hash ^= static_cast<uint8>(ToLowerAscii(C));
        Hash *= 16777619u;
    }
    return Hash;
}

uint32 HashCombine(uint32 A, uint32 B)
{
    // A is shifted and B is not, so swapping the arguments generally changes the result; combine
    // fields in a fixed order.
    return A ^ (B + 0x9e3779b9u + (A << 6) + (A >> 2));
}
