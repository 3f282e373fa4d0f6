#pragma once

#include "CoreMinimal.h"

// Keys and addresses of the outside services the game reports to, read from the Game ini when a
// request is about to be made. The repository's content leaves them empty: a build that reports
// to a service sets them. Each value is checked before use; a missing or malformed one is
// reported in one warning that names the setting, never its value, and no request is made.
// Keys are held only for the call that needs them: none is kept in an object, a save, a log or
// the crash context.
namespace FServiceSettings
{
// "[/Script/Tessaron.Tessaron_GameInstance]": AnalyticsGameKey (32 hexadecimal digits) and
// AnalyticsSecretKey (40 hexadecimal digits).
extern const char* const AnalyticsSection;
// "[/Script/Tessaron.SteamAttributionActorComponent]": AttributionAddress (scheme and host of the
// service, "https://host[:port]") and AttributionServiceKey (32 lowercase hexadecimal digits).
extern const char* const AttributionSection;

// Exactly Length hexadecimal digits; with bLowercaseOnly, letters a to f only.
bool IsHexKey(const FString& Value, int32 Length, bool bLowercaseOnly);
// "https://host[:port]" with an optional closing "/", nothing else. Plain "http://" is accepted
// only for a loopback host (localhost, 127.x.x.x, [::1]): the attribution key travels in the
// path, so it must never cross a network in the clear.
bool IsAttributionAddress(const FString& Value);

// Both analytics keys, or false (with a warning per bad setting).
bool ReadAnalyticsKeys(FString& OutGameKey, FString& OutSecretKey);
// The attribution service's address (without a closing "/") and key. False (with a warning per
// bad setting) when either is missing or malformed.
bool ReadAttributionSettings(FString& OutAddress, FString& OutServiceKey);
} // namespace FServiceSettings
