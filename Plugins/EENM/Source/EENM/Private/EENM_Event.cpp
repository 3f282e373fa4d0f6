/*
 * Supplies the primary asset ids of events, templates and collections and resolves their soft
 * references to loaded objects. The ids pair a type constant of the asset manager with the
 * object's name, so names must be unique within a type. Loads here are synchronous and block the
 * caller until the asset is in memory.
 */
#include "EENM_Event.h"

#include "EENM_AssetManager.h"
#include "EENM_EventCollection.h"
#include "MaterialInterface.h"

FPrimaryAssetId UEENM_Event::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(UEENM_AssetManager::EventType, GetFName());
}

// Gives the first slot with this name, or INDEX_NONE when there is none.
int32 UEENM_Event::FindTargetSlot(FName TargetName) const
{
    return Targets.IndexOfByPredicate([&](const FEENM_Target& Target) { return Target.TargetName == TargetName; });
}

UEENM_Event* UEENM_Event::LoadEvent(const TSoftObjectPtr<UEENM_Event>& Event)
{
    return Event.IsNull() ? nullptr : Event.LoadSynchronous();
}

UMaterialInterface* UEENM_Event::GetBigIcon() const
{
    return BigIcon.Material.IsNull() ? nullptr : BigIcon.Material.LoadSynchronous();
}

bool UEENM_Event::GetDeveloperNotes(FText& OutText) const
{
    OutText = FText();
    return false;
}

bool UEENM_Event::GetKeyWords(TArray<FText>& OutTexts) const
{
    OutTexts.Empty();
    for (const UEENM_KeyWordAsset* KeyWord : KeyWords)
    {
        if (IsValid(KeyWord))
        {
            OutTexts.Add(KeyWord->Text.Word);
        }
    }
    return OutTexts.Num() > 0;
}

bool UEENM_Event::GetKeyWordIcons(TArray<UMaterialInterface*>& OutIcons) const
{
    OutIcons.Empty();
    for (UEENM_KeyWordAsset* KeyWord : KeyWords)
    {
        UMaterialInterface* Icon = GetKeyWordCategoryIcon(KeyWord);
        // Keywords of one category share an icon, so each icon is listed once, in order of first
        // appearance.
        if (Icon && !OutIcons.Contains(Icon))
        {
            OutIcons.Add(Icon);
        }
    }
    return OutIcons.Num() > 0;
}

UMaterialInterface* UEENM_Event::GetKeyWordCategoryIcon(UEENM_KeyWordAsset* InAsset)
{
    const UDataTable* Table = IsValid(InAsset) ? InAsset->Category.DataTable : nullptr;
    const UScriptStruct* RowStruct = Table ? Table->GetRowStruct() : nullptr;
    // FindRowUnchecked returns raw row memory without checking its type. This test makes the cast
    // below valid, and it also accepts row structs derived from FEENM_KeyWordCategory.
    if (!RowStruct || !RowStruct->IsChildOf(FEENM_KeyWordCategory::StaticStruct()))
    {
        return nullptr;
    }
    const FEENM_KeyWordCategory* Row = reinterpret_cast<const FEENM_KeyWordCategory*>(Table->FindRowUnchecked(InAsset->Category.RowName));
    // A missing row or an unset icon gives null, which GetKeyWordIcons skips.
    return Row && !Row->Icon.IsNull() ? Row->Icon.LoadSynchronous() : nullptr;
}

FPrimaryAssetId UEENM_Template::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(UEENM_AssetManager::TemplateType, GetFName());
}

FPrimaryAssetId UEENM_EventCollection::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(UEENM_AssetManager::EventCollectionType, GetFName());
}

UEENM_EventCollection* UEENM_EventCollection::LoadEventCollection(const TSoftObjectPtr<UEENM_EventCollection>& EventCollection)
{
    return EventCollection.IsNull() ? nullptr : EventCollection.LoadSynchronous();
}
