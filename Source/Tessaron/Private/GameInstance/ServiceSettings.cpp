/*
 * Fetches the analytics keys and the attribution address and key from the Game ini and checks
 * their form before a request can use them. One helper reads a setting, runs the check passed to
 * it and logs a warning when the value is absent or malformed. The two public readers call it once
 * for each of their settings and clear both outputs unless both pass, so a caller never gets half
 * a pair. The address check cuts the text by hand into scheme, host and port, and leans on the
 * small character and host tests. No value is kept between calls.
 */
#include "GameInstance/ServiceSettings.h"

#include "Misc/ConfigCacheIni.h"
#include "TessaronLog.h"

#include <string_view>

// Both section names are part of the ini format: after a change here, settings stored under the
// old name read as missing.
const char* const FServiceSettings::AnalyticsSection = "/Script/Tessaron.Tessaron_GameInstance";
const char* const FServiceSettings::AttributionSection = "/Script/Tessaron.SteamAttributionActorComponent";

namespace
{
// A plain range test does not depend on the locale and is defined for negative char values, which
// the C library's isdigit is not.
bool IsDigit(char C)
{
    return C >= '0' && C <= '9';
}

bool IsLetter(char C)
{
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
}

bool IsHexDigit(char C, bool bLowercaseOnly)
{
    return IsDigit(C) || (C >= 'a' && C <= 'f') || (!bLowercaseOnly && C >= 'A' && C <= 'F');
}

// Only Text is folded to lower case, so Prefix has to be given in lower case; a capital in it
// could never match.
bool StartsWithNoCase(std::string_view Text, std::string_view Prefix)
{
    if (Text.size() < Prefix.size())
    {
        return false;
    }
    for (size_t Index = 0; Index < Prefix.size(); ++Index)
    {
        const char A = Text[Index] >= 'A' && Text[Index] <= 'Z' ? static_cast<char>(Text[Index] - 'A' + 'a') : Text[Index];
        if (A != Prefix[Index])
        {
            return false;
        }
    }
    return true;
}

// Dot-separated labels of letters, digits and '-', none empty or starting or ending with '-'.
bool IsHostName(std::string_view Host)
{
    // These are the DNS limits: 253 characters for the whole name and, below, 63 for one label.
    if (Host.empty() || Host.size() > 253)
    {
        return false;
    }
    size_t LabelStart = 0;
    // Runs one step past the last character so that the end closes the last label as a dot would:
    // "a.bc" checks "a" at index 1 and "bc" at index 4. The size test comes first in the condition
    // below, which keeps Host[Index] inside the text.
    for (size_t Index = 0; Index <= Host.size(); ++Index)
    {
        if (Index == Host.size() || Host[Index] == '.')
        {
            const std::string_view Label = Host.substr(LabelStart, Index - LabelStart);
            if (Label.empty() || Label.size() > 63 || Label.front() == '-' || Label.back() == '-')
            {
                return false;
            }
            LabelStart = Index + 1;
        }
        else if (!IsLetter(Host[Index]) && !IsDigit(Host[Index]) && Host[Index] != '-')
        {
            return false;
        }
    }
    return true;
}

// Tests the brackets and the characters between them, not how the groups are arranged. "[]" is
// refused by the length.
bool IsBracketedAddress(std::string_view Host)
{
    if (Host.size() < 3 || Host.front() != '[' || Host.back() != ']')
    {
        return false;
    }
    for (const char C : Host.substr(1, Host.size() - 2))
    {
        if (!IsHexDigit(C, false) && C != ':' && C != '.')
        {
            return false;
        }
    }
    return true;
}

bool IsDecimalByte(std::string_view Part)
{
    // Three digits at most keep Value at 999 or less, so it cannot overflow before the range test;
    // "255" passes and "256" does not.
    if (Part.empty() || Part.size() > 3)
    {
        return false;
    }
    int32 Value = 0;
    for (const char C : Part)
    {
        if (!IsDigit(C))
        {
            return false;
        }
        Value = Value * 10 + (C - '0');
    }
    return Value <= 255;
}

// localhost, [::1] or 127.a.b.c.
bool IsLoopbackHost(std::string_view Host)
{
    // The length test turns the prefix match into a match of the whole name, so a longer host that
    // merely begins with "localhost" is not taken for this machine.
    if (Host == "[::1]" || (Host.size() == 9 && StartsWithNoCase(Host, "localhost")))
    {
        return true;
    }
    if (!Host.starts_with("127."))
    {
        return false;
    }
    int32 Parts = 0;
    for (size_t Start = 0;;)
    {
        const size_t Dot = Host.find('.', Start);
        if (!IsDecimalByte(Host.substr(Start, Dot == std::string_view::npos ? std::string_view::npos : Dot - Start)))
        {
            return false;
        }
        ++Parts;
        if (Dot == std::string_view::npos)
        {
            // The last part has no dot after it, so the count is settled here: "127.1" ends with
            // two parts and is refused. A trailing dot fails earlier, as an empty part.
            return Parts == 4;
        }
        Start = Dot + 1;
    }
}

bool IsPort(std::string_view Port)
{
    // With five digits at most, Value stays within 99999 and fits an int32; "0" and "65536" then
    // fail the range test.
    if (Port.empty() || Port.size() > 5)
    {
        return false;
    }
    int32 Value = 0;
    for (const char C : Port)
    {
        if (!IsDigit(C))
        {
            return false;
        }
        Value = Value * 10 + (C - '0');
    }
    return Value >= 1 && Value <= 65535;
}

// The setting's value, or false with one warning naming the setting (never its value).
bool ReadSetting(const char* Section, const char* Key, const char* Expected, bool (*IsValid)(const FString&), FString& OutValue)
{
    FString Value;
    if (!GConfig->GetString(Section, Key, Value, GGameIni) || Value.IsEmpty())
    {
        UE_LOG(LogTessaron, Warning, "The Game ini setting [%s] %s is missing, so no request is sent.", Section, Key);
        return false;
    }
    if (!IsValid(Value))
    {
        UE_LOG(LogTessaron, Warning, "The Game ini setting [%s] %s is not %s, so no request is sent.", Section, Key, Expected);
        return false;
    }
    // Written only on success; after a failure OutValue still holds what the caller passed in.
    OutValue = Value;
    return true;
}
} // namespace

bool FServiceSettings::IsHexKey(const FString& Value, int32 Length, bool bLowercaseOnly)
{
    if (Value.Len() != Length)
    {
        return false;
    }
    for (const char C : Value.View())
    {
        if (!IsHexDigit(C, bLowercaseOnly))
        {
            return false;
        }
    }
    return true;
}

// Accepts a scheme, a host, an optional port and one closing slash. A path, query or user name is
// refused without a test of its own, because '/', '?' and '@' fit neither a host nor a port.
bool FServiceSettings::IsAttributionAddress(const FString& Value)
{
    std::string_view Rest = Value.View();
    bool bSecure = false;
    if (StartsWithNoCase(Rest, "https://"))
    {
        bSecure = true;
        Rest.remove_prefix(8);
    }
    else if (StartsWithNoCase(Rest, "http://"))
    {
        Rest.remove_prefix(7);
    }
    else
    {
        return false;
    }
    if (Rest.ends_with('/'))
    {
        Rest.remove_suffix(1);
    }

    // The host ends at a port's colon, which for a bracketed address comes after the bracket.
    size_t HostEnd = Rest.size();
    if (Rest.starts_with('['))
    {
        const size_t Close = Rest.find(']');
        // Without a closing bracket all the rest counts as the host, which IsBracketedAddress then
        // refuses.
        HostEnd = Close == std::string_view::npos ? Rest.size() : Close + 1;
    }
    else if (const size_t Colon = Rest.find(':'); Colon != std::string_view::npos)
    {
        HostEnd = Colon;
    }
    const std::string_view Host = Rest.substr(0, HostEnd);
    const std::string_view AfterHost = Rest.substr(Host.size());
    if (!IsHostName(Host) && !IsBracketedAddress(Host))
    {
        return false;
    }
    // A colon with nothing after it gives IsPort an empty text, which it refuses.
    if (!AfterHost.empty() && (AfterHost.front() != ':' || !IsPort(AfterHost.substr(1))))
    {
        return false;
    }
    // The service key travels in the request's path, so a plain http address of another host would
    // send it over the network unencrypted.
    return bSecure || IsLoopbackHost(Host);
}

bool FServiceSettings::ReadAnalyticsKeys(FString& OutGameKey, FString& OutSecretKey)
{
    // Both settings are read before either result is tested, so one call warns about each bad
    // setting instead of stopping at the first.
    const bool bGameKey = ReadSetting(
        AnalyticsSection, "AnalyticsGameKey", "32 hexadecimal digits", [](const FString& Value) { return IsHexKey(Value, 32, false); },
        OutGameKey);
    const bool bSecretKey = ReadSetting(
        AnalyticsSection, "AnalyticsSecretKey", "40 hexadecimal digits", [](const FString& Value) { return IsHexKey(Value, 40, false); },
        OutSecretKey);
    if (!bGameKey || !bSecretKey)
    {
        OutGameKey.Empty();
        OutSecretKey.Empty();
        return false;
    }
    return true;
}

bool FServiceSettings::ReadAttributionSettings(FString& OutAddress, FString& OutServiceKey)
{
    const bool bAddress = ReadSetting(AttributionSection, "AttributionAddress",
                                      "an https:// address of a host (plain http:// only on this machine)", &IsAttributionAddress, OutAddress);
    const bool bServiceKey = ReadSetting(
        AttributionSection, "AttributionServiceKey", "32 lowercase hexadecimal digits",
        [](const FString& Value) { return IsHexKey(Value, 32, true); }, OutServiceKey);
    if (!bAddress || !bServiceKey)
    {
        OutAddress.Empty();
        OutServiceKey.Empty();
        return false;
    }
    // The check lets one closing slash through. It is cut here because the caller appends a path
    // that begins with a slash, which would otherwise be doubled.
    if (OutAddress.EndsWith("/"))
    {
        OutAddress.LeftChopInline(1);
    }
    return true;
}
