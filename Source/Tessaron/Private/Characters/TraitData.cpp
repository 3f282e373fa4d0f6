/*
 * Resolves the soft references between trait assets and gives them their identity for the asset
 * manager. Relations are looked up through a cache that each lookup fills as it goes.
 */
#include "Characters/TraitData.h"

#include "Characters/TraitBase.h"
#include "ObjectConfig.h"

const FPrimaryAssetType UCharacterTraitData::CharacterTraitAssetType("CharacterTrait");
const FPrimaryAssetType UFamilyTraitData::FamilyTraitAssetType("FamilyTrait");

UTraitDataBase::UTraitDataBase()
{
    // Data that names no class of its own still passes the class check in UTraitBase::CreateTrait.
    GameplayClass = UTraitBase::StaticClass();
}

// Tries the cached pointer, then an already loaded asset, and loads only as a last step. A failed
// load leaves the cache null, so the next call tries again.
UTraitDataBase* UTraitDataBase::ResolveRelationTrait(FTraitRelation& Relation)
{
    if (UTraitDataBase* Cached = Relation.LoadedTrait.Get())
    {
        return Cached;
    }
    UTraitDataBase* Resolved = Relation.Trait.Get();
    if (!Resolved && !Relation.Trait.IsNull())
    {
        Resolved = Relation.Trait.LoadSynchronous();
    }
    Relation.LoadedTrait = Resolved;
    return Resolved;
}

int32 UTraitDataBase::GetRelation(const UTraitDataBase* InTrait)
{
    for (FTraitRelation& Relation : Relations)
    {
        // The null test on InTrait keeps an unresolved relation from matching a null argument. The
        // first match wins.
        if (ResolveRelationTrait(Relation) == InTrait && InTrait)
        {
            return Relation.Value;
        }
    }
    return 0;
}

UTraitDataBase* UTraitDataBase::LoadTraitData(const TSoftObjectPtr<UTraitDataBase>& TraitData)
{
    return TraitData.IsNull() ? nullptr : TraitData.LoadSynchronous();
}

bool UTraitDataBase::ListsAsOpposite(const UTraitDataBase* InTrait) const
{
    // Get does not load. That is enough, since InTrait is itself in memory and a reference to it
    // resolves.
    return InTrait && OppositeTraits.ContainsByPredicate([InTrait](const TSoftObjectPtr<UTraitDataBase>& Entry) { return Entry.Get() == InTrait; });
}

FPrimaryAssetId UCharacterTraitData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(CharacterTraitAssetType, GetFName());
}

FPrimaryAssetId UFamilyTraitData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(FamilyTraitAssetType, GetFName());
}

UTraitSettings* UTraitSettings::GetTraitSettings(UObject* Outer)
{
    // Each call builds a fresh object and reads the config again, so callers should keep the
    // result rather than ask repeatedly.
    auto* Settings = NewObject<UTraitSettings>(Outer ? Outer : GetTransientPackage());
    FObjectConfig::LoadConfig(Settings);
    return Settings;
}
