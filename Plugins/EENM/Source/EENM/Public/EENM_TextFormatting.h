#pragma once

#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"

namespace EENM_Text
{
// A whole number in digits, otherwise one decimal ("3", "2.8", "-1.5"); not-a-number is "0".
FString FormatNumber(float Value);
} // namespace EENM_Text

// The inline image markup of rich texts for an asset: <img src="/Game/Dir/Icon.Icon"/>.
FString GetIconRichText(const FSoftObjectPath& Asset);
template <typename T> FString GetIconRichText(const TSoftObjectPtr<T>& Asset)
{
    return GetIconRichText(Asset.ToSoftObjectPath());
}
