#pragma once

#include "Internationalization/Text.h"

namespace TextDetail
{
// The shared state of an FText; the display string is rebuilt when the localization revision moves.
struct FTextData
{
    enum class EKind : uint8
    {
        Invariant,
        Localized,
        StringTable,
        Generated,
    };

    EKind Kind = EKind::Invariant;
    FString Namespace;
    FString Key;
    FString Source;
    FName TableId;
    std::function<FString()> Generator;

    mutable FString Display;
    mutable uint32 BuiltRevision = 0;

    const FString& GetDisplay() const;
};

// Pattern formatting with an argument lookup by name (null: not given).
using FArgumentLookup = std::function<const FFormatArgumentValue*(const FString& Name)>;
FString FormatPattern(const FString& Pattern, const FArgumentLookup& Lookup);
void CollectArgumentNames(const FString& Pattern, TArray<FString>& OutNames);
} // namespace TextDetail
