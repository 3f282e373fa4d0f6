/*
 * Gives the game typed access to its primary assets, grouped by asset type: loading and unloading
 * a whole type, listing its assets, finding one by name and resolving soft references. Most
 * functions are thin fronts that pair one type constant with a shared helper, so behaviour is
 * changed in the helpers and the pairing in the fronts. Loading takes a callback, and the listings
 * of loaded assets are meant to be read after it has run. The functions keep no state of their
 * own; what is loaded is held by the engine's asset manager, which Get looks up on each use.
 */
#include "GameInstance/Tessaron_AssetManager.h"

#include "Families/RankBase.h"

#include "Characters/CharacterDataAssets.h"
#include "Characters/DelegationData.h"
#include "Characters/MilitaryUnitData.h"
#include "Characters/NamesDataAsset.h"
#include "Characters/SkillData.h"
#include "Characters/TraitData.h"
#include "Conflicts/PlaygroundData.h"
#include "Families/TraditionData.h"
#include "Families/FamilyData.h"
#include "Locations/ResourceData.h"
#include "MaterialInterface.h"
#include "NiagaraComponent.h"
#include "Prompts/ActionPromptData.h"
#include "Strategy/MapModeData.h"
#include "Sound.h"
#include "StateData.h"
#include "StaticMesh.h"
#include "TessaronLog.h"
#include "Texture.h"

// The asset manager files assets under these names, so each text must match the type name the
// assets are registered with. A text that matches no registered type finds no assets.
const FPrimaryAssetType UTessaron_AssetManager::ResourceType("Resource");
const FPrimaryAssetType UTessaron_AssetManager::SkillType("Skill");
const FPrimaryAssetType UTessaron_AssetManager::StateType("State");
const FPrimaryAssetType UTessaron_AssetManager::RelationType("Relation");
const FPrimaryAssetType UTessaron_AssetManager::FamilyType("Family");
const FPrimaryAssetType UTessaron_AssetManager::CharacterType("Character");
const FPrimaryAssetType UTessaron_AssetManager::DelegationType("Delegation");
const FPrimaryAssetType UTessaron_AssetManager::BuildingRandomizationType("BuildingRandomization");
const FPrimaryAssetType UTessaron_AssetManager::MilitaryUnitType("MilitaryUnit");
const FPrimaryAssetType UTessaron_AssetManager::CompanionType("Companion");
const FPrimaryAssetType UTessaron_AssetManager::TraditionType("Tradition");
const FPrimaryAssetType UTessaron_AssetManager::CharacterTraitType("CharacterTrait");
const FPrimaryAssetType UTessaron_AssetManager::FamilyTraitType("FamilyTrait");
const FPrimaryAssetType UTessaron_AssetManager::NamesDataType("NamesData");
const FPrimaryAssetType UTessaron_AssetManager::ActionPromptType("ActionPrompt");
const FPrimaryAssetType UTessaron_AssetManager::MapModeType("MapMode");
const FPrimaryAssetType UTessaron_AssetManager::RankDataType("RankData");
const FPrimaryAssetType UTessaron_AssetManager::ImageLibraryType("ImageLibrary");
const FPrimaryAssetType UTessaron_AssetManager::PlaygroundActionType("PlaygroundAction");
const FPrimaryAssetType UTessaron_AssetManager::PlaygroundType("Playground");

// Null when there is no asset manager and also when the engine runs one of another class, so each
// caller has to test the result.
UTessaron_AssetManager* UTessaron_AssetManager::Get()
{
    return Cast<UTessaron_AssetManager>(UAssetManager::GetIfValid());
}

// Asks for all assets of one type, with the given bundles, in a single request. OnLoaded is moved
// along the whole chain of calls and must not be used by a caller after it has been handed over.
void UTessaron_AssetManager::LoadAllOfType(FPrimaryAssetType Type, const TArray<FName>& Bundles, FStreamableDelegate OnLoaded)
{
    UTessaron_AssetManager* Manager = Get();
    if (!Manager)
    {
        // Looked up again without the cast, so that the log can tell a missing manager from one of
        // the wrong class. This path returns without running OnLoaded: a caller that waits for it
        // to go on will not be woken.
        const UAssetManager* Other = UAssetManager::GetIfValid();
        UE_LOG(LogTessaron, Error, "\"%s\" assets cannot be loaded: the engine's asset manager is %s, not the game's (%s)",
               *Type.ToString(), Other ? *Other->GetClass()->GetPathName() : "missing", *StaticClass()->GetPathName());
        return;
    }
    TArray<FPrimaryAssetId> Ids;
    Manager->GetPrimaryAssetIdList(Type, Ids);
    // The manager holds the loaded assets; the request's handle is not needed.
    if (std::shared_ptr<FStreamableHandle> Handle = Manager->LoadPrimaryAssets(Ids, Bundles, std::move(OnLoaded)))
    {
        Handle->ReleaseHandle();
    }
}

// Does nothing, and logs nothing, when the game's manager is not there; with no manager
// LoadAllOfType cannot have loaded anything either.
void UTessaron_AssetManager::UnloadAllOfType(FPrimaryAssetType Type)
{
    if (UTessaron_AssetManager* Manager = Get())
    {
        Manager->UnloadPrimaryAssetsWithType(Type);
    }
}

// This and the Load functions that follow only choose the asset type. The bundles and the callback
// go on unchanged, and the case of a missing manager is handled in LoadAllOfType.
void UTessaron_AssetManager::LoadResources(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded)
{
    LoadAllOfType(ResourceType, Bundles, std::move(OnLoaded));
}

void UTessaron_AssetManager::LoadSkills(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded)
{
    LoadAllOfType(SkillType, Bundles, std::move(OnLoaded));
}

void UTessaron_AssetManager::LoadStates(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded)
{
    LoadAllOfType(StateType, Bundles, std::move(OnLoaded));
}

void UTessaron_AssetManager::LoadRelations(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded)
{
    LoadAllOfType(RelationType, Bundles, std::move(OnLoaded));
}

void UTessaron_AssetManager::LoadFamilies(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded)
{
    LoadAllOfType(FamilyType, Bundles, std::move(OnLoaded));
}

void UTessaron_AssetManager::LoadCharacters(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded)
{
    LoadAllOfType(CharacterType, Bundles, std::move(OnLoaded));
}

void UTessaron_AssetManager::LoadDelegations(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded)
{
    LoadAllOfType(DelegationType, Bundles, std::move(OnLoaded));
}

void UTessaron_AssetManager::LoadBuildingRandomization(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded)
{
    LoadAllOfType(BuildingRandomizationType, Bundles, std::move(OnLoaded));
}

void UTessaron_AssetManager::LoadMilitaryUnits(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded)
{
    LoadAllOfType(MilitaryUnitType, Bundles, std::move(OnLoaded));
}

void UTessaron_AssetManager::LoadCompanions(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded)
{
    LoadAllOfType(CompanionType, Bundles, std::move(OnLoaded));
}

void UTessaron_AssetManager::LoadTraditions(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded)
{
    LoadAllOfType(TraditionType, Bundles, std::move(OnLoaded));
}

// Character and family traits are two asset types with a request and a callback each. Code that
// needs both has to wait for both callbacks.
void UTessaron_AssetManager::LoadCharacterTraits(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded)
{
    LoadAllOfType(CharacterTraitType, Bundles, std::move(OnLoaded));
}

void UTessaron_AssetManager::LoadFamilyTraits(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded)
{
    LoadAllOfType(FamilyTraitType, Bundles, std::move(OnLoaded));
}

void UTessaron_AssetManager::LoadActionPrompts(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded)
{
    LoadAllOfType(ActionPromptType, Bundles, std::move(OnLoaded));
}

void UTessaron_AssetManager::LoadMapModes(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded)
{
    LoadAllOfType(MapModeType, Bundles, std::move(OnLoaded));
}

// Family and character ranks share one asset type, so this loads both kinds; GetRanksOfKind
// separates them afterwards by their rank class.
void UTessaron_AssetManager::LoadRanks(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded)
{
    LoadAllOfType(RankDataType, Bundles, std::move(OnLoaded));
}

// Portrait libraries are filed under the ImageLibrary type, the one case here where the function
// and the type differ in name.
void UTessaron_AssetManager::LoadPortraitLibraries(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded)
{
    LoadAllOfType(ImageLibraryType, Bundles, std::move(OnLoaded));
}

// Names are requested with an empty bundle list, so there is no Bundles parameter to pass.
void UTessaron_AssetManager::LoadNames(FStreamableDelegate OnLoaded)
{
    LoadAllOfType(NamesDataType, {}, std::move(OnLoaded));
}

// The Unload functions act on a whole type and do not count who asked for it: one call ends the
// loading for every user of that type, not only for the caller.
void UTessaron_AssetManager::UnloadResources()
{
    UnloadAllOfType(ResourceType);
}

void UTessaron_AssetManager::UnloadSkills()
{
    UnloadAllOfType(SkillType);
}

void UTessaron_AssetManager::UnloadStates()
{
    UnloadAllOfType(StateType);
}

void UTessaron_AssetManager::UnloadRelations()
{
    UnloadAllOfType(RelationType);
}

void UTessaron_AssetManager::UnloadFamilies()
{
    UnloadAllOfType(FamilyType);
}

void UTessaron_AssetManager::UnloadCharacters()
{
    UnloadAllOfType(CharacterType);
}

void UTessaron_AssetManager::UnloadDelegations()
{
    UnloadAllOfType(DelegationType);
}

void UTessaron_AssetManager::UnloadBuildingRandomization()
{
    UnloadAllOfType(BuildingRandomizationType);
}

void UTessaron_AssetManager::UnloadMilitaryUnits()
{
    UnloadAllOfType(MilitaryUnitType);
}

void UTessaron_AssetManager::UnloadCompanions()
{
    UnloadAllOfType(CompanionType);
}

void UTessaron_AssetManager::UnloadTraditions()
{
    UnloadAllOfType(TraditionType);
}

// Drops both trait types, although they are loaded by separate calls. Code that is done with only
// one kind cannot use this without giving up the other as well.
void UTessaron_AssetManager::UnloadTraits()
{
    UnloadAllOfType(CharacterTraitType);
    UnloadAllOfType(FamilyTraitType);
}

void UTessaron_AssetManager::UnloadNames()
{
    UnloadAllOfType(NamesDataType);
}

void UTessaron_AssetManager::UnloadActionPrompts()
{
    UnloadAllOfType(ActionPromptType);
}

void UTessaron_AssetManager::UnloadMapModes()
{
    UnloadAllOfType(MapModeType);
}

void UTessaron_AssetManager::UnloadRanks()
{
    UnloadAllOfType(RankDataType);
}

void UTessaron_AssetManager::UnloadPlaygroundActions()
{
    UnloadAllOfType(PlaygroundActionType);
}

// The GetAllLoaded functions fill plain pointers. Such an array does not by itself keep the assets
// in memory, so it should not be held across an unload of the type.
bool UTessaron_AssetManager::GetAllLoadedResources(TArray<UResourceData*>& OutResources)
{
    return GetAllLoadedOfType(ResourceType, OutResources);
}

// Soft pointers name an asset whether or not it is in memory; a caller has to resolve or load one
// before use. This getter returns no result, so an empty array is the only sign that nothing was
// found.
void UTessaron_AssetManager::GetAllPlaygrounds(TArray<TSoftObjectPtr<UPlaygroundData>>& OutPlaygrounds)
{
    GetAllOfType(PlaygroundType, OutPlaygrounds);
}

bool UTessaron_AssetManager::GetAllActionPrompts(TArray<TSoftObjectPtr<UActionPromptData>>& OutPrompts)
{
    return GetAllOfType(ActionPromptType, OutPrompts);
}

bool UTessaron_AssetManager::GetAllMapModes(TArray<TSoftObjectPtr<UMapModeData>>& OutMapModes)
{
    return GetAllOfType(MapModeType, OutMapModes);
}

bool UTessaron_AssetManager::GetAllLoadedStates(TArray<UStateData*>& OutStates)
{
    return GetAllLoadedOfType(StateType, OutStates);
}

bool UTessaron_AssetManager::GetAllLoadedRelations(TArray<URelationData*>& OutRelations)
{
    return GetAllLoadedOfType(RelationType, OutRelations);
}

bool UTessaron_AssetManager::GetAllLoadedFamilies(TArray<UFamilyData*>& OutFamilies)
{
    return GetAllLoadedOfType(FamilyType, OutFamilies);
}

bool UTessaron_AssetManager::GetAllLoadedCharacters(TArray<UCharacterData*>& OutCharacters)
{
    return GetAllLoadedOfType(CharacterType, OutCharacters);
}

bool UTessaron_AssetManager::GetAllLoadedDelegations(TArray<UDelegationData*>& OutDelegations)
{
    return GetAllLoadedOfType(DelegationType, OutDelegations);
}

bool UTessaron_AssetManager::GetAllLoadedMilitaryUnits(TArray<UMilitaryUnitData*>& OutMilitaryUnits)
{
    return GetAllLoadedOfType(MilitaryUnitType, OutMilitaryUnits);
}

bool UTessaron_AssetManager::GetAllLoadedCompanions(TArray<UCompanionData*>& OutCompanions)
{
    return GetAllLoadedOfType(CompanionType, OutCompanions);
}

bool UTessaron_AssetManager::GetAllLoadedCharacterTraits(TArray<UCharacterTraitData*>& OutTraits)
{
    return GetAllLoadedOfType(CharacterTraitType, OutTraits);
}

bool UTessaron_AssetManager::GetAllLoadedSkills(TArray<USkillData*>& OutSkills)
{
    return GetAllLoadedOfType(SkillType, OutSkills);
}

bool UTessaron_AssetManager::GetAllLoadedFamilyTraits(TArray<UFamilyTraitData*>& OutTraits)
{
    return GetAllLoadedOfType(FamilyTraitType, OutTraits);
}

// Joins both trait types under their common base, family traits first and character traits after
// them. One kind alone is enough for a true result, so true does not mean that both have been
// loaded.
bool UTessaron_AssetManager::GetAllLoadedTraits(TArray<UTraitDataBase*>& OutTraits)
{
    // An array of a derived pointer type cannot be passed as an array of base pointers, so each
    // kind is collected in its own array and copied over one by one.
    TArray<UFamilyTraitData*> FamilyTraits;
    TArray<UCharacterTraitData*> CharacterTraits;
    GetAllLoadedFamilyTraits(FamilyTraits);
    GetAllLoadedCharacterTraits(CharacterTraits);
    // Drops whatever the caller's array held, so the result is the two lists and nothing else.
    OutTraits.Reset();
    for (UFamilyTraitData* Trait : FamilyTraits)
    {
        OutTraits.Add(Trait);
    }
    for (UCharacterTraitData* Trait : CharacterTraits)
    {
        OutTraits.Add(Trait);
    }
    return !OutTraits.IsEmpty();
}

bool UTessaron_AssetManager::GetAllLoadedNames(TArray<UNamesDataAsset*>& OutNames)
{
    return GetAllLoadedOfType(NamesDataType, OutNames);
}

// Typed to the trait base, not to the character trait class, so that GetAllTraits can append one
// kind to the other without converting.
bool UTessaron_AssetManager::GetAllCharacterTraits(TArray<TSoftObjectPtr<UTraitDataBase>>& OutTraits)
{
    return GetAllOfType(CharacterTraitType, OutTraits);
}

bool UTessaron_AssetManager::GetAllFamilyTraits(TArray<TSoftObjectPtr<UTraitDataBase>>& OutTraits)
{
    return GetAllOfType(FamilyTraitType, OutTraits);
}

bool UTessaron_AssetManager::GetAllTraits(TArray<TSoftObjectPtr<UTraitDataBase>>& OutTraits)
{
    // The second kind gets an array of its own, so collecting it cannot disturb the family traits
    // already placed in OutTraits.
    TArray<TSoftObjectPtr<UTraitDataBase>> CharacterTraits;
    GetAllFamilyTraits(OutTraits);
    GetAllCharacterTraits(CharacterTraits);
    OutTraits.Append(CharacterTraits);
    return !OutTraits.IsEmpty();
}

bool UTessaron_AssetManager::GetAllTraditions(TArray<TSoftObjectPtr<UTraditionData>>& OutTraditions)
{
    return GetAllOfType(TraditionType, OutTraditions);
}

namespace
{
// Loaded rank data whose class derives from the kind, highest sort order first.
bool GetRanksOfKind(const UClass* Kind, TArray<URankData*>& OutRanks)
{
    UTessaron_AssetManager::GetAllLoadedOfType(UTessaron_AssetManager::RankDataType, OutRanks);
    // Also drops entries without data or without a rank class that can be resolved. It has to run
    // before the sort, whose comparison reads SortOrder from both pointers without a null test.
    // IsChildOf accepts the kind itself as well as classes derived from it.
    OutRanks.RemoveAll([Kind](const URankData* Data) { return !Data || !Data->RankClass.Get() || !Data->RankClass.Get()->IsChildOf(Kind); });
    // Orders 10, 30, 20 become 30, 20, 10. The sort is stable, so ranks with equal orders keep the
    // sequence in which they were listed.
    OutRanks.StableSort([](const URankData* A, const URankData* B) { return A->SortOrder > B->SortOrder; });
    return !OutRanks.IsEmpty();
}
} // namespace

// False when no rank of this kind is found, even if character ranks are loaded, because the
// emptiness test comes after the filter.
bool UTessaron_AssetManager::GetAllFamilyRanks(TArray<URankData*>& OutRanks)
{
    return GetRanksOfKind(UFamilyRank::StaticClass(), OutRanks);
}

bool UTessaron_AssetManager::GetAllCharacterRanks(TArray<URankData*>& OutRanks)
{
    return GetRanksOfKind(UCharacterRank::StaticClass(), OutRanks);
}

// Goes through the paths of the type and keeps the assets that are already in memory, without
// loading the others. What counts is whether the object can be found, not which request brought it
// in. The template is defined in this source file, so only code here can instantiate it; a new
// asset type needs a front like the two below. The array stays empty when there is no manager.
template <typename T> void UTessaron_AssetManager::ResolveAllOfType(FPrimaryAssetType Type, TArray<T*>& OutAssets)
{
    OutAssets.Reset();
    if (UTessaron_AssetManager* Manager = Get())
    {
        TArray<FSoftObjectPath> Paths;
        Manager->GetPrimaryAssetPathList(Type, Paths);
        for (const FSoftObjectPath& Path : Paths)
        {
            // The cast skips both a path whose object is not in memory and an object of another
            // class, so the array holds no null entries.
            if (T* Asset = Cast<T>(Path.ResolveObject()))
            {
                OutAssets.Add(Asset);
            }
        }
    }
}

void UTessaron_AssetManager::ResolveAllResources(TArray<UResourceData*>& OutResources)
{
    ResolveAllOfType(ResourceType, OutResources);
}

void UTessaron_AssetManager::ResolveAllSkills(TArray<USkillData*>& OutSkills)
{
    ResolveAllOfType(SkillType, OutSkills);
}

// Finds the asset whose object name, the text after the first dot of its path, equals Name. With
// the path "/Game/Data/DA_Iron.DA_Iron" the wanted name is "DA_Iron", not the path. Nothing is
// loaded. A null path stands for both no match and no manager. Each call lists and walks all paths
// of the type, so it is better called once and its result kept than repeated in a loop.
FSoftObjectPath UTessaron_AssetManager::FindPathByObjectName(FPrimaryAssetType Type, const FString& Name)
{
    UTessaron_AssetManager* Manager = Get();
    if (!Manager)
    {
        return FSoftObjectPath();
    }
    TArray<FSoftObjectPath> Paths;
    Manager->GetPrimaryAssetPathList(Type, Paths);
    const std::string Wanted = *Name;
    for (const FSoftObjectPath& Path : Paths)
    {
        const std::string Text = *Path.ToString();
        const size_t Dot = Text.find('.');
        // Compares everything after the dot, with case, so "DA_Iron" does not match an object
        // named "DA_IronOre" or "da_iron". The first match ends the search.
        if (Dot != std::string::npos && Text.compare(Dot + 1, std::string::npos, Wanted) == 0)
        {
            return Path;
        }
    }
    return FSoftObjectPath();
}

// On failure Resource is left as the caller passed it, so the returned bool has to be tested. On
// success it only names the asset, which may still have to be loaded.
bool UTessaron_AssetManager::GetResourceByName(const FString& Name, TSoftObjectPtr<UResourceData>& Resource)
{
    const FSoftObjectPath Path = FindPathByObjectName(ResourceType, Name);
    if (Path.IsNull())
    {
        return false;
    }
    Resource = TSoftObjectPtr<UResourceData>(Path);
    return true;
}

// Follows the same rules as GetResourceByName, over the skill paths.
bool UTessaron_AssetManager::GetSkillByName(const FString& Name, TSoftObjectPtr<USkillData>& Skill)
{
    const FSoftObjectPath Path = FindPathByObjectName(SkillType, Name);
    if (Path.IsNull())
    {
        return false;
    }
    Skill = TSoftObjectPtr<USkillData>(Path);
    return true;
}

// An object already in memory is returned whatever ForceLoad says. Otherwise ForceLoad loads it at
// once and blocks the caller until that is done. Without ForceLoad a null result can mean an unset
// reference or an asset that is not loaded yet, and the caller cannot tell which.
UObject* UTessaron_AssetManager::GetSoftReference(const FSoftObjectPtr& Reference, bool ForceLoad)
{
    if (UObject* InMemory = Reference.Get())
    {
        return InMemory;
    }
    // The null test keeps an unset reference from starting a load.
    return ForceLoad && !Reference.IsNull() ? Reference.LoadSynchronous() : nullptr;
}

// This and the getters below add only the cast to GetSoftReference. Null therefore also covers an
// object of another class than the one asked for.
UMaterialInterface* UTessaron_AssetManager::GetMaterial(TSoftObjectPtr<UMaterialInterface> Material, bool ForceLoad)
{
    return Cast<UMaterialInterface>(GetSoftReference(Material, ForceLoad));
}

UNiagaraSystem* UTessaron_AssetManager::GetNiagaraSystem(TSoftObjectPtr<UNiagaraSystem> Particle, bool ForceLoad)
{
    return Cast<UNiagaraSystem>(GetSoftReference(Particle, ForceLoad));
}

USoundCue* UTessaron_AssetManager::GetSound(TSoftObjectPtr<USoundCue> SoundCue, bool ForceLoad)
{
    return Cast<USoundCue>(GetSoftReference(SoundCue, ForceLoad));
}

UStaticMesh* UTessaron_AssetManager::GetStaticMesh(TSoftObjectPtr<UStaticMesh> Mesh, bool ForceLoad)
{
    return Cast<UStaticMesh>(GetSoftReference(Mesh, ForceLoad));
}

UTexture2D* UTessaron_AssetManager::GetTexture(TSoftObjectPtr<UTexture2D> Texture, bool ForceLoad)
{
    return Cast<UTexture2D>(GetSoftReference(Texture, ForceLoad));
}
