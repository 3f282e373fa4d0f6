#pragma once

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"

// The tag dictionary: every declared tag and, implicitly, its parents. Tags come from
// "Config/DefaultGameplayTags.ini" and "Config/Tags/*.ini" of the project and of mounted
// plug-ins, in the engine's form:
//   [/Script/GameplayTags.GameplayTagsSettings]
//   +GameplayTagList=(Tag="Terrain.Forest.Dark",DevComment="...")
class FGameplayTagsManager
{
public:
    static FGameplayTagsManager& Get();

    // Declares a tag and its parents. False (with OutError) for a malformed name.
    bool AddTag(FName TagName, FString* OutError = nullptr);
    // Reads the tag list of an ini file; a missing file adds nothing. Returns the problems,
    // each naming the file and the entry.
    TArray<FString> AddTagsFromIniFile(const FString& Filename);
    // One "(Tag=\"A.B\",DevComment=\"...\")" entry, or a bare "A.B".
    bool AddTagFromListEntry(const FString& Entry, FString& OutError);

    FGameplayTag RequestGameplayTag(FName TagName, bool bErrorIfNotFound = true) const;
    bool IsDictionaryTag(FName TagName) const;

    FGameplayTag RequestGameplayTagDirectParent(const FGameplayTag& Tag) const;
    // The tag itself and all of its parents.
    FGameplayTagContainer RequestGameplayTagParents(const FGameplayTag& Tag) const;
    // Every tag below Tag, depth first, children alphabetically.
    FGameplayTagContainer RequestGameplayTagChildren(const FGameplayTag& Tag) const;
    // The tags below Tag that have no children of their own.
    FGameplayTagContainer RequestGameplayTagLeafChildren(const FGameplayTag& Tag) const;
    // Every tag; with bOnlyExplicit, only those declared by name (not implied as a parent).
    void RequestAllGameplayTags(FGameplayTagContainer& OutTags, bool bOnlyExplicit) const;

    // True when Tag is Parent or below it.
    bool IsTagOrChildOf(FName Tag, FName Parent) const;

    static bool IsValidTagName(const FString& Name, FString* OutError = nullptr);

    // Forgets every tag (tests, content reload).
    void Reset();

private:
    struct FNode
    {
        FName Name;
        int32 Parent = INDEX_NONE;
        TArray<int32> Children;
        bool bExplicit = false;
    };
    TArray<FNode> Nodes;
    TMap<FName, int32> NodeByName;

    int32 FindNode(FName Name) const;
    void CollectChildren(int32 Node, bool bLeavesOnly, FGameplayTagContainer& Out) const;
};
