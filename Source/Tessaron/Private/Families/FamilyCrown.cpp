/*
 * Handles a family's standing with the crown: its authority level and tax share, refusals and
 * exemptions, and its attitude towards the emperor. The attitude queries all go through
 * GetAttitudeTowardsEmperor, which gives emperor and bandits a fixed answer, and the character
 * methods forward to the character's family. The game state counts attitudes for percentages and,
 * during a civil war, creates relations against vassals who fight on the other side from their
 * lord. A change of attitude or of the antagonist triggers that check again.
 */
#include "Characters/CharacterBase.h"
#include "Characters/RelationBase.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/TraditionData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Map/NodeBase.h"
#include "Strategy/Tessaron_GameState.h"

namespace
{
int32 GetToday(const UFamilyBase* Family)
{
    const ATessaron_GameState* State = Family->GameState.Get();
    return State ? State->GetTotalDays() : 0;
}

bool HasKey(const TMap<ECrownAuthority, float>& Taxing, int32 Level)
{
    // The range is tested before the cast, so one step below the lowest or above the highest level
    // is refused. A level missing from the map is refused as well.
    return Level >= 0 && Level <= static_cast<int32>(ECrownAuthority::AbsoluteAuthority) && Taxing.Contains(static_cast<ECrownAuthority>(Level));
}

bool IsKnown(EAttitudeTowardsEmperor Attitude)
{
    return Attitude == EAttitudeTowardsEmperor::KnownAgainstEmperor || Attitude == EAttitudeTowardsEmperor::KnownWithEmperor;
}

bool IsAgainst(EAttitudeTowardsEmperor Attitude)
{
    return Attitude == EAttitudeTowardsEmperor::KnownAgainstEmperor || Attitude == EAttitudeTowardsEmperor::UnknownAgainstEmperor;
}

bool IsWith(EAttitudeTowardsEmperor Attitude)
{
    return Attitude == EAttitudeTowardsEmperor::KnownWithEmperor || Attitude == EAttitudeTowardsEmperor::UnknownWithEmperor;
}

int32 Percentage(int32 Part, int32 Total)
{
    // The fraction is cut off, not rounded: 2 of 3 gives 66. An empty total gives 0 instead of a
    // division by zero.
    return Total == 0 ? 0 : static_cast<int32>(static_cast<float>(Part) / static_cast<float>(Total) * 100.f);
}
} // namespace

// --- Crown authority and taxes ---------------------------------------------------------------

void UFamilyBase::IncreaseCrownAuthority()
{
    const int32 Next = static_cast<int32>(CrownAuthority) + 1;
    // A step succeeds only onto a level that has a tax entry. A gap in AuthorityTaxing therefore
    // stops the climb, because levels are not skipped.
    if (HasKey(AuthorityTaxing, Next))
    {
        CrownAuthority = static_cast<ECrownAuthority>(Next);
    }
}

void UFamilyBase::DecreaseCrownAuthority()
{
    const int32 Next = static_cast<int32>(CrownAuthority) - 1;
    if (HasKey(AuthorityTaxing, Next))
    {
        CrownAuthority = static_cast<ECrownAuthority>(Next);
    }
}

float UFamilyBase::GetAuthorityTaxingLevel() const
{
    // Refusal, exemption and a tradition that stops taxes each override the authority level. Only
    // after these does the table decide, and a level without an entry pays nothing.
    if (IsRefusingToPayTaxes || HasTaxExemption())
    {
        return 0.f;
    }
    for (const UTraditionData* Tradition : Traditions)
    {
        if (Tradition && Tradition->StopPayingTaxes)
        {
            return 0.f;
        }
    }
    const float* Share = AuthorityTaxing.Find(CrownAuthority);
    return Share ? *Share : 0.f;
}

void UFamilyBase::SetIsRefusingToPayTaxes(bool Refuses)
{
    // Repeating the same state must do nothing. A second refusal would otherwise store
    // NoCrownAuthority as the last level, and ending the refusal could not bring the real one
    // back.
    if (Refuses == IsRefusingToPayTaxes)
    {
        return;
    }
    if (!Refuses)
    {
        CrownAuthority = LastCrownAuthority;
        IsRefusingToPayTaxes = false;
        return;
    }
    LastCrownAuthority = CrownAuthority;
    CrownAuthority = ECrownAuthority::NoCrownAuthority;
    IsRefusingToPayTaxes = true;
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        ++Instance->DiplomacyCounters.TaxRefusals;
    }
    // The fiefdom's collected but unpaid taxes go back to its stock once fiefdoms keep them.
}

void UFamilyBase::SetTaxExemptDuration(int32 InDuration)
{
    // Despite its name the field holds the last exempt day, not a length. Granted on day 100 for
    // 30 days, it becomes 130. A new grant replaces the old end day, even with an earlier one.
    TaxExemptDuration = GetToday(this) + InDuration;
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        ++Instance->DiplomacyCounters.TaxExemptions;
    }
}

int32 UFamilyBase::GetTaxExemptionDuration() const
{
    return FMath::Max(0, TaxExemptDuration - GetToday(this));
}

bool UFamilyBase::HasTaxExemption() const
{
    // The end day itself is still exempt. With an end day of 130, day 130 returns true here while
    // GetTaxExemptionDuration already returns 0, so a remaining duration of 0 does not prove that
    // the exemption is over.
    return TaxExemptDuration >= GetToday(this);
}

// --- Attitude towards the emperor --------------------------------------------------------------

void UFamilyBase::SetAttitudeTowardsEmperor(EAttitudeTowardsEmperor InAttitude)
{
    if (InAttitude == AttitudeTowardsEmperor)
    {
        return;
    }
    AttitudeTowardsEmperor = InAttitude;
    ATessaron_GameState* State = GameState.Get();
    if (!State)
    {
        return;
    }
    // The vassals are checked after the family itself because a vassal is judged against its lord,
    // which this family may be. The check looks at wars and alliances with the emperor, not at the
    // attitude stored above.
    State->CheckForDisobeyedLord(this);
    // A copy is walked, so a change to Vassals during the checks cannot disturb the loop.
    const TArray<TWeakObjectPtr<UFamilyBase>> Current = Vassals;
    for (const TWeakObjectPtr<UFamilyBase>& Entry : Current)
    {
        if (UFamilyBase* Vassal = Entry.Get())
        {
            State->CheckForDisobeyedLord(Vassal);
        }
    }
}

EAttitudeTowardsEmperor UFamilyBase::GetAttitudeTowardsEmperor() const
{
    // These two answers ignore the stored field. Code that needs the attitude in force should call
    // this method and not read the field.
    if (IsEmperor())
    {
        return EAttitudeTowardsEmperor::KnownWithEmperor;
    }
    if (IsBandits())
    {
        return EAttitudeTowardsEmperor::KnownAgainstEmperor;
    }
    return AttitudeTowardsEmperor;
}

bool UFamilyBase::HasAttitudeTowardsEmperor() const
{
    return GetAttitudeTowardsEmperor() != EAttitudeTowardsEmperor::Undecided;
}

bool UFamilyBase::IsAgainstEmperor() const
{
    return IsAgainst(GetAttitudeTowardsEmperor());
}

bool UFamilyBase::IsAttitudeTowardsEmperorKnown() const
{
    return IsKnown(GetAttitudeTowardsEmperor());
}

bool UFamilyBase::IsUndecidedAttitudeTowardsEmperor() const
{
    return GetAttitudeTowardsEmperor() == EAttitudeTowardsEmperor::Undecided;
}

bool UFamilyBase::IsWithEmperor() const
{
    return IsWith(GetAttitudeTowardsEmperor());
}

void UFamilyBase::RestoreAttitudeFromWars()
{
    UFamilyBase* Ruler = Emperor.Get();
    if (IsEmperor() || !Ruler)
    {
        return;
    }
    // War is tested first and outweighs an alliance; with neither, the stored attitude stays. The
    // field is written directly, so no disobeyed lord checks run from here.
    if (IsInAWarWith(Ruler))
    {
        AttitudeTowardsEmperor = EAttitudeTowardsEmperor::KnownAgainstEmperor;
    }
    else if (IsAlly(Ruler))
    {
        AttitudeTowardsEmperor = EAttitudeTowardsEmperor::KnownWithEmperor;
    }
}

// --- The character forms -------------------------------------------------------------------------

bool UCharacterBase::HasAttitudeTowardsEmperor() const
{
    const UFamilyBase* Family = GetFamily();
    return Family && Family->HasAttitudeTowardsEmperor();
}

bool UCharacterBase::IsAgainstEmperor() const
{
    const UFamilyBase* Family = GetFamily();
    return Family && Family->IsAgainstEmperor();
}

bool UCharacterBase::IsAttitudeTowardsEmperorKnown() const
{
    const UFamilyBase* Family = GetFamily();
    return Family && Family->IsAttitudeTowardsEmperorKnown();
}

bool UCharacterBase::IsUndecidedAttitudeTowardsEmperor() const
{
    const UFamilyBase* Family = GetFamily();
    return Family && Family->IsUndecidedAttitudeTowardsEmperor();
}

bool UCharacterBase::IsWithEmperor() const
{
    const UFamilyBase* Family = GetFamily();
    return Family && Family->IsWithEmperor();
}

bool UCharacterBase::CurrentNodeHasEventTag(FGameplayTag Tag) const
{
    const ANodeBase* Node = CurrentNode.Get();
    // An invalid tag or a node that is being destroyed counts as no match.
    return Tag.IsValid() && IsValid(Node) && !Node->IsPendingKillPending() && Node->EventTags.HasTag(Tag);
}

// --- Tallies and disobeyed lords on the game state -------------------------------------------------

void ATessaron_GameState::GetEmperorAttitudeValues(int32& OutAgainst, int32& OutWith, int32& OutKnown, int32& OutTotal) const
{
    OutAgainst = OutWith = OutKnown = OutTotal = 0;
    const UTessaron_GameInstance* Instance = CastrelGameInstance.Get();
    if (!Instance)
    {
        return;
    }
    for (const UFamilyBase* Family : Instance->Families)
    {
        if (!IsValid(Family) || Family->GetFamilyType() != EFamilyType::Normal)
        {
            continue;
        }
        // Reads the stored field, so the fixed answers of GetAttitudeTowardsEmperor do not enter
        // the tallies.
        const EAttitudeTowardsEmperor Attitude = Family->AttitudeTowardsEmperor;
        ++OutTotal;
        OutKnown += IsKnown(Attitude) ? 1 : 0;
        OutAgainst += IsAgainst(Attitude) ? 1 : 0;
        OutWith += IsWith(Attitude) ? 1 : 0;
    }
}

int32 ATessaron_GameState::GetAgainstEmperorPercentage() const
{
    int32 Against, With, Known, Total;
    GetEmperorAttitudeValues(Against, With, Known, Total);
    return Percentage(Against, Total);
}

int32 ATessaron_GameState::GetWithEmperorPercentage() const
{
    int32 Against, With, Known, Total;
    GetEmperorAttitudeValues(Against, With, Known, Total);
    return Percentage(With, Total);
}

int32 ATessaron_GameState::GetAttitudeTowardsEmperorKnownPercentage() const
{
    int32 Against, With, Known, Total;
    GetEmperorAttitudeValues(Against, With, Known, Total);
    return Percentage(Known, Total);
}

int32 ATessaron_GameState::GetEmperorAttitudeDecidedPercentage() const
{
    int32 Against, With, Known, Total;
    GetEmperorAttitudeValues(Against, With, Known, Total);
    // Against and with never overlap, so their sum is the number of decided families. Taken
    // separately the percentages can fall short of this one: 1 against and 2 with out of 3 give 33
    // and 66, but 100 here.
    return Percentage(Against + With, Total);
}

namespace
{
bool HasRelationOfKindWith(const UFamilyBase* Punisher, const URelationData* Kind, const UFamilyBase* Target)
{
    for (const URelationBase* Relation : Punisher->Relations)
    {
        // The match is by family, not by the character who heads it, so an existing relation still
        // counts after the other family gets a new head.
        if (IsValid(Relation) && Relation->RelationData == Kind && Relation->GetOtherFamilyCallable(Punisher) == Target)
        {
            return true;
        }
    }
    return false;
}
} // namespace

void ATessaron_GameState::CheckForDisobeyedLord(UFamilyBase* Family)
{
    UTessaron_GameInstance* Instance = CastrelGameInstance.Get();
    if (!Instance || !IsValid(Family) || Family->GetFamilyType() != EFamilyType::Normal || GetCivilWarState() != ECivilWarState::CivilWar ||
        !DisobeyedLordRelation)
    {
        return;
    }
    UFamilyBase* Lord = Family->Overlord.Get();
    UFamilyBase* Ruler = Family->Emperor.Get();
    if (!Lord || !Ruler)
    {
        return;
    }
    const bool FamilyAgainst = Family->IsInAWarWith(Ruler);
    const bool LordAgainst = Lord->IsInAWarWith(Ruler);
    const bool FamilyTakesPart = FamilyAgainst || Family->IsAlly(Ruler);
    const bool LordTakesPart = LordAgainst || Lord->IsAlly(Ruler);
    // Both must have taken a side, and the sides must differ. A vassal at war with the emperor
    // whose lord is the emperor's ally goes on; if the lord is neither at war nor allied, nothing
    // happens.
    if (!FamilyTakesPart || !LordTakesPart || FamilyAgainst == LordAgainst)
    {
        return;
    }
    // The lord comes first, followed by his allies among the normal families. The vassal is left
    // out even when allied to the lord, so it cannot punish itself.
    TArray<UFamilyBase*> Punishers = {Lord};
    for (UFamilyBase* Other : Instance->Families)
    {
        if (IsValid(Other) && Other != Family && Other != Lord && Other->GetFamilyType() == EFamilyType::Normal && Other->IsAlly(Lord))
        {
            Punishers.Add(Other);
        }
    }
    UCharacterBase* Disobeying = Family->HeadOfFamily.Get();
    for (UFamilyBase* Punisher : Punishers)
    {
        UCharacterBase* Head = Punisher->HeadOfFamily.Get();
        // Skipping families that already hold this relation makes the check repeatable: running it
        // again adds only what is missing, for instance for an ally gained since.
        if (!Head || !Disobeying || HasRelationOfKindWith(Punisher, DisobeyedLordRelation, Family))
        {
            continue;
        }
        Instance->CreateRelation(DisobeyedLordRelation, {Head, Disobeying}, DisobeyedLordRelationDuration, DisobeyedLordRelationValue, nullptr);
    }
}

void ATessaron_GameState::CheckDisobeyedLords()
{
    UTessaron_GameInstance* Instance = CastrelGameInstance.Get();
    if (!Instance)
    {
        return;
    }
    // The sweep creates relations as it goes, so it walks a copy of the family list.
    const TArray<UFamilyBase*> Families = Instance->Families;
    for (UFamilyBase* Family : Families)
    {
        CheckForDisobeyedLord(Family);
    }
}

void ATessaron_GameState::SetCivilWarAntagonist(UFamilyBase* InFamily)
{
    CivilWarAntagonist = InFamily;
    // Every family is checked again, once the new antagonist is already stored.
    CheckDisobeyedLords();
}
