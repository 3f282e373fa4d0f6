/*
 * Takes the untyped object list an event supplies and passes it on, typed, to a script hook. For
 * each script class, IsValidObjectClass says which classes may fill a slot and Activate converts
 * the objects before calling OnActivate, whose native bodies here are empty. Conversion follows
 * one of three patterns: a single call with null left where an object does not fit, one call per
 * fitting object, or a checked conversion that reports the first unusable object and never reaches
 * the hook. UTitleScript differs in that it gathers display texts under slot names, which
 * FormatSystemLogText can then put into a message.
 */
#include "Events/Tessaron_ScriptTypes.h"

#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Characters/SpyBase.h"
#include "EENM_Event.h"
#include "EENM_TargetInterface.h"
#include "Families/FamilyBase.h"
#include "Families/IncidentBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"
#include "TessaronLog.h"
#include "World.h"

namespace
{
// Lets error messages name an object that may be null without dereferencing it.
FString NameOf(const UObject* Object)
{
    return Object ? Object->GetName() : FString("NULL");
}

// IsChildOf also accepts the class itself, so exact classes and subclasses both pass. A null class
// matches nothing.
bool IsChildOfAny(const UClass* InClass, std::initializer_list<UClass*> Classes)
{
    if (!InClass)
    {
        return false;
    }
    for (UClass* Class : Classes)
    {
        if (InClass->IsChildOf(Class))
        {
            return true;
        }
    }
    return false;
}

// A cast of each object, none in place where it is not one.
template <typename T> TArray<T*> CastEach(const TArray<UObject*>& Objects)
{
    TArray<T*> Result;
    // The result is as long as the input, so entry 2 still belongs to slot 2. Receivers have to
    // check entries for null.
    Result.Reserve(Objects.Num());
    for (UObject* Object : Objects)
    {
        Result.Add(Cast<T>(Object));
    }
    return Result;
}

// IsValid rejects null as well as an object that is already marked for destruction, which a plain
// null check would let through.
bool IsUsable(const UObject* Object)
{
    return IsValid(Object);
}
} // namespace

// --- Base ------------------------------------------------------------------------------------------

bool UTessaron_TargetScript::CanUseTargetClass(UClass* InClass) const
{
    // At least slot 0 is tried, even when NumObjects is zero or negative.
    const int32 Count = FMath::Max(1, NumObjects);
    for (int32 Index = 0; Index < Count; ++Index)
    {
        // One accepting slot is enough, and the result does not say which. In a UMultiScript with
        // NumObjects 3 and NumCharacters 2, a caravan class fails slots 0 and 1 and passes at slot
        // 2.
        if (IsValidObjectClass(InClass, Index))
        {
            return true;
        }
    }
    return false;
}

FString UTessaron_TargetScript::GetEventNameForMessage() const
{
    return NameOf(Event.Get());
}

void UTessaron_TargetScript::ReportUnusableObject(const FString& Message) const
{
    const UWorld* World = GetWorld();
    // The game instance gets the message when the world has one of this type; the log is the
    // fallback for when there is no world or another kind of instance.
    if (auto* Instance = World ? Cast<UTessaron_GameInstance>(World->GetGameInstance()) : nullptr)
    {
        Instance->ReportContentError(Message);
        return;
    }
    UE_LOG(LogTessaron, Error, "%s", *Message);
}

// --- Casting types ---------------------------------------------------------------------------------

bool UBuildingScript::IsValidObjectClass(UClass* InClass, int32 Index) const
{
    return IsChildOfAny(InClass, {UProfessionData::StaticClass()});
}

// Calls the hook once with the whole list, even when the list is empty. Objects of another class
// arrive as null.
void UBuildingScript::Activate(const TArray<UObject*>& Objects)
{
    OnActivate(CastEach<UProfessionData>(Objects));
}

void UBuildingScript::OnActivate_Implementation(const TArray<UProfessionData*>& Buildings)
{
}

bool UCaravanScript::IsValidObjectClass(UClass* InClass, int32 Index) const
{
    return IsChildOfAny(InClass, {UCaravanBase::StaticClass()});
}

// Calls the hook once per caravan, in list order. Other objects are passed over without a report,
// and an empty list makes no call.
void UCaravanScript::Activate(const TArray<UObject*>& Objects)
{
    for (UObject* Object : Objects)
    {
        if (auto* Caravan = Cast<UCaravanBase>(Object))
        {
            OnActivate(Caravan);
        }
    }
}

void UCaravanScript::OnActivate_Implementation(UCaravanBase* Caravan)
{
}

bool UMultiCaravanScript::IsValidObjectClass(UClass* InClass, int32 Index) const
{
    return IsChildOfAny(InClass, {UCaravanBase::StaticClass()});
}

// Unlike UCaravanScript, hands over all caravans in one call and keeps null in the slots that hold
// something else.
void UMultiCaravanScript::Activate(const TArray<UObject*>& Objects)
{
    OnActivate(CastEach<UCaravanBase>(Objects));
}

void UMultiCaravanScript::OnActivate_Implementation(const TArray<UCaravanBase*>& Caravans)
{
}

bool UDelegationScript::IsValidObjectClass(UClass* InClass, int32 Index) const
{
    return IsChildOfAny(InClass, {UDelegationBase::StaticClass()});
}

// One hook call per delegation. This is a plain cast, so a character is skipped here rather than
// resolved to its delegation.
void UDelegationScript::Activate(const TArray<UObject*>& Objects)
{
    for (UObject* Object : Objects)
    {
        if (auto* Delegation = Cast<UDelegationBase>(Object))
        {
            OnActivate(Delegation);
        }
    }
}

void UDelegationScript::OnActivate_Implementation(UDelegationBase* Delegation)
{
}

bool UIncidentScript::IsValidObjectClass(UClass* InClass, int32 Index) const
{
    // Spies are accepted because GetIncident turns a spy into the incident it is responsible for.
    return IsChildOfAny(InClass, {UIncidentBase::StaticClass(), USpyBase::StaticClass()});
}

void UIncidentScript::Activate(const TArray<UObject*>& Objects)
{
    TArray<UIncidentBase*> Incidents;
    for (UObject* Object : Objects)
    {
        // The result is added even when it is null, which keeps the incidents lined up with the
        // input slots.
        Incidents.Add(GetIncident(Object));
    }
    OnActivate(Incidents);
}

void UIncidentScript::OnActivate_Implementation(const TArray<UIncidentBase*>& Incidents)
{
}

bool UObjectiveScript::IsValidObjectClass(UClass* InClass, int32 Index) const
{
    return IsChildOfAny(InClass, {UFamilyBase::StaticClass()});
}

// One hook call per family. Only family objects count: unlike UFamilyScript, nothing is resolved
// to the family that owns it.
void UObjectiveScript::Activate(const TArray<UObject*>& Objects)
{
    for (UObject* Object : Objects)
    {
        if (auto* Family = Cast<UFamilyBase>(Object))
        {
            OnActivate(Family);
        }
    }
}

void UObjectiveScript::OnActivate_Implementation(UFamilyBase* Family)
{
}

bool USpyScript::IsValidObjectClass(UClass* InClass, int32 Index) const
{
    return IsChildOfAny(InClass, {USpyBase::StaticClass()});
}

void USpyScript::Activate(const TArray<UObject*>& Objects)
{
    OnActivate(CastEach<USpyBase>(Objects));
}

void USpyScript::OnActivate_Implementation(const TArray<USpyBase*>& Spies)
{
}

// --- Converting types --------------------------------------------------------------------------

namespace
{
// The characters of the objects from First up to Last (exclusive); false, with the report, at the
// first object that gives none or a dying one.
template <typename ReportFn>
bool ConvertCharacters(const TArray<UObject*>& Objects, int32 First, int32 Last, TArray<UCharacterBase*>& Out, const FString& EventName, ReportFn Report)
{
    // Objects is indexed without a check, so the caller must keep First at 0 or above and Last
    // within the list. An empty range succeeds and adds nothing.
    for (int32 Index = First; Index < Last; ++Index)
    {
        // The object need not be a character itself; GetCharacter can also reach one through a
        // profession.
        UCharacterBase* Character = UTessaron_TargetScript::GetCharacter(Objects[Index]);
        if (!IsUsable(Character))
        {
            Report(FString::Printf("Event \"%s\" Object \"%s\" on index %d is not UCharacterBase!", *EventName, *NameOf(Objects[Index]), Index));
            // Characters converted before the failure stay in Out, so callers must discard it when
            // the result is false.
            return false;
        }
        Out.Add(Character);
    }
    return true;
}
} // namespace

bool UCharacterScript::IsValidObjectClass(UClass* InClass, int32 Index) const
{
    return CanGetCharacter(InClass);
}

void UCharacterScript::Activate(const TArray<UObject*>& Objects)
{
    TArray<UCharacterBase*> Characters;
    // All or nothing: one unusable object means the hook does not run at all. The lambda passes
    // the member report function to the free helper.
    if (ConvertCharacters(Objects, 0, Objects.Num(), Characters, GetEventNameForMessage(), [this](const FString& Message) { ReportUnusableObject(Message); }))
    {
        OnActivate(Characters);
    }
}

void UCharacterScript::OnActivate_Implementation(const TArray<UCharacterBase*>& Characters)
{
}

// Returns the first match in list order. The kind is compared by pointer, so it must be the same
// data object and not merely an equal one.
UDelegationBase* UCharacterScript::GetRelatedDelegation(const TArray<UCharacterBase*>& Characters, UDelegationData* InDelegation)
{
    for (const UCharacterBase* Character : Characters)
    {
        UDelegationBase* Delegation = Character ? Character->Delegation.Get() : nullptr;
        if (IsUsable(Delegation) && Delegation->DelegationData == InDelegation)
        {
            return Delegation;
        }
    }
    return nullptr;
}

bool UFamilyScript::IsValidObjectClass(UClass* InClass, int32 Index) const
{
    return CanGetFamily(InClass);
}

void UFamilyScript::Activate(const TArray<UObject*>& Objects)
{
    // The count must match exactly, because the hook receives families by position. With
    // NumObjects 2, a list of one or three objects is reported and dropped.
    if (Objects.Num() != NumObjects)
    {
        ReportUnusableObject("Invalid object count for family script!");
        return;
    }
    TArray<UFamilyBase*> Families;
    for (int32 Index = 0; Index < Objects.Num(); ++Index)
    {
        UFamilyBase* Family = GetFamily(Objects[Index]);
        if (!IsUsable(Family))
        {
            ReportUnusableObject(
                FString::Printf("Event %s Object \"%s\" on index %d is not valid for GetFamily!", *GetEventNameForMessage(), *NameOf(Objects[Index]), Index));
            return;
        }
        Families.Add(Family);
    }
    // Reached only when every object gave a usable family.
    OnActivate(Families);
    // Runs after the hook so that characters are notified with its changes already in place. It
    // walks the original objects, since the converted list holds only families.
    for (UObject* Object : Objects)
    {
        if (auto* Character = Cast<UCharacterBase>(Object))
        {
            Character->OnValuesChanged();
        }
    }
}

void UFamilyScript::OnActivate_Implementation(const TArray<UFamilyBase*>& Families)
{
}

bool UMultiScript::IsValidObjectClass(UClass* InClass, int32 Index) const
{
    // Characters fill the slots below NumCharacters and caravans the rest. With NumCharacters 2,
    // slots 0 and 1 take characters and slot 2 onwards takes caravans.
    return Index < NumCharacters ? CanGetCharacter(InClass) : CanGetCaravan(InClass);
}

void UMultiScript::Activate(const TArray<UObject*>& Objects)
{
    // The clamp keeps both loops inside the list. With NumCharacters 3 and a single object, Split
    // is 1 and the caravan part is empty.
    const int32 Split = FMath::Clamp(NumCharacters, 0, Objects.Num());
    TArray<UCharacterBase*> Characters;
    if (!ConvertCharacters(Objects, 0, Split, Characters, GetEventNameForMessage(), [this](const FString& Message) { ReportUnusableObject(Message); }))
    {
        return;
    }
    TArray<UCaravanBase*> Caravans;
    for (int32 Index = Split; Index < Objects.Num(); ++Index)
    {
        // A character or delegation is also accepted here and stands for its caravan; if it has
        // none, the whole activation is reported and abandoned.
        UCaravanBase* Caravan = GetCaravan(Objects[Index]);
        if (!IsUsable(Caravan))
        {
            ReportUnusableObject(
                FString::Printf("Event \"%s\" Object \"%s\" on index %d is not UCaravanBase!", *GetEventNameForMessage(), *NameOf(Objects[Index]), Index));
            return;
        }
        Caravans.Add(Caravan);
    }
    // The hook takes caravans first, the reverse of the slot order.
    OnActivate(Caravans, Characters);
}

void UMultiScript::OnActivate_Implementation(const TArray<UCaravanBase*>& Caravans, const TArray<UCharacterBase*>& Characters)
{
}

bool UProfessionMultiScript::IsValidObjectClass(UClass* InClass, int32 Index) const
{
    // The same split as in UMultiScript, with professions after the characters.
    return Index < NumCharacters ? CanGetCharacter(InClass) : IsChildOfAny(InClass, {UProfessionData::StaticClass()});
}

void UProfessionMultiScript::Activate(const TArray<UObject*>& Objects)
{
    const int32 Split = FMath::Clamp(NumCharacters, 0, Objects.Num());
    TArray<UCharacterBase*> Characters;
    if (!ConvertCharacters(Objects, 0, Split, Characters, GetEventNameForMessage(), [this](const FString& Message) { ReportUnusableObject(Message); }))
    {
        return;
    }
    TArray<UProfessionData*> Professions;
    for (int32 Index = Split; Index < Objects.Num(); ++Index)
    {
        // Professions are only cast, not looked up through other objects, so the slot must hold
        // the profession itself.
        auto* Profession = Cast<UProfessionData>(Objects[Index]);
        if (!IsUsable(Profession))
        {
            ReportUnusableObject(
                FString::Printf("Event \"%s\" Object \"%s\" on index %d is not UProfessionData!", *GetEventNameForMessage(), *NameOf(Objects[Index]), Index));
            return;
        }
        Professions.Add(Profession);
    }
    OnActivate(Professions, Characters);
}

void UProfessionMultiScript::OnActivate_Implementation(const TArray<UProfessionData*>& Professions, const TArray<UCharacterBase*>& Characters)
{
}

// --- Titles ----------------------------------------------------------------------------------------

bool UTitleScript::IsValidObjectClass(UClass* InClass, int32 Index) const
{
    return IsChildOfAny(InClass, {UCharacterBase::StaticClass(), UDelegationBase::StaticClass(), UCaravanBase::StaticClass(), UIncidentBase::StaticClass()});
}

void UTitleScript::Activate(const TArray<UObject*>& Objects)
{
    TMap<FString, FText> Titles;
    for (int32 Index = 0; Index < Objects.Num(); ++Index)
    {
        UObject* Object = Objects[Index];
        // Unfit objects are skipped rather than failing the activation. Index still advances, so
        // later objects keep their own names.
        if (!Object || !IsValidObjectClass(Object->GetClass(), Index))
        {
            continue;
        }
        // A slot without a configured name gets an empty one. Titles is keyed by name, so when two
        // slots share a name the later title replaces the earlier.
        const FString Name = TargetNames.IsValidIndex(Index) ? TargetNames[Index] : FString();
        if (Object->Implements<UEENM_TargetInterface>())
        {
            TMap<FName, FText> Custom;
            IEENM_TargetInterface::Execute_GetCustomTitles(Object, Custom);
            for (const TPair<FName, FText>& Entry : Custom)
            {
                // Custom titles are prefixed with the slot name: slot "Host" with custom key
                // "Rank" gives "Host_Rank". This keeps them apart from the plain "Host" entry
                // added below.
                Titles.Add(FString::Printf("%s_%s", *Name, *Entry.Key.ToString()), Entry.Value);
            }
        }
        if (const auto* Character = Cast<UCharacterBase>(Object))
        {
            Titles.Add(Name, Character->GetTitle());
        }
        else if (const auto* Delegation = Cast<UDelegationBase>(Object))
        {
            Titles.Add(Name, Delegation->GetTitle());
        }
        else if (const auto* Caravan = Cast<UCaravanBase>(Object))
        {
            Titles.Add(Name, Caravan->Title);
        }
        else if (const auto* Incident = Cast<UIncidentBase>(Object))
        {
            // An incident without a type still gets an entry, with empty text, so its name is
            // present in the map.
            Titles.Add(Name, Incident->IncidentType ? Incident->IncidentType->Title.Text : FText::GetEmpty());
        }
    }
    // The full object list is passed on, including null and skipped entries.
    OnActivate(Titles, Objects);
}

void UTitleScript::OnActivate_Implementation(const TMap<FString, FText>& Titles, const TArray<UObject*>& Objects)
{
}

bool UTitleScript::FormatSystemLogText(const FText& InText, const TMap<FString, FText>& Titles, FText& OutText)
{
    FFormatNamedArguments Arguments;
    for (const TPair<FString, FText>& Entry : Titles)
    {
        // Each title key becomes a named argument, so "{Host}" in the text is replaced by the
        // title stored under "Host".
        Arguments.Add(Entry.Key, Entry.Value);
    }
    OutText = FText::Format(FTextFormat(InText), Arguments);
    // OutText is overwritten in either case; false tells the caller that there is nothing to show.
    return !OutText.IsEmpty();
}
