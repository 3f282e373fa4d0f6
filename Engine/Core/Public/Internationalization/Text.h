#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/String.h"
#include "Name.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

enum class ETextGender : uint8
{
    Masculine = 0,
    Feminine = 1,
    Neuter = 2,
};

enum class ERoundingMode : uint8
{
    HalfToEven,
    HalfFromZero,
    HalfToZero,
    FromZero,
    ToZero,
    ToNegativeInfinity,
    ToPositiveInfinity,
};

struct FNumberFormattingOptions
{
    bool AlwaysSign = false;
    bool UseGrouping = true;
    ERoundingMode RoundingMode = ERoundingMode::HalfToEven;
    int32 MinimumIntegralDigits = 1;
    int32 MaximumIntegralDigits = 324;
    int32 MinimumFractionalDigits = 0;
    int32 MaximumFractionalDigits = 3;

    static const FNumberFormattingOptions& DefaultWithGrouping();
    static const FNumberFormattingOptions& DefaultNoGrouping();
};

class FTextFormat;
class FFormatArgumentValue;
struct FFormatArgumentData;
using FFormatNamedArguments = TMap<FString, FFormatArgumentValue>;
using FFormatOrderedArguments = TArray<FFormatArgumentValue>;

namespace TextDetail
{
struct FTextData;
}

// A text shown to the player. It is one of:
//  - culture-invariant: a fixed string (FromString, FromName, AsCultureInvariant, GetEmpty);
//  - localizable: a namespace, key and source string, displayed as the current culture's
//    translation of (namespace, key), or the source when there is none (NSLOCTEXT, AsLocalizable);
//  - a string-table entry: a table ID and key, displayed like a localizable text of the table's
//    namespace (FromStringTable);
//  - generated (Format, AsNumber, ToUpper...): rebuilt from its inputs after a change of culture,
//    so it keeps its link to the localizable texts it was made from.
// Copies share their data. Game thread only.
class FText
{
public:
    FText();

    static const FText& GetEmpty();
    static FText FromString(const FString& String);
    static FText FromName(FName Name);
    static FText AsCultureInvariant(const FString& String);
    static FText AsLocalizable(const FString& Namespace, const FString& Key, const FString& SourceString);
    static FText FromStringTable(FName TableId, const FString& Key);

    static FText AsNumber(int32 Value, const FNumberFormattingOptions* Options = nullptr);
    static FText AsNumber(int64 Value, const FNumberFormattingOptions* Options = nullptr);
    static FText AsNumber(uint32 Value, const FNumberFormattingOptions* Options = nullptr);
    static FText AsNumber(float Value, const FNumberFormattingOptions* Options = nullptr);
    static FText AsNumber(double Value, const FNumberFormattingOptions* Options = nullptr);
    // The number as the current culture writes it ("1,234.5" in English).
    static FString FormatNumber(double Value, const FNumberFormattingOptions& Options);

    static FText Format(const FTextFormat& Pattern, const FFormatNamedArguments& Arguments);
    static FText Format(const FTextFormat& Pattern, const FFormatOrderedArguments& Arguments);
    // Argument names compare exactly (case-sensitive) in this form.
    static FText Format(const FTextFormat& Pattern, const TArray<FFormatArgumentData>& Arguments);
    // Ordered arguments: Format(Pattern, A, B) fills "{0}" and "{1}".
    template <typename... ArgTypes> static FText FormatOrdered(const FTextFormat& Pattern, ArgTypes&&... Args);
    template <typename... ArgTypes>
        requires(sizeof...(ArgTypes) > 0 && (std::is_constructible_v<FFormatArgumentValue, ArgTypes &&> && ...))
    static FText Format(const FTextFormat& Pattern, ArgTypes&&... Args)
    {
        return FormatOrdered(Pattern, std::forward<ArgTypes>(Args)...);
    }
    // Named arguments in pairs: FormatNamed(Pattern, "Name", Value, "Count", 3).
    template <typename... ArgTypes> static FText FormatNamed(const FTextFormat& Pattern, ArgTypes&&... Args);

    static FText Join(const FText& Delimiter, const TArray<FText>& Texts);

    // The display string in the current culture.
    const FString& ToString() const;
    bool IsEmpty() const { return ToString().IsEmpty(); }
    bool IsEmptyOrWhitespace() const;
    FText ToUpper() const;
    FText ToLower() const;
    // The text Transform makes of this one's display string, made again after a change of
    // culture, as ToUpper's is.
    FText Derive(std::function<FString(const FString&)> Transform) const;
    FText TrimPrecedingAndTrailing() const;

    // Same display string (exactly, or ignoring case).
    bool EqualTo(const FText& Other) const;
    bool EqualToCaseIgnored(const FText& Other) const;
    int32 CompareTo(const FText& Other) const;
    // Same identity, not just the same words: one shared text, or the same localization
    // (namespace and key, or table and key), or two culture-invariant texts with one string.
    bool IdenticalTo(const FText& Other) const;

    // Identity, for the text export form.
    bool IsCultureInvariant() const;
    bool IsFromStringTable() const;
    // Made by formatting or number conversion: it has no identity of its own to export.
    bool IsTransient() const;
    // Localizable texts and string-table entries answer their namespace, key and source string;
    // other texts answer empty namespace and key and their string as source.
    FString GetNamespace() const;
    FString GetKey() const;
    FString GetSourceString() const;
    // The table and key of a string-table entry; false (NAME_None, empty key) for other texts.
    bool GetTableIdAndKey(FName& OutTableId, FString& OutKey) const;

private:
    explicit FText(std::shared_ptr<const TextDetail::FTextData> InData) : Data(std::move(InData)) {}
    static FText Generated(std::function<FString()> Generator);

    std::shared_ptr<const TextDetail::FTextData> Data;
};

namespace EFormatArgumentType
{
enum Type : uint8
{
    Int,
    UInt,
    Float,
    Double,
    Text,
    Gender,
    String,
};
}

// One value for a format placeholder.
class FFormatArgumentValue
{
public:
    FFormatArgumentValue() : Type(EFormatArgumentType::Int) {}
    FFormatArgumentValue(int32 Value) : Type(EFormatArgumentType::Int), IntValue(Value) {}
    FFormatArgumentValue(int64 Value) : Type(EFormatArgumentType::Int), IntValue(Value) {}
    FFormatArgumentValue(uint32 Value) : Type(EFormatArgumentType::UInt), UIntValue(Value) {}
    FFormatArgumentValue(uint64 Value) : Type(EFormatArgumentType::UInt), UIntValue(Value) {}
    FFormatArgumentValue(float Value) : Type(EFormatArgumentType::Float), FloatValue(Value) {}
    FFormatArgumentValue(double Value) : Type(EFormatArgumentType::Double), DoubleValue(Value) {}
    FFormatArgumentValue(const FText& Value) : Type(EFormatArgumentType::Text), TextValue(Value) {}
    FFormatArgumentValue(ETextGender Value) : Type(EFormatArgumentType::Gender), GenderValue(Value) {}
    FFormatArgumentValue(const FString& Value) : Type(EFormatArgumentType::String), StringValue(Value) {}
    FFormatArgumentValue(const char* Value) : Type(EFormatArgumentType::String), StringValue(Value) {}

    EFormatArgumentType::Type GetType() const { return Type; }
    int64 GetIntValue() const { return IntValue; }
    uint64 GetUIntValue() const { return UIntValue; }
    float GetFloatValue() const { return FloatValue; }
    double GetDoubleValue() const { return DoubleValue; }
    const FText& GetTextValue() const { return TextValue; }
    ETextGender GetGenderValue() const { return GenderValue; }
    const FString& GetStringValue() const { return StringValue; }

    bool IsNumeric() const { return Type <= EFormatArgumentType::Double; }
    double AsDouble() const;
    // What a bare "{Arg}" shows: numbers in the culture's form, texts and strings as they are,
    // genders as nothing.
    FString ToFormattedString() const;

private:
    EFormatArgumentType::Type Type;
    int64 IntValue = 0;
    uint64 UIntValue = 0;
    float FloatValue = 0.f;
    double DoubleValue = 0.0;
    FText TextValue;
    ETextGender GenderValue = ETextGender::Masculine;
    FString StringValue;
};

// A named argument as stored in data: a text value, or a gender for gender arguments.
struct FFormatArgumentData
{
    FString ArgumentName;
    EFormatArgumentType::Type ArgumentValueType = EFormatArgumentType::Text;
    FText ArgumentValue;
    int32 ArgumentValueInt = 0;
    float ArgumentValueFloat = 0.f;
    ETextGender ArgumentValueGender = ETextGender::Masculine;

    FFormatArgumentValue ToArgumentValue() const;
};

// A format pattern. Syntax:
//   {Name} or {0}           an argument; one that is not given stays as written
//   {Arg}|plural(one=...,other=...)    English plural forms (also zero, two, few, many)
//   {Arg}|ordinal(one=st,two=nd,few=rd,other=th)
//   {Arg}|gender(masculine,feminine[,neuter])   by a gender argument; neuter falls back to masculine
//   `{  `}  ``  `|          a literal brace, backtick or bar
// Form texts may be double-quoted (to hold ',' or ')', with \" inside) and may use arguments
// themselves. A malformed modifier is kept as literal text.
class FTextFormat
{
public:
    FTextFormat();
    FTextFormat(const FText& InText);
    static FTextFormat FromString(const FString& InString);

    const FText& GetSourceText() const { return SourceText; }
    // Names of the arguments the pattern uses, in order of first use.
    void GetFormatArgumentNames(TArray<FString>& OutArgumentNames) const;

private:
    FText SourceText;
};

#define NSLOCTEXT(InNamespace, InKey, InTextLiteral) FText::AsLocalizable(InNamespace, InKey, InTextLiteral)
#define LOCTEXT(InKey, InTextLiteral) FText::AsLocalizable(LOCTEXT_NAMESPACE, InKey, InTextLiteral)
#define INVTEXT(InTextLiteral) FText::AsCultureInvariant(InTextLiteral)
#define LOCTABLE(InTableId, InKey) FText::FromStringTable(FName(InTableId), InKey)

template <typename... ArgTypes> FText FText::FormatOrdered(const FTextFormat& Pattern, ArgTypes&&... Args)
{
    FFormatOrderedArguments Arguments;
    (Arguments.Add(FFormatArgumentValue(std::forward<ArgTypes>(Args))), ...);
    return Format(Pattern, Arguments);
}

namespace TextDetail
{
inline void AddNamed(FFormatNamedArguments&) {}
template <typename ValueType, typename... Rest>
void AddNamed(FFormatNamedArguments& Arguments, const FString& Name, ValueType&& Value, Rest&&... RestArgs)
{
    Arguments.Add(Name, FFormatArgumentValue(std::forward<ValueType>(Value)));
    AddNamed(Arguments, std::forward<Rest>(RestArgs)...);
}
} // namespace TextDetail

template <typename... ArgTypes> FText FText::FormatNamed(const FTextFormat& Pattern, ArgTypes&&... Args)
{
    static_assert(sizeof...(ArgTypes) % 2 == 0, "FormatNamed takes name and value pairs");
    FFormatNamedArguments Arguments;
    TextDetail::AddNamed(Arguments, std::forward<ArgTypes>(Args)...);
    return Format(Pattern, Arguments);
}
