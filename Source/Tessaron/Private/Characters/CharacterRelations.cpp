/*
 * Works out how characters regard each other and keeps the lists behind it consistent. A total
 * adds the character's own relations, its traits and the relations between the two families, and
 * is cached under the other character's unique ID until a change empties the cache. One relation
 * object can stand in the lists of both participants, or of both families. Removal therefore takes
 * it out of the lists first and calls DeactivateFor afterwards, since an ended object may be
 * pooled and reused. Timed relations follow the same order when UpdateTimedRelations finds them
 * expired.
 */
#include "Characters/CharacterBase.h"

#include "Characters/CharacterDataAssets.h"
#include "Characters/RelationBase.h"
#include "Families/FamilyBase.h"
#include "Families/TraditionData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameplayStatics.h"
#include "Math/MathUtility.h"
#include "Strategy/StrategyPlayerController.h"

namespace
{
// Callers read RelationData straight after this test, so both the relation and its data have to be
// valid.
bool IsLiveRelation(const URelationBase* Relation)
{
    return IsValid(Relation) && IsValid(Relation->RelationData);
}

// The relations of a family list that involve the character, appended.
void AppendInvolving(const TArray<URelationBase*>& List, const UCharacterBase* Character, TArray<URelationBase*>& Out)
{
    for (URelationBase* Relation : List)
    {
        if (IsLiveRelation(Relation) && Relation->IsCharacter(Character))
        {
            Out.Add(Relation);
        }
    }
}

// Takes every entry the test picks out of a list, last first, and hands them back in that order.
template <typename Pred> TArray<URelationBase*> TakeFrom(TArray<URelationBase*>& List, Pred Picks)
{
    TArray<URelationBase*> Taken;
    // Walking backwards keeps RemoveAt from shifting entries not yet visited. From A, B, C with A
    // and C picked, Taken becomes C, A and the list keeps B.
    for (int32 Index = List.Num() - 1; Index >= 0; --Index)
    {
        if (Picks(List[Index]))
        {
            Taken.Add(List[Index]);
            List.RemoveAt(Index);
        }
    }
    return Taken;
}

// Every relation of the family list the test picks, removed through the family so that its
// members' caches empty; entries without data are dropped on the way without ending.
template <typename Pred> TArray<URelationBase*> TakeFromFamily(UFamilyBase* Family, Pred Picks)
{
    TArray<URelationBase*> Taken;
    if (!Family)
    {
        return Taken;
    }
    for (int32 Index = Family->Relations.Num() - 1; Index >= 0; --Index)
    {
        URelationBase* Relation = Family->Relations[Index];
        // The test below runs only on live entries, so the tests handed in may read RelationData
        // without checking it.
        if (!IsLiveRelation(Relation))
        {
            Family->RemoveRelation(Index);
        }
        else if (Picks(Relation))
        {
            Taken.Add(Relation);
            Family->RemoveRelation(Index);
        }
    }
    return Taken;
}
} // namespace

// --- Caches ---

void UCharacterBase::ClearCachedRelations()
{
    // Empties what this character thinks of others; what others think of it is cleared by
    // ClearCachedRelationsWithMe.
    CachedRelations.Reset();
    CachedRelationsIgnoreWar.Reset();
}

// Drops the entry about this character from both caches of each character in the game instance,
// leaving their other entries in place. It walks the whole character list and does nothing without
// an instance.
void UCharacterBase::ClearCachedRelationsWithMe()
{
    const UTessaron_GameInstance* Instance = GameInstance.Get();
    if (!Instance)
    {
        return;
    }
    const uint32 Key = GetUniqueID();
    for (UCharacterBase* Character : Instance->Characters)
    {
        if (Character)
        {
            Character->CachedRelations.Remove(Key);
            Character->CachedRelationsIgnoreWar.Remove(Key);
        }
    }
}

// --- Totals ---

int32 UCharacterBase::GetRelationTotalValue(const UCharacterBase* InCharacter, bool IgnoreRecentlyInWar)
{
    if (!InCharacter)
    {
        return 0;
    }
    // The flag changes the sum, so each setting has its own cache; sharing one would hand out
    // whichever variant was computed first.
    TMap<uint32, int32>& Cache = IgnoreRecentlyInWar ? CachedRelationsIgnoreWar : CachedRelations;
    const uint32 Key = InCharacter->GetUniqueID();
    // A cached 0 is a hit too, because Find reports absence with null. Whoever changes something
    // that feeds the total has to clear the cache, or the old number keeps coming back from here.
    if (const int32* Cached = Cache.Find(Key))
    {
        return *Cached;
    }
    const int32 Total = ComputeRelationTotal(InCharacter, IgnoreRecentlyInWar);
    Cache.Add(Key, Total);
    return Total;
}

// Only the final sum is clamped, not its parts: 70 from own relations, 20 from traits and 30 from
// the family make 120 and return 100, while 120 and -40 return 80. The 64-bit sum keeps many large
// values from overflowing before the clamp.
int32 UCharacterBase::ComputeRelationTotal(const UCharacterBase* InCharacter, bool IgnoreRecentlyInWar) const
{
    int64 Sum = 0;
    for (const URelationBase* Relation : Relations)
    {
        if (!IsLiveRelation(Relation) || !Relation->IsCharacter(InCharacter))
        {
            continue;
        }
        if (IgnoreRecentlyInWar && Relation->GetType() == ERelationType::War)
        {
            continue;
        }
        Sum += Relation->Value;
    }
    Sum += GetRelationFromTraits(InCharacter, ETraitSelector::All);
    // The family part counts wars whatever the flag says.
    Sum += GetFamilyRelationTotalValue(InCharacter, false);
    return static_cast<int32>(FMath::Clamp<int64>(Sum, -100, 100));
}

// Takes a plain UObject, so null or an object of another class gives 0 instead of failing.
float UCharacterBase::GetRelationTotalFloatValue(UObject* InObject)
{
    const auto* Other = Cast<UCharacterBase>(InObject);
    return IsValid(Other) ? static_cast<float>(GetRelationTotalValue(Other, false)) : 0.f;
}

float UCharacterBase::GetRelationTotalFloatValueIgnoreRecentlyInWar(UObject* InObject)
{
    const auto* Other = Cast<UCharacterBase>(InObject);
    return IsValid(Other) ? static_cast<float>(GetRelationTotalValue(Other, true)) : 0.f;
}

// Adds the war part, the family's relations with the other character and the traditions of both
// families, without clamping. A war part of -20, a relation of 15, an own tradition of 5 and one
// of theirs of -10 make -10.
int32 UCharacterBase::GetFamilyRelationTotalValue(const UCharacterBase* InOther, bool IgnoreRecentlyInWar) const
{
    if (!InOther)
    {
        return 0;
    }
    int32 Total = GetRelationFromWar(InOther);
    const UFamilyBase* Family = GetFamily();
    // Without a family, or within the same one, the war part alone counts.
    if (!Family || Family == InOther->GetFamily())
    {
        return Total;
    }
    for (const URelationBase* Relation : Family->Relations)
    {
        if (!IsLiveRelation(Relation) || !Relation->IsCharacter(InOther))
        {
            continue;
        }
        if (IgnoreRecentlyInWar && Relation->GetType() == ERelationType::War)
        {
            continue;
        }
        Total += Relation->Value;
    }
    // The result depends on direction: this family contributes its FamilyRelationsModifier, the
    // other its OtherRelationsTowardsMeModifier, so asking the other way round can give a
    // different number.
    for (const UTraditionData* Tradition : Family->Traditions)
    {
        Total += IsValid(Tradition) ? Tradition->FamilyRelationsModifier : 0;
    }
    if (const UFamilyBase* OtherFamily = InOther->GetFamily())
    {
        for (const UTraditionData* Tradition : OtherFamily->Traditions)
        {
            Total += IsValid(Tradition) ? Tradition->OtherRelationsTowardsMeModifier : 0;
        }
    }
    return Total;
}

float UCharacterBase::GetFamilyRelationTotalFloatValue(UObject* InObject) const
{
    const auto* Other = Cast<UCharacterBase>(InObject);
    return Other ? static_cast<float>(GetFamilyRelationTotalValue(Other, false)) : 0.f;
}

// Measures towards the head of the first valid family marked as the player's. Gives 0 when there
// is no such family, when it is this character's own, or when its head isn't valid.
float UCharacterBase::GetFamilyRelationTowardsPlayer() const
{
    const UFamilyBase* Family = GetFamily();
    const UTessaron_GameInstance* Instance = GameInstance.Get();
    const UFamilyBase* Player = nullptr;
    if (Instance)
    {
        for (const UFamilyBase* Candidate : Instance->Families)
        {
            if (IsValid(Candidate) && Candidate->bIsPlayer)
            {
                Player = Candidate;
                break;
            }
        }
    }
    const UCharacterBase* Head = Player ? Player->HeadOfFamily.Get() : nullptr;
    if (!Player || Player == Family || !IsValid(Head))
    {
        return 0.f;
    }
    return static_cast<float>(GetFamilyRelationTotalValue(Head, false));
}

int32 UCharacterBase::GetRelationCooldownTime() const
{
    // A traveller meets no one on the road, so its cooldown counts only where it stays.
    return IsTravelling() ? 0 : GetToday() - RelationCooldownDate.DateInDays;
}

// --- Values and lists ---

int32 UCharacterBase::GetRelationValue(const UCharacterBase* InCharacter, const URelationData* InRelation) const
{
    // Adds raw values only: no traits, war part, traditions or clamp, so this can differ from the
    // total even when there is a single relation.
    int32 Sum = 0;
    for (const URelationBase* Relation : Relations)
    {
        Sum += IsLiveRelation(Relation) && Relation->RelationData == InRelation && Relation->IsCharacter(InCharacter) ? Relation->Value : 0;
    }
    const UFamilyBase* Family = GetFamily();
    // The family list counts only between different families, the same rule the family total
    // follows.
    if (Family && InCharacter && Family != InCharacter->GetFamily())
    {
        for (const URelationBase* Relation : Family->Relations)
        {
            Sum += IsLiveRelation(Relation) && Relation->RelationData == InRelation && Relation->IsCharacter(InCharacter) ? Relation->Value : 0;
        }
    }
    return Sum;
}

// Works like GetRelationValue but matches on type, so relations with different data assets of one
// type are added together.
int32 UCharacterBase::GetRelationValueOfType(const UCharacterBase* InCharacter, ERelationType InType) const
{
    int32 Sum = 0;
    for (const URelationBase* Relation : Relations)
    {
        Sum += IsLiveRelation(Relation) && Relation->GetType() == InType && Relation->IsCharacter(InCharacter) ? Relation->Value : 0;
    }
    const UFamilyBase* Family = GetFamily();
    if (Family && InCharacter && Family != InCharacter->GetFamily())
    {
        for (const URelationBase* Relation : Family->Relations)
        {
            Sum += IsLiveRelation(Relation) && Relation->GetType() == InType && Relation->IsCharacter(InCharacter) ? Relation->Value : 0;
        }
    }
    return Sum;
}

// Replaces the contents of OutRelations, own relations first and then the family's. An invalid
// target, the character itself or a missing family gives an empty list and false.
bool UCharacterBase::GetRelations(const UCharacterBase* InCharacter, TArray<URelationBase*>& OutRelations) const
{
    OutRelations.Reset();
    const UFamilyBase* Family = GetFamily();
    if (!Family || InCharacter == this || !IsValid(InCharacter))
    {
        return false;
    }
    AppendInvolving(Relations, InCharacter, OutRelations);
    if (Family != InCharacter->GetFamily())
    {
        AppendInvolving(Family->Relations, InCharacter, OutRelations);
    }
    return !OutRelations.IsEmpty();
}

// Appends to OutRelations instead of resetting it, so calls in a row can gather several types. The
// result says whether the list holds anything, earlier entries included; pass an empty list to ask
// about one type alone.
bool UCharacterBase::GetRelationsOfType(const UCharacterBase* InCharacter, ERelationType Type, TArray<URelationBase*>& OutRelations) const
{
    if (!IsValid(InCharacter))
    {
        return !OutRelations.IsEmpty();
    }
    TArray<URelationBase*> Found;
    AppendInvolving(Relations, InCharacter, Found);
    const UFamilyBase* Family = GetFamily();
    if (Family && Family != InCharacter->GetFamily())
    {
        AppendInvolving(Family->Relations, InCharacter, Found);
    }
    for (URelationBase* Relation : Found)
    {
        if (Relation->GetType() == Type)
        {
            OutRelations.Add(Relation);
        }
    }
    return !OutRelations.IsEmpty();
}

bool UCharacterBase::HasRelationOfClass(const UCharacterBase* InCharacter, const URelationData* InRelation) const
{
    // A null character matches anyone here. Only the character's own list is searched, so a
    // relation held by the family isn't found.
    return Relations.ContainsByPredicate([InCharacter, InRelation](const URelationBase* Relation)
                                         { return IsLiveRelation(Relation) && Relation->RelationData == InRelation && (!InCharacter || Relation->IsCharacter(InCharacter)); });
}

bool UCharacterBase::HasRelationOfType(const UCharacterBase* InCharacter, ERelationType InType) const
{
    return Relations.ContainsByPredicate([InCharacter, InType](const URelationBase* Relation)
                                         { return IsLiveRelation(Relation) && Relation->GetType() == InType && Relation->IsCharacter(InCharacter); });
}

namespace
{
// Gathers the characters at the other end of the personal relations of the given kinds; relations
// between families are skipped. Out is reset first and keeps the order of the relation list.
bool CollectOthers(const UCharacterBase* Self, const TArray<URelationBase*>& Relations, std::initializer_list<ERelationType> Kinds,
                   TArray<UCharacterBase*>& Out)
{
    Out.Reset();
    for (const URelationBase* Relation : Relations)
    {
        if (!IsLiveRelation(Relation) || Relation->IsFamilyRelation())
        {
            continue;
        }
        const ERelationType Type = Relation->GetType();
        if (std::find(Kinds.begin(), Kinds.end(), Type) == Kinds.end())
        {
            continue;
        }
        UCharacterBase* Other = Relation->GetOtherCallable(Self);
        // Two relations can lead to the same person: someone who is both lover and betrothed
        // appears once.
        if (IsValid(Other) && !Out.Contains(Other))
        {
            Out.Add(Other);
        }
    }
    return !Out.IsEmpty();
}
} // namespace

bool UCharacterBase::GetFriends(TArray<UCharacterBase*>& OutCharacters) const
{
    return CollectOthers(this, Relations, {ERelationType::MyFriend}, OutCharacters);
}

bool UCharacterBase::GetEnemies(TArray<UCharacterBase*>& OutCharacters) const
{
    return CollectOthers(this, Relations, {ERelationType::MyEnemy}, OutCharacters);
}

bool UCharacterBase::GetLovers(TArray<UCharacterBase*>& OutCharacters) const
{
    return CollectOthers(this, Relations, {ERelationType::MyLover, ERelationType::Betrothed}, OutCharacters);
}

// With Merge, relations sharing a data asset become one entry with their values added and the
// longest duration kept: 10 lasting 30 and 5 lasting 12 become 15 lasting 30. Without it each
// relation gets its own entry.
TArray<FRelationValue> UCharacterBase::GetRelationValues(const UCharacterBase* InCharacter, bool Merge) const
{
    TArray<FRelationValue> Values;
    TArray<URelationBase*> Found;
    if (!GetRelations(InCharacter, Found))
    {
        return Values;
    }
    for (const URelationBase* Relation : Found)
    {
        // The pointer leads into Values and would dangle once an Add moved the array, so it is
        // used up before this pass can add anything.
        FRelationValue* Existing = Merge ? Values.FindByPredicate([Relation](const FRelationValue& Entry) { return Entry.Data == Relation->RelationData; }) : nullptr;
        if (Existing)
        {
            Existing->Value += Relation->Value;
            Existing->Timer = FMath::Max(Existing->Timer, Relation->GetDuration());
            continue;
        }
        FRelationValue Entry;
        Entry.Data = Relation->RelationData;
        // Needs no null check on the data, because GetRelations hands out live relations only.
        Entry.Name = Relation->RelationData->Name.Text;
        Entry.Value = Relation->Value;
        Entry.Timer = Relation->GetDuration();
        Values.Add(Entry);
    }
    return Values;
}

// --- Changes ---

void UCharacterBase::AddRelation(URelationBase* Relation)
{
    // A dead character accepts only relations whose data has KeepAfterDeath; others are ignored
    // without notice.
    if (!Relation || (Dead && !(Relation->RelationData && Relation->RelationData->KeepAfterDeath)))
    {
        return;
    }
    // Goes into this character's list alone and isn't checked for duplicates, so a shared relation
    // needs a call for the other participant as well.
    Relations.Add(Relation);
    // Both directions go stale: the totals this character holds and the ones others hold about it.
    ClearCachedRelations();
    ClearCachedRelationsWithMe();
}

namespace
{
// Ends what left the lists on the caller's behalf, each object once.
void EndTaken(const UCharacterBase* Caller, const TArray<URelationBase*>& Taken, TSet<URelationBase*>& Ended)
{
    for (URelationBase* Relation : Taken)
    {
        // A shared object taken from both participants' lists stands in Taken twice; the set makes
        // sure DeactivateFor runs on it once.
        if (!Ended.Contains(Relation))
        {
            Ended.Add(Relation);
            Relation->DeactivateFor(Caller, false);
        }
    }
}
} // namespace

bool UCharacterBase::RemoveRelation(UCharacterBase* InCharacter, URelationData* InRelation)
{
    // Without a valid character the data alone decides, so each own relation with that data ends,
    // and the lists of others and of the families are left alone.
    const bool OtherLive = IsValid(InCharacter);
    TArray<URelationBase*> Taken = TakeFrom(Relations, [InRelation, InCharacter, OtherLive](const URelationBase* Relation)
                                            { return IsValid(Relation) && Relation->RelationData == InRelation && (!OtherLive || Relation->IsCharacter(InCharacter)); });
    TSet<URelationBase*> Ended;
    if (!OtherLive)
    {
        EndTaken(this, Taken, Ended);
        return false;
    }
    const bool Shared = InRelation && InRelation->Shared;
    // Only shared data reaches into the other side's lists. A relation that isn't shared stays
    // with the other character, even when it has the same data and points back here.
    if (Shared)
    {
        Taken.Append(TakeFrom(InCharacter->Relations, [InRelation, this](const URelationBase* Relation)
                              { return IsValid(Relation) && Relation->RelationData == InRelation && Relation->IsCharacter(this); }));
    }
    UFamilyBase* Family = GetFamily();
    UFamilyBase* OtherFamily = InCharacter->GetFamily();
    if (Family != OtherFamily)
    {
        Taken.Append(TakeFromFamily(Family, [InRelation, InCharacter](const URelationBase* Relation)
                                    { return Relation->RelationData == InRelation && Relation->IsCharacter(InCharacter); }));
        if (Shared)
        {
            Taken.Append(TakeFromFamily(OtherFamily, [InRelation, this](const URelationBase* Relation)
                                        { return Relation->RelationData == InRelation && Relation->IsCharacter(this); }));
        }
    }
    // Every list has let go before the first participant's side ends and pools the object.
    EndTaken(this, Taken, Ended);
    // Entries without data that TakeFromFamily dropped on its way aren't in Taken, so they don't
    // count as a removal.
    if (Taken.IsEmpty())
    {
        return false;
    }
    ClearCachedRelations();
    return true;
}

// Ends the relations of one type between the two characters, whatever their data. Since data can
// differ within a type, Shared is read from each relation on the other side instead of once up
// front.
bool UCharacterBase::RemoveRelationOfType(UCharacterBase* InCharacter, ERelationType InType)
{
    if (!IsValid(InCharacter))
    {
        return false;
    }
    auto OfType = [InType](const URelationBase* Relation) { return IsValid(Relation) && Relation->GetType() == InType; };
    TArray<URelationBase*> Taken =
        TakeFrom(Relations, [&OfType, InCharacter](const URelationBase* Relation) { return OfType(Relation) && Relation->IsCharacter(InCharacter); });
    Taken.Append(TakeFrom(InCharacter->Relations, [&OfType, this](const URelationBase* Relation)
                          { return OfType(Relation) && Relation->RelationData->Shared && Relation->IsCharacter(this); }));
    UFamilyBase* Family = GetFamily();
    UFamilyBase* OtherFamily = InCharacter->GetFamily();
    // For ERelationType::None the family lists are left untouched and only the two characters' own
    // lists are searched.
    if (InType != ERelationType::None && Family != OtherFamily)
    {
        Taken.Append(TakeFromFamily(Family, [&OfType, InCharacter](const URelationBase* Relation) { return OfType(Relation) && Relation->IsCharacter(InCharacter); }));
        Taken.Append(TakeFromFamily(OtherFamily, [&OfType, this](const URelationBase* Relation)
                                    { return OfType(Relation) && Relation->RelationData->Shared && Relation->IsCharacter(this); }));
    }
    TSet<URelationBase*> Ended;
    EndTaken(this, Taken, Ended);
    if (Taken.IsEmpty())
    {
        return false;
    }
    ClearCachedRelations();
    return true;
}

// Ends the relations with this data towards anyone. With no partner given, the other lists to
// search are found from the relations already taken: characters from the own list, families from
// the family's list.
bool UCharacterBase::RemoveAllRelationsByDataAsset(URelationData* InRelation)
{
    TArray<UCharacterBase*> NotedCharacters;
    TArray<URelationBase*> Taken = TakeFrom(Relations, [InRelation](const URelationBase* Relation) { return IsValid(Relation) && Relation->RelationData == InRelation; });
    for (const URelationBase* Relation : Taken)
    {
        if (InRelation && InRelation->Shared)
        {
            // Noting each partner once means its list is scanned a single time, however many
            // relations led to it.
            if (UCharacterBase* Other = Relation->GetOtherCallable(this); IsValid(Other) && !NotedCharacters.Contains(Other))
            {
                NotedCharacters.Add(Other);
            }
        }
    }
    // The shared objects leave the other lists before any of them is ended.
    for (UCharacterBase* Other : NotedCharacters)
    {
        Taken.Append(TakeFrom(Other->Relations, [InRelation, this](const URelationBase* Relation)
                              { return IsValid(Relation) && Relation->RelationData == InRelation && Relation->IsCharacter(this); }));
    }
    UFamilyBase* Family = GetFamily();
    TArray<UFamilyBase*> NotedFamilies;
    // Kept apart from Taken at first, because the other family is looked up relative to this one,
    // which makes sense only for relations from the family's list.
    const TArray<URelationBase*> FromFamily = TakeFromFamily(Family, [InRelation](const URelationBase* Relation) { return Relation->RelationData == InRelation; });
    for (const URelationBase* Relation : FromFamily)
    {
        if (UFamilyBase* Other = InRelation && InRelation->Shared ? Relation->GetOtherFamilyCallable(Family) : nullptr; IsValid(Other) && !NotedFamilies.Contains(Other))
        {
            NotedFamilies.Add(Other);
        }
    }
    Taken.Append(FromFamily);
    for (UFamilyBase* Other : NotedFamilies)
    {
        // Matches on the family, not on this character, because the relation belongs to the family
        // as a whole.
        Taken.Append(TakeFromFamily(Other, [InRelation, Family](const URelationBase* Relation)
                                    { return Relation->RelationData == InRelation && Relation->Families.Contains(Family); }));
    }
    TSet<URelationBase*> Ended;
    EndTaken(this, Taken, Ended);
    if (Taken.IsEmpty())
    {
        return false;
    }
    ClearCachedRelations();
    return true;
}

void UCharacterBase::RemoveInvalidRelations(UCharacterBase* Character, TArray<URelationBase*>& InOutRelations)
{
    // Needed only for reporting; without a character or an instance, malformed relations are still
    // dropped, but silently.
    UTessaron_GameInstance* Instance = Character ? Character->GameInstance.Get() : nullptr;
    for (int32 Index = InOutRelations.Num() - 1; Index >= 0; --Index)
    {
        const URelationBase* Relation = InOutRelations[Index];
        bool Drop = !IsLiveRelation(Relation);
        // A save is outside input: a relation must hold exactly two participants of one kind.
        if (!Drop)
        {
            const int32 CharacterCount = Relation->Characters.Num();
            const int32 FamilyCount = Relation->Families.Num();
            // Two characters and no families, or no characters and two families, pass. One
            // character alone, or two characters with one family, is dropped.
            Drop = !((CharacterCount == 2 && FamilyCount == 0) || (CharacterCount == 0 && FamilyCount == 2));
            if (Drop && Instance)
            {
                Instance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Warning,
                                           FString::Printf("Dropped relation \"%s\" with %d characters and %d families", *Relation->GetName(),
                                                           CharacterCount, FamilyCount));
            }
        }
        // A personal relation with someone dead goes too, unless its data has KeepAfterDeath.
        // Without a valid character there is no other side to look up, so the step is skipped.
        if (!Drop && IsValid(Character) && !Relation->IsFamilyRelation() && !Relation->RelationData->KeepAfterDeath)
        {
            const UCharacterBase* Other = Relation->GetOtherCallable(Character);
            Drop = Other && Other->Dead;
        }
        if (Drop)
        {
            // The entry only leaves the list; the relation isn't ended through DeactivateFor as it
            // is in the removal methods.
            InOutRelations.RemoveAt(Index);
        }
    }
}

void UCharacterBase::UpdateTimedRelations()
{
    const int32 Today = GetToday();
    // The loop removes from Relations and ends objects as it goes, so it walks a copy to keep its
    // indices valid.
    const TArray<URelationBase*> Copy = Relations;
    bool SawTimed = false;
    for (int32 Index = Copy.Num() - 1; Index >= 0; --Index)
    {
        URelationBase* Relation = Copy[Index];
        // A Length of 0 marks a relation without a time limit, which never expires here.
        if (!IsValid(Relation) || Relation->Length == 0)
        {
            continue;
        }
        // Set before the expiry test, because the daily update can change a value without ending
        // the relation, and cached totals would then be out of date.
        SawTimed = true;
        if (!Relation->UpdateValueForDay(this, Today))
        {
            continue;
        }
        Relations.Remove(Relation);
        // Ended by its first participant, a shared relation leaves the other list at once: pooled
        // and reused, it would otherwise stand there as a stranger's relation.
        if (Relation->IsFirstParticipant(this) && Relation->RelationData && Relation->RelationData->Shared)
        {
            for (const TWeakObjectPtr<UCharacterBase>& Entry : Relation->Characters)
            {
                // Remove returns how many entries it took out, so only a character that really
                // held the relation loses its cache.
                if (UCharacterBase* Other = Entry.Get(); Other && Other != this && Other->Relations.Remove(Relation) > 0)
                {
                    Other->ClearCachedRelations();
                }
            }
            for (const TWeakObjectPtr<UFamilyBase>& Entry : Relation->Families)
            {
                if (UFamilyBase* Other = Entry.Get(); Other && Other != GetFamily())
                {
                    const int32 Found = Other->Relations.Find(Relation);
                    if (Found != INDEX_NONE)
                    {
                        // Goes through the family rather than its array, so that the caches of its
                        // members are emptied too.
                        Other->RemoveRelation(Found);
                    }
                }
            }
        }
        // Counting for the first participant alone records a relation held by two characters as
        // one expiry, not two. The type is read before DeactivateFor, after which the object may
        // already be pooled.
        if (Relation->IsFirstParticipant(this))
        {
            if (UTessaron_GameInstance* Instance = GameInstance.Get())
            {
                FCharacterStatistics::Count(Instance->CharacterStatistics.RelationsExpired, Relation->GetType());
            }
        }
        // Comes last because nothing may read the relation afterwards. Expiry passes true, while
        // removals through EndTaken pass false.
        Relation->DeactivateFor(this, true);
    }
    // Clearing once after the loop is enough, and a character with no timed relations keeps its
    // cached totals.
    if (SawTimed)
    {
        ClearCachedRelations();
    }
}
