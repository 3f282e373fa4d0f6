#pragma once

#include "CoreMinimal.h"
#include "Conflicts/ConflictTypes.h"
#include "GameplayTagContainer.h"

class AStrategyPlayerController;
class ATessaron_GameState;
class UCompanionData;
class UPlaygroundData;
class UFamilyBase;
class UTessaron_GameInstance;
class UUnitBase;

// The rules both conflict roads share about who takes part.
namespace ConflictParticipants
{
// The distinct current families of the valid units, in order of first appearance.
TArray<UFamilyBase*> GetInvolvedFamilies(const TArray<UUnitBase*>& Units);
// The entry operations' cleaning: null, destroyed and familyless units go, and a unit listed
// twice keeps its first place. The number of entries dropped.
int32 RemoveInvalidParticipants(TArray<UUnitBase*>& Units);

// The companion data has a big icon and one of the tags (parents count).
bool IsValidCompanion(const UCompanionData* Companion, const FGameplayTagContainer& CompanionTags);
// The companion participants of the family, only those made from Data when it is given.
int32 CountCompanions(const TArray<UUnitBase*>& Units, const UFamilyBase* Family, const UCompanionData* Data = nullptr);

// What companion choice reads: the factory, the cheat flag and the emperor's pool.
struct FCompanionContext
{
    UTessaron_GameInstance* GameInstance = nullptr;
    AStrategyPlayerController* Controller = nullptr;
    ATessaron_GameState* GameState = nullptr;
    FGameplayTagContainer CompanionTags;
};

// The companions the family may bring; false without a family or a controller.
bool GetUnlockedCompanions(const FCompanionContext& Context, UFamilyBase* Family, TArray<UCompanionData*>& OutCompanions);
// Makes (Select) or removes companions of the data for the family in Units.
bool SelectCompanion(const FCompanionContext& Context, UFamilyBase* Family, UCompanionData* Data, bool Select, TArray<UUnitBase*>& Units);
// Brings the family's companions in Units to Wanted; whether it has one afterwards.
bool SelectCompanionsForFamily(const FCompanionContext& Context, UFamilyBase* Family, int32 Wanted, TArray<UUnitBase*>& Units);

// The playground choice for one tag over the candidates in the asset manager's order: walked from
// the last, the matching ones used least in AlreadyChosen, one of them drawn with the 15-bit
// generator.
UPlaygroundData* SelectPlaygroundFrom(const TArray<UPlaygroundData*>& Candidates, EPlaygroundType Type, const FGameplayTagContainer& Tags,
                                      int32 TeamCount, const TArray<UPlaygroundData*>& AlreadyChosen);

// The most teams (of 2, 3 and 4) that every tag set can seat: for each set some candidate of the
// type matching it has a board for that many teams; 0 for no sets or when no count is left.
int32 GetMaxSupportedTeamsFrom(const TArray<UPlaygroundData*>& Candidates, EPlaygroundType Type, const TArray<FGameplayTagContainer>& TagSets);

// An identifier of the object that a save keeps: a hash of its path, never its place in the
// object table.
uint32 GetStableId(const UObject* Object);
} // namespace ConflictParticipants
