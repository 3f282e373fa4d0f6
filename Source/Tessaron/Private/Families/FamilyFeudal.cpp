/*
 * Keeps the feudal tree that families form, answers questions about rank and line, and derives
 * from the tree the colour each family shows. A link is stored at both ends, as Overlord on the
 * lower family and as an entry in Vassals on the upper one, and the two must be changed together.
 * MakeVassalOf does so, while SetOverlord writes just the lower end. The walks up and down the
 * tree remember visited families, so a loop in the links cannot hang them. Colours depend on
 * levels and overlords, so these are stored before the game instance is asked to assign colours.
 */
#include "BasicSettings_Utils.h"
#include "Characters/CharacterBase.h"
#include "Characters/RelationBase.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Misc/FatalError.h"
#include "Strategy/Tessaron_GameState.h"

#include <utility>

namespace
{
bool IsLiveFamily(const UFamilyBase* Family)
{
    return IsValid(Family);
}

bool Contains(const TArray<TWeakObjectPtr<UFamilyBase>>& List, const UFamilyBase* Family)
{
    return List.ContainsByPredicate([Family](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == Family; });
}

void AddUnique(TArray<TWeakObjectPtr<UFamilyBase>>& List, UFamilyBase* Family)
{
    if (!Contains(List, Family))
    {
        List.Add(Family);
    }
}

// Get(true) also resolves a family that is already marked for destruction, so its entry can still
// be matched and taken out. Plain Get() would yield null for it and leave the entry behind.
void RemoveEvery(TArray<TWeakObjectPtr<UFamilyBase>>& List, const UFamilyBase* Family)
{
    List.RemoveAll([Family](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get(true) == Family; });
}

int32 GetToday(const UFamilyBase* Family)
{
    const ATessaron_GameState* State = Family->GameState.Get();
    return State ? State->GetTotalDays() : 0;
}

const FLinearColor NoLevelColor(0.f, 0.f, 0.f, 1.f);
// Both special indices are negative, so they never match a slot in DukeColors, and they differ
// from -1, which marks a family whose colour is not assigned yet.
constexpr int32 NoLevelColorIndex = -3;
constexpr int32 ViceroyColorIndex = -2;
} // namespace

// --- Levels and overlords ------------------------------------------------------------------------

void UFamilyBase::SetFeudalLevel(EFeudalLevel InFeudalLevel)
{
    // The old level decides how far the recolouring goes. A family that was a duke may have lent
    // its colour to those below it, so all families are redone; otherwise just this one is. The
    // new level is stored first because the colour code reads FeudalLevel.
    const EFeudalLevel Old = FeudalLevel;
    FeudalLevel = InFeudalLevel;
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        if (Old == EFeudalLevel::Duke)
        {
            Instance->DistributeDukeColors();
        }
        else
        {
            Instance->AssignDukeColor(this);
        }
    }
    OnFeudalLevelChanged();
}

// Changes this family's end of the link and its colour. No Vassals list is touched, so the caller
// has to keep the lists of the old and new overlord in step.
void UFamilyBase::SetOverlord(UFamilyBase* InOverlord)
{
    Overlord = InOverlord;
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        Instance->AssignDukeColor(this);
    }
}

void UFamilyBase::OnFeudalLevelChanged_Implementation()
{
}

// Has two outcomes. A family of lower level is simply attached below the new overlord; one of
// higher level trades places and levels with it. Equal levels are a fatal error, so callers must
// compare levels first. A null overlord, the family itself or its present overlord leaves
// everything as it was.
void UFamilyBase::MakeVassalOf(UFamilyBase* InOverlord)
{
    if (!IsLiveFamily(InOverlord) || InOverlord == this || InOverlord == Overlord.Get())
    {
        return;
    }
    if (InOverlord->FeudalLevel == FeudalLevel)
    {
        LowLevelFatalError("Trying to make vassal of same feudal level!");
    }
    UTessaron_GameInstance* Instance = GameInstance.Get();
    UFamilyBase* OldOverlord = Overlord.Get();

    if (FeudalLevel < InOverlord->FeudalLevel)
    {
        if (OldOverlord)
        {
            OldOverlord->RemoveVassal(this);
        }
        AddUnique(InOverlord->Vassals, this);
        // The right is used up once the vassalage exists, so it does not linger as a second entry
        // for the same family.
        RemoveEvery(InOverlord->RightToVassalize, this);
        Overlord = InOverlord;
        // Gives up any colour slot this family held as a duke before the redistribution starts.
        // Dukes that come earlier in Families would otherwise still see the slot as taken.
        AssignedDukeColorIndex = -1;
        if (Instance)
        {
            Instance->DistributeDukeColors();
        }
        return;
    }

    // The lower family takes this family's place; this family's vassals pass to the old overlord,
    // or to the lower family when there was none. Appending stays unique, as AddVassal does.
    if (OldOverlord)
    {
        OldOverlord->RemoveVassal(this);
    }
    const TArray<TWeakObjectPtr<UFamilyBase>> FormerVassals = Vassals;
    // Example: duke D under viceroy V has counts C1 and C2, and D becomes vassal of C1. Both
    // counts move under V, D goes under C1, C1 goes under V, and the swap makes C1 the duke and D
    // a count. Had D no overlord, C2 would move under C1 instead.
    UFamilyBase* Receiver = OldOverlord ? OldOverlord : InOverlord;
    for (const TWeakObjectPtr<UFamilyBase>& Entry : FormerVassals)
    {
        if (UFamilyBase* Vassal = Entry.Get())
        {
            Vassal->Overlord = Receiver;
            AddUnique(Receiver->Vassals, Vassal);
        }
    }
    Vassals.Reset();
    // When the new overlord was itself a vassal here and there was no old overlord, the loop above
    // has put it into its own list and made it its own overlord. This line undoes the first, and
    // setting InOverlord->Overlord below undoes the second.
    RemoveEvery(InOverlord->Vassals, InOverlord);
    AddUnique(InOverlord->Vassals, this);
    Overlord = InOverlord;
    InOverlord->Overlord = OldOverlord;
    // The levels are swapped directly and not through SetFeudalLevel, which is why the colour
    // assignment and both OnFeudalLevelChanged calls follow by hand. They come after the links and
    // levels are complete, so handlers see the finished tree.
    std::swap(FeudalLevel, InOverlord->FeudalLevel);

    UCharacterBase* Head = HeadOfFamily.Get();
    UCharacterBase* OtherHead = InOverlord->HeadOfFamily.Get();
    for (URelationData* Kind : RelationsToRemoveWhenVasallized)
    {
        // Runs from the end so that taking out an entry does not shift those still to be looked
        // at.
        for (int32 Index = Relations.Num() - 1; Index >= 0; --Index)
        {
            const URelationBase* Relation = Relations[Index];
            if (Relation && Relation->RelationData == Kind)
            {
                RemoveRelation(Index);
            }
        }
        if (Head && OtherHead)
        {
            Head->RemoveRelation(OtherHead, Kind);
        }
    }
    if (OldOverlord)
    {
        // Needed when the new overlord was not among the former vassals. If it was, the loop has
        // already added it and AddUnique does nothing.
        AddUnique(OldOverlord->Vassals, InOverlord);
    }
    if (Instance)
    {
        Instance->AssignDukeColor(InOverlord);
    }
    OnFeudalLevelChanged();
    InOverlord->OnFeudalLevelChanged();
    if (ATessaron_GameState* State = GameState.Get())
    {
        State->UpdateStateWidget();
    }
}

// --- Lines -----------------------------------------------------------------------------------

bool UFamilyBase::IsAboveOtherInFeudalLine(UFamilyBase* InOther) const
{
    // Climbs from InOther through its overlords until one of them is this family. InOther itself
    // does not count as being below itself, and a null InOther gives false.
    TSet<const UFamilyBase*> Visited;
    for (const UFamilyBase* Current = InOther; IsLiveFamily(Current) && !Visited.Contains(Current); Current = Current->Overlord.Get())
    {
        Visited.Add(Current);
        // A viceroy stands above any live family without a link being needed, so the first step of
        // the walk already answers for it.
        if (FeudalLevel == EFeudalLevel::Viceroy || Current->Overlord.Get() == this)
        {
            return true;
        }
    }
    return false;
}

// Searches depth-first down from InOther until this family turns up. It is not const because
// FixBrokenVassals can drop entries from this family's own Vassals and show a pop-up, so even a
// plain question about rank may change state.
bool UFamilyBase::IsBelowOtherInFeudalLine(UFamilyBase* InOther)
{
    if (!InOther)
    {
        return false;
    }
    FixBrokenVassals();
    // InOther counts as visited from the start, so a loop leading back to it is not expanded a
    // second time.
    TSet<const UFamilyBase*> Visited = {InOther};
    TArray<UFamilyBase*> Stack;
    auto PushVassalsOf = [&Stack](const UFamilyBase* Family)
    {
        // Reversed so the walk visits vassals in list order.
        for (int32 Index = Family->Vassals.Num() - 1; Index >= 0; --Index)
        {
            if (UFamilyBase* Vassal = Family->Vassals[Index].Get())
            {
                Stack.Add(Vassal);
            }
        }
    };
    PushVassalsOf(InOther);
    while (Stack.Num() > 0)
    {
        UFamilyBase* Vassal = Stack.Pop();
        if (Vassal == this)
        {
            return true;
        }
        if (Visited.Contains(Vassal))
        {
            continue;
        }
        Visited.Add(Vassal);
        FixBrokenVassals();
        PushVassalsOf(Vassal);
    }
    return false;
}

EFeudalRelation UFamilyBase::CheckFeudalRelationToOther(UFamilyBase* InOther)
{
    if (InOther == this)
    {
        return EFeudalRelation::FeudalCurrent;
    }
    if (!InOther)
    {
        return EFeudalRelation::NotInOtherFeudalLine;
    }
    // Below is tested before above, so if damaged links make both true, below wins. It also means
    // a viceroy is reported as above only those families it is not found beneath.
    if (IsBelowOtherInFeudalLine(InOther))
    {
        return EFeudalRelation::FeudalBelowOther;
    }
    // The upward walk starts at InOther's overlord and looks at that family's own overlord first,
    // so a direct link from InOther to this family needs its separate test.
    if (IsValid(InOther) &&
        (FeudalLevel == EFeudalLevel::Viceroy || InOther->Overlord.Get() == this || IsAboveOtherInFeudalLine(InOther->Overlord.Get())))
    {
        return EFeudalRelation::FeudalAboveOther;
    }
    return EFeudalRelation::NotInOtherFeudalLine;
}

// Drops vassals that cannot be below this family: a viceroy, its own overlord, or a family
// standing above that overlord. Each dropped entry is recorded and shown to the player. The
// vassal's own Overlord is left as it is, and entries whose family is gone are skipped, not
// removed.
void UFamilyBase::FixBrokenVassals()
{
    UFamilyBase* MyOverlord = Overlord.Get();
    // Counts down because RemoveAt shifts the later entries; counting up would skip the one after
    // each removal.
    for (int32 Index = Vassals.Num() - 1; Index >= 0; --Index)
    {
        const UFamilyBase* Vassal = Vassals[Index].Get();
        if (!Vassal)
        {
            continue;
        }
        const bool Wrong = Vassal->FeudalLevel == EFeudalLevel::Viceroy || Vassal == MyOverlord || (MyOverlord && Vassal->IsAboveOtherInFeudalLine(MyOverlord));
        if (!Wrong)
        {
            continue;
        }
        if (UTessaron_GameInstance* Instance = GameInstance.Get())
        {
            Instance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Warning, GetName());
        }
        UBasicSettings_Utils::ShowPopUp(FText::FromString("something went wrong with vassals, please make bug report with autosave, unless you just loaded a save"));
        Vassals.RemoveAt(Index);
    }
}

// --- Queries ---------------------------------------------------------------------------------

bool UFamilyBase::HasOverlord() const
{
    // An overlord without a valid head of family counts as none, so this can be false while
    // Overlord is set.
    const UFamilyBase* Lord = Overlord.Get();
    return Lord && IsValid(Lord->HeadOfFamily.Get());
}

UCharacterBase* UFamilyBase::GetOverlordHeadOfFamily() const
{
    const UFamilyBase* Lord = Overlord.Get();
    return Lord ? Lord->HeadOfFamily.Get() : nullptr;
}

UCharacterBase* UFamilyBase::GetEmperorHeadOfFamily() const
{
    const UFamilyBase* Ruler = Emperor.Get();
    return Ruler ? Ruler->HeadOfFamily.Get() : nullptr;
}

// Returns the nearest duke strictly above. A family that is a duke itself does not get itself
// back, since the climb starts at its overlord and stops if a loop returns to the start.
UFamilyBase* UFamilyBase::GetDuke() const
{
    TSet<const UFamilyBase*> Visited = {this};
    for (UFamilyBase* Current = Overlord.Get(); IsLiveFamily(Current) && !Visited.Contains(Current); Current = Current->Overlord.Get())
    {
        if (Current->FeudalLevel == EFeudalLevel::Duke)
        {
            return Current;
        }
        Visited.Add(Current);
    }
    return nullptr;
}

// Keeps the length and order of Vassals, so an entry whose family is gone comes back as null and
// callers must check for it.
TArray<UFamilyBase*> UFamilyBase::GetFamilyVassals() const
{
    TArray<UFamilyBase*> Result;
    for (const TWeakObjectPtr<UFamilyBase>& Entry : Vassals)
    {
        Result.Add(Entry.Get());
    }
    return Result;
}

bool UFamilyBase::GetLowerFeudalLevelOf(EFeudalLevel& OutFeudalLevel, EFeudalLevel InFeudalLevel)
{
    if (InFeudalLevel <= EFeudalLevel::Baron)
    {
        return false;
    }
    // Steps down by the numeric value, so the levels must stay in rising order without gaps. Baron
    // is the floor: there the result is false and OutFeudalLevel stays untouched.
    OutFeudalLevel = static_cast<EFeudalLevel>(static_cast<uint8>(InFeudalLevel) - 1);
    return true;
}

FText UFamilyBase::GetFeudalLevelTitle() const
{
    const ATessaron_GameState* State = GameState.Get();
    if (!State)
    {
        return FText::GetEmpty();
    }
    const UCharacterBase* Head = HeadOfFamily.Get();
    if (!IsValid(Head))
    {
        if (UTessaron_GameInstance* Instance = GameInstance.Get())
        {
            Instance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Error, Surname.ToString());
        }
        return FText::GetEmpty();
    }
    const FAutoText* Title = nullptr;
    const FAutoText* Feminine = nullptr;
    switch (FeudalLevel)
    {
    case EFeudalLevel::Baron:
        Title = &State->BaronTitle;
        Feminine = &State->FeminineBaronTitle;
        break;
    case EFeudalLevel::Count:
        Title = &State->CountTitle;
        Feminine = &State->FeminineCountTitle;
        break;
    case EFeudalLevel::Duke:
        Title = &State->DukeTitle;
        Feminine = &State->FeminineDukeTitle;
        break;
    case EFeudalLevel::Viceroy:
        Title = &State->ViceroyTitle;
        Feminine = &State->FeminineViceroyTitle;
        break;
    default:
        return FText::FromString("ERROR NO FEUDAL LEVEL!");
    }
    // An empty feminine title falls back to the general one, so a level without a feminine form
    // still shows a title.
    if (Head->Gender == ETextGender::Feminine && !Feminine->Text.IsEmpty())
    {
        return Feminine->Text;
    }
    return Title->Text;
}

bool UFamilyBase::CheckFeudalStatus(EAllowedFeudalStatus AllowedFeudalStatus, UFamilyBase* OtherFamily) const
{
    return GetFeudalStatusRefusal(AllowedFeudalStatus, OtherFamily) == ECanSendToDelegation::CanSend;
}

// Gives the reason for a refusal, and CheckFeudalStatus reduces it to yes or no. Statuses without
// a case of their own are allowed.
ECanSendToDelegation UFamilyBase::GetFeudalStatusRefusal(EAllowedFeudalStatus AllowedFeudalStatus, const UFamilyBase* OtherFamily) const
{
    auto HasTaxStep = [this](int32 Step)
    {
        // The neighbouring authority step must lie within the enum and have an entry in
        // AuthorityTaxing. At authority 0 a step of -1 gives -1 and is refused; the range test
        // comes first because the cast would turn -1 into some other value.
        const int32 Level = static_cast<int32>(CrownAuthority) + Step;
        return Level >= 0 && Level <= static_cast<int32>(ECrownAuthority::AbsoluteAuthority) &&
               AuthorityTaxing.Contains(static_cast<ECrownAuthority>(Level));
    };
    const bool OtherIsOverlord = OtherFamily && Overlord.Get() == OtherFamily;
    switch (AllowedFeudalStatus)
    {
    case EAllowedFeudalStatus::AllowSendingToOverlordOnly:
        return OtherIsOverlord ? ECanSendToDelegation::CanSend : ECanSendToDelegation::OtherIsNotOverlord;
    case EAllowedFeudalStatus::AllowSendingToOverlordOnlyIfNotAtMinTaxLevel:
        if (!OtherIsOverlord)
        {
            return ECanSendToDelegation::OtherIsNotOverlord;
        }
        return HasTaxStep(-1) ? ECanSendToDelegation::CanSend : ECanSendToDelegation::AtMinTaxLevelAlready;
    case EAllowedFeudalStatus::AllowSendingToVassalsOnly:
        return OtherFamily && Contains(Vassals, OtherFamily) ? ECanSendToDelegation::CanSend : ECanSendToDelegation::OtherIsNotVassal;
    case EAllowedFeudalStatus::AllowSendingToVassalsOnlyThatIsNotInMaxTaxLevel:
        // Reads the other family's Overlord, whereas the case above searches this family's
        // Vassals. The two agree as long as both ends of the link are kept in step.
        if (!OtherFamily || OtherFamily->Overlord.Get() != this)
        {
            return ECanSendToDelegation::OtherIsNotVassal;
        }
        return HasTaxStep(1) ? ECanSendToDelegation::CanSend : ECanSendToDelegation::AtMaxTaxLevelAlready;
    case EAllowedFeudalStatus::AllowSendingToSameOrHigherFeudalLevel:
        return OtherFamily && OtherFamily->FeudalLevel >= FeudalLevel ? ECanSendToDelegation::CanSend : ECanSendToDelegation::DisallowedFeudalLevel;
    default:
        return ECanSendToDelegation::CanSend;
    }
}

// --- Claims and rights -----------------------------------------------------------------------

bool UFamilyBase::AddClaimToTitle(UFamilyBase* InTarget, int32 InDuration)
{
    if (!IsLiveFamily(InTarget) || InDuration <= 0)
    {
        return false;
    }
    const int32 Today = GetToday(this);
    for (FClaimTitle& Claim : ClaimToTitle)
    {
        if (Claim.Family.Get() == InTarget)
        {
            // A family holds at most one claim per target, and a new one may only lengthen it. On
            // day 100 with a claim ending on day 150, a duration of 30 is refused because 50 days
            // remain, while 80 moves the end to day 180.
            if (Claim.EndDate.DateInDays - Today >= InDuration)
            {
                return false;
            }
            Claim.EndDate = FTessaronDate(Today + InDuration);
            return true;
        }
    }
    ClaimToTitle.Add({InTarget, FTessaronDate(Today + InDuration)});
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        ++Instance->DiplomacyCounters.ClaimsMade;
    }
    return true;
}

bool UFamilyBase::RemoveClaimToTitle(UFamilyBase* InTarget)
{
    if (!IsLiveFamily(InTarget))
    {
        return false;
    }
    const int32 Index = ClaimToTitle.IndexOfByPredicate([InTarget](const FClaimTitle& Claim) { return Claim.Family.Get() == InTarget; });
    if (Index == INDEX_NONE)
    {
        return false;
    }
    ClaimToTitle.RemoveAt(Index);
    return true;
}

bool UFamilyBase::HasClaimToTitle(UFamilyBase* InTarget) const
{
    // The end date is not looked at: a claim counts for as long as its entry is in the list.
    return InTarget && ClaimToTitle.ContainsByPredicate([InTarget](const FClaimTitle& Claim) { return Claim.Family.Get() == InTarget; });
}

bool UFamilyBase::AddRightToVassalize(UFamilyBase* InTarget)
{
    if (!IsLiveFamily(InTarget) || InTarget == this || Contains(RightToVassalize, InTarget))
    {
        return false;
    }
    RightToVassalize.Add(InTarget);
    return true;
}

bool UFamilyBase::RemoveRightToVassalize(UFamilyBase* InTarget)
{
    if (!IsLiveFamily(InTarget) || InTarget == this || !Contains(RightToVassalize, InTarget))
    {
        return false;
    }
    RemoveEvery(RightToVassalize, InTarget);
    return true;
}

// --- Duke colours ----------------------------------------------------------------------------

void UFamilyBase::SetAssignedDukeColor(int32 InIndex, FLinearColor InColor)
{
    // The index stands for the colour, so an equal index ends the call without comparing or
    // storing InColor.
    if (InIndex == AssignedDukeColorIndex)
    {
        return;
    }
    AssignedDukeColorIndex = InIndex;
    AssignedDukeColor = InColor;
}

namespace
{
// The duke whose colour the family shows: its overlord when that is a duke, else the first duke
// further up; none for a family under no duke.
UFamilyBase* FindColouringDuke(const UFamilyBase* Family)
{
    UFamilyBase* Lord = Family->Overlord.Get();
    if (!IsLiveFamily(Lord))
    {
        return nullptr;
    }
    // GetDuke starts above the family it is called on, so the overlord has to be tested itself
    // first or a duke directly above would be passed over.
    return Lord->FeudalLevel == EFeudalLevel::Duke ? Lord : Lord->GetDuke();
}

void AssignDukeColorWalking(UTessaron_GameInstance* Instance, UFamilyBase* Family, TSet<const UFamilyBase*>& Visited)
{
    if (!IsLiveFamily(Family) || Visited.Contains(Family))
    {
        return;
    }
    Visited.Add(Family);
    if (Family->FeudalLevel == EFeudalLevel::NoFeudalLevel)
    {
        Family->SetAssignedDukeColor(NoLevelColorIndex, NoLevelColor);
        return;
    }
    if (Family->FeudalLevel == EFeudalLevel::Viceroy)
    {
        Family->SetAssignedDukeColor(ViceroyColorIndex, Instance->ViceroyColor);
        return;
    }
    // A family under a duke copies that duke's slot, even when it is of duke level itself. If the
    // duke has no usable slot, the family keeps the colour it had.
    if (UFamilyBase* Duke = FindColouringDuke(Family); Duke && Duke != Family)
    {
        // The duke may not have been reached yet, so it is coloured first. Visited is shared with
        // the inner call, which ends the recursion when overlords form a loop.
        if (Duke->AssignedDukeColorIndex == -1)
        {
            AssignDukeColorWalking(Instance, Duke, Visited);
        }
        const int32 Index = Duke->AssignedDukeColorIndex;
        if (Instance->DukeColors.IsValidIndex(Index))
        {
            Family->SetAssignedDukeColor(Index, Instance->DukeColors[Index]);
        }
        return;
    }
    // One pass marks the indices other dukes hold now; the lowest free one is taken.
    TArray<bool> Held;
    // The family's own slot is not marked, so it can keep it or move lower. With three colours and
    // other dukes on 0 and 2 it takes 1. When all slots are held nothing is assigned.
    Held.Init(false, Instance->DukeColors.Num());
    for (const UFamilyBase* Other : Instance->Families)
    {
        if (Other && Other != Family && Other->FeudalLevel == EFeudalLevel::Duke && Held.IsValidIndex(Other->AssignedDukeColorIndex))
        {
            Held[Other->AssignedDukeColorIndex] = true;
        }
    }
    for (int32 Index = 0; Index < Held.Num(); ++Index)
    {
        if (!Held[Index])
        {
            Family->SetAssignedDukeColor(Index, Instance->DukeColors[Index]);
            return;
        }
    }
}
} // namespace

void UTessaron_GameInstance::AssignDukeColor(UFamilyBase* InFamily)
{
    TSet<const UFamilyBase*> Visited;
    AssignDukeColorWalking(this, InFamily, Visited);
}

// Dukes go first because the other families copy their slots; in one mixed pass a vassal could
// copy a slot that its duke gives up moments later.
void UTessaron_GameInstance::DistributeDukeColors()
{
    for (UFamilyBase* Family : Families)
    {
        if (IsLiveFamily(Family) && Family->FeudalLevel == EFeudalLevel::Duke)
        {
            AssignDukeColor(Family);
        }
    }
    for (UFamilyBase* Family : Families)
    {
        if (IsLiveFamily(Family) && Family->FeudalLevel != EFeudalLevel::Duke)
        {
            AssignDukeColor(Family);
        }
    }
}
