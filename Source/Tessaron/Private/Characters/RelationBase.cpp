/*
 * Keeps a timed value between two characters or two families and lets it fade towards nothing as
 * its days run out. Relation objects come from a pool: the two Create methods take one and
 * initialize it, and EndAndPool gives it back once no participant lists it. Both sides can hold
 * the same object, so the daily fade, the activation and the end act only when asked on behalf of
 * the first participant. Participants are held weakly and may be null when read.
 */
#include "Characters/RelationBase.h"

#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Families/FamilyBase.h"
#include "GameInstance/TessaronObjectNames.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameplayStatics.h"
#include "InputController.h"
#include "Strategy/Tessaron_GameState.h"
#include "World.h"

#include <cmath>

// The game instance is linked again here because GetDuration and the return to the pool reach the
// world through it.
void URelationBase::OnPostRestored(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* Controller)
{
    GameInstance = InGameInstance;
}

// The object may have served another pair before, so the fields of both kinds are overwritten and
// the family list is emptied.
void URelationBase::InitializeForCharacters(UTessaron_GameInstance* InGameInstance, URelationData* InData, const TArray<UCharacterBase*>& InCharacters,
                                            int32 InStartDay, int32 InLength, int32 InValue)
{
    GameInstance = InGameInstance;
    RelationData = InData;
    Characters.Reset();
    for (UCharacterBase* Character : InCharacters)
    {
        Characters.Add(Character);
    }
    Families.Reset();
    StartDay = InStartDay;
    Length = InLength;
    Value = InValue;
    OriginalValue = InValue;
    // Marks the object as in use; EndAndPool does nothing while this flag is set.
    bPooled = false;
}

// The counterpart for families: here it is the character list that is emptied.
void URelationBase::InitializeForFamilies(UTessaron_GameInstance* InGameInstance, URelationData* InData, const TArray<UFamilyBase*>& InFamilies,
                                          int32 InStartDay, int32 InLength, int32 InValue)
{
    GameInstance = InGameInstance;
    RelationData = InData;
    Families.Reset();
    for (UFamilyBase* Family : InFamilies)
    {
        Families.Add(Family);
    }
    Characters.Reset();
    StartDay = InStartDay;
    Length = InLength;
    Value = InValue;
    OriginalValue = InValue;
    bPooled = false;
}

AInputController* URelationBase::FindPoolController(UTessaron_GameInstance* InGameInstance)
{
    // One player: the first character's family's controller is the one local controller.
    UWorld* World = InGameInstance ? InGameInstance->GetWorld() : nullptr;
    auto* Controller = World ? Cast<AInputController>(UGameplayStatics::GetPlayerController(World, 0)) : nullptr;
    // A controller that is not usable counts as none. Relations can then be neither taken from the
    // pool nor returned to it.
    return IsValid(Controller) && Controller->IsUsable() ? Controller : nullptr;
}

// Hands out an object that may still carry the values of its last use, so the caller must
// initialize it before anything reads it. Null means bad input, an unsuitable class, no usable
// controller or no object from the pool.
URelationBase* URelationBase::TakeFromPool(UTessaron_GameInstance* InGameInstance, URelationData* InData)
{
    if (!IsValid(InGameInstance) || !IsValid(InData))
    {
        return nullptr;
    }
    UClass* Class = InData->GameplayClass.LoadSynchronous();
    if (!Class || !Class->IsChildOf(URelationBase::StaticClass()))
    {
        return nullptr;
    }
    AInputController* Controller = FindPoolController(InGameInstance);
    if (!Controller)
    {
        return nullptr;
    }
    auto* Relation = Cast<URelationBase>(AInputController::CreateObjectFromPool(Controller, Class));
    if (!Relation)
    {
        return nullptr;
    }
    TessaronObjectNames::GiveIdName(Relation, InData->GetName());
    return Relation;
}

URelationBase* URelationBase::CreateRelation(UTessaron_GameInstance* InGameInstance, URelationData* InData, const TArray<UCharacterBase*>& InCharacters,
                                             int32 InStartDay, int32 InLength, int32 InValue)
{
    // Checked before the pool is touched, so a wrong count does not draw an object that nobody
    // would return.
    if (InCharacters.Num() != 2)
    {
        return nullptr;
    }
    URelationBase* Relation = TakeFromPool(InGameInstance, InData);
    if (Relation)
    {
        Relation->InitializeForCharacters(InGameInstance, InData, InCharacters, InStartDay, InLength, InValue);
    }
    return Relation;
}

URelationBase* URelationBase::CreateFamilyRelation(UTessaron_GameInstance* InGameInstance, URelationData* InData,
                                                   const TArray<UFamilyBase*>& InFamilies, int32 InStartDay, int32 InLength, int32 InValue)
{
    if (InFamilies.Num() != 2)
    {
        return nullptr;
    }
    URelationBase* Relation = TakeFromPool(InGameInstance, InData);
    if (Relation)
    {
        Relation->InitializeForFamilies(InGameInstance, InData, InFamilies, InStartDay, InLength, InValue);
    }
    return Relation;
}

ERelationType URelationBase::GetType() const
{
    return RelationData ? RelationData->Type : ERelationType::None;
}

// In a relation between families a character takes part through its family, so each member of
// either family counts.
bool URelationBase::IsCharacter(const UCharacterBase* InCharacter) const
{
    if (!InCharacter)
    {
        return false;
    }
    if (IsFamilyRelation())
    {
        const UFamilyBase* Family = InCharacter->GetFamily();
        return Family && Families.ContainsByPredicate([Family](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == Family; });
    }
    return Characters.ContainsByPredicate([InCharacter](const TWeakObjectPtr<UCharacterBase>& Entry) { return Entry.Get() == InCharacter; });
}

// The first participant acts for the pair. Both sides may pass over the same relation on one day,
// and this test makes sure that only one of them moves it on.
bool URelationBase::IsFirstParticipant(const UCharacterBase* InCharacter) const
{
    if (!InCharacter)
    {
        return false;
    }
    if (IsFamilyRelation())
    {
        return IsFirstParticipantFamily(InCharacter->GetFamily());
    }
    return !Characters.IsEmpty() && Characters[0].Get() == InCharacter;
}

bool URelationBase::IsFirstParticipantFamily(const UFamilyBase* InFamily) const
{
    return InFamily && !Families.IsEmpty() && Families[0].Get() == InFamily;
}

// Expects a participant: for a character outside the pair the answer is the first one. Null comes
// back for family relations, for fewer than two entries and when both entries are the same
// character.
UCharacterBase* URelationBase::GetOtherCallable(const UCharacterBase* InCharacter) const
{
    if (IsFamilyRelation() || Characters.Num() < 2)
    {
        return nullptr;
    }
    if (Characters[0].Get() == InCharacter)
    {
        UCharacterBase* Second = Characters[1].Get();
        return Second == InCharacter ? nullptr : Second;
    }
    return Characters[0].Get();
}

// Follows the same rules as GetOtherCallable, for families.
UFamilyBase* URelationBase::GetOtherFamilyCallable(const UFamilyBase* InFamily) const
{
    if (!IsFamilyRelation() || Families.Num() < 2)
    {
        return nullptr;
    }
    if (Families[0].Get() == InFamily)
    {
        UFamilyBase* Second = Families[1].Get();
        return Second == InFamily ? nullptr : Second;
    }
    return Families[0].Get();
}

// Entries whose character is gone are added as null to keep the positions, so a true result does
// not promise usable pointers.
bool URelationBase::GetCharactersCallable(TArray<UCharacterBase*>& OutCharacters) const
{
    OutCharacters.Reset();
    if (!IsFamilyRelation())
    {
        for (const TWeakObjectPtr<UCharacterBase>& Entry : Characters)
        {
            OutCharacters.Add(Entry.Get());
        }
    }
    return !OutCharacters.IsEmpty();
}

// As with the characters, a family that is gone appears as null.
bool URelationBase::GetFamiliesCallable(TArray<UFamilyBase*>& OutFamilies) const
{
    OutFamilies.Reset();
    for (const TWeakObjectPtr<UFamilyBase>& Entry : Families)
    {
        OutFamilies.Add(Entry.Get());
    }
    return !OutFamilies.IsEmpty();
}

// Returns the first feminine character in list order, so of two women the first is given. Family
// relations hold no characters and give null.
UCharacterBase* URelationBase::GetFemaleCallable() const
{
    for (const TWeakObjectPtr<UCharacterBase>& Entry : Characters)
    {
        if (UCharacterBase* Character = Entry.Get(); Character && Character->Gender == ETextGender::Feminine)
        {
            return Character;
        }
    }
    return nullptr;
}

UCharacterBase* URelationBase::GetMaleCallable() const
{
    for (const TWeakObjectPtr<UCharacterBase>& Entry : Characters)
    {
        if (UCharacterBase* Character = Entry.Get(); Character && Character->Gender == ETextGender::Masculine)
        {
            return Character;
        }
    }
    return nullptr;
}

// Gives the days left, not the full length: a start on day 10 with a length of 30 leaves 25 on day
// 15. Without a game state the answer is -1, which can also be the true count one day after the
// end.
int32 URelationBase::GetDuration() const
{
    const UTessaron_GameInstance* Instance = GameInstance.Get();
    const UWorld* World = Instance ? Instance->GetWorld() : nullptr;
    const auto* State = World ? Cast<ATessaron_GameState>(World->GetGameState()) : nullptr;
    return State ? StartDay + Length - State->GetTotalDays() : -1;
}

// The new character takes over the old one's position, and with it the part of first participant
// if the old one held it.
void URelationBase::ChangeCharacter(UCharacterBase* OldCharacter, UCharacterBase* NewCharacter)
{
    for (TWeakObjectPtr<UCharacterBase>& Entry : Characters)
    {
        if (Entry.Get() == OldCharacter)
        {
            Entry = NewCharacter;
        }
    }
}

// Adds Delta and extends the time only if that makes it longer. The value returned is the number
// of days left before the change.
int32 URelationBase::ModifyValue(int32 InStartDay, int32 InLength, int32 Delta)
{
    const int32 DaysLeft = GetDuration();
    Value += Delta;
    // The fade is worked out from OriginalValue, so without this line the next daily update would
    // discard the change.
    OriginalValue = Value;
    // With 5 days left and an InLength of 20 the time starts afresh; with 30 left the later end is
    // kept.
    if (DaysLeft < InLength)
    {
        StartDay = InStartDay;
        Length = InLength;
    }
    return DaysLeft;
}

// Sets Value for the given day and returns true once the relation has run out. It works from
// OriginalValue rather than from the last Value, so a second call on the same day changes nothing.
bool URelationBase::FadeForDay(int32 Today)
{
    // A length below 1 is permanent: nothing fades, and it never runs out.
    if (Length < 1)
    {
        return false;
    }
    // Widened before adding, so a late start with a long length cannot overflow.
    const int64 Remaining = static_cast<int64>(StartDay) + Length - Today;
    // The last day, with 0 remaining, still counts as running; the relation ends the day after.
    if (Remaining < 0)
    {
        Value = 0;
        return true;
    }
    const double Share = FMath::Clamp(static_cast<double>(Remaining) / Length, 0.0, 1.0);
    const int32 Sign = OriginalValue > 0 ? 1 : OriginalValue < 0 ? -1 : 0;
    const double Magnitude = std::abs(static_cast<double>(OriginalValue));
    // Fades in a straight line to 1 or -1, not to 0, because callers read 0 as ended. An original
    // 10 with half the time left gives 1 + 9 * 0.5 = 5.5, rounded up to 6; an original -10 gives
    // -5.5, which becomes -5.
    Value = static_cast<int32>(std::ceil(Sign * (1.0 + (Magnitude - 1.0) * Share)));
    return false;
}

// Returns true when the relation should end. A value of 0 is reported to either participant, while
// the fade runs only for the first.
bool URelationBase::UpdateValueForDay(const UCharacterBase* InCharacter, int32 Today)
{
    if (Value == 0)
    {
        return true;
    }
    if (!IsFirstParticipant(InCharacter))
    {
        return false;
    }
    return FadeForDay(Today);
}

// The same daily step for a relation between families.
bool URelationBase::UpdateValueForDayAsFamily(const UFamilyBase* InFamily, int32 Today)
{
    if (Value == 0)
    {
        return true;
    }
    if (!IsFirstParticipantFamily(InFamily))
    {
        return false;
    }
    return FadeForDay(Today);
}

// Both participants may be passed in, yet OnActivate runs only for the first, so the pair's effect
// is not applied twice.
void URelationBase::ActivateFor(const UCharacterBase* InCharacter)
{
    if (IsFirstParticipant(InCharacter))
    {
        OnActivate();
    }
}

// The second participant's call does nothing. The first one's ends the relation for both.
void URelationBase::DeactivateFor(const UCharacterBase* InCharacter, bool FromTimer)
{
    if (IsFirstParticipant(InCharacter))
    {
        EndAndPool(FromTimer);
    }
}

void URelationBase::DeactivateForFamily(const UFamilyBase* InFamily, bool FromTimer)
{
    if (IsFirstParticipantFamily(InFamily))
    {
        EndAndPool(FromTimer);
    }
}

// Both participants must have dropped the relation from their lists before this call, since an
// object that is still listed does not go back to the pool.
void URelationBase::EndAndPool(bool FromTimer)
{
    if (bPooled)
    {
        return;
    }
    // Runs while the participants are still set, so the deactivation can reach them.
    OnDeactivate(FromTimer);
    // The pool has no duplicate check and hands objects out again: an object a list still holds
    // would become another pair's relation.
    for (const TWeakObjectPtr<UCharacterBase>& Entry : Characters)
    {
        if (const UCharacterBase* Character = Entry.Get(); Character && Character->Relations.Contains(this))
        {
            return;
        }
    }
    for (const TWeakObjectPtr<UFamilyBase>& Entry : Families)
    {
        if (const UFamilyBase* Family = Entry.Get(); Family && Family->Relations.Contains(this))
        {
            return;
        }
    }
    if (AInputController* Controller = FindPoolController(GameInstance.Get()))
    {
        // Set before the object is handed over, so a repeated end cannot put it into the pool
        // twice. The next initialization clears it.
        bPooled = true;
        AInputController::AddObjectToPool(Controller, this);
    }
}
