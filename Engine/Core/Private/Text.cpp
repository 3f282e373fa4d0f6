/*
 * Builds the display strings of texts that are fixed, localized, taken from a string table or
 * generated by a function. Each FText points to a shared FTextData, and reading it goes through
 * GetDisplay, which rebuilds the cached string when the localization revision has moved.
 * Formatting, joining and case changes capture their source texts by value in a generator, so a
 * revision change reaches nested texts when the outer one is next read. Numbers are turned into
 * decimal digits first, rounded as text, and then laid out by AssembleNumber.
 */
#include "Internationalization/Text.h"

#include "Internationalization/Internationalization.h"
#include "Internationalization/StringTableRegistry.h"
#include "Math/MathUtility.h"
#include "TextData.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

using TextDetail::FTextData;

namespace
{
std::shared_ptr<FTextData> MakeInvariant(const FString& String)
{
    auto Data = std::make_shared<FTextData>();
    Data->Source = String;
    Data->Display = String;
    return Data;
}

// Empty texts made by the default constructor share this block, so they need no allocation of
// their own and IdenticalTo matches them by pointer.
const std::shared_ptr<const FTextData>& EmptyData()
{
    static const std::shared_ptr<const FTextData> Empty = MakeInvariant(FString());
    return Empty;
}

// Adds one to a string of decimal digits; returns true when it grew a digit ("99" -> "100").
bool IncrementDigits(std::string& Digits)
{
    // Carries from the right: in "129" the 9 becomes 0 and the 2 becomes 3, giving "130". Testing
    // i before the decrement lets the unsigned index stop at zero.
    for (size_t i = Digits.size(); i-- > 0;)
    {
        if (Digits[i] != '9')
        {
            ++Digits[i];
            return false;
        }
        Digits[i] = '0';
    }
    Digits.insert(Digits.begin(), '1');
    return true;
}

// Lays out digits that are already rounded: trailing fraction zeros are cut or added to meet the
// minimum, the integer part is stripped, padded, cut and grouped, and the sign goes in front. It
// does not apply MaximumFractionalDigits; the caller has to.
FString AssembleNumber(bool bNegative, std::string IntDigits, std::string FracDigits, const FNumberFormattingOptions& Options)
{
    const int32 MinFrac = FMath::Clamp(Options.MinimumFractionalDigits, 0, 340);
    while (static_cast<int32>(FracDigits.size()) > MinFrac && !FracDigits.empty() && FracDigits.back() == '0')
    {
        FracDigits.pop_back();
    }
    while (static_cast<int32>(FracDigits.size()) < MinFrac)
    {
        FracDigits.push_back('0');
    }
    size_t FirstNonZero = IntDigits.find_first_not_of('0');
    IntDigits = FirstNonZero == std::string::npos ? std::string() : IntDigits.substr(FirstNonZero);
    // Tested before the integer part is padded or cut, so it reflects the rounded value: -0.001
    // rounded to two digits arrives as "0" and "00" and shows no minus sign.
    const bool bZero = IntDigits.empty() && FracDigits.find_first_not_of('0') == std::string::npos;
    const int32 MinInt = FMath::Clamp(Options.MinimumIntegralDigits, 0, 340);
    const int32 MaxInt = FMath::Clamp(Options.MaximumIntegralDigits, 0, 340);
    while (static_cast<int32>(IntDigits.size()) < MinInt)
    {
        IntDigits.insert(IntDigits.begin(), '0');
    }
    if (static_cast<int32>(IntDigits.size()) > MaxInt)
    {
        IntDigits = IntDigits.substr(IntDigits.size() - static_cast<size_t>(MaxInt));
    }
    std::string Grouped;
    for (size_t i = 0; i < IntDigits.size(); ++i)
    {
        // Counts the digits left to the end: in "1234567" a comma goes before index 1 (6 left) and
        // index 4 (3 left), giving "1,234,567". Padding zeros are grouped too.
        if (Options.UseGrouping && i > 0 && (IntDigits.size() - i) % 3 == 0)
        {
            Grouped.push_back(',');
        }
        Grouped.push_back(IntDigits[i]);
    }
    std::string Result = bNegative && !bZero ? "-" : (Options.AlwaysSign ? "+" : "");
    Result += Grouped;
    if (!FracDigits.empty())
    {
        Result += '.';
        Result += FracDigits;
    }
    return FString(Result);
}

FString FormatInteger(bool bNegative, uint64 Magnitude, const FNumberFormattingOptions& Options)
{
    return AssembleNumber(bNegative, std::to_string(Magnitude), std::string(), Options);
}

const FNumberFormattingOptions& OptionsOrDefault(const FNumberFormattingOptions* Options)
{
    return Options ? *Options : FNumberFormattingOptions::DefaultWithGrouping();
}
} // namespace

namespace TextDetail
{
// Returns a reference to the cached string, so a later rebuild changes what the caller sees; copy
// it to keep it across a revision change.
const FString& FTextData::GetDisplay() const
{
    if (Kind == EKind::Invariant)
    {
        return Display;
    }
    // Read before building, since loading a table below can bump the revision. BuiltRevision then
    // holds the older number and the next call rebuilds once more, rather than missing the change.
    const uint32 Revision = FInternationalization::Get().GetRevision();
    if (BuiltRevision == Revision)
    {
        return Display;
    }
    switch (Kind)
    {
    case EKind::Localized:
    {
        const FString* Translation = FInternationalization::Get().FindTranslation(Namespace, Key, Source);
        Display = Translation ? *Translation : Source;
        break;
    }
    case EKind::StringTable:
    {
        const FStringTable* Table = FStringTableRegistry::Get().FindOrLoadStringTable(TableId);
        const FString* Entry = Table ? Table->Entries.Find(Key) : nullptr;
        // A missing table and a missing key end the same way. The replacement text is cached too,
        // but registering the table later bumps the revision, so the next read looks again.
        if (!Entry)
        {
            Display = MissingStringTableEntryText;
            break;
        }
        const FString* Translation = FInternationalization::Get().FindTranslation(Table->Namespace, Key, *Entry);
        Display = Translation ? *Translation : *Entry;
        break;
    }
    default:
        Display = Generator ? Generator() : FString();
        break;
    }
    BuiltRevision = Revision;
    return Display;
}
} // namespace TextDetail

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultWithGrouping()
{
    static const FNumberFormattingOptions Options;
    return Options;
}

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultNoGrouping()
{
    static const FNumberFormattingOptions Options = [] {
        FNumberFormattingOptions O;
        O.UseGrouping = false;
        return O;
    }();
    return Options;
}

// --- FText ------------------------------------------------------------------------------------

FText::FText() : Data(EmptyData()) {}

const FText& FText::GetEmpty()
{
    static const FText Empty;
    return Empty;
}

FText FText::FromString(const FString& String)
{
    return String.IsEmpty() ? FText() : FText(MakeInvariant(String));
}

FText FText::FromName(FName Name)
{
    return FromString(Name.ToString());
}

FText FText::AsCultureInvariant(const FString& String)
{
    return FromString(String);
}

FText FText::AsLocalizable(const FString& Namespace, const FString& Key, const FString& SourceString)
{
    auto NewData = std::make_shared<FTextData>();
    NewData->Kind = FTextData::EKind::Localized;
    NewData->Namespace = Namespace;
    NewData->Key = Key;
    NewData->Source = SourceString;
    return FText(NewData);
}

FText FText::FromStringTable(FName TableId, const FString& Key)
{
    // The table is not looked up here, so a text may be made before its table is registered; the
    // lookup happens when the text is read.
    auto NewData = std::make_shared<FTextData>();
    NewData->Kind = FTextData::EKind::StringTable;
    NewData->TableId = TableId;
    NewData->Key = Key;
    return FText(NewData);
}

// The generator runs when the text is read, not here, and may run again after a revision change,
// so it must own what it uses; the callers here capture by value.
FText FText::Generated(std::function<FString()> Generator)
{
    auto NewData = std::make_shared<FTextData>();
    NewData->Kind = FTextData::EKind::Generated;
    NewData->Generator = std::move(Generator);
    return FText(NewData);
}

// Prints the magnitude with 20 digits more than needed, splits it into kept digits and tail, and
// rounds by looking at the tail. 2.675 kept to two digits prints as 2.67499..., so the tail starts
// with 4 and the half modes give 2.67.
FString FText::FormatNumber(double Value, const FNumberFormattingOptions& Options)
{
    if (std::isnan(Value))
    {
        return FString("NaN");
    }
    const bool bNegative = std::signbit(Value);
    if (std::isinf(Value))
    {
        return FString(bNegative ? "-Infinity" : "Infinity");
    }
    const int32 MaxFrac = FMath::Clamp(Options.MaximumFractionalDigits, 0, 40);
    // Twenty digits past the last kept one decide the rounding, so ties are seen as ties.
    constexpr int32 Guard = 20;
    // Large enough for the biggest double: 309 integer digits, the point, up to 40 + 20 fraction
    // digits and the terminator come to 371 characters. The clamp on MaxFrac keeps this true.
    char Buffer[400];
    std::snprintf(Buffer, sizeof(Buffer), "%.*f", MaxFrac + Guard, std::fabs(Value));
    const std::string Text(Buffer);
    const size_t Dot = Text.find('.');
    std::string IntDigits = Text.substr(0, Dot);
    std::string Fraction = Text.substr(Dot + 1);
    std::string Kept = Fraction.substr(0, static_cast<size_t>(MaxFrac));
    const std::string Tail = Fraction.substr(static_cast<size_t>(MaxFrac));
    const bool bTailZero = Tail.find_first_not_of('0') == std::string::npos;
    const bool bTailHalf = Tail[0] == '5' && Tail.find_first_not_of('0', 1) == std::string::npos;
    const bool bTailAboveHalf = Tail[0] > '5' || (Tail[0] == '5' && !bTailHalf);
    // With no fraction kept, the last integer digit decides evenness: under HalfToEven 2.5 stays
    // at 2 and 3.5 goes to 4.
    const char LastKept = Kept.empty() ? IntDigits.back() : Kept.back();
    bool bRoundUp = false;
    switch (Options.RoundingMode)
    {
    case ERoundingMode::HalfToEven:
        bRoundUp = bTailAboveHalf || (bTailHalf && (LastKept - '0') % 2 == 1);
        break;
    case ERoundingMode::HalfFromZero:
        bRoundUp = bTailAboveHalf || bTailHalf;
        break;
    case ERoundingMode::HalfToZero:
        bRoundUp = bTailAboveHalf;
        break;
    case ERoundingMode::FromZero:
        bRoundUp = !bTailZero;
        break;
    case ERoundingMode::ToZero:
        bRoundUp = false;
        break;
    case ERoundingMode::ToNegativeInfinity:
        // The digits hold the magnitude, so rounding down means growing a negative number: with no
        // fraction digits -1.2 becomes -2 while 1.2 becomes 1.
        bRoundUp = bNegative && !bTailZero;
        break;
    case ERoundingMode::ToPositiveInfinity:
        bRoundUp = !bNegative && !bTailZero;
        break;
    }
    if (bRoundUp)
    {
        // Integer and kept digits are joined so a carry can cross the point: 9.996 kept to two
        // digits gives "999", then "1000", and cutting two digits off the end leaves "10" and
        // "00".
        std::string All = IntDigits + Kept;
        IncrementDigits(All);
        IntDigits = All.substr(0, All.size() - Kept.size());
        Kept = All.substr(All.size() - Kept.size());
    }
    return AssembleNumber(bNegative, IntDigits, Kept, Options);
}

FText FText::AsNumber(int64 Value, const FNumberFormattingOptions* Options)
{
    // Copied because the generator runs after this call, when the caller's options may be gone.
    const FNumberFormattingOptions Copy = OptionsOrDefault(Options);
    const bool bNegative = Value < 0;
    // Negating in unsigned arithmetic covers the lowest int64 too, whose magnitude
    // 9223372036854775808 does not fit in a signed value.
    const uint64 Magnitude = bNegative ? uint64(0) - static_cast<uint64>(Value) : static_cast<uint64>(Value);
    return Generated([=] { return FormatInteger(bNegative, Magnitude, Copy); });
}

FText FText::AsNumber(int32 Value, const FNumberFormattingOptions* Options)
{
    return AsNumber(static_cast<int64>(Value), Options);
}

FText FText::AsNumber(uint32 Value, const FNumberFormattingOptions* Options)
{
    return AsNumber(static_cast<int64>(Value), Options);
}

FText FText::AsNumber(float Value, const FNumberFormattingOptions* Options)
{
    return AsNumber(static_cast<double>(Value), Options);
}

FText FText::AsNumber(double Value, const FNumberFormattingOptions* Options)
{
    const FNumberFormattingOptions Copy = OptionsOrDefault(Options);
    return Generated([=] { return FormatNumber(Value, Copy); });
}

FText FText::Format(const FTextFormat& Pattern, const FFormatNamedArguments& Arguments)
{
    // Kept as a text rather than a string, so a pattern that is itself localized is read afresh at
    // each rebuild.
    const FText Source = Pattern.GetSourceText();
    return Generated([Source, Arguments] {
        return TextDetail::FormatPattern(Source.ToString(), [&](const FString& Name) { return Arguments.Find(Name); });
    });
}

FText FText::Format(const FTextFormat& Pattern, const FFormatOrderedArguments& Arguments)
{
    const FText Source = Pattern.GetSourceText();
    return Generated([Source, Arguments] {
        return TextDetail::FormatPattern(Source.ToString(), [&](const FString& Name) -> const FFormatArgumentValue* {
            int32 Index = 0;
            // The digit test keeps a signed name such as "-1" from being taken as an index. A null
            // result leaves the placeholder in the output as written.
            if (Name.IsEmpty() || !std::isdigit(static_cast<unsigned char>(Name[0])) || !Name.ToInt32(Index) || !Arguments.IsValidIndex(Index))
            {
                return nullptr;
            }
            return &Arguments[Index];
        });
    });
}

FText FText::Format(const FTextFormat& Pattern, const TArray<FFormatArgumentData>& Arguments)
{
    // Values are converted once here, then searched in order at each rebuild; with a duplicate
    // name the first one wins.
    TArray<std::pair<FString, FFormatArgumentValue>> Values;
    for (const FFormatArgumentData& Argument : Arguments)
    {
        Values.Add({Argument.ArgumentName, Argument.ToArgumentValue()});
    }
    const FText Source = Pattern.GetSourceText();
    return Generated([Source, Values] {
        return TextDetail::FormatPattern(Source.ToString(), [&](const FString& Name) -> const FFormatArgumentValue* {
            for (const auto& Entry : Values)
            {
                if (Entry.first.Equals(Name, ESearchCase::CaseSensitive))
                {
                    return &Entry.second;
                }
            }
            return nullptr;
        });
    });
}

FText FText::Join(const FText& Delimiter, const TArray<FText>& Texts)
{
    return Generated([Delimiter, Texts] {
        FString Result;
        for (int32 i = 0; i < Texts.Num(); ++i)
        {
            if (i > 0)
            {
                Result += Delimiter.ToString();
            }
            Result += Texts[i].ToString();
        }
        return Result;
    });
}

const FString& FText::ToString() const
{
    return Data->GetDisplay();
}

bool FText::IsEmptyOrWhitespace() const
{
    return ToString().TrimStartAndEnd().IsEmpty();
}

FText FText::ToUpper() const
{
    const FText Source = *this;
    return Generated([Source] { return Source.ToString().ToUpper(); });
}

FText FText::Derive(std::function<FString(const FString&)> Transform) const
{
    const FText Source = *this;
    return Generated([Source, Transform = std::move(Transform)] { return Transform(Source.ToString()); });
}

FText FText::ToLower() const
{
    const FText Source = *this;
    return Generated([Source] { return Source.ToString().ToLower(); });
}

FText FText::TrimPrecedingAndTrailing() const
{
    const FText Source = *this;
    return Generated([Source] { return Source.ToString().TrimStartAndEnd(); });
}

bool FText::EqualTo(const FText& Other) const
{
    // Compares what is displayed, so texts of different kinds can be equal, and the answer can
    // change with the revision. IdenticalTo compares origins instead.
    return ToString().Equals(Other.ToString(), ESearchCase::CaseSensitive);
}

bool FText::EqualToCaseIgnored(const FText& Other) const
{
    return ToString().Equals(Other.ToString(), ESearchCase::IgnoreCase);
}

int32 FText::CompareTo(const FText& Other) const
{
    return ToString().Compare(Other.ToString(), ESearchCase::CaseSensitive);
}

// Compares where the texts come from without building a display string. Localized texts match on
// namespace and key alone, whatever their source strings. Generators cannot be compared, so
// generated texts match only when they share one data block.
bool FText::IdenticalTo(const FText& Other) const
{
    if (Data == Other.Data)
    {
        return true;
    }
    using EKind = FTextData::EKind;
    if (Data->Kind != Other.Data->Kind)
    {
        return false;
    }
    switch (Data->Kind)
    {
    case EKind::Invariant:
        return Data->Source.Equals(Other.Data->Source, ESearchCase::CaseSensitive);
    case EKind::Localized:
        return Data->Namespace.Equals(Other.Data->Namespace, ESearchCase::CaseSensitive) &&
               Data->Key.Equals(Other.Data->Key, ESearchCase::CaseSensitive);
    case EKind::StringTable:
        return Data->TableId == Other.Data->TableId && Data->Key.Equals(Other.Data->Key, ESearchCase::CaseSensitive);
    default:
        return false;
    }
}

bool FText::IsCultureInvariant() const
{
    return Data->Kind == FTextData::EKind::Invariant;
}

bool FText::IsFromStringTable() const
{
    return Data->Kind == FTextData::EKind::StringTable;
}

bool FText::IsTransient() const
{
    return Data->Kind == FTextData::EKind::Generated;
}

FString FText::GetNamespace() const
{
    if (Data->Kind == FTextData::EKind::StringTable)
    {
        // The text stores just the table id, so the namespace comes from the table, which this
        // call may load.
        const FStringTable* Table = FStringTableRegistry::Get().FindOrLoadStringTable(Data->TableId);
        return Table ? Table->Namespace : FString();
    }
    return Data->Kind == FTextData::EKind::Localized ? Data->Namespace : FString();
}

FString FText::GetKey() const
{
    const bool bHasKey = Data->Kind == FTextData::EKind::Localized || Data->Kind == FTextData::EKind::StringTable;
    return bHasKey ? Data->Key : FString();
}

// Gives the untranslated string: a table entry comes straight from the table, or empty when it is
// missing. A generated text has no source, so its display string stands in.
FString FText::GetSourceString() const
{
    switch (Data->Kind)
    {
    case FTextData::EKind::Invariant:
    case FTextData::EKind::Localized:
        return Data->Source;
    case FTextData::EKind::StringTable:
    {
        const FStringTable* Table = FStringTableRegistry::Get().FindOrLoadStringTable(Data->TableId);
        const FString* Entry = Table ? Table->Entries.Find(Data->Key) : nullptr;
        return Entry ? *Entry : FString();
    }
    default:
        return ToString();
    }
}

bool FText::GetTableIdAndKey(FName& OutTableId, FString& OutKey) const
{
    if (Data->Kind != FTextData::EKind::StringTable)
    {
        OutTableId = NAME_None;
        OutKey.Empty();
        return false;
    }
    OutTableId = Data->TableId;
    OutKey = Data->Key;
    return true;
}

// --- Arguments and patterns -------------------------------------------------------------------

double FFormatArgumentValue::AsDouble() const
{
    // Integers beyond 2^53 can lose precision here; ToFormattedString avoids that by formatting
    // integers from their own digits. Types that are not numeric give 0.
    switch (Type)
    {
    case EFormatArgumentType::Int:
        return static_cast<double>(IntValue);
    case EFormatArgumentType::UInt:
        return static_cast<double>(UIntValue);
    case EFormatArgumentType::Float:
        return static_cast<double>(FloatValue);
    case EFormatArgumentType::Double:
        return DoubleValue;
    default:
        return 0.0;
    }
}

FString FFormatArgumentValue::ToFormattedString() const
{
    const FNumberFormattingOptions& Options = FNumberFormattingOptions::DefaultWithGrouping();
    switch (Type)
    {
    case EFormatArgumentType::Int:
        return FormatInteger(IntValue < 0, IntValue < 0 ? uint64(0) - static_cast<uint64>(IntValue) : static_cast<uint64>(IntValue), Options);
    case EFormatArgumentType::UInt:
        return FormatInteger(false, UIntValue, Options);
    case EFormatArgumentType::Float:
        return FText::FormatNumber(static_cast<double>(FloatValue), Options);
    case EFormatArgumentType::Double:
        return FText::FormatNumber(DoubleValue, Options);
    case EFormatArgumentType::Text:
        return TextValue.ToString();
    case EFormatArgumentType::String:
        return StringValue;
    default:
        // A gender argument lands here, so a placeholder without a gender modifier prints nothing
        // for it.
        return FString();
    }
}

FFormatArgumentValue FFormatArgumentData::ToArgumentValue() const
{
    switch (ArgumentValueType)
    {
    case EFormatArgumentType::Int:
        return FFormatArgumentValue(ArgumentValueInt);
    case EFormatArgumentType::Float:
        return FFormatArgumentValue(ArgumentValueFloat);
    case EFormatArgumentType::Gender:
        return FFormatArgumentValue(ArgumentValueGender);
    default:
        return FFormatArgumentValue(ArgumentValue);
    }
}

FTextFormat::FTextFormat() = default;

FTextFormat::FTextFormat(const FText& InText) : SourceText(InText) {}

FTextFormat FTextFormat::FromString(const FString& InString)
{
    return FTextFormat(FText::FromString(InString));
}

void FTextFormat::GetFormatArgumentNames(TArray<FString>& OutArgumentNames) const
{
    // Reads the pattern as currently displayed, so a translated pattern can report different names
    // than its source.
    TextDetail::CollectArgumentNames(SourceText.ToString(), OutArgumentNames);
}
