/*
 * Records hostile acts against a family and works out who may be accused of them. AddIncident
 * creates the object from its data asset, stores it with the victim and, when a spy is given,
 * fills in instigator, target and day through SetupIncident. GetAccusableIncidents later filters
 * the stored incidents by deadline, by suspect list and by delegations already under way. Text
 * queries read the data asset and the target fields, and a table lookup supplies incident progress
 * for a fiefdom's size and safety.
 */
#include "Families/IncidentBase.h"

#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/SpyBase.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameInstance/TessaronObjectNames.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"
#include "Strategy/Tessaron_GameState.h"
#include "World.h"

#include <climits>

// Gives data that names no class of its own a usable default, which CreateIncident would otherwise
// reject.
UIncidentData::UIncidentData() : IncidentClass(UIncidentBase::StaticClass())
{
}

namespace
{
// The day falls back to 0 when the outer is no game instance, or when there is no world or game
// state yet.
int32 TodayOfInstance(const UObject* Outer)
{
    const auto* Instance = Cast<UTessaron_GameInstance>(Outer);
    const UWorld* World = Instance ? Instance->GetWorld() : nullptr;
    const auto* State = World ? Cast<ATessaron_GameState>(World->GetGameState()) : nullptr;
    return State ? State->GetTotalDays() : 0;
}

int32 TodayOfFamily(const UFamilyBase* Family)
{
    const ATessaron_GameState* State = Family ? Family->GameState.Get() : nullptr;
    return State ? State->GetTotalDays() : 0;
}
} // namespace

// Returns null for missing data, a missing game instance or a class that is not an incident. The
// game instance becomes the outer, and the day lookup in SetupIncident and GetDaysSinceIncident
// relies on that when there is no instigator.
UIncidentBase* UIncidentBase::CreateIncident(UTessaron_GameInstance* InGameInstance, UIncidentData* IncidentData)
{
    UClass* Class = IsValid(IncidentData) ? IncidentData->IncidentClass.Get() : nullptr;
    if (!IsValid(InGameInstance) || !Class || !Class->IsChildOf(UIncidentBase::StaticClass()))
    {
        return nullptr;
    }
    auto* Incident = NewObject<UIncidentBase>(InGameInstance, Class);
    TessaronObjectNames::GiveIdName(Incident, IncidentData->GetName());
    return Incident;
}

void UIncidentBase::SetupIncident(UFamilyBase* Instigator, UCharacterBase* InTargetCharacter, UObject* Target, UIncidentData* IncidentData,
                                  bool bSuccess)
{
    InstigatorFamily = Instigator;
    TargetCharacter = InTargetCharacter;
    IncidentType = IncidentData;
    // The instigator's game state supplies the day; without an instigator it comes from the outer.
    // GetDaysSinceIncident makes the same choice, so both days come from the same kind of source.
    Timestamp = Instigator ? TodayOfFamily(Instigator) : TodayOfInstance(GetOuter());
    Success = bSuccess;
    // The target's class decides which field is filled, and at most one is. A target of another
    // class leaves all three as they were.
    if (auto* Profession = Cast<UProfessionData>(Target))
    {
        TargetProfession = Profession;
    }
    else if (auto* Caravan = Cast<UCaravanBase>(Target))
    {
        TargetCaravan = Caravan;
    }
    else if (auto* Home = Cast<AFiefdom>(Target))
    {
        TargetFiefdom = Home;
    }
}

FText UIncidentBase::GetTitle() const
{
    return IncidentType ? IncidentType->Title.Text : FText::GetEmpty();
}

FText UIncidentBase::GetDescription_Implementation()
{
    return GetIncidentDescription();
}

FText UIncidentBase::GetIncidentDescription() const
{
    if (!IncidentType)
    {
        return FText::GetEmpty();
    }
    // Success picks between the two texts of the data asset, so this is only meaningful after
    // SetupIncident.
    return Success ? IncidentType->DescriptionSuccess.Text : IncidentType->DescriptionFailure.Text;
}

UFamilyBase* UIncidentBase::GetInstigatorFamily() const
{
    return InstigatorFamily.Get();
}

UCharacterBase* UIncidentBase::GetTargetCharacter() const
{
    return TargetCharacter.Get();
}

UCaravanBase* UIncidentBase::GetTargetCaravan() const
{
    return TargetCaravan.Get();
}

AFiefdom* UIncidentBase::GetTargetFiefdom() const
{
    // Unlike the weak pointers behind the other targets, this soft reference may load the fiefdom
    // during the call.
    return TargetFiefdom.LoadSynchronous();
}

TArray<UFamilyBase*> UIncidentBase::GetFamiliesThatCanBeAccused() const
{
    TArray<UFamilyBase*> Result;
    // Families that no longer exist are dropped from the result, so it can be shorter than the
    // stored list and positions may differ.
    for (const TWeakObjectPtr<UFamilyBase>& Entry : FamiliesThatCanBeAccused)
    {
        if (UFamilyBase* Family = Entry.Get())
        {
            Result.Add(Family);
        }
    }
    return Result;
}

void UIncidentBase::SetAccusableFamilies(const TArray<UFamilyBase*>& Families)
{
    FamiliesThatCanBeAccused.Reset();
    for (UFamilyBase* Family : Families)
    {
        FamiliesThatCanBeAccused.Add(Family);
    }
}

void UIncidentBase::SetAccusableFamilyToInstigator()
{
    // Replaces the whole list with the culprit alone. InstigatorFamily is set by SetupIncident,
    // which therefore has to run first.
    FamiliesThatCanBeAccused = {InstigatorFamily};
}

int32 UIncidentBase::GetDaysSinceIncident() const
{
    const UFamilyBase* Instigator = InstigatorFamily.Get();
    const int32 Today = IsValid(Instigator) ? TodayOfFamily(Instigator) : TodayOfInstance(GetOuter());
    // An incident stamped on day 113 and asked about on day 120 gives 7.
    return Today - Timestamp;
}

bool UIncidentBase::IsAccusable(const UFamilyBase* InFamily, int32 InToday) const
{
    // The deadline day itself is too late: with AccusationValidUntil at 50, day 49 passes and day
    // 50 does not. The null test also stops a missing family from matching a list entry whose
    // family is gone.
    return InFamily && InToday < AccusationValidUntil &&
           FamiliesThatCanBeAccused.ContainsByPredicate([InFamily](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == InFamily; });
}

void UIncidentBase::GetCustomTitles_Implementation(TMap<FName, FText>& CustomTitles)
{
    // Each key is added even when its text is empty, so a lookup by these names finds an entry.
    CustomTitles.Add("Title", GetTitle());
    CustomTitles.Add("Description", GetIncidentDescription());
    CustomTitles.Add("Description_Success", IncidentType ? IncidentType->DescriptionSuccess.Text : FText::GetEmpty());
    CustomTitles.Add("Description_Failure", IncidentType ? IncidentType->DescriptionFailure.Text : FText::GetEmpty());
    FText TargetTitle;
    // A caravan is preferred, then a fiefdom, then the character. The order matters because
    // SetupIncident can set a target character together with one of the others.
    if (const UCaravanBase* Caravan = TargetCaravan.Get())
    {
        TargetTitle = Caravan->Title;
    }
    else if (AFiefdom* Home = GetTargetFiefdom())
    {
        TargetTitle = AFiefdom::Execute_GetTargetTitle(Home);
    }
    else if (const UCharacterBase* Character = TargetCharacter.Get())
    {
        TargetTitle = Character->Title;
    }
    CustomTitles.Add("TargetTitle", TargetTitle);
    const char* Names[] = {"AccusableFamily1", "AccusableFamily2", "AccusableFamily3"};
    for (int32 Index = 0; Index < 3; ++Index)
    {
        // Exactly three keys are written. Missing or dead families give empty text, and a fourth
        // suspect gets no key.
        const UFamilyBase* Family = FamiliesThatCanBeAccused.IsValidIndex(Index) ? FamiliesThatCanBeAccused[Index].Get() : nullptr;
        CustomTitles.Add(Names[Index], Family ? Family->Surname : FText::GetEmpty());
    }
}

// --- The victim family's side --------------------------------------------------------------------

namespace
{
// One of the family's caravans carries a delegation that accuses over the incident.
bool IsAccusationTravelling(const UFamilyBase* Family, const UIncidentBase* Incident)
{
    return Family->Caravans.ContainsByPredicate(
        [Incident](const TWeakObjectPtr<UCaravanBase>& Entry)
        {
            const UCaravanBase* Caravan = Entry.Get();
            const UDelegationBase* Delegation = IsValid(Caravan) ? Caravan->GetDelegation() : nullptr;
            return IsValid(Delegation) && Delegation->Incident.Get() == Incident;
        });
}
} // namespace

UIncidentBase* UFamilyBase::AddIncident(TSoftObjectPtr<UIncidentData> IncidentType, USpyBase* Spy, bool bSuccess)
{
    UIncidentData* Data = IncidentType.LoadSynchronous();
    UIncidentBase* Incident = UIncidentBase::CreateIncident(GameInstance.Get(), Data);
    // Nothing is stored when creation fails, so a null result means that Incidents is unchanged.
    if (!Incident)
    {
        return nullptr;
    }
    Incidents.Add(Incident);
    // Without a valid spy the incident is stored and returned, but SetupIncident is not called
    // here.
    if (IsValid(Spy))
    {
        // The spy's action names what was hit and whom; its family is the instigator.
        const FTimedIntrigue& Action = Spy->TimedIntrigueAction;
        UObject* Target = Action.Target.Get();
        // The direct pointer is tried first; the soft reference is loaded only when that object is
        // not available.
        if (!IsValid(Target))
        {
            Target = Action.TargetSoftObject.LoadSynchronous();
        }
        Incident->SetupIncident(Spy->Family.Get(), Action.OpposingCharacter.Get(), Target, Data, bSuccess);
    }
    return Incident;
}

TArray<UIncidentBase*> UFamilyBase::GetAccusableIncidents(UFamilyBase* InFamily) const
{
    TArray<UIncidentBase*> Result;
    const int32 Today = TodayOfFamily(this);
    for (UIncidentBase* Incident : Incidents)
    {
        // An incident drops out while one of this family's caravans carries its accusation, which
        // prevents a second delegation over the same matter. It can return once no caravan does,
        // if the deadline still allows.
        if (IsValid(Incident) && Incident->IsAccusable(InFamily, Today) && !IsAccusationTravelling(this, Incident))
        {
            Result.Add(Incident);
        }
    }
    return Result;
}

bool UFamilyBase::GetAllIncidentsInstigatedByFamily(TArray<UIncidentBase*>& OutIncidents, UFamilyData* InFamily) const
{
    OutIncidents.Reset();
    if (!IsValid(InFamily))
    {
        return false;
    }
    for (UIncidentBase* Incident : Incidents)
    {
        const UFamilyBase* Instigator = IsValid(Incident) ? Incident->InstigatorFamily.Get() : nullptr;
        // The comparison is on family data, not on the family object. Incidents whose instigator
        // no longer exists are left out.
        if (Instigator && Instigator->FamilyData == InFamily)
        {
            OutIncidents.Add(Incident);
        }
    }
    return OutIncidents.Num() > 0;
}

void UFamilyBase::IsAccusingCorrectFamily(UFamilyBase* OtherFamily, UIncidentBase* Incident, bool& IsFamilyCorrect) const
{
    // Both null tests matter: without the first, a null family would equal an instigator that is
    // gone and count as correct.
    IsFamilyCorrect = OtherFamily && Incident && Incident->InstigatorFamily.Get() == OtherFamily;
}

// Finds the table row closest to the given size and safety, with size taking priority. For size 3
// and safety 40, the row 3/90 beats the row 2/40, because a size distance of 0 outranks 1 whatever
// the safety. An unusable or empty table gives 0.
float UFamilyBase::GetIncidentProgressFromDataTable(UDataTable* InDataTable, int32 InFiefdomSize, int32 InSafety)
{
    // The row type must match exactly, since each row is read as FIncidentProgress below.
    if (!IsValid(InDataTable) || InDataTable->GetRowStruct() != FIncidentProgress::StaticStruct())
    {
        return 0.f;
    }
    const FIncidentProgress* Nearest = nullptr;
    int32 BestSize = INT_MAX;
    int32 BestSafety = INT_MAX;
    for (const FName& Name : InDataTable->GetRowNames())
    {
        const FIncidentProgress* Row = InDataTable->FindRow<FIncidentProgress>(Name, TEXT("GetIncidentProgressFromDataTable"), false);
        if (!Row)
        {
            continue;
        }
        const int32 SizeDistance = FMath::Abs(Row->FiefdomSize - InFiefdomSize);
        const int32 SafetyDistance = FMath::Abs(Row->Safety - InSafety);
        // An exact match cannot be beaten, so the search ends here.
        if (SizeDistance == 0 && SafetyDistance == 0)
        {
            return Row->IncidentProgress;
        }
        // Strict comparisons let the earlier row win when both distances are equal.
        if (SizeDistance < BestSize || (SizeDistance == BestSize && SafetyDistance < BestSafety))
        {
            Nearest = Row;
            BestSize = SizeDistance;
            BestSafety = SafetyDistance;
        }
    }
    return Nearest ? Nearest->IncidentProgress : 0.f;
}
