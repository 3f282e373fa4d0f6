#pragma once

#include "CoreMinimal.h"

// The kind of a primary asset ("Resource", "EventCollection"), by which the asset manager
// lists and loads assets.
struct FPrimaryAssetType
{
    FPrimaryAssetType() = default;
    FPrimaryAssetType(FName InName) : Name(InName) {}
    FPrimaryAssetType(const char* InName) : Name(InName) {}

    bool IsValid() const { return !Name.IsNone(); }
    FName GetName() const { return Name; }
    operator FName() const { return Name; }
    FString ToString() const { return Name.ToString(); }

    bool operator==(const FPrimaryAssetType& Other) const { return Name == Other.Name; }
    bool operator!=(const FPrimaryAssetType& Other) const { return Name != Other.Name; }

    FName Name;
};

inline uint32 GetTypeHash(const FPrimaryAssetType& Type)
{
    return GetTypeHash(Type.Name);
}

// A primary asset: its type and its name (the asset object's own name). "Type:Name" as text.
struct FPrimaryAssetId
{
    FPrimaryAssetId() = default;
    FPrimaryAssetId(FPrimaryAssetType InType, FName InName) : PrimaryAssetType(InType), PrimaryAssetName(InName) {}
    // Reads "Type:Name"; anything else gives an invalid id.
    static FPrimaryAssetId FromString(const FString& Text)
    {
        FString Type;
        FString Name;
        if (!Text.Split(":", &Type, &Name) || Type.IsEmpty() || Name.IsEmpty())
        {
            return FPrimaryAssetId();
        }
        return FPrimaryAssetId(FName(Type), FName(Name));
    }

    bool IsValid() const { return PrimaryAssetType.IsValid() && !PrimaryAssetName.IsNone(); }
    FString ToString() const { return IsValid() ? PrimaryAssetType.ToString() + ":" + PrimaryAssetName.ToString() : FString(); }

    bool operator==(const FPrimaryAssetId& Other) const
    {
        return PrimaryAssetType == Other.PrimaryAssetType && PrimaryAssetName == Other.PrimaryAssetName;
    }
    bool operator!=(const FPrimaryAssetId& Other) const { return !(*this == Other); }

    FPrimaryAssetType PrimaryAssetType;
    FName PrimaryAssetName;
};

inline uint32 GetTypeHash(const FPrimaryAssetId& Id)
{
    return HashCombine(GetTypeHash(Id.PrimaryAssetType), GetTypeHash(Id.PrimaryAssetName));
}
