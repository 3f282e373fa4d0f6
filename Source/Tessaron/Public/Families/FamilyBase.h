#pragma once

#include "CoreMinimal.h"
#include "Families/FamilyTypes.h"
#include "GameInstance/RestoredObject.h"
#include "UObject/SubclassOf.h"
#include "FamilyBase.generated.h"

class AFiefdom;
class ALocationBase;
class UCaravanBase;
class ACaravanVisualizer;
class UCharacterBase;
class UDelegationBase;
class UDelegationData;
class AInputController;
class UTessaron_GameInstance;
class UEENM_ChildEvent;
class UFamilyData;
class UResourceData;
class ALocationBase;
class URelationBase;
class UTraitBase;
class UTraitDataBase;
class UDelegationData;

// A family of the campaign: its members, its place in the feudal order, its vassals and the
// child events it holds. Its daily, AI and event work comes with the family subsystem; until
// then those hooks do nothing and the queries answer empty.
UCLASS(Blueprintable)
class UFamilyBase : public URestoredObject
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    UFamilyData* FamilyData = nullptr;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCharacterBase> HeadOfFamily;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCharacterBase> Regent;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    EFeudalLevel FeudalLevel = EFeudalLevel::NoFeudalLevel;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyBase> Overlord;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> Vassals;
    // Families this one may take as vassals.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> RightToVassalize;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    FText Surname;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool bIsPlayer = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<AFiefdom> Fiefdom;

    UPROPERTY(SaveGame)
    TArray<UEENM_ChildEvent*> ChildEvents;

    // Delegations the family has sent.
    UPROPERTY(SaveGame)
    TArray<UDelegationBase*> Delegations;
    // The family's caravans and other families' delegations that involve it; rebuilt on restore.
    UPROPERTY(Transient)
    TArray<TWeakObjectPtr<UCaravanBase>> Caravans;
    UPROPERTY(Transient)
    TArray<TWeakObjectPtr<UDelegationBase>> InvolvedDelegations;
    // The caravan class, loaded from the family data on first use.
    UPROPERTY(Transient)
    TSubclassOf<UCaravanBase> LoadedCaravanClass;

    // Makes the family object of the data's class under the game instance, kept by the controller
    // and named after the data; null when the class is no family class.
    static UFamilyBase* CreateFamilyObject(UTessaron_GameInstance* GameInstance, AInputController* Controller, UFamilyData* Data);
    // The family's set-up after it is registered. The base takes the data; the family subsystem
    // builds the rest.
    virtual void Initialize(UTessaron_GameInstance* InGameInstance, UFamilyData* Data);

    // --- Day, AI and events --------------------------------------------------------------

    // The family's day update; run once per family per day.
    UFUNCTION(BlueprintCallable)
    virtual void DayChanged() {}
    // Tries the objective events of the family's active objectives; once per family per day.
    UFUNCTION(BlueprintCallable)
    virtual void TriggerObjectiveEvents() {}
    // One AI step: caravans, then the utility-AI tree.
    UFUNCTION(BlueprintCallable)
    virtual void RunAI() {}
    // Hands the child events that are due to the event manager while no event is active.
    UFUNCTION(BlueprintCallable)
    virtual void CheckTriggerChildEvents() {}
    // Bound by name to the game state's month change.
    UFUNCTION()
    virtual void OnMonthChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour) {}
    // The per-family update after the civil-war antagonist changed.
    UFUNCTION(BlueprintCallable)
    virtual void OnCivilWarAntagonistChanged() {}

    // --- Queries -------------------------------------------------------------------------

    UFUNCTION(BlueprintPure)
    bool IsEmperor() const;
    // The living members, in member order; true when there is one.
    UFUNCTION(BlueprintCallable)
    virtual bool GetFamilyMembers(TArray<UCharacterBase*>& OutMembers) const;
    // A delegation of this family under way with that data (any when none) towards that family
    // (any when none).
    UFUNCTION(BlueprintPure)
    virtual bool HasDelegationsOfTypeGoingForFamily(UDelegationData* InDelegation, UFamilyBase* InFamily) const { return false; }
    // The first Viceroy up the overlord chain, starting at the overlord.
    UFUNCTION(BlueprintPure)
    UFamilyBase* GetViceroy() const;
    // True when one of the family's AI plans targets the resource.
    UFUNCTION(BlueprintPure)
    virtual bool HasPlanForResource(UResourceData* InResource) const { return false; }
    // True for an AI family whose fiefdom consumes none of a freely priced resource that it can
    // make and that no plan of the family targets.
    UFUNCTION(BlueprintPure)
    bool CheckHasNoUseForResource(UResourceData* InResource) const;

    // The classes the family's caravans and their visualizers are made of; none when unset.
    // The caravan class is loaded once; null when the data names no caravan class.
    virtual TSubclassOf<UCaravanBase> GetCaravanClass();
    virtual TSubclassOf<ACaravanVisualizer> GetCaravanVisualizerClass() const { return nullptr; }

    // --- Ranks, relations, wars ----------------------------------------------------------

    UFUNCTION(BlueprintCallable)
    virtual void ResetRankPoints() {}
    UFUNCTION(BlueprintCallable)
    virtual void GenerateHeadOfFamilyRandomRelations() {}
    // Raises the caravan-change events of the family's wars.
    UFUNCTION(BlueprintCallable)
    virtual void UpdateWarCaravans() {}

    // --- Members, relations, traits, names and feudal lines (characters subsystem) -------

    // Living members in joining order, and the dead.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UCharacterBase>> Members;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UCharacterBase>> DeadMembers;
    // Relations between this family and others; a shared one is the same object in both lists.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<URelationBase*> Relations;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UTraitBase*> Traits;

    // Each member once; the dead never count as members.
    virtual void AddFamilyMember(UCharacterBase* InCharacter);
    virtual void RemoveFamilyMember(UCharacterBase* InCharacter);
    virtual void AddDeadFamilyMember(UCharacterBase* InCharacter);
    // Installs the head; the family subsystem adds its announcement.
    virtual void SetHeadOfFamily(UCharacterBase* InCharacter);
    // The family's seat while it has one; for the emperor's family the map's king node.
    UFUNCTION(BlueprintPure)
    virtual ALocationBase* GetHome() const;
    UFUNCTION(BlueprintPure)
    bool IsBandits() const;

    // Appends a relation (null is ignored).
    virtual void AddRelation(URelationBase* Relation);
    // Removes the relation at the index and empties the members' relation caches; an index
    // outside the list removes nothing.
    virtual void RemoveRelation(int32 Index);
    // The daily fading and expiry of the family's timed relations, seen from its head.
    UFUNCTION(BlueprintCallable)
    virtual void UpdateRelations();
    // The head's family relation towards the other family's head; 0 without both heads.
    UFUNCTION(BlueprintPure)
    int32 GetFamilyRelationTotalValue(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintCallable)
    bool RemoveTrait(UTraitDataBase* InTrait, bool AddSystemLogMessage);
    void ClearMembersRelationCaches() const;

    // A new surname (the least used when empty), shown again on every member.
    UFUNCTION(BlueprintCallable)
    void SetName(const FText& NewName);

    // The overlords up to the viceroy, then every vassal below, breadth first.
    UFUNCTION(BlueprintCallable)
    bool GetFeudalLine(TArray<UFamilyBase*>& OutTargets) const;
    UFUNCTION(BlueprintCallable)
    bool GetFeudalAssemblyTargets(UDelegationData* InDelegation, TArray<UFamilyBase*>& OutTargets) const { return GetFeudalLine(OutTargets); }
    // The families under the family's duke.
    UFUNCTION(BlueprintCallable)
    bool GetDuchy(TArray<UFamilyBase*>& OutTargets) const;
    // --- end of characters block ---

    // --- Vassals -------------------------------------------------------------------------

    // Appends a live family other than this one once; it then no longer waits in
    // RightToVassalize.
    UFUNCTION(BlueprintCallable)
    void AddVassal(UFamilyBase* Family);
    // Removes every entry that refers to the family, keeping the order of the rest.
    UFUNCTION(BlueprintCallable)
    void RemoveVassal(UFamilyBase* Family);

    // --- Map: the feudal order the map's start-up builds -------------------------------------

    // Plain setters; the family's own reactions to a new level or overlord come with its work.
    UFUNCTION(BlueprintCallable)
    void SetFeudalLevel(EFeudalLevel InFeudalLevel) { FeudalLevel = InFeudalLevel; }
    UFUNCTION(BlueprintCallable)
    void SetOverlord(UFamilyBase* InOverlord) { Overlord = InOverlord; }
};
