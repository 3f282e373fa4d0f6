// The families and characters a delegation concerns, and the texts it lends to events.
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "EENM_TextFormatting.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/WarBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Widgets/FamilyDecorator.h"
#include "Widgets/WeddingCostDecorator.h"

#include <limits>

namespace
{
// Null, invalid and repeated families are dropped, and the order of first appearance is kept.
void AddUniqueLive(TArray<UFamilyBase*>& Families, UFamilyBase* Family)
{
    if (IsValid(Family) && !Families.Contains(Family))
    {
        Families.Add(Family);
    }
}

// A delegation without a valid caravan counts as standing still.
bool IsTravellingDelegation(const UDelegationBase* Delegation)
{
    const UCaravanBase* Carrier = Delegation->Caravan.Get();
    return IsValid(Carrier) && Carrier->IsTravelling();
}

FText SurnameOf(const UFamilyBase* Family)
{
    return Family ? Family->Surname : FText();
}

// The first family speaks for its whole team. An empty team gives null.
UFamilyBase* FirstOf(const TArray<UFamilyBase*>& Team)
{
    return Team.IsEmpty() ? nullptr : Team[0];
}
} // namespace

// Asks the list stored by SetInvolvedFamilies, not a fresh calculation. The validity test matters:
// a weak entry whose family is gone reads as null, and a null argument would match it.
bool UDelegationBase::IsFamilyInvolved(UFamilyBase* InFamily) const
{
    return IsValid(InFamily) &&
           CurrentInvolvedFamilies.ContainsByPredicate([InFamily](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == InFamily; });
}

// Works out the list but stores nothing; it takes effect when handed to SetInvolvedFamilies. The
// sender goes in first without a test, so slot 0 belongs to it even when it is null.
void UDelegationBase::CalculateInvolvedFamilies(TArray<UFamilyBase*>& OutFamilies) const
{
    OutFamilies.Reset();
    UFamilyBase* Sender = FamilyBase.Get();
    OutFamilies.Add(Sender);
    AddUniqueLive(OutFamilies, OtherFamilyBase.Get());
    AddUniqueLive(OutFamilies, ThirdFamilyBase.Get());
    if (IsValid(DelegationData) && DelegationData->AddFeudalLineAsInvolvedFamilies && IsValid(Sender))
    {
        TArray<UFamilyBase*> Line;
        Sender->GetFeudalLine(Line);
        for (UFamilyBase* Family : Line)
        {
            // The line may hold families added above, and these are not entered twice.
            AddUniqueLive(OutFamilies, Family);
        }
    }
}

// Families that have since gone come back as null entries, so callers must test each one. The
// positions match the stored list.
void UDelegationBase::GetInvolvedFamilies(TArray<UFamilyBase*>& OutFamilies) const
{
    OutFamilies.Reset();
    OutFamilies.Reserve(CurrentInvolvedFamilies.Num());
    for (const TWeakObjectPtr<UFamilyBase>& Entry : CurrentInvolvedFamilies)
    {
        OutFamilies.Add(Entry.Get());
    }
}

// Keeps both directions of the link in step: the delegation's list of families and each family's
// list of delegations. OldFamilies must hold the families linked so far, because a family left out
// of it keeps its entry for this delegation.
void UDelegationBase::SetInvolvedFamilies(const TArray<UFamilyBase*>& OldFamilies, const TArray<UFamilyBase*>& NewFamilies)
{
    for (UFamilyBase* Family : OldFamilies)
    {
        if (!Family)
        {
            continue;
        }
        // Removing the first match is enough, as the adding loop below enters a delegation only
        // where it is not yet listed.
        const int32 Index = Family->InvolvedDelegations.IndexOfByPredicate([this](const TWeakObjectPtr<UDelegationBase>& Entry) { return Entry.Get() == this; });
        if (Index != INDEX_NONE)
        {
            Family->InvolvedDelegations.RemoveAt(Index);
        }
    }
    // Sized first because the loop writes by index. A null in NewFamilies becomes an empty slot
    // instead of shortening the list.
    CurrentInvolvedFamilies.SetNum(NewFamilies.Num());
    for (int32 Index = 0; Index < NewFamilies.Num(); ++Index)
    {
        UFamilyBase* Family = NewFamilies[Index];
        // A family named twice takes two slots in this delegation's list but gets only one entry
        // back.
        if (Family &&
            !Family->InvolvedDelegations.ContainsByPredicate([this](const TWeakObjectPtr<UDelegationBase>& Entry) { return Entry.Get() == this; }))
        {
            Family->InvolvedDelegations.Add(this);
        }
        CurrentInvolvedFamilies[Index] = Family;
    }
}

// The answer tells whether entries are left, and null entries of families that are gone count too.
bool UDelegationBase::GetInvolvedFamiliesCallable(TArray<UFamilyBase*>& OutFamilies, bool InExcludeSelf) const
{
    GetInvolvedFamilies(OutFamilies);
    if (InExcludeSelf)
    {
        const UFamilyBase* Sender = FamilyBase.Get();
        // If the sender itself is gone, Sender is null and this removes the null entries.
        OutFamilies.RemoveAll([Sender](const UFamilyBase* Family) { return Family == Sender; });
    }
    return !OutFamilies.IsEmpty();
}

// Starts from the leader of the asked delegation, then looks in each other involved family for a
// delegation of the required kind aimed at that leader. OutInvolvedCount takes in those still on
// the way, OutCharacters only those at the same node. With two such delegations, one of them
// travelling, the count is 3 and the list holds 2.
bool UDelegationBase::GetInvolvedParticipantsPresent(UDelegationData* InRequiredDelegation, TArray<UCharacterBase*>& OutCharacters,
                                                     int32& OutInvolvedCount) const
{
    const UDelegationBase* Asked = this;
    // A question about the own kind goes to the other's delegation, once: two delegations of
    // one kind aimed at each other's leaders would pass it back and forth for ever.
    if (InRequiredDelegation && InRequiredDelegation == DelegationData)
    {
        const UCharacterBase* Other = OtherCharacter.Get();
        // A delegation aimed at its own leader would lead back to itself, so that case counts as
        // having no other delegation.
        const UDelegationBase* OthersDelegation = IsValid(Other) && Other != CharacterBase.Get() ? Other->Delegation.Get() : nullptr;
        if (!IsValid(OthersDelegation))
        {
            OutCharacters.Reset();
            OutInvolvedCount = 0;
            return false;
        }
        // From here on leader, families, sender and node are all read from Asked, never from this
        // delegation directly.
        Asked = OthersDelegation;
    }
    UCharacterBase* Leader = Asked->CharacterBase.Get();
    OutCharacters.Reset();
    OutCharacters.Add(Leader);
    OutInvolvedCount = 1;
    // Without a required kind there is nobody further to look for, and the leader alone is the
    // answer.
    if (!IsValid(InRequiredDelegation))
    {
        return true;
    }
    TArray<UFamilyBase*> Families;
    Asked->GetInvolvedFamilies(Families);
    const UFamilyBase* Sender = Asked->FamilyBase.Get();
    for (UFamilyBase* Family : Families)
    {
        // The sender's side is already represented by the leader added above.
        if (!IsValid(Family) || Family == Sender)
        {
            continue;
        }
        TArray<UDelegationBase*> OfKind;
        Family->GetDelegations(InRequiredDelegation, OfKind);
        // The test on Leader keeps a null leader from matching delegations that have no other
        // character. One match per family is taken, so a family adds at most 1 to the count.
        UDelegationBase* const* Found =
            OfKind.FindByPredicate([Leader](const UDelegationBase* Delegation) { return Leader && Delegation->OtherCharacter.Get() == Leader; });
        if (!Found)
        {
            continue;
        }
        ++OutInvolvedCount;
        const UDelegationBase* Meeting = *Found;
        // Counted already, but listed only when its caravan is not travelling and it stands at the
        // same node as the asked delegation.
        if (!IsTravellingDelegation(Meeting) && Meeting->CurrentNode == Asked->CurrentNode)
        {
            OutCharacters.Add(Meeting->CharacterBase.Get());
        }
    }
    return !OutCharacters.IsEmpty();
}

// Picks one character at a time, scanning all that are not yet chosen. Scores are compared with a
// strict greater-than, so on a tie the earlier character wins. A NumberSelect of 0 gives an empty
// list and false.
bool UDelegationBase::SelectHighestRelationCharacters(const TArray<UCharacterBase*>& InCharacters, TArray<UCharacterBase*>& OutCharacters,
                                                      int32 NumberSelect) const
{
    // When everyone fits, the list is copied in its given order without any ranking.
    if (NumberSelect >= InCharacters.Num())
    {
        OutCharacters = InCharacters;
        return !OutCharacters.IsEmpty();
    }
    OutCharacters.Reset();
    UCharacterBase* Leader = CharacterBase.Get();
    UCharacterBase* Other = OtherCharacter.Get();
    const bool HasOther = IsValid(Other);
    // For an even number with a valid other character, the two take turns: with 4 picks the leader
    // judges picks 0 and 2, the other 1 and 3. For an odd number, or with no other, one score
    // serves every pick: relations of 40 and -10 add up to 30.
    const bool Alternating = NumberSelect % 2 == 0 && HasOther;
    // A judge who is not valid scores every candidate 0, so the order of the list then decides.
    const auto RelationOf = [](UCharacterBase* Judge, const UCharacterBase* Candidate)
    { return IsValid(Judge) ? Judge->GetRelationTotalValue(Candidate, true) : 0; };
    // Choices are marked by position, so a character listed twice can be picked twice.
    TArray<bool> Chosen;
    Chosen.Init(false, InCharacters.Num());
    for (int32 Pick = 0; Pick < NumberSelect; ++Pick)
    {
        // Starts at the lowest integer so that a candidate with a strongly negative relation can
        // still be picked.
        int32 BestScore = std::numeric_limits<int32>::min();
        int32 Best = INDEX_NONE;
        for (int32 Index = 0; Index < InCharacters.Num(); ++Index)
        {
            if (Chosen[Index])
            {
                continue;
            }
            const UCharacterBase* Candidate = InCharacters[Index];
            int32 Score = 0;
            if (Alternating)
            {
                Score = RelationOf(Pick % 2 == 0 ? Leader : Other, Candidate);
            }
            else
            {
                Score = RelationOf(Leader, Candidate) + (HasOther ? RelationOf(Other, Candidate) : 0);
            }
            if (Score > BestScore)
            {
                BestScore = Score;
                Best = Index;
            }
        }
        if (Best == INDEX_NONE)
        {
            break;
        }
        Chosen[Best] = true;
        OutCharacters.Add(InCharacters[Best]);
    }
    return !OutCharacters.IsEmpty();
}

// Values are kept in hundredths of a unit: an entry of 250 at a base price of 4 adds 250 * 4 *
// 0.01 = 10.
float UDelegationBase::CalculateResourcesBasePrice(const TArray<FResourceValue>& Resources)
{
    float Total = 0.f;
    for (const FResourceValue& Entry : Resources)
    {
        if (Entry.Value != 0 && IsValid(Entry.Resource))
        {
            Total += static_cast<float>(Entry.Value) * Entry.Resource->BasePrice * 0.01f;
        }
    }
    return Total;
}

// A family without a valid fiefdom is worth 0, which makes it a likely pick as the poorest.
float UDelegationBase::CalculateFamilyResourcesBasePrice(UFamilyBase* InFamily)
{
    const AFiefdom* Home = IsValid(InFamily) ? InFamily->Fiefdom.Get() : nullptr;
    return IsValid(Home) ? CalculateResourcesBasePrice(Home->Resources) : 0.f;
}

// The level is the number of built buildings summed over the fiefdom's professions. No family, no
// fiefdom or no professions gives 0.
int32 UDelegationBase::CalculateBuildingsLevel(UFamilyBase* Family)
{
    AFiefdom* Home = IsValid(Family) ? Family->Fiefdom.Get() : nullptr;
    TArray<UProfessionData*> Built;
    if (!IsValid(Home) || !Home->GetProfessionsCallable(Built, true, true, false))
    {
        return 0;
    }
    int32 Level = 0;
    for (const UProfessionData* Building : Built)
    {
        Level += IsValid(Building) ? Building->BuiltBuildings.Num() : 0;
    }
    return Level;
}

// The first family holds the place until another is strictly poorer, so ties go to the earlier
// one. A null entry is worth 0 and can win, so the result may be null even for a list that is not
// empty.
UFamilyBase* UDelegationBase::CalculatePoorestFamily(const TArray<UFamilyBase*>& InFamilies)
{
    if (InFamilies.Num() <= 1)
    {
        return InFamilies.IsEmpty() ? nullptr : InFamilies[0];
    }
    UFamilyBase* Poorest = InFamilies[0];
    float Lowest = CalculateFamilyResourcesBasePrice(Poorest);
    for (int32 Index = 1; Index < InFamilies.Num(); ++Index)
    {
        const float Wealth = CalculateFamilyResourcesBasePrice(InFamilies[Index]);
        if (Wealth < Lowest)
        {
            Lowest = Wealth;
            Poorest = InFamilies[Index];
        }
    }
    return Poorest;
}

// Gathers all families at the lowest level and lets wealth decide among them. With levels 3, 1 and
// 1, the last two are compared by CalculatePoorestFamily. An empty list gives null.
UFamilyBase* UDelegationBase::CalculateFamilyWithLowestBuildingsLevel(const TArray<UFamilyBase*>& InFamilies)
{
    TArray<UFamilyBase*> Lowest;
    int32 LowestLevel = std::numeric_limits<int32>::max();
    for (UFamilyBase* Family : InFamilies)
    {
        const int32 Level = CalculateBuildingsLevel(Family);
        if (Level < LowestLevel)
        {
            LowestLevel = Level;
            Lowest.Reset();
        }
        // A family that has just set a new lowest level passes this test as well, which is how it
        // enters the emptied list.
        if (Level == LowestLevel)
        {
            Lowest.Add(Family);
        }
    }
    return CalculatePoorestFamily(Lowest);
}

// Each key is first entered with an empty text, so it is present even when its subject is missing.
// Adding a key again replaces its text, and the blocks below rely on that.
void UDelegationBase::GetCustomTitles_Implementation(TMap<FName, FText>& CustomTitles)
{
    for (const TCHAR* Key : {TEXT("Target"), TEXT("TargetUpgrade"), TEXT("TargetLocation"), TEXT("TargetIcon"), TEXT("TargetFamily"),
                             TEXT("TargetFamilyIcon"), TEXT("WeddingCost"), TEXT("WarType"), TEXT("WarAttacker"), TEXT("WarDefender"),
                             TEXT("WarScoreAttacker"), TEXT("WarScoreDefender"), TEXT("PoorestInvolved"), TEXT("LowestLevel")})
    {
        CustomTitles.Add(FName(Key), FText());
    }
    const UProfessionData* Building = GetBuilding();
    const ALocationBase* Hidden = HiddenLocation.Get();
    const ALocationBase* BuildingPlace = Building ? Building->CachedLocation.Get() : nullptr;
    // A hidden location takes precedence over the building's place. The building's own title
    // serves only when neither location is valid.
    if (IsValid(Hidden) || IsValid(BuildingPlace))
    {
        CustomTitles.Add("Target", (IsValid(Hidden) ? Hidden : BuildingPlace)->GetTitle());
    }
    else if (Building)
    {
        CustomTitles.Add("Target", Building->GetTitle());
    }
    if (Building)
    {
        // An index of -1 stands for no particular upgrade and leaves the title blank.
        if (BuildingIndex != -1)
        {
            CustomTitles.Add("TargetUpgrade", Building->GetBuildingTitle(BuildingIndex));
        }
        CustomTitles.Add("TargetIcon", FText::AsCultureInvariant(GetIconRichText(Building->Icon)));
        if (const UFamilyBase* Owner = Building->GetFamily())
        {
            CustomTitles.Add("TargetFamily", Owner->Surname);
            CustomTitles.Add("TargetFamilyIcon", Owner->FamilyData ? FText::AsCultureInvariant(GetIconRichText(Owner->FamilyData->Icon)) : FText());
        }
    }
    const UCharacterBase* Leader = CharacterBase.Get();
    const UFamilyBase* LeaderFamily = IsValid(Leader) ? Leader->GetFamily() : nullptr;
    // The wedding cost is that of the current leader's family, and is asked for only when that
    // family has a valid fiefdom.
    if (LeaderFamily && IsValid(LeaderFamily->Fiefdom.Get()))
    {
        FName Row;
        if (const FWeddingCost* Cost = LeaderFamily->GetWeddingCost(Row))
        {
            CustomTitles.Add("WeddingCost", UWeddingCostDecorator::CreateWeddingCostDecoratorText(Row, Cost->WeddingName.Text));
        }
    }
    // A side with no families shows a score of 0.
    if (const UWarBase* War = WarBase.Get(); IsValid(War))
    {
        UFamilyBase* Attacker = FirstOf(War->GetTeam1());
        UFamilyBase* Defender = FirstOf(War->GetTeam2());
        CustomTitles.Add("WarType", War->GetTitle());
        CustomTitles.Add("WarAttacker", UFamilyDecorator::CreateFamilyDecoratorText(Attacker));
        CustomTitles.Add("WarDefender", UFamilyDecorator::CreateFamilyDecoratorText(Defender));
        CustomTitles.Add("WarScoreAttacker", FText::FromString(FString::Printf("%d", Attacker ? War->GetBalanceFor(Attacker) : 0)));
        CustomTitles.Add("WarScoreDefender", FText::FromString(FString::Printf("%d", Defender ? War->GetBalanceFor(Defender) : 0)));
    }
    // If the sender is gone the list stays empty, and both titles below come out blank.
    TArray<UFamilyBase*> Involved;
    if (IsValid(FamilyBase.Get()))
    {
        GetInvolvedFamilies(Involved);
    }
    CustomTitles.Add("PoorestInvolved", SurnameOf(CalculatePoorestFamily(Involved)));
    CustomTitles.Add("LowestLevel", SurnameOf(CalculateFamilyWithLowestBuildingsLevel(Involved)));
}
