#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "GameplayTagContainer.generated.h"

struct FGameplayTagContainer;

// A hierarchical name "A.B.C" declared in the tag dictionary. "A.B.C" matches "A.B" and "A"
// (its parents) but not the other way round; exact matches compare the whole name.
USTRUCT(BlueprintType)
struct FGameplayTag
{
    GENERATED_BODY()

    FGameplayTag() = default;

    // Gives an invalid tag (with a warning when bErrorIfNotFound) for a name that is not declared.
    static FGameplayTag RequestGameplayTag(FName TagName, bool bErrorIfNotFound = true);
    static const FGameplayTag EmptyTag;

    bool IsValid() const { return !TagName.IsNone(); }
    FName GetTagName() const { return TagName; }
    FString ToString() const { return TagName.ToString(); }

    // True when this tag is TagToCheck or one of its children. False when either is invalid.
    bool MatchesTag(const FGameplayTag& TagToCheck) const;
    bool MatchesTagExact(const FGameplayTag& TagToCheck) const { return IsValid() && TagName == TagToCheck.TagName; }
    bool MatchesAny(const FGameplayTagContainer& Container) const;
    bool MatchesAnyExact(const FGameplayTagContainer& Container) const;

    FGameplayTag RequestDirectParent() const;
    // This tag and all of its parents.
    FGameplayTagContainer GetGameplayTagParents() const;
    FGameplayTagContainer GetSingleTagContainer() const;

    bool operator==(const FGameplayTag& Other) const { return TagName == Other.TagName; }
    bool operator!=(const FGameplayTag& Other) const { return TagName != Other.TagName; }
    bool operator<(const FGameplayTag& Other) const { return TagName.LexicalLess(Other.TagName); }

    // The name as given, without a dictionary check (for readers that validate later).
    static FGameplayTag FromNameUnchecked(FName InTagName)
    {
        FGameplayTag Tag;
        Tag.TagName = InTagName;
        return Tag;
    }

    UPROPERTY(VisibleAnywhere, SaveGame)
    FName TagName;
};

inline uint32 GetTypeHash(const FGameplayTag& Tag)
{
    return GetTypeHash(Tag.TagName);
}

// A set of explicit tags. Queries that are not "Exact" also count the parents of the
// explicit tags: a container holding "A.B.C" has "A.B" and "A".
USTRUCT(BlueprintType)
struct FGameplayTagContainer
{
    GENERATED_BODY()

    FGameplayTagContainer() = default;
    explicit FGameplayTagContainer(const FGameplayTag& Tag) { AddTag(Tag); }
    static FGameplayTagContainer CreateFromArray(const TArray<FGameplayTag>& Tags);
    static const FGameplayTagContainer EmptyContainer;

    bool HasTag(const FGameplayTag& TagToCheck) const;
    bool HasTagExact(const FGameplayTag& TagToCheck) const;
    // Any or all tags of Other found in this container (with parents, or exactly).
    // An empty Other: HasAny is false, HasAll is true.
    bool HasAny(const FGameplayTagContainer& Other) const;
    bool HasAnyExact(const FGameplayTagContainer& Other) const;
    bool HasAll(const FGameplayTagContainer& Other) const;
    bool HasAllExact(const FGameplayTagContainer& Other) const;

    int32 Num() const { return GameplayTags.Num(); }
    bool IsValid() const { return GameplayTags.Num() > 0; }
    bool IsEmpty() const { return GameplayTags.Num() == 0; }
    bool IsValidIndex(int32 Index) const { return GameplayTags.IsValidIndex(Index); }
    FGameplayTag GetByIndex(int32 Index) const { return IsValidIndex(Index) ? GameplayTags[Index] : FGameplayTag(); }
    FGameplayTag First() const { return GetByIndex(0); }
    FGameplayTag Last() const { return GetByIndex(Num() - 1); }

    // The explicit tags and all of their parents, each once.
    FGameplayTagContainer GetGameplayTagParents() const;
    // The tags of this container that match any tag of Other (with Other's tags as parents), or exactly.
    FGameplayTagContainer Filter(const FGameplayTagContainer& Other) const;
    FGameplayTagContainer FilterExact(const FGameplayTagContainer& Other) const;

    // Invalid tags and tags already present are not added.
    void AddTag(const FGameplayTag& Tag);
    void AddTagFast(const FGameplayTag& Tag) { GameplayTags.Add(Tag); }
    void AppendTags(const FGameplayTagContainer& Other);
    bool RemoveTag(const FGameplayTag& Tag);
    void RemoveTags(const FGameplayTagContainer& Other);
    void Reset() { GameplayTags.Reset(); }

    void GetGameplayTagArray(TArray<FGameplayTag>& Out) const { Out = GameplayTags; }
    // "A.B, C.D"
    FString ToStringSimple() const;

    // Same tags, in any order.
    bool operator==(const FGameplayTagContainer& Other) const;
    bool operator!=(const FGameplayTagContainer& Other) const { return !(*this == Other); }

    TArray<FGameplayTag>::const_iterator begin() const { return GameplayTags.begin(); }
    TArray<FGameplayTag>::const_iterator end() const { return GameplayTags.end(); }

    UPROPERTY(VisibleAnywhere, SaveGame)
    TArray<FGameplayTag> GameplayTags;
};
