#pragma once

#include "CoreMinimal.h"
#include "Characters/CharacterBase.h"
#include "Characters/RelationTypes.h"
#include "GameInstance/RestoredObject.h"
#include "UObject/WeakObjectPtr.h"
#include "RelationBase.generated.h"

class AInputController;
class UCharacterBase;
class UFamilyBase;
class URelationData;
class UTessaron_GameInstance;

// One relation between exactly two characters or exactly two families, with a value that may
// fade over a limited life. Only its first participant's side fades it, raises its events and
// returns it to the object pool.
UCLASS(Blueprintable)
class URelationBase : public URestoredObject
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, SaveGame)
    URelationData* RelationData = nullptr;
    UPROPERTY(Transient)
    TWeakObjectPtr<UTessaron_GameInstance> GameInstance;
    // Two for a character relation, none for a family relation; the first is the instigator.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UCharacterBase>> Characters;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> Families;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 StartDay = 0;
    // Below 1: permanent.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 Length = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 Value = 0;
    // The value the fading starts from.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 OriginalValue = 0;

    void OnPostRestored(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* Controller) override;

    virtual void InitializeForCharacters(UTessaron_GameInstance* InGameInstance, URelationData* InData, const TArray<UCharacterBase*>& InCharacters,
                                         int32 InStartDay, int32 InLength, int32 InValue);
    virtual void InitializeForFamilies(UTessaron_GameInstance* InGameInstance, URelationData* InData, const TArray<UFamilyBase*>& InFamilies,
                                       int32 InStartDay, int32 InLength, int32 InValue);

    // Factories: an object of the data's class from the pool of the controller, named after the
    // data; null unless there are exactly two participants, the data and a class.
    static URelationBase* CreateRelation(UTessaron_GameInstance* InGameInstance, URelationData* InData, const TArray<UCharacterBase*>& InCharacters,
                                         int32 InStartDay, int32 InLength, int32 InValue);
    static URelationBase* CreateFamilyRelation(UTessaron_GameInstance* InGameInstance, URelationData* InData,
                                               const TArray<UFamilyBase*>& InFamilies, int32 InStartDay, int32 InLength, int32 InValue);

    bool IsFamilyRelation() const { return !Families.IsEmpty(); }
    bool IsPermanent() const { return Length < 1; }
    ERelationType GetType() const;
    // Whether the relation is between a character and the other, or the other's family.
    UFUNCTION(BlueprintPure)
    bool IsCharacter(const UCharacterBase* InCharacter) const;
    // Whether the character drives this relation (for a family relation: its family does).
    bool IsFirstParticipant(const UCharacterBase* InCharacter) const;
    bool IsFirstParticipantFamily(const UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetOtherCallable(const UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintPure)
    UFamilyBase* GetOtherFamilyCallable(const UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintCallable)
    bool GetCharactersCallable(TArray<UCharacterBase*>& OutCharacters) const;
    UFUNCTION(BlueprintCallable)
    bool GetFamiliesCallable(TArray<UFamilyBase*>& OutFamilies) const;
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetFemaleCallable() const;
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetMaleCallable() const;
    UFUNCTION(BlueprintPure)
    int32 GetValue() const { return Value; }
    UFUNCTION(BlueprintCallable)
    void SetValue(int32 InValue) { Value = InValue; }
    // Days left; -1 without a campaign game state.
    UFUNCTION(BlueprintPure)
    int32 GetDuration() const;
    UFUNCTION(BlueprintPure)
    int32 GetEndDay() const { return StartDay + Length; }
    UFUNCTION(BlueprintCallable)
    void ChangeCharacter(UCharacterBase* OldCharacter, UCharacterBase* NewCharacter);

    // Renewal: adds Delta and restarts the fading from the new value; a longer new life replaces
    // the dates. Returns the days that were left.
    int32 ModifyValue(int32 InStartDay, int32 InLength, int32 Delta);
    // The day's fading seen from the character; true when the relation has ended.
    bool UpdateValueForDay(const UCharacterBase* InCharacter, int32 Today);
    bool UpdateValueForDayAsFamily(const UFamilyBase* InFamily, int32 Today);
    void ActivateFor(const UCharacterBase* InCharacter);
    // Ends the relation when the character is its first participant: the end event and the
    // return to the pool, each once.
    void DeactivateFor(const UCharacterBase* InCharacter, bool FromTimer);
    void DeactivateForFamily(const UFamilyBase* InFamily, bool FromTimer);

    // Set while the object waits in the pool; a second return is refused.
    bool IsPooled() const { return bPooled; }

    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnActivate() {}
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnDeactivate(bool FromTimer) {}

private:
    bool FadeForDay(int32 Today);
    void EndAndPool(bool FromTimer);
    static AInputController* FindPoolController(UTessaron_GameInstance* InGameInstance);
    static URelationBase* TakeFromPool(UTessaron_GameInstance* InGameInstance, URelationData* InData);
    bool bPooled = false;
};
