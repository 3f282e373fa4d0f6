#pragma once

#include "CoreMinimal.h"
#include "EENM_AssetManager.h"
#include "StreamableManager.h"
#include "UObject/PrimaryAssetId.h"
#include "UObject/SoftObjectPath.h"
#include "Tessaron_AssetManager.generated.h"

class UCharacterData;
class UCharacterTraitData;
class UCompanionData;
class UDelegationData;
class UFamilyData;
class UActionPromptData;
class UMapModeData;
class UMaterialInterface;
class UNiagaraSystem;
class UMilitaryUnitData;
class UNamesDataAsset;
class USkillData;
class UFamilyTraitData;
class URankData;
class UTraditionData;
class UTraitDataBase;
class UPlaygroundData;
class URelationData;
class UResourceData;
class USoundCue;
class UStateData;
class UStaticMesh;
class UTexture2D;

// The game's asset manager: the event plug-in's manager with the game's primary asset types and
// the loaders of the loading stages. Every operation is static and acts only when the engine's
// asset manager is one of these; the engine must be configured to make this class.
UCLASS()
class UTessaron_AssetManager : public UEENM_AssetManager
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType ResourceType;
    static const FPrimaryAssetType SkillType;
    static const FPrimaryAssetType StateType;
    static const FPrimaryAssetType RelationType;
    static const FPrimaryAssetType FamilyType;
    static const FPrimaryAssetType CharacterType;
    static const FPrimaryAssetType DelegationType;
    static const FPrimaryAssetType BuildingRandomizationType;
    static const FPrimaryAssetType MilitaryUnitType;
    static const FPrimaryAssetType CompanionType;
    static const FPrimaryAssetType TraditionType;
    static const FPrimaryAssetType CharacterTraitType;
    static const FPrimaryAssetType FamilyTraitType;
    static const FPrimaryAssetType NamesDataType;
    static const FPrimaryAssetType ActionPromptType;
    static const FPrimaryAssetType MapModeType;
    static const FPrimaryAssetType RankDataType;
    static const FPrimaryAssetType ImageLibraryType;
    static const FPrimaryAssetType PlaygroundActionType;
    static const FPrimaryAssetType PlaygroundType;

    // The engine's asset manager when it is the game's; null when there is none or another class.
    static UTessaron_AssetManager* Get();

    // Loaders of the loading stages: every asset of the type with the bundles, then OnLoaded. A
    // type without assets still completes (on a later frame). Without the game's asset manager
    // the completion is dropped unfired and the problem logged, so the stage chain stops there.
    static void LoadResources(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded);
    static void LoadSkills(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded);
    static void LoadStates(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded);
    static void LoadRelations(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded);
    static void LoadFamilies(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded);
    static void LoadCharacters(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded);
    static void LoadDelegations(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded);
    static void LoadBuildingRandomization(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded);
    static void LoadMilitaryUnits(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded);
    static void LoadCompanions(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded);
    static void LoadTraditions(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded);
    static void LoadCharacterTraits(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded);
    static void LoadFamilyTraits(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded);
    static void LoadActionPrompts(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded);
    static void LoadMapModes(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded);
    static void LoadRanks(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded);
    static void LoadPortraitLibraries(const TArray<FName>& Bundles, FStreamableDelegate OnLoaded);
    // Names load without bundles.
    static void LoadNames(FStreamableDelegate OnLoaded);

    // Ends the manager's hold on every asset of the type; assets referenced elsewhere stay.
    UFUNCTION(BlueprintCallable)
    static void UnloadResources();
    UFUNCTION(BlueprintCallable)
    static void UnloadSkills();
    UFUNCTION(BlueprintCallable)
    static void UnloadStates();
    UFUNCTION(BlueprintCallable)
    static void UnloadRelations();
    UFUNCTION(BlueprintCallable)
    static void UnloadFamilies();
    UFUNCTION(BlueprintCallable)
    static void UnloadCharacters();
    UFUNCTION(BlueprintCallable)
    static void UnloadDelegations();
    UFUNCTION(BlueprintCallable)
    static void UnloadBuildingRandomization();
    UFUNCTION(BlueprintCallable)
    static void UnloadMilitaryUnits();
    UFUNCTION(BlueprintCallable)
    static void UnloadCompanions();
    UFUNCTION(BlueprintCallable)
    static void UnloadTraditions();
    // Character traits, then family traits.
    UFUNCTION(BlueprintCallable)
    static void UnloadTraits();
    UFUNCTION(BlueprintCallable)
    static void UnloadNames();
    UFUNCTION(BlueprintCallable)
    static void UnloadActionPrompts();
    UFUNCTION(BlueprintCallable)
    static void UnloadMapModes();
    UFUNCTION(BlueprintCallable)
    static void UnloadRanks();
    UFUNCTION(BlueprintCallable)
    static void UnloadPlaygroundActions();

    // The loaded assets of a type in the asset manager's order (assets not in memory, or of
    // another class, are left out); empty before their stage. True when one is listed.
    UFUNCTION(BlueprintCallable)
    static bool GetAllLoadedResources(TArray<UResourceData*>& OutResources);
    UFUNCTION(BlueprintCallable)
    static bool GetAllLoadedStates(TArray<UStateData*>& OutStates);
    UFUNCTION(BlueprintCallable)
    static bool GetAllLoadedRelations(TArray<URelationData*>& OutRelations);
    UFUNCTION(BlueprintCallable)
    static bool GetAllLoadedFamilies(TArray<UFamilyData*>& OutFamilies);
    UFUNCTION(BlueprintCallable)
    static bool GetAllLoadedCharacters(TArray<UCharacterData*>& OutCharacters);
    UFUNCTION(BlueprintCallable)
    static bool GetAllLoadedDelegations(TArray<UDelegationData*>& OutDelegations);
    UFUNCTION(BlueprintCallable)
    static bool GetAllLoadedMilitaryUnits(TArray<UMilitaryUnitData*>& OutMilitaryUnits);
    UFUNCTION(BlueprintCallable)
    static bool GetAllLoadedCompanions(TArray<UCompanionData*>& OutCompanions);
    UFUNCTION(BlueprintCallable)
    static bool GetAllLoadedCharacterTraits(TArray<UCharacterTraitData*>& OutTraits);
    UFUNCTION(BlueprintCallable)
    static bool GetAllLoadedSkills(TArray<USkillData*>& OutSkills);
    UFUNCTION(BlueprintCallable)
    static bool GetAllLoadedFamilyTraits(TArray<UFamilyTraitData*>& OutTraits);
    // Family traits first, then character traits.
    UFUNCTION(BlueprintCallable)
    static bool GetAllLoadedTraits(TArray<UTraitDataBase*>& OutTraits);
    static bool GetAllLoadedNames(TArray<UNamesDataAsset*>& OutNames);
    // Every asset of a type, loaded or not, as soft references in the asset manager's order.
    UFUNCTION(BlueprintCallable)
    static bool GetAllActionPrompts(TArray<TSoftObjectPtr<UActionPromptData>>& OutPrompts);
    UFUNCTION(BlueprintCallable)
    static bool GetAllMapModes(TArray<TSoftObjectPtr<UMapModeData>>& OutMapModes);
    UFUNCTION(BlueprintCallable)
    static bool GetAllCharacterTraits(TArray<TSoftObjectPtr<UTraitDataBase>>& OutTraits);
    UFUNCTION(BlueprintCallable)
    static bool GetAllFamilyTraits(TArray<TSoftObjectPtr<UTraitDataBase>>& OutTraits);
    // Family traits first, then character traits.
    UFUNCTION(BlueprintCallable)
    static bool GetAllTraits(TArray<TSoftObjectPtr<UTraitDataBase>>& OutTraits);
    UFUNCTION(BlueprintCallable)
    static bool GetAllTraditions(TArray<TSoftObjectPtr<UTraditionData>>& OutTraditions);
    // Loaded rank data whose class is a family (character) rank, highest sort order first.
    static bool GetAllFamilyRanks(TArray<URankData*>& OutRanks);
    static bool GetAllCharacterRanks(TArray<URankData*>& OutRanks);
    // Every playground data asset, loaded or not.
    static void GetAllPlaygrounds(TArray<TSoftObjectPtr<UPlaygroundData>>& OutPlaygrounds);
    // The resources or skills already in memory, resolved through their paths; nothing is loaded.
    static void ResolveAllResources(TArray<UResourceData*>& OutResources);
    static void ResolveAllSkills(TArray<USkillData*>& OutSkills);

    // The first "Resource" asset whose object name is Name exactly (letter case counts, so the
    // name is text: names compare without regard to case); the asset need not be in memory.
    // False, and the output untouched, when none is.
    UFUNCTION(BlueprintCallable)
    static bool GetResourceByName(const FString& Name, TSoftObjectPtr<UResourceData>& Resource);
    // The same over "Skill" assets.
    UFUNCTION(BlueprintCallable)
    static bool GetSkillByName(const FString& Name, TSoftObjectPtr<USkillData>& Skill);

    // The referenced asset: from memory, else loaded now when ForceLoad is set; null when it is
    // not of the class (a forced load has still loaded it).
    UFUNCTION(BlueprintCallable)
    static UMaterialInterface* GetMaterial(TSoftObjectPtr<UMaterialInterface> Material, bool ForceLoad);
    UFUNCTION(BlueprintCallable)
    static UNiagaraSystem* GetNiagaraSystem(TSoftObjectPtr<UNiagaraSystem> Particle, bool ForceLoad);
    UFUNCTION(BlueprintCallable)
    static USoundCue* GetSound(TSoftObjectPtr<USoundCue> SoundCue, bool ForceLoad);
    UFUNCTION(BlueprintCallable)
    static UStaticMesh* GetStaticMesh(TSoftObjectPtr<UStaticMesh> Mesh, bool ForceLoad);
    UFUNCTION(BlueprintCallable)
    static UTexture2D* GetTexture(TSoftObjectPtr<UTexture2D> Texture, bool ForceLoad);

    // The loaded assets of the type that are of class T, in the asset manager's order; empties
    // the list first.
    template <typename T> static bool GetAllLoadedOfType(FPrimaryAssetType Type, TArray<T*>& OutAssets);
    // Soft references to every asset of the type, loaded or not; empties the list first.
    template <typename T> static bool GetAllOfType(FPrimaryAssetType Type, TArray<TSoftObjectPtr<T>>& OutAssets);

private:
    static void LoadAllOfType(FPrimaryAssetType Type, const TArray<FName>& Bundles, FStreamableDelegate OnLoaded);
    static void UnloadAllOfType(FPrimaryAssetType Type);
    static UObject* GetSoftReference(const FSoftObjectPtr& Reference, bool ForceLoad);
    // The type's assets already in memory that are of class T, resolved through their paths.
    template <typename T> static void ResolveAllOfType(FPrimaryAssetType Type, TArray<T*>& OutAssets);
    // The path of the first asset of the type whose object name is Name, case-sensitively.
    static FSoftObjectPath FindPathByObjectName(FPrimaryAssetType Type, const FString& Name);
};

template <typename T> bool UTessaron_AssetManager::GetAllOfType(FPrimaryAssetType Type, TArray<TSoftObjectPtr<T>>& OutAssets)
{
    OutAssets.Reset();
    if (UTessaron_AssetManager* Manager = Get())
    {
        TArray<FPrimaryAssetId> Ids;
        Manager->GetPrimaryAssetIdList(Type, Ids);
        for (const FPrimaryAssetId& Id : Ids)
        {
            OutAssets.Add(TSoftObjectPtr<T>(Manager->GetPrimaryAssetPath(Id)));
        }
    }
    return !OutAssets.IsEmpty();
}

template <typename T> bool UTessaron_AssetManager::GetAllLoadedOfType(FPrimaryAssetType Type, TArray<T*>& OutAssets)
{
    OutAssets.Reset();
    if (UTessaron_AssetManager* Manager = Get())
    {
        TArray<FPrimaryAssetId> Ids;
        Manager->GetPrimaryAssetIdList(Type, Ids);
        for (const FPrimaryAssetId& Id : Ids)
        {
            if (T* Asset = Cast<T>(Manager->GetPrimaryAssetObject(Id)))
            {
                OutAssets.Add(Asset);
            }
        }
    }
    return !OutAssets.IsEmpty();
}
