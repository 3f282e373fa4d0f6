#pragma once

#include "CoreMinimal.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/DelegationTypes.h"
#include "Characters/RelationTypes.h"
#include "Characters/TraitTypes.h"
#include "Characters/UnitBase.h"
#include "Internationalization/Text.h"
#include "Map/NodeBase.h"
#include "Map/Province.h"
#include "PIL_PortraitPiece.h"
#include "Strategy/StrategyTypes.h"
#include "UObject/CoreStructs.h"
#include "CharacterBase.generated.h"

class AHiddenLocation;
class ALocationBase;
class AMapManager;
class ATessaron_GameState;
class UIncidentBase;
class ANodeBase;
class UCharacterData;
class UCharacterRank;
class UDelegationBase;
class UDelegationData;
class UMaterialInterface;
class UMaterialInstanceDynamic;
class UProfessionData;
class URelationBase;
class URelationData;
class USkillData;
class UTessaron_GameInstance;
class UTextureRenderTarget2D;
class UTraitBase;
class UTraitDataBase;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FCharacterDataEvent);

UENUM(BlueprintType)
enum class EAgeGroup : uint8
{
    None = 0,
    Toddler = 1,
    Child = 2,
    Youth = 3,
    Adult = 4,
    MiddleAged = 5,
    Elder = 6,
};

// A member of a noble family. Kinship is not stored: it is read from the character's relations
// by their type. The work is split by topic over the CharacterBase*.cpp files.
UCLASS(Blueprintable)
class UCharacterBase : public UUnitBase
{
    GENERATED_BODY()

public:
    UCharacterBase();

    // A character made for one purpose (an incident army's leader): it leaves no trace among
    // the dead.
    UPROPERTY(SaveGame)
    bool TemporaryCharacter = false;
    // The data the character was made from.
    UPROPERTY(SaveGame)
    UCharacterData* CharacterData = nullptr;
    UPROPERTY(SaveGame)
    TSoftObjectPtr<UObject> AssignedBuilding;
    // The character this one is custodian of.
    UPROPERTY(SaveGame)
    TWeakObjectPtr<UCharacterBase> AssignedCharacter;
    // Assignments to a character made today.
    int32 DebuggingAssignedCounterDeleteMe = 0;
    UPROPERTY(SaveGame)
    TArray<FName> PortraitTags;
    // The skin colour group of the portrait; -1 until chosen.
    UPROPERTY(SaveGame)
    int32 SkinColorIndex = -1;
    UPROPERTY(SaveGame)
    TSoftObjectPtr<UPIL_PortraitPiece> HeadPiece;
    UPROPERTY(SaveGame)
    TSoftObjectPtr<UPIL_PortraitPiece> BodyPiece;
    UPROPERTY(SaveGame)
    TSoftObjectPtr<UPIL_PortraitPiece> HatHairPiece;
    UPROPERTY(SaveGame)
    TSoftObjectPtr<UPIL_PortraitPiece> BackgroundPiece;
    UPROPERTY(Transient)
    UMaterialInstanceDynamic* Icon = nullptr;
    UPROPERTY(Transient)
    UMaterialInstanceDynamic* SurfaceIcon = nullptr;
    // The rendered portrait; made again after a load.
    UPROPERTY(Transient)
    UTextureRenderTarget2D* SavedIcon = nullptr;
    // Where the character stands; unset while it is nowhere on the map.
    UPROPERTY(SaveGame)
    TSoftObjectPtr<ANodeBase> CurrentNode;
    UPROPERTY(SaveGame)
    TSoftObjectPtr<UObject> CurrentProvince;
    UPROPERTY(SaveGame)
    FTessaronDate PauseDate;
    UPROPERTY(SaveGame)
    FTessaronDate CurrentNodeStartDate;
    UPROPERTY(SaveGame)
    FTessaronDate RelationCooldownDate;
    // The icon of the caravans the character travels with alone.
    UPROPERTY(Transient)
    UMaterialInterface* CaravanIcon = nullptr;

    UPROPERTY(BlueprintAssignable)
    FCharacterDataEvent StartedTravelling;
    UPROPERTY(BlueprintAssignable)
    FCharacterDataEvent ReachedGoal;
    UPROPERTY(BlueprintAssignable)
    FCharacterDataEvent ReachedNode;
    UPROPERTY(BlueprintAssignable)
    FCharacterDataEvent AssignedToBuilding;
    UPROPERTY(BlueprintAssignable)
    FCharacterDataEvent AssignedAsCustodian;
    UPROPERTY(BlueprintAssignable)
    FCharacterDataEvent ActionPromptHovered;
    UPROPERTY(BlueprintAssignable)
    FCharacterDataEvent ActionPromptUnhovered;

    UPROPERTY(SaveGame)
    FTessaronDate Birthday;
    UPROPERTY(SaveGame)
    bool Dead = false;
    // The rank the character holds, and the one in whose slots it sits.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCharacterRank> CurrentRank;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCharacterRank> ContestingRank;
    // The campaign day of death.
    UPROPERTY(SaveGame)
    int32 DeathDay = 0;
    // When set, the next request for the icon rebuilds it.
    UPROPERTY(SaveGame)
    bool ForceIconUpdate = false;
    // The delegation the character takes part in, or none.
    UPROPERTY(SaveGame)
    TWeakObjectPtr<UDelegationBase> Delegation;
    UPROPERTY(SaveGame)
    TArray<TSoftObjectPtr<ANodeBase>> LocationsVisitedThisTrip;
    UPROPERTY(SaveGame)
    UDelegationData* NextDelegation = nullptr;
    UPROPERTY(SaveGame)
    TWeakObjectPtr<UCharacterBase> NextDelegationOther;

    // Relation totals towards other characters by their object index, with and without recent
    // wars; emptied wholesale whenever relations or traits change.
    TMap<uint32, int32> CachedRelations;
    TMap<uint32, int32> CachedRelationsIgnoreWar;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<URelationBase*> Relations;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FName> Tags;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FText NickName;
    // The displayed full name; rebuilt by SetName.
    UPROPERTY(BlueprintReadOnly, Transient)
    FText Title;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    ETextGender Gender = ETextGender::Masculine;
    UPROPERTY(BlueprintReadOnly)
    int32 VitalityPoints = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UTraitBase*> Traits;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool IsSomeoneComingToMeetMe = false;
    // Consecutive days in the family's fiefdom.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 DaysBeenHome = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TMap<USkillData*, int32> SkillXP;
    int32 LastTimeDelegationWithOther = 0;

    // --- Set-up, restore, names (CharacterBase.cpp) ---

    // The set-up after creation: data, skills, family, position, dates and name.
    virtual void InitializeCharacter(UTessaron_GameInstance* InGameInstance, UCharacterData* InCharacterData, UFamilyBase* InFamily,
                                     int32 InBirthday, ETextGender InGender, bool InRandomizeSkills);
    void OnPostRestored(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* Controller) override;
    UUnitData* GetUnitData() const override;
    void AddToFamily(UFamilyBase* InFamily) override;
    FText GetTitle() const override { return Title; }
    FText GetLastName() const override;
    void SetName(const FText& NewName, bool GenerateEmptyNames) override;
    UFUNCTION(BlueprintCallable)
    void SetNickName(const FText& NewName);
    void ClearAllEvents(UObject* Object) override;
    void ClearAllDelegates() override;
    UTextureRenderTarget2D* GetSavedIcon() const override { return SavedIcon; }
    UFUNCTION(BlueprintCallable)
    void AddTag(FName Tag);
    UFUNCTION(BlueprintPure)
    bool HasTag(FName Tag) const { return Tags.Contains(Tag); }

    // --- Portraits (CharacterPortrait.cpp) ---

    // Chooses the four pieces from the family's libraries by the family's and the data's tags,
    // the skin colour and the weakest skill.
    UFUNCTION(BlueprintCallable)
    void SelectPortraitPieces();
    // Each piece that loads replaces its layer; asks for a new icon.
    UFUNCTION(BlueprintCallable)
    void SetPortraitPieces(const TSoftObjectPtr<UPIL_PortraitPiece>& InHeadPiece, const TSoftObjectPtr<UPIL_PortraitPiece>& InBodyPiece,
                           const TSoftObjectPtr<UPIL_PortraitPiece>& InHatHairPiece, const TSoftObjectPtr<UPIL_PortraitPiece>& InBackgroundPiece);
    // Makes the icon materials and the render target and queues the portrait for drawing.
    UFUNCTION(BlueprintCallable)
    void RequestIcon();
    UMaterialInterface* GetIcon() override;
    UMaterialInterface* GetSurfaceIcon() override;
    // Makes SavedIcon once: a render target owned by the character with four 8-bit channels,
    // cleared to opaque black, of the original family's portrait size, shown by both icons.
    void CreateSavedIcon();

    UFUNCTION(BlueprintNativeEvent)
    float CalculateDeathProbability() const;
    // The largest number of units the character can lead as an army.
    UFUNCTION(BlueprintNativeEvent)
    int32 CalculateArmyMaxSize() const;
    UFUNCTION(BlueprintNativeEvent)
    bool GetIsFunctional() const;
    UFUNCTION(BlueprintPure)
    bool IsFunctional() const { return GetIsFunctional(); }
    UFUNCTION(BlueprintNativeEvent)
    void OnRunAI(bool DayChanged);

    // --- Ages (CharacterAges.cpp) ---

    // Whole years to today, or to the day of death.
    UFUNCTION(BlueprintPure)
    int32 GetAgeCallable() const;
    UFUNCTION(BlueprintPure)
    float GetAgeInYears() const { return static_cast<float>(GetAgeCallable()); }
    UFUNCTION(BlueprintPure)
    EAgeGroup GetAgeGroup() const;
    UFUNCTION(BlueprintPure)
    bool IsToddler() const;
    UFUNCTION(BlueprintPure)
    bool GetIsToddler() const { return IsToddler(); }
    UFUNCTION(BlueprintPure)
    bool IsChild() const;
    UFUNCTION(BlueprintPure)
    bool GetIsChild() const { return IsChild(); }
    UFUNCTION(BlueprintPure)
    bool IsYouth() const;
    UFUNCTION(BlueprintPure)
    bool GetIsYouth() const { return IsYouth(); }
    UFUNCTION(BlueprintPure)
    bool IsAdult() const;
    UFUNCTION(BlueprintPure)
    bool GetIsAdult() const { return IsAdult(); }
    UFUNCTION(BlueprintPure)
    bool IsMiddleAge() const;
    UFUNCTION(BlueprintPure)
    bool GetIsMiddleAged() const { return IsMiddleAge(); }
    UFUNCTION(BlueprintPure)
    bool IsElderly() const;
    UFUNCTION(BlueprintPure)
    bool GetIsElderly() const { return IsElderly(); }
    UFUNCTION(BlueprintPure)
    bool IsAdultOrMiddleAged() const;
    UFUNCTION(BlueprintPure)
    bool GetIsAdultOrMiddleAged() const { return IsAdultOrMiddleAged(); }
    UFUNCTION(BlueprintPure)
    bool IsAdultOrOlder() const;
    UFUNCTION(BlueprintPure)
    bool GetIsAdultOrOlder() const { return IsAdultOrOlder(); }
    UFUNCTION(BlueprintPure)
    bool GetIsBirthday() const;
    UFUNCTION(BlueprintPure)
    bool IsCharacterDead() const { return Dead; }
    UFUNCTION(BlueprintPure)
    FTessaronDate GetBirthday() const { return Birthday; }
    UFUNCTION(BlueprintPure)
    ETextGender GetTextGender() const { return Gender; }
    UFUNCTION(BlueprintPure)
    bool IsMale() const { return Gender == ETextGender::Masculine; }
    UFUNCTION(BlueprintPure)
    bool GetIsMale() const { return IsMale(); }
    UFUNCTION(BlueprintPure)
    bool IsFemale() const { return Gender == ETextGender::Feminine; }
    UFUNCTION(BlueprintPure)
    bool GetIsFemale() const { return IsFemale(); }
    // Orders the characters oldest first.
    UFUNCTION(BlueprintCallable)
    static bool SortFromOldest(TArray<UCharacterBase*>& OutSiblings);

    // --- Kinship (CharacterKinship.cpp) ---

    UFUNCTION(BlueprintPure)
    UCharacterBase* GetFather() const;
    UFUNCTION(BlueprintPure)
    bool HasFather() const { return GetFather() != nullptr; }
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetMother() const;
    UFUNCTION(BlueprintPure)
    bool HasMother() const { return GetMother() != nullptr; }
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetSpouse() const;
    UFUNCTION(BlueprintCallable)
    bool GetFatherInLaw(UCharacterBase*& OutFatherInLaw) const;
    UFUNCTION(BlueprintCallable)
    bool GetMotherInLaw(UCharacterBase*& OutMotherInLaw) const;
    UFUNCTION(BlueprintCallable)
    bool GetChildren(TArray<UCharacterBase*>& OutChildren, bool AliveOnly) const;
    UFUNCTION(BlueprintCallable)
    bool GetChildrenFromOldest(TArray<UCharacterBase*>& OutChildren, bool AliveOnly) const;
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetOldestChild() const;
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetYoungestChild() const;
    UFUNCTION(BlueprintPure)
    bool HasChildren() const { return HasRelationsOfType(ERelationType::MyChild); }
    UFUNCTION(BlueprintCallable)
    bool GetSiblings(TArray<UCharacterBase*>& OutSiblings, bool AliveOnly) const;
    UFUNCTION(BlueprintPure)
    bool HasSiblings() const;
    UFUNCTION(BlueprintCallable)
    bool GetSiblingsFromOldest(TArray<UCharacterBase*>& OutSiblings, bool AliveOnly) const;
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetOldestSibling() const;
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetYoungestSibling() const;
    UFUNCTION(BlueprintCallable)
    bool GetSiblingsHusbands(TArray<UCharacterBase*>& OutCharacters, bool AliveOnly) const;
    UFUNCTION(BlueprintCallable)
    bool GetSiblingsWifes(TArray<UCharacterBase*>& OutCharacters, bool AliveOnly) const;
    UFUNCTION(BlueprintCallable)
    bool GetSpousesBrothers(TArray<UCharacterBase*>& OutCharacters, bool AliveOnly) const;
    UFUNCTION(BlueprintCallable)
    bool GetSpousesSisters(TArray<UCharacterBase*>& OutCharacters, bool AliveOnly) const;
    UFUNCTION(BlueprintPure)
    bool IsChildOf(const UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintPure)
    bool IsParentOf(const UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintPure)
    bool IsFatherOf(const UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintPure)
    bool IsMotherOf(const UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintPure)
    bool IsSibling(const UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintPure)
    bool IsBloodRelated(const UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintPure)
    bool IsMarried() const { return HasRelationsOfType(ERelationType::Married); }
    UFUNCTION(BlueprintPure)
    bool IsMarriedTo(const UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintPure)
    bool IsBetrothed() const { return HasRelationsOfType(ERelationType::Betrothed); }
    UFUNCTION(BlueprintPure)
    bool IsPregnant() const { return HasRelationsOfType(ERelationType::Pregnant); }
    UFUNCTION(BlueprintPure)
    bool GetIsPregnant() const { return IsPregnant(); }
    UFUNCTION(BlueprintPure)
    bool HasRelationsOfType(ERelationType Type) const;
    UFUNCTION(BlueprintPure)
    bool IsOppositeGender(const UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetHeadOfFamily() const;
    UFUNCTION(BlueprintPure)
    bool IsHeadOfTheFamily() const;
    UFUNCTION(BlueprintPure)
    bool IsHeadOfFamilyOf(const UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetRegent() const;
    UFUNCTION(BlueprintPure)
    bool IsRegent() const;
    UFUNCTION(BlueprintPure)
    bool IsEmperor() const;
    UFUNCTION(BlueprintPure)
    float GetNumFamilyMembers() const;
    UFUNCTION(BlueprintPure)
    float GetNumAdultFamilyMembers() const;
    // What this character is to the other.
    UFUNCTION(BlueprintPure)
    EFamilyRelationToCharacter GetFamilyRelationToOtherCharacter(const UCharacterBase* InOther) const;
    // The successor when the head dies or leaves: the living spouse in the family; else, of the
    // living children in the family (oldest first) or, without any, of the members, the first
    // adult, or the first when none is adult. Gives the family's head afterwards.
    virtual UCharacterBase* SelectNewHeadOfFamily();

    // --- Skills and experience (CharacterSkills.cpp) ---

    int32 GetSkill(USkillData* InSkill) const override;
    // What the character does for a building he oversees: his data's overseer table at the level
    // of its skill; 0 without tables. Austerity is a saving, so it comes out negative.
    UFUNCTION(BlueprintPure)
    float GetProductionMultiplier() const;
    UFUNCTION(BlueprintPure)
    float GetHappinessMultiplier() const;
    UFUNCTION(BlueprintPure)
    float GetAusterityMultiplier() const;
    UFUNCTION(BlueprintPure)
    float GetSafetyBonus() const;
    void GetSkillByName(FName InName, float& OutValue) const override;
    UFUNCTION(BlueprintCallable)
    bool GainXP(USkillData* InSkill, int32 InXP);
    UFUNCTION(BlueprintPure)
    int32 GetXP(USkillData* InSkill) const;
    UFUNCTION(BlueprintPure)
    int32 GetXPLimit(USkillData* InSkill) const;
    UFUNCTION(BlueprintPure)
    bool IsHighestSkill(USkillData* InSkill) const;
    UFUNCTION(BlueprintPure)
    bool IsLowestSkill(USkillData* InSkill) const;
    UFUNCTION(BlueprintCallable)
    void GetHighestSkill(USkillData*& Highest, TArray<USkillData*>& Others) const;
    // Starting skills: random points up to a total of 45, or a year of growth per year of age.
    virtual void RandomizeSkills(bool bRandom);
    virtual void GrowSkillsWithAge(int32 Age, int32 ChildAge, int32 YoungAge, int32 AdultAge);

    // --- Traits (CharacterTraits.cpp) ---

    UFUNCTION(BlueprintCallable)
    bool GiveTrait(UTraitDataBase* InTrait, bool AddSystemLogMessage);
    // The character side of the rank links (Families/RankBase.cpp).
    void SetContestingRank(UCharacterRank* InRank);
    void SetCurrentRank(UCharacterRank* InRank);
    float GetModifierFromRank(EModifierEffectType Type) const;
    UFUNCTION(BlueprintCallable)
    bool RemoveTrait(UTraitDataBase* InTrait, bool AddSystemLogMessage);
    bool HasTrait(const UTraitDataBase* InTrait) const override;
    UFUNCTION(BlueprintPure)
    bool HasOppositeTrait(const UTraitDataBase* InTrait) const;
    // One personality trait drawn by weight, without parents (Families/TraitInheritance.cpp);
    // true when the character then has a trait.
    UFUNCTION(BlueprintCallable)
    bool GiveStartingTraits();
    // No traits, then the starting ones drawn again.
    UFUNCTION(BlueprintCallable)
    void RerollTraits();
    UFUNCTION(BlueprintPure)
    bool HasTraitOrOpposite(const UTraitDataBase* InTrait) const { return HasTrait(InTrait) || HasOppositeTrait(InTrait); }
    // The character's own traits, then its family's.
    UFUNCTION(BlueprintPure)
    TArray<UTraitBase*> GetTraits() const;
    UFUNCTION(BlueprintCallable)
    bool IncreaseTraitDuration(UTraitDataBase* InTrait, int32 Duration);
    UFUNCTION(BlueprintCallable)
    bool DecreaseTraitDuration(UTraitDataBase* InTrait, int32 Duration);
    UFUNCTION(BlueprintCallable)
    bool SetTraitDuration(UTraitDataBase* InTrait, int32 Duration);
    UFUNCTION(BlueprintPure)
    int32 GetRelationFromTraits(const UCharacterBase* InOther, ETraitSelector TraitType) const;
    UFUNCTION(BlueprintCallable)
    bool GetTraitRelationsBreakdown(const FAutoText& InAutoText, const UCharacterBase* InOther, TArray<FText>& OutTexts,
                                    TArray<int32>& OutValues) const;
    float GetTraitMultiplier(ETraitMultiplier InMultiplier, float InValue) const override;
    // Passed on to the traits while the character still stands.
    void OnUnitMovedInPlayground(AConflictResolutionState* InState, UUnitBase* InUnit, UPlaygroundSlot* InOldSlot, UPlaygroundSlot* InNewSlot,
                                 bool Started, bool InSetupState) override;
    // Any trait may keep the character in its fight.
    bool IsDisengagementDisabled(UPlaygroundSlot* InOldSlot, UPlaygroundSlot* InNewSlot) override;
    bool IsLowPriorityEnemy(UUnitBase* InAttacker) override;
    bool ShouldChangeEnemy(UUnitBase* InCurrentEnemy) override;
    // Drops the traits past their last day.
    void ExpireTraits(int32 Today);

    // --- Relations (CharacterRelations.cpp) ---

    UFUNCTION(BlueprintPure)
    int32 GetRelationTotalValue(const UCharacterBase* InCharacter, bool IgnoreRecentlyInWar);
    UFUNCTION(BlueprintPure)
    float GetRelationTotalFloatValue(UObject* InObject);
    UFUNCTION(BlueprintPure)
    float GetRelationTotalFloatValueIgnoreRecentlyInWar(UObject* InObject);
    UFUNCTION(BlueprintPure)
    int32 GetFamilyRelationTotalValue(const UCharacterBase* InOther, bool IgnoreRecentlyInWar) const;
    UFUNCTION(BlueprintPure)
    float GetFamilyRelationTotalFloatValue(UObject* InObject) const;
    UFUNCTION(BlueprintPure)
    float GetFamilyRelationTowardsPlayer() const;
    UFUNCTION(BlueprintPure)
    int32 GetRelationCooldownTime() const;
    // The war class's enemy value once per war between the two families (FamilyWars.cpp).
    virtual int32 GetRelationFromWar(const UCharacterBase* InOther) const;
    UFUNCTION(BlueprintPure)
    int32 GetRelationValue(const UCharacterBase* InCharacter, const URelationData* InRelation) const;
    UFUNCTION(BlueprintPure)
    int32 GetRelationValueOfType(const UCharacterBase* InCharacter, ERelationType InType) const;
    UFUNCTION(BlueprintCallable)
    TArray<FRelationValue> GetRelationValues(const UCharacterBase* InCharacter, bool Merge) const;
    UFUNCTION(BlueprintCallable)
    bool GetRelations(const UCharacterBase* InCharacter, TArray<URelationBase*>& OutRelations) const;
    UFUNCTION(BlueprintCallable)
    bool GetRelationsOfType(const UCharacterBase* InCharacter, ERelationType Type, TArray<URelationBase*>& OutRelations) const;
    UFUNCTION(BlueprintPure)
    bool HasRelationOfClass(const UCharacterBase* InCharacter, const URelationData* InRelation) const;
    UFUNCTION(BlueprintPure)
    bool HasRelationOfType(const UCharacterBase* InCharacter, ERelationType InType) const;
    UFUNCTION(BlueprintCallable)
    bool GetFriends(TArray<UCharacterBase*>& OutCharacters) const;
    UFUNCTION(BlueprintCallable)
    bool GetEnemies(TArray<UCharacterBase*>& OutCharacters) const;
    UFUNCTION(BlueprintCallable)
    bool GetLovers(TArray<UCharacterBase*>& OutCharacters) const;
    // Appends the relation unless the character is dead and the relation does not outlive it.
    virtual void AddRelation(URelationBase* Relation);
    UFUNCTION(BlueprintCallable)
    bool RemoveRelation(UCharacterBase* InCharacter, URelationData* InRelation);
    UFUNCTION(BlueprintCallable)
    bool RemoveRelationOfType(UCharacterBase* InCharacter, ERelationType InType);
    UFUNCTION(BlueprintCallable)
    bool RemoveSharedRelationOfType(UCharacterBase* InCharacter, ERelationType InType) { return RemoveRelationOfType(InCharacter, InType); }
    UFUNCTION(BlueprintCallable)
    bool RemoveAllRelationsByDataAsset(URelationData* InRelation);
    // Drops entries a load cannot use; each dropped one is reported.
    static void RemoveInvalidRelations(UCharacterBase* Character, TArray<URelationBase*>& InOutRelations);
    void ClearCachedRelations();
    // Drops this character's entry from every living character's caches.
    void ClearCachedRelationsWithMe();
    // The daily fading and expiry of timed relations.
    void UpdateTimedRelations();

    // --- Life (CharacterLife.cpp) ---

    // The first daily step, before the day is announced: birthday, age group and relations.
    UFUNCTION(BlueprintCallable)
    virtual void RunDailyUpdate(bool NewDay);
    // The second daily step, after the day is announced: traits and days at home.
    UFUNCTION(BlueprintCallable)
    virtual void DailyUpdate();
    void Death() override;
    virtual void CheckAgeGroup();
    // Leaves node, building, relations and delegations when the character is discarded.
    virtual void CleanUpOnDelete();
    UFUNCTION(BlueprintPure)
    virtual bool IsAtHome() const;
    // The building the character works in or oversees, when it is in memory; none otherwise.
    UFUNCTION(BlueprintPure)
    virtual UProfessionData* GetAssignedBuilding() const;
    // Works in or oversees Building from now on; the building left and the one joined are told.
    void MoveToProfession(UProfessionData* Building);
    // Forgets the building, which has let the character go.
    void OnProfessionChanged();
    UFUNCTION(BlueprintPure)
    bool IsInEther() const;
    UFUNCTION(BlueprintPure)
    bool GetIsInEther() const { return IsInEther(); }
    UFUNCTION(BlueprintCallable)
    bool AssignToCharacter(UCharacterBase* InCharacter, const FString& DebuggingString);
    UFUNCTION(BlueprintPure)
    bool IsAssignedAsCustodian() const { return AssignedCharacter.IsValid(); }
    // The other character of this character's own character delegation, while assigned to it.
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetCustodian() const;
    UFUNCTION(BlueprintPure)
    bool HasCustodian() const { return GetCustodian() != nullptr; }
    UFUNCTION(BlueprintPure)
    bool IsCustodianOf(const UCharacterBase* InCharacter) const { return IsValid(InCharacter) && InCharacter->GetCustodian() == this; }
    UFUNCTION(BlueprintCallable)
    void PauseTravelFor(int32 Days);
    UFUNCTION(BlueprintPure)
    bool IsTravellingPaused() const;
    UFUNCTION(BlueprintCallable)
    bool GiveVitalityPoints(int32 Points);
    UFUNCTION(BlueprintCallable)
    bool UseVitalityPoints(int32 Points);
    UFUNCTION(BlueprintPure)
    int32 GetVitalityPoints() const { return VitalityPoints; }
    UFUNCTION(BlueprintCallable)
    void SetNextDelegation(UDelegationData* InDelegation, UCharacterBase* InCharacter);
    UFUNCTION(BlueprintCallable)
    void SetLastTimeDelegationWithOther();
    UFUNCTION(BlueprintPure)
    bool GetIsInADelegation() const { return Delegation.IsValid(); }
    // Leaves the delegation: the target fiefdom counts as visited and a delegation caravan is left.
    UFUNCTION(BlueprintCallable)
    bool LeaveDelegation();
    // Sends the character on the queued delegation, if any, and empties the queue.
    UFUNCTION(BlueprintCallable)
    void StartNextDelegation();
    // Whether a running delegation of the family's involved ones has this character as its other.
    UFUNCTION(BlueprintCallable)
    void UpdateSomeoneComingToMeetMe();

    // --- Sending (CharacterSending.cpp): each send gives the new delegation, or none when refused ---
    UFUNCTION(BlueprintCallable)
    UDelegationBase* SendDelegationToBuilding(UProfessionData* InBuilding, UDelegationData* InDelegation, UIncidentBase* InIncident,
                                              int32 InDurationMultiplier, bool TriggerStartEvent, UCharacterBase* InOverrideOther);
    UFUNCTION(BlueprintCallable)
    UDelegationBase* SendDelegationToCharacter(UCharacterBase* InCharacter, UDelegationData* InDelegation, ALocationBase* InOptionalLocation,
                                               UCharacterBase* InThird, bool TriggerStartEvent);
    UFUNCTION(BlueprintCallable)
    virtual UDelegationBase* SendDelegationToHiddenLocation(AHiddenLocation* InLocation, UDelegationData* InDelegation, bool TriggerStartEvent);
    // Makes and starts the running object of the kind's class; stops the leader's current one first.
    UDelegationBase* CreateDelegationData(UProfessionData* InBuilding, UCharacterBase* InOther, ALocationBase* InHiddenLocation,
                                          UDelegationData* InDelegation, UIncidentBase* InIncident, UCharacterBase* InThird,
                                          int32 InDurationMultiplier, bool TriggerStartEvent, bool BuildingFlag);
    // Takes the character into the leader's delegation: always with Force, else only for two-character kinds.
    void JoinDelegationOf(UCharacterBase* Leader, bool Force);

    // --- Delegation eligibility (CharacterEligibility.cpp, CharacterTargetEligibility.cpp) ---
    // Each test gives the first failing reason in a fixed order; the bool twins are true exactly on CanSend.
    UFUNCTION(BlueprintPure)
    ECanSendToDelegation GetCanSendToDelegation(UDelegationData* InDelegation, ALocationBase* InLocation, bool CheckWithLocationMembers);
    UFUNCTION(BlueprintPure)
    bool CanSendToDelegation(UDelegationData* InDelegation, ALocationBase* InLocation, bool CheckWithLocationMembers, bool DebugLog);
    UFUNCTION(BlueprintPure)
    ECanSendToDelegation GetCanSendToDelegationWithOther(UDelegationData* InDelegation, UCharacterBase* InOther, bool CheckOtherAtHome);
    UFUNCTION(BlueprintPure)
    bool CanSendToDelegationWithOther(UDelegationData* InDelegation, UCharacterBase* InOther, bool CheckOtherAtHome, bool DebugLog);
    UFUNCTION(BlueprintPure)
    ECanSendToDelegation GetCanSendToDelegationWithThird(UDelegationData* InDelegation, UCharacterBase* InOther, UCharacterBase* InThird,
                                                         bool CheckOtherAtHome);
    UFUNCTION(BlueprintPure)
    bool CanSendToDelegationWithThird(UDelegationData* InDelegation, UCharacterBase* InOther, UCharacterBase* InThird, bool CheckOtherAtHome,
                                      bool DebugLog);
    UFUNCTION(BlueprintPure)
    ECanSendToDelegation GetIsValidOther(UDelegationData* InDelegation, UCharacterBase* InOther, bool CheckOtherAtHome);
    UFUNCTION(BlueprintPure)
    bool IsValidOther(UDelegationData* InDelegation, UCharacterBase* InOther, bool CheckOtherAtHome);
    UFUNCTION(BlueprintPure)
    ECanSendToDelegation GetIsValidThirdPerson(UDelegationData* InDelegation, UCharacterBase* InOther, UCharacterBase* InThird);
    UFUNCTION(BlueprintPure)
    bool IsValidThird(UDelegationData* InDelegation, UCharacterBase* InOther, UCharacterBase* InThird);
    // Whether the kind needs a relation between the two heads of family, and the value it needs.
    UFUNCTION(BlueprintPure)
    bool GetDelegationRequiredFamilyRelation(UDelegationData* InDelegation, UCharacterBase* InOtherCharacter, int32& Value);
    UFUNCTION(BlueprintPure)
    ECanSendToDelegation GetCanSendRelationRequirementsWith(UFamilyBase* InSenderFamily, UCharacterBase* InOtherCharacter, UDelegationData* InDelegation);
    // May the other become this character's custodian through a delegation of the kind.
    UFUNCTION(BlueprintPure)
    ECanSendToDelegation GetCanCustodianBeAssigned(UDelegationData* InDelegation, UCharacterBase* InOther);
    UFUNCTION(BlueprintPure)
    bool CanCustodianBeAssigned(UDelegationData* InDelegation, UCharacterBase* InOther);
    ECanSendToDelegation CheckRequiredRelations(UDelegationData* InDelegation, const UFamilyBase* InFamily, UCharacterBase* InOther,
                                                const TArray<FRequiredRelation>& Rows, bool UseHeadsOfFamily);
    ECanSendToDelegation CheckAgeAndMarriageStatus(EMarriageStatus MarriageStatus, EAllowedAges AllowedAges) const;
    bool CanMarryForDelegation(const UDelegationData* InDelegation) const;
    UFUNCTION(BlueprintPure)
    bool IsInAnArmyCaravan() const;

    // --- The character's family towards the crown and other families (Families/FamilyCrown.cpp) ---
    UFUNCTION(BlueprintPure)
    bool HasAttitudeTowardsEmperor() const;
    UFUNCTION(BlueprintPure)
    bool IsAgainstEmperor() const;
    UFUNCTION(BlueprintPure)
    bool IsAttitudeTowardsEmperorKnown() const;
    UFUNCTION(BlueprintPure)
    bool IsUndecidedAttitudeTowardsEmperor() const;
    UFUNCTION(BlueprintPure)
    bool IsWithEmperor() const;
    UFUNCTION(BlueprintPure)
    bool CanGiveDebtTo(UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintPure)
    bool HasDebtTo(UCharacterBase* InCharacter) const;
    // True when the character stands on a live node carrying the tag or a tag below it.
    UFUNCTION(BlueprintPure)
    bool CurrentNodeHasEventTag(FGameplayTag Tag) const;

    // --- Event-target answers (UnitTargetAnswers.cpp) ---

    // Child events are kept by the character's family.
    bool AddChildEvent_Implementation(UEENM_ChildEvent* InEvent) override;
    void GetEventObjectGroups_Implementation(TArray<FEENM_TargetObjects>& OutGroups) override;
    void GetCustomTitles_Implementation(TMap<FName, FText>& CustomTitles) override;
    // From the gameplay child age on.
    bool IsValidPrimaryTarget_Implementation() override;
    // The family's surname for the emperor's, bandits' and gods' people, else the character's run.
    FText GetTargetTitle_Implementation() override;
    ETextGender GetTargetGender() override { return Gender; }
    bool HasTargetTag(FName Tag) override { return HasTag(Tag); }
    void AddTargetTag(FName Tag) override { AddTag(Tag); }

    // --- On the road (Characters/CharacterTravel.cpp) ---
    void AddToCaravan(UCaravanBase* InCaravan, bool InUpdate) override;
    void RemoveFromCaravan(bool InUpdate) override;
    // Moves the character from node to node (none takes it off the map).
    void ChangeCurrentNode(ANodeBase* InNode);
    // The character's caravan arrived at Node; false when nothing changed.
    bool ReachNode(ANodeBase* Node, bool IsGoal);
    void UpdateCurrentProvince();
    // The same, where Searched (the caravan the character may ride in) has just found FoundThere at
    // SearchedAt among SearchedMap's provinces: a rider standing there too takes that answer.
    void UpdateCurrentProvince(const UCaravanBase* Searched, const AMapManager* SearchedMap, const FVector& SearchedAt,
                               AProvince* FoundThere);
    UFUNCTION(BlueprintPure)
    bool IsTravelling() const;
    // Sets off for InTarget in the character's own or a new caravan, through the delegation it
    // leads, or (Teleport, or standing nowhere) is placed there at once.
    UFUNCTION(BlueprintCallable)
    bool StartTravelling(ANodeBase* InTarget, bool Teleport);
    UFUNCTION(BlueprintPure)
    ANodeBase* GetGoalLocation() const;
    UFUNCTION(BlueprintPure)
    ANodeBase* GetTargetLocation() const;
    UFUNCTION(BlueprintPure)
    float GetDistanceToGoal() const;
    UFUNCTION(BlueprintPure)
    AProvince* GetCurrentProvince() const;

private:
    // Between the parents' colours, or the one known; -1 without.
    int32 GetInheritedSkinColor(const ATessaron_GameState& State) const;
    // The family's age-group event of a birthday that reaches one.
    void QueueAgeGroupEvent(int32 Age);
    // False, with a report, when the sender stands nowhere or the other has nowhere to be met.
    bool CheckDelegationCanStart(UCharacterBase* InOther, bool BuildingFlag, bool HasBuilding) const;
    // The start sound and the analytics record of a player's delegation.
    void AnnouncePlayerDelegation(UDelegationBase* InDelegation, const ATessaron_GameState* State) const;
    // The other character of the first relation of the type; none when that is a family relation.
    UCharacterBase* GetFirstOtherOfType(ERelationType Type) const;
    int32 ComputeRelationTotal(const UCharacterBase* InCharacter, bool IgnoreRecentlyInWar) const;
};
