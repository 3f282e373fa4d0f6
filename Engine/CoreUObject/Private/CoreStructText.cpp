/*
 * Writes dates, time spans and primary asset ids as property text and reads them back. Each Import
 * takes one token from the buffer, parses all of it, and only then stores the value and moves
 * Buffer past the token; on failure both stay as they were and OutError, if given, gets a message.
 * The small readers advance a pointer through zero-terminated text and may have moved it even when
 * they fail, so a caller must give up or go back to a saved position.
 */
#include "UObject/CoreStructs.h"

#include "UObject/ObjectMacros.h"
#include "UObject/PropertyText.h"

#include <limits>

namespace
{
bool IsDigit(char C)
{
    return C >= '0' && C <= '9';
}

void SetError(FString* OutError, const FString& Message)
{
    if (OutError)
    {
        *OutError = Message;
    }
}

// A quoted text, or the run of characters a date, a span or an id is written with.
const TCHAR* ReadValueText(const TCHAR* Buffer, FString& Out, FString* OutError)
{
    FString Error;
    const TCHAR* End = FPropertyText::ReadPath(FPropertyText::SkipBlanks(Buffer), Out, Error);
    if (!End)
    {
        SetError(OutError, Error);
    }
    return End;
}

// Exactly Count digits.
bool ReadFixedDigits(const char*& P, int32 Count, int64& Out)
{
    Out = 0;
    for (int32 i = 0; i < Count; ++i, ++P)
    {
        // The terminating zero is not a digit, so a text that is too short fails here and is not
        // read past its end.
        if (!IsDigit(*P))
        {
            return false;
        }
        Out = Out * 10 + (*P - '0');
    }
    return true;
}

// Up to MaxDigits digits (at least one).
bool ReadDigits(const char*& P, int32 MaxDigits, int64& Out)
{
    Out = 0;
    int32 Count = 0;
    while (IsDigit(*P) && Count < MaxDigits)
    {
        Out = Out * 10 + (*P++ - '0');
        ++Count;
    }
    // A further digit means the number is too long; it is refused, not split. With MaxDigits 8,
    // "123456789" fails.
    return Count > 0 && !IsDigit(*P);
}

bool Expect(const char*& P, char C)
{
    if (*P != C)
    {
        return false;
    }
    ++P;
    return true;
}

// ".fffffff": 1 to 7 digits of a second, in ticks.
bool ReadFraction(const char*& P, int64& OutTicks)
{
    // No point at all is a valid fraction of zero, but a point without digits fails. For ".25"
    // Scale drops to 1000000 and then 100000, giving 2000000 + 500000 = 2500000 ticks.
    OutTicks = 0;
    if (*P != '.')
    {
        return true;
    }
    ++P;
    int64 Scale = ETimespan::TicksPerSecond;
    int32 Count = 0;
    while (IsDigit(*P))
    {
        // A tick is the seventh decimal place, so an eighth digit could not be kept and is
        // refused.
        if (++Count > 7)
        {
            return false;
        }
        Scale /= 10;
        OutTicks += (*P++ - '0') * Scale;
    }
    return Count > 0;
}

// The ticks within a second, as ".fffffff" without trailing zeros; nothing when whole.
FString FractionText(int64 Ticks)
{
    if (Ticks == 0)
    {
        return FString();
    }
    // Padding to seven places keeps the leading zeros: 500 ticks give ".0000500", cut to ".00005".
    // The loop ends because Ticks is not zero, so some other digit remains.
    FString Text = FString::Printf(".%07lld", static_cast<long long>(Ticks));
    while (Text.EndsWith("0"))
    {
        Text = Text.LeftChop(1);
    }
    return Text;
}

// "YYYY.MM.DD-HH.MM.SS[.fffffff]".
bool ParseDateTimeText(const FString& Text, FDateTime& Out)
{
    const char* P = *Text;
    int64 Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, Fraction = 0;
    if (!ReadFixedDigits(P, 4, Year) || !Expect(P, '.') || !ReadFixedDigits(P, 2, Month) || !Expect(P, '.') || !ReadFixedDigits(P, 2, Day) ||
        !Expect(P, '-') || !ReadFixedDigits(P, 2, Hour) || !Expect(P, '.') || !ReadFixedDigits(P, 2, Minute) || !Expect(P, '.') ||
        !ReadFixedDigits(P, 2, Second) || !ReadFraction(P, Fraction) || *P != '\0')
    {
        return false;
    }
    // Checked before the date is built, since fixed digits alone would let through month 13 or 30
    // February.
    if (!FDateTime::Validate(static_cast<int32>(Year), static_cast<int32>(Month), static_cast<int32>(Day), static_cast<int32>(Hour),
                             static_cast<int32>(Minute), static_cast<int32>(Second), 0))
    {
        return false;
    }
    const FDateTime Whole(static_cast<int32>(Year), static_cast<int32>(Month), static_cast<int32>(Day), static_cast<int32>(Hour),
                          static_cast<int32>(Minute), static_cast<int32>(Second));
    // The fraction is added in ticks, so all seven places survive.
    Out = FDateTime(Whole.GetTicks() + Fraction);
    return true;
}

// "[-][d.]hh:mm:ss[.fffffff]".
bool ParseTimespanText(const FString& Text, FTimespan& Out)
{
    const char* P = *Text;
    const bool bNegative = *P == '-';
    if (bNegative)
    {
        ++P;
    }
    int64 Days = 0, Hours = 0, Minutes = 0, Seconds = 0, Fraction = 0;
    // Whether the first number is days or hours shows only in the character after it. "1.02:03:04"
    // has a point, so 1 is the days; "12:30:00" has none, so reading goes back to Start and takes
    // 12 as the hours.
    const char* Start = P;
    // Eight digits are enough, as the longest span that fits is 10675199 days.
    if (!ReadDigits(P, 8, Days))
    {
        return false;
    }
    if (*P == '.')
    {
        ++P;
        if (!ReadFixedDigits(P, 2, Hours))
        {
            return false;
        }
    }
    else
    {
        // No days: what was read are the hours.
        P = Start;
        Days = 0;
        if (!ReadFixedDigits(P, 2, Hours))
        {
            return false;
        }
    }
    // Hours stop at 23 even without days, so a full day is written "1.00:00:00" and not
    // "24:00:00".
    if (!Expect(P, ':') || !ReadFixedDigits(P, 2, Minutes) || !Expect(P, ':') || !ReadFixedDigits(P, 2, Seconds) || !ReadFraction(P, Fraction) ||
        *P != '\0' || Hours > 23 || Minutes > 59 || Seconds > 59)
    {
        return false;
    }
    // Keeps the multiplication by TicksPerDay below from overflowing.
    if (Days > std::numeric_limits<int64>::max() / ETimespan::TicksPerDay)
    {
        return false;
    }
    // Unsigned, so that the most negative span still fits while it is summed.
    const uint64 Magnitude = static_cast<uint64>(Days * ETimespan::TicksPerDay) +
                             static_cast<uint64>(Hours * ETimespan::TicksPerHour + Minutes * ETimespan::TicksPerMinute + Seconds * ETimespan::TicksPerSecond + Fraction);
    // The negative range reaches one tick further than the positive one, so the limit is one
    // higher after a minus sign.
    const uint64 Limit = static_cast<uint64>(std::numeric_limits<int64>::max()) + (bNegative ? 1 : 0);
    if (Magnitude > Limit)
    {
        return false;
    }
    // Negating while still unsigned is defined for every magnitude, including the one that has no
    // positive int64 form.
    Out = FTimespan(bNegative ? static_cast<int64>(0 - Magnitude) : static_cast<int64>(Magnitude));
    return true;
}
} // namespace

bool TStructTextForm<FDateTime>::Export(const FDateTime& Value, FString& Out, uint32 PortFlags)
{
    Out += Value.ToString() + FractionText(Value.GetTicks() % ETimespan::TicksPerSecond);
    return true;
}

bool TStructTextForm<FDateTime>::Import(FDateTime& Value, const TCHAR*& Buffer, uint32 PortFlags, FString* OutError)
{
    FString Text;
    const TCHAR* End = ReadValueText(Buffer, Text, OutError);
    if (!End)
    {
        return false;
    }
    FDateTime Parsed;
    // The engine's own form is tried first, ISO 8601 only when that fails.
    const bool bRead = ParseDateTimeText(Text, Parsed) || FDateTime::ParseIso8601(*Text, Parsed);
    // A time zone offset may carry a date past either end of the calendar.
    if (!bRead || Parsed < FDateTime::MinValue() || Parsed > FDateTime::MaxValue())
    {
        SetError(OutError, FString::Printf("'%s' is not a date: write YYYY.MM.DD-HH.MM.SS (.fffffff optional) or ISO 8601", *Text));
        return false;
    }
    Value = Parsed;
    Buffer = End;
    return true;
}

bool TStructTextForm<FTimespan>::Export(const FTimespan& Value, FString& Out, uint32 PortFlags)
{
    const int64 Ticks = Value.GetTicks();
    // The magnitude as unsigned: the most negative span has no positive counterpart.
    const uint64 Magnitude = Ticks < 0 ? 0 - static_cast<uint64>(Ticks) : static_cast<uint64>(Ticks);
    // Each unit is the total in that unit less what the larger ones cover. For 90061.5 seconds
    // that is 1 day, 25 % 24 = 1 hour, 1501 % 60 = 1 minute and 90061 % 60 = 1 second, written
    // "1.01:01:01.5".
    const uint64 Days = Magnitude / ETimespan::TicksPerDay;
    const uint64 Hours = Magnitude / ETimespan::TicksPerHour % 24;
    const uint64 Minutes = Magnitude / ETimespan::TicksPerMinute % 60;
    const uint64 Seconds = Magnitude / ETimespan::TicksPerSecond % 60;
    Out += Ticks < 0 ? "-" : "";
    // Zero days are left out together with their point, which the import takes to mean that the
    // text begins with hours.
    if (Days > 0)
    {
        Out += FString::Printf("%llu.", static_cast<unsigned long long>(Days));
    }
    Out += FString::Printf("%02llu:%02llu:%02llu", static_cast<unsigned long long>(Hours), static_cast<unsigned long long>(Minutes),
                           static_cast<unsigned long long>(Seconds));
    Out += FractionText(static_cast<int64>(Magnitude % ETimespan::TicksPerSecond));
    return true;
}

bool TStructTextForm<FTimespan>::Import(FTimespan& Value, const TCHAR*& Buffer, uint32 PortFlags, FString* OutError)
{
    FString Text;
    const TCHAR* End = ReadValueText(Buffer, Text, OutError);
    if (!End)
    {
        return false;
    }
    FTimespan Parsed;
    if (!ParseTimespanText(Text, Parsed))
    {
        SetError(OutError, FString::Printf("'%s' is not a time span: write [-][d.]hh:mm:ss (.fffffff optional)", *Text));
        return false;
    }
    Value = Parsed;
    Buffer = End;
    return true;
}

bool TStructTextForm<FPrimaryAssetId>::Export(const FPrimaryAssetId& Value, FString& Out, uint32 PortFlags)
{
    // Only an id with both parts unset is written as the single word, which Import turns back into
    // a default id.
    if (!Value.PrimaryAssetType.IsValid() && Value.PrimaryAssetName.IsNone())
    {
        Out += "None";
        return true;
    }
    FPropertyText::AppendPath(Out, Value.PrimaryAssetType.ToString() + ":" + Value.PrimaryAssetName.ToString(), (PortFlags & PPF_Delimited) != 0);
    return true;
}

bool TStructTextForm<FPrimaryAssetId>::Import(FPrimaryAssetId& Value, const TCHAR*& Buffer, uint32 PortFlags, FString* OutError)
{
    FString Text;
    const TCHAR* End = ReadValueText(Buffer, Text, OutError);
    if (!End)
    {
        return false;
    }
    // String equality ignores ASCII case, so "none" is accepted as well.
    if (Text == "None")
    {
        Value = FPrimaryAssetId();
        Buffer = End;
        return true;
    }
    FString Type;
    FString Name;
    // Both sides of the colon must hold text: "Type:" and ":Name" are refused.
    if (!Text.Split(":", &Type, &Name) || Type.IsEmpty() || Name.IsEmpty())
    {
        SetError(OutError, FString::Printf("'%s' is not a primary asset id: write Type:Name", *Text));
        return false;
    }
    Value = FPrimaryAssetId(FName(Type), FName(Name));
    Buffer = End;
    return true;
}
