/*
 * Converts bool, numeric, enum, name and string property values to text and back, and compares
 * numbers and strings. Exports append to the string they are given. Imports return the position
 * just after the text they consumed, or null on failure, so a caller can go on reading from the
 * result. Integer text passes through ParseInteger, which keeps sign and magnitude apart, and then
 * a setter whose bool result says whether the number fits the field. Byte properties with an enum
 * share their text form with enum properties. PPF_Delimited decides whether names and strings are
 * quoted or run to the end of the buffer.
 */
#include "ObjectInternals.h"

#include "UObject/PropertyText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
bool IsDigit(char C)
{
    return C >= '0' && C <= '9';
}

// The underscore counts as a letter, so the parsers below reject a number that runs into one, such
// as "12_000".
bool IsAlpha(char C)
{
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_';
}

// A word of letters, digits and '_' (and "::" for qualified enumerators).
const TCHAR* ReadWord(const TCHAR* Buffer, FString& Out)
{
    const TCHAR* Start = Buffer;
    // A single ':' ends the word; only the pair is taken, and both characters are stepped over
    // together. "EColor::Red,5" therefore yields "EColor::Red" and stops at the comma. Out is
    // empty when the first character does not belong to a word.
    while (IsAlpha(*Buffer) || IsDigit(*Buffer) || (Buffer[0] == ':' && Buffer[1] == ':'))
    {
        Buffer += Buffer[0] == ':' ? 2 : 1;
    }
    Out = FString(Start, static_cast<int32>(Buffer - Start));
    return Buffer;
}

// An integer in decimal (or 0x hex); rejects fractions so that "1.5" is not read as 1.
const TCHAR* ParseInteger(const TCHAR* Buffer, bool& bNegative, uint64& OutMagnitude, FString& OutError)
{
    const TCHAR* Cursor = Buffer;
    bNegative = false;
    // The sign is taken off here because std::from_chars accepts no '+' and, for an unsigned type,
    // no '-'. Keeping it apart from the magnitude lets one function cover both the int64 and the
    // uint64 range.
    if (*Cursor == '-' || *Cursor == '+')
    {
        bNegative = *Cursor == '-';
        ++Cursor;
    }
    int Base = 10;
    // std::from_chars does not understand the 0x prefix even in base 16, so it has to be stepped
    // over first. "-0x10" gives bNegative and a magnitude of 16.
    if (Cursor[0] == '0' && (Cursor[1] == 'x' || Cursor[1] == 'X'))
    {
        Base = 16;
        Cursor += 2;
    }
    const auto Result = std::from_chars(Cursor, Cursor + std::strlen(Cursor), OutMagnitude, Base);
    // No digit was consumed. This covers empty input, a sign alone, "0x" without digits and a
    // second sign as in "--5".
    if (Result.ptr == Cursor)
    {
        OutError = "expected an integer";
        return nullptr;
    }
    // Only a magnitude above 18446744073709551615 fails here; whether the number suits the actual
    // field is decided later by the setters.
    if (Result.ec == std::errc::result_out_of_range)
    {
        OutError = "the number is out of range";
        return nullptr;
    }
    // Parsing stops at the first character that is no digit, so the remainder decides whether this
    // was an integer at all: "1.5" stops at '.', "12abc" at 'a'. A ',' or ')' is accepted and left
    // for the caller.
    if (*Result.ptr == '.' || *Result.ptr == 'e' || *Result.ptr == 'E' || IsAlpha(*Result.ptr))
    {
        OutError = "expected an integer";
        return nullptr;
    }
    return Result.ptr;
}

// Parses straight into T, so range and rounding are those of the target type. Out is written only
// on success, and the sign is applied last.
template <typename T> const TCHAR* ParseFloating(const TCHAR* Buffer, T& Out, FString& OutError)
{
    const TCHAR* Cursor = Buffer;
    const bool bNegative = *Cursor == '-';
    if (*Cursor == '-' || *Cursor == '+')
    {
        ++Cursor;
    }
    T Value{};
    const TCHAR* End = nullptr;
    // Only lower-case "inf" and "nan" are recognised. "infinity" also enters here, but the letter
    // check after the branches rejects it because an 'i' follows the first three characters.
    if (std::strncmp(Cursor, "inf", 3) == 0)
    {
        Value = std::numeric_limits<T>::infinity();
        End = Cursor + 3;
    }
    else if (std::strncmp(Cursor, "nan", 3) == 0)
    {
        Value = std::numeric_limits<T>::quiet_NaN();
        End = Cursor + 3;
    }
    else
    {
        const auto Result = std::from_chars(Cursor, Cursor + std::strlen(Cursor), Value);
        // std::from_chars would accept a minus sign and its own spellings of infinity and NaN.
        // Requiring a digit or '.' first rejects "--1", whose first sign is already consumed, and
        // "INF".
        if (Result.ptr == Cursor || (*Cursor != '.' && !IsDigit(*Cursor)))
        {
            OutError = "expected a number";
            return nullptr;
        }
        if (Result.ec == std::errc::result_out_of_range)
        {
            OutError = "the number is out of range";
            return nullptr;
        }
        End = Result.ptr;
        // Allows a C++ style suffix, so "1.5f" reads as 1.5.
        if (*End == 'f' || *End == 'F')
        {
            ++End;
        }
    }
    // Whatever follows must not continue the word: "1.5fx" and "1e" fail here, the latter because
    // an exponent without digits is left unread at the 'e'.
    if (IsAlpha(*End) || IsDigit(*End))
    {
        OutError = "expected a number";
        return nullptr;
    }
    // Negating the finished value also gives "-inf" its sign and turns "-0" into negative zero.
    Out = bNegative ? -Value : Value;
    return End;
}

// Enumerators keep their values as int64; an unsigned 64-bit enum's values above the signed
// range are there as their bit pattern, so the underlying type decides how to read them.
int64 GetEnumValue(const FNumericProperty& Underlying, const void* Value)
{
    // For example, an unsigned value of 18446744073709551615 is looked up as -1.
    return Underlying.IsSigned() ? Underlying.GetSignedIntPropertyValue(Value) : static_cast<int64>(Underlying.GetUnsignedIntPropertyValue(Value));
}

// Enumerator text: its name, else the number for values without one.
void ExportEnumValue(FString& Out, const UEnum* Enum, const FNumericProperty& Underlying, const void* Value)
{
    // A null Enum is allowed here and gives the numeric form, whereas ImportEnumValue needs a
    // valid one.
    const FString Name = Enum ? Enum->GetNameStringByValue(GetEnumValue(Underlying, Value)) : FString();
    if (Name.IsEmpty())
    {
        // The qualified call bypasses virtual dispatch. FByteProperty passes itself as Underlying,
        // and its own ExportTextItem would call back into this function without end.
        Underlying.FNumericProperty::ExportTextItem(Out, Value);
        return;
    }
    Out += Name;
}

// Reads either an enumerator name or a plain integer, the two forms ExportEnumValue writes. The
// first character chooses: a letter or '_' means a name, anything else is tried as a number. Enum
// must not be null, since both paths and the error messages use it.
const TCHAR* ImportEnumValue(const TCHAR* Buffer, const UEnum* Enum, const FNumericProperty& Underlying, void* Value, FString& OutError)
{
    bool bFits = false;
    const TCHAR* End = nullptr;
    if (IsAlpha(*Buffer))
    {
        FString Word;
        End = ReadWord(Buffer, Word);
        const int32 Index = Enum->GetIndexByNameString(Word);
        if (Index == INDEX_NONE)
        {
            OutError = FString::Printf("%s has no enumerator '%s'", *Enum->GetName(), *Word);
            return nullptr;
        }
        const int64 Number = Enum->GetValueByIndex(Index);
        // The enumerator's int64 goes back through the signedness of the underlying type, the
        // reverse of GetEnumValue: a stored -1 becomes 18446744073709551615 again for an unsigned
        // type.
        bFits = Underlying.IsSigned() ? Underlying.SetIntPropertyValue(Value, Number) : Underlying.SetUIntPropertyValue(Value, static_cast<uint64>(Number));
    }
    else
    {
        bool bNegative = false;
        uint64 Magnitude = 0;
        End = ParseInteger(Buffer, bNegative, Magnitude, OutError);
        if (!End)
        {
            // Replaces the message from ParseInteger, because a name was just as acceptable here
            // as a number.
            OutError = FString::Printf("expected an enumerator of %s", *Enum->GetName());
            return nullptr;
        }
        if (!bNegative)
        {
            bFits = Underlying.SetUIntPropertyValue(Value, Magnitude);
        }
        else if (Magnitude <= static_cast<uint64>(INT64_MAX) + 1)
        {
            // Negates in unsigned arithmetic, which wraps instead of overflowing: a magnitude of 5
            // becomes 2^64 - 5 and converts to -5, and 2^63 converts to the lowest int64.
            bFits = Underlying.SetIntPropertyValue(Value, static_cast<int64>(0 - Magnitude));
        }
    }
    if (!bFits)
    {
        OutError = FString::Printf("the value does not fit %s", *Enum->GetName());
        return nullptr;
    }
    return End;
}
} // namespace

FBoolProperty::FBoolProperty(const FPropertyParams& Params) : FProperty(Params, TValueOps<bool>::Ops)
{
    // Adds to the flags instead of assigning them, so the bits set by base constructors remain and
    // a property can be recognised as each class in its chain.
    CastFlags |= ClassCastFlag;
}

void FBoolProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags, UObject* Parent) const
{
    ValueStr += GetPropertyValue(PropertyValue) ? "True" : "False";
}

const TCHAR* FBoolProperty::ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const
{
    FString Word;
    // The whole word is compared, so "1" is accepted but "10" and "Trueish" are not. The value is
    // left as it was when no spelling matches.
    const TCHAR* End = ReadWord(Buffer, Word);
    if (Word == "True" || Word == "Yes" || Word == "1")
    {
        SetPropertyValue(PropertyValue, true);
        return End;
    }
    if (Word == "False" || Word == "No" || Word == "0")
    {
        SetPropertyValue(PropertyValue, false);
        return End;
    }
    OutError = "expected True or False";
    return nullptr;
}

FNumericProperty::FNumericProperty(const FPropertyParams& Params, const FValueOps& InOps) : FProperty(Params, InOps)
{
    CastFlags |= ClassCastFlag;
}

bool FNumericProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
    // Null pointers and integers are left to the base comparison; below this point both values can
    // be read as floating point.
    if (!A || !B || !IsFloatingPoint())
    {
        return FProperty::Identical(A, B, PortFlags);
    }
    const double ValueA = GetFloatingPointPropertyValue(A);
    const double ValueB = GetFloatingPointPropertyValue(B);
    // NaN never equals itself under ==, so without the second test an unchanged NaN would count as
    // different. Positive and negative zero compare equal.
    return ValueA == ValueB || (std::isnan(ValueA) && std::isnan(ValueB));
}

void FNumericProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags, UObject* Parent) const
{
    if (IsFloatingPoint())
    {
        // A float is formatted as a float, not as the double it was widened to, which could
        // otherwise show digits that the float does not need, as with 0.1f.
        ValueStr += IsCppType<float>() ? FPropertyText::FormatFloat(static_cast<float>(GetFloatingPointPropertyValue(PropertyValue)))
                                       : FPropertyText::FormatDouble(GetFloatingPointPropertyValue(PropertyValue));
    }
    else
    {
        // Decimal digits without a format string: saves write every integer field.
        char Digits[24];
        // The longest results, "-9223372036854775808" and "18446744073709551615", take 20
        // characters, so to_chars cannot run out of room. It writes no terminator, which is why
        // the append is bounded by End.ptr.
        const std::to_chars_result End = IsSigned() ? std::to_chars(Digits, Digits + sizeof(Digits), GetSignedIntPropertyValue(PropertyValue))
                                                    : std::to_chars(Digits, Digits + sizeof(Digits), GetUnsignedIntPropertyValue(PropertyValue));
        ValueStr.GetStdString().append(Digits, End.ptr);
    }
}

const TCHAR* FNumericProperty::ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const
{
    if (IsFloatingPoint())
    {
        // Parsing directly as float makes "1e39" an out-of-range error instead of a valid double
        // that no longer fits once narrowed, and it avoids rounding twice.
        if (IsCppType<float>())
        {
            float Value = 0.f;
            const TCHAR* End = ParseFloating(Buffer, Value, OutError);
            if (End)
            {
                *static_cast<float*>(PropertyValue) = Value;
            }
            return End;
        }
        double Value = 0.0;
        const TCHAR* End = ParseFloating(Buffer, Value, OutError);
        if (End)
        {
            SetFloatingPointPropertyValue(PropertyValue, Value);
        }
        return End;
    }
    bool bNegative = false;
    uint64 Magnitude = 0;
    const TCHAR* End = ParseInteger(Buffer, bNegative, Magnitude, OutError);
    if (!End)
    {
        return nullptr;
    }
    bool bFits = false;
    if (!bNegative)
    {
        // A number without a minus takes the unsigned route even for signed fields, so the full
        // uint64 range can reach a uint64 field and the setter judges the fit for the others.
        bFits = SetUIntPropertyValue(PropertyValue, Magnitude);
    }
    else if (Magnitude <= static_cast<uint64>(INT64_MAX) + 1)
    {
        bFits = SetIntPropertyValue(PropertyValue, static_cast<int64>(0 - Magnitude));
    }
    // Reached with false either when a setter refused the number or when a negative magnitude was
    // beyond int64, such as -9223372036854775809.
    if (!bFits)
    {
        OutError = FString::Printf("the number does not fit %s", *GetCPPType());
        return nullptr;
    }
    return End;
}

// The type is chosen at compile time. The last branch takes whatever is not listed, so a newly
// instantiated type needs its own branch or it would be reported as "double".
template <typename T, uint64 CastFlag> FString TNumericProperty<T, CastFlag>::GetCPPType() const
{
    if constexpr (std::is_same_v<T, int8>)
        return "int8";
    else if constexpr (std::is_same_v<T, int16>)
        return "int16";
    else if constexpr (std::is_same_v<T, int32>)
        return "int32";
    else if constexpr (std::is_same_v<T, int64>)
        return "int64";
    else if constexpr (std::is_same_v<T, uint8>)
        return "uint8";
    else if constexpr (std::is_same_v<T, uint16>)
        return "uint16";
    else if constexpr (std::is_same_v<T, uint32>)
        return "uint32";
    else if constexpr (std::is_same_v<T, uint64>)
        return "uint64";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else
        return "double";
}

// The member definition above is visible only in this source file, so these explicit
// instantiations provide the code that other files link against.
template class TNumericProperty<int8, EPropertyCast::Int8>;
template class TNumericProperty<int16, EPropertyCast::Int16>;
template class TNumericProperty<int32, EPropertyCast::Int>;
template class TNumericProperty<int64, EPropertyCast::Int64>;
template class TNumericProperty<uint8, EPropertyCast::Byte>;
template class TNumericProperty<uint16, EPropertyCast::UInt16>;
template class TNumericProperty<uint32, EPropertyCast::UInt32>;
template class TNumericProperty<uint64, EPropertyCast::UInt64>;
template class TNumericProperty<float, EPropertyCast::Float>;
template class TNumericProperty<double, EPropertyCast::Double>;

FString FByteProperty::GetCPPType() const
{
    return Enum ? "TEnumAsByte<" + Enum->GetName() + ">" : FString("uint8");
}

void FByteProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags, UObject* Parent) const
{
    if (Enum)
    {
        // Passes itself as the underlying number, since the byte holds the enumerator's value
        // directly.
        ExportEnumValue(ValueStr, Enum, *this, PropertyValue);
        return;
    }
    FNumericProperty::ExportTextItem(ValueStr, PropertyValue, PortFlags, Parent);
}

const TCHAR* FByteProperty::ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const
{
    if (!Enum)
    {
        return FNumericProperty::ImportTextItem(Buffer, PropertyValue, PortFlags, Owner, OutError);
    }
    return ImportEnumValue(Buffer, Enum, *this, PropertyValue, OutError);
}

// Takes ownership of InUnderlying, which must not be null: it is linked back to this property here
// and deleted in the destructor. It does all reading and writing of the number, while Enum only
// supplies names and is not deleted.
FEnumProperty::FEnumProperty(const FPropertyParams& Params, const FValueOps& InOps, UEnum* InEnum, FNumericProperty* InUnderlying)
    : FProperty(Params, InOps), Enum(InEnum), Underlying(InUnderlying)
{
    CastFlags |= ClassCastFlag;
    Underlying->SetOwnerProperty(this);
}

FEnumProperty::~FEnumProperty()
{
    delete Underlying;
}

FString FEnumProperty::GetCPPType() const
{
    return Enum->GetName();
}

void FEnumProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags, UObject* Parent) const
{
    ExportEnumValue(ValueStr, Enum, *Underlying, PropertyValue);
}

const TCHAR* FEnumProperty::ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const
{
    return ImportEnumValue(Buffer, Enum, *Underlying, PropertyValue, OutError);
}

FNameProperty::FNameProperty(const FPropertyParams& Params) : FProperty(Params, TValueOps<FName>::Ops)
{
    CastFlags |= ClassCastFlag;
}

void FNameProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags, UObject* Parent) const
{
    const FString Text = static_cast<const FName*>(PropertyValue)->ToString();
    if (PortFlags & PPF_Delimited)
    {
        // Quoting keeps a ',' or ')' inside the name from being taken for the end of the value in
        // a struct's text.
        FPropertyText::AppendQuoted(ValueStr, Text);
    }
    else
    {
        ValueStr += Text;
    }
}

const TCHAR* FNameProperty::ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const
{
    // Without delimiters nothing marks the end of the value, so the rest of the buffer, blanks
    // included, becomes the name.
    if (!(PortFlags & PPF_Delimited))
    {
        *static_cast<FName*>(PropertyValue) = FName(Buffer);
        return Buffer + std::strlen(Buffer);
    }
    FString Text;
    // The token goes into a local first, so a failed read leaves the property's old name in place.
    const TCHAR* End = FPropertyText::ReadToken(Buffer, Text, OutError);
    if (End)
    {
        *static_cast<FName*>(PropertyValue) = FName(Text);
    }
    return End;
}

FStrProperty::FStrProperty(const FPropertyParams& Params) : FProperty(Params, TValueOps<FString>::Ops)
{
    CastFlags |= ClassCastFlag;
}

bool FStrProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
    if (!A || !B)
    {
        return FProperty::Identical(A, B, PortFlags);
    }
    // Letter case is part of a string's value: "Abc" and "abc" are different here, so a change of
    // case alone counts as a change.
    return static_cast<const FString*>(A)->Equals(*static_cast<const FString*>(B), ESearchCase::CaseSensitive);
}

void FStrProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags, UObject* Parent) const
{
    const FString& Text = *static_cast<const FString*>(PropertyValue);
    if (PortFlags & PPF_Delimited)
    {
        FPropertyText::AppendQuoted(ValueStr, Text);
    }
    else
    {
        ValueStr += Text;
    }
}

const TCHAR* FStrProperty::ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const
{
    // An undelimited string is taken literally to the end of the buffer; quotes in it are kept as
    // ordinary characters.
    if (!(PortFlags & PPF_Delimited))
    {
        *static_cast<FString*>(PropertyValue) = FString(Buffer);
        return Buffer + std::strlen(Buffer);
    }
    FString Text;
    const TCHAR* End = FPropertyText::ReadToken(Buffer, Text, OutError);
    // The property is assigned only after the token has been read completely, so an error cannot
    // leave half a string behind.
    if (End)
    {
        *static_cast<FString*>(PropertyValue) = std::move(Text);
    }
    return End;
}
