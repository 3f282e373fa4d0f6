// A spy's life outside its action and detection: creation, placement, chances, restore, the end
// and its answers as an event target.
#include "Characters/SpyBase.h"

#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/IntrigueAction.h"
#include "Characters/OverseerEffectData.h"
#include "EENM_ChildEvent.h"
#include "EENM_EventManager.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/IncidentBase.h"
#include "Families/IntrigueSettings.h"
#include "GameInstance/AnalyticsBridge.h"
#include "GameInstance/TessaronObjectNames.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"
#include "Misc/FatalError.h"
#include "Prompts/NotificationsSystem.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "World.h"

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

// An actor whose destruction has begun counts as gone here, even while the object itself still
// passes IsLive.
bool IsLiveActor(const AActor* Actor)
{
    return IsLive(Actor) && !Actor->IsPendingKillPending();
}

// The family's own game state wins; the world's is asked only when the family is null or holds
// none. Either argument may be null, and so may the result.
ATessaron_GameState* GameStateOf(const UFamilyBase* Family, const UTessaron_GameInstance* Instance)
{
    if (ATessaron_GameState* State = Family ? Family->GameState.Get() : nullptr)
    {
        return State;
    }
    const UWorld* World = Instance ? Instance->GetWorld() : nullptr;
    return World ? Cast<ATessaron_GameState>(World->GetGameState()) : nullptr;
}
} // namespace

// --- FTimedIntrigue ------------------------------------------------------------------------------

UObject* FTimedIntrigue::GetTarget() const
{
    // The direct reference is tried first. The soft one is only looked up, never loaded, so a
    // level actor that is not in memory gives null here although its path is still stored.
    if (UObject* Object = Target.Get(); IsLive(Object))
    {
        return Object;
    }
    UObject* Loaded = TargetSoftObject.Get();
    return IsLive(Loaded) ? Loaded : nullptr;
}

// Both references are cleared first, so at most one is set afterwards and GetTarget cannot return
// a leftover. Passing null or a dying object is therefore the way to clear the target.
void FTimedIntrigue::SetTarget(UObject* InTarget)
{
    Target.Reset();
    TargetSoftObject.Reset();
    if (!IsLive(InTarget))
    {
        return;
    }
    // Actors and their components belong to the level: kept by path, which a load can resolve.
    if (InTarget->IsA(AActor::StaticClass()) || InTarget->IsA(UActorComponent::StaticClass()))
    {
        TargetSoftObject = InTarget;
        return;
    }
    Target = InTarget;
}

// --- Creation and restore ------------------------------------------------------------------------

USpyBase* USpyBase::CreateSpyObject(UTessaron_GameInstance* InGameInstance, const TSoftClassPtr<USpyBase>& SpyClass, UFamilyBase* InFamily)
{
    // The game instance becomes the spy's outer, so without a live one nothing is created. The
    // family may be null: it only lends its name here. Storing it in the spy and adding the spy to
    // the family's Spies is left to the caller.
    if (!IsLive(InGameInstance))
    {
        return nullptr;
    }
    UClass* Class = SpyClass.LoadSynchronous();
    if (!Class || !Class->IsChildOf(USpyBase::StaticClass()))
    {
        return nullptr;
    }
    auto* Spy = NewObject<USpyBase>(InGameInstance, Class);
    const UFamilyData* Data = InFamily ? InFamily->FamilyData : nullptr;
    // A family whose data asset is named "North" gives "North_Spy" as the base name; no family, or
    // one without data, gives "None_Spy".
    TessaronObjectNames::GiveIdName(Spy, (Data ? Data->GetName() : FString("None")) + "_Spy");
    return Spy;
}

// The two references are set before anything else because ReportContentError needs the game
// instance and GetEventManager may fall back on either of them.
void USpyBase::OnPostRestored(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* Controller)
{
    GameInstance = InGameInstance;
    PlayerController = Controller;
    // A save is outside input: an assignment that names no action has nothing to carry out.
    if (Activity == ESpyActivity::OnAssignment && !TimedIntrigueAction.IntrigueAction)
    {
        ReportContentError(FString::Printf("Spy %s was restored on an assignment without an intrigue action", *GetName()));
        Activity = ESpyActivity::NotAssigned;
        SpyActionPending = false;
        return;
    }
    if (SpyActionPending)
    {
        if (ATessaron_EventManager* Events = GetEventManager())
        {
            // Clearing this spy's bindings before adding one leaves a single binding, so a
            // repeated restore cannot make DoSpyAction run twice for one removed event.
            Events->OnActiveEventRemoved.RemoveAll(this);
            Events->OnActiveEventRemoved.AddUniqueDynamic(this, &USpyBase::DoSpyAction);
        }
    }
}

// --- Placement -----------------------------------------------------------------------------------

bool USpyBase::AssignToFiefdom(AFiefdom* InFiefdom)
{
    // Nothing changes when the spy is already in this fiefdom at large. The same fiefdom with a
    // live building still goes through, since that moves the spy out of the building. Null for a
    // spy with neither is refused as well.
    if (InFiefdom == Fiefdom.Get() && !IsLive(Building.Get()))
    {
        return false;
    }
    Building.Reset();
    if (InFiefdom)
    {
        Fiefdom = InFiefdom;
        if (IsLiveActor(InFiefdom))
        {
            // The fiefdom is stored before this call because UpdateOwnerIntrigue reads the victim
            // from it through GetFiefdomOwner.
            UpdateOwnerIntrigue();
        }
    }
    else
    {
        Fiefdom.Reset();
    }
    // Passing null takes the spy off the map and still returns true, but it is not counted as a
    // placement, and NotifyAssigned stays silent because the spy is then unassigned.
    if (GameInstance.IsValid() && InFiefdom)
    {
        ++GameInstance->SpyCounters.Placed;
    }
    NotifyAssigned();
    return true;
}

// Returns true only for a real move. The building already held is refused without a report. Null
// drops the current building, while a dying building leaves the current placement as it was.
bool USpyBase::AssignToProfession(UProfessionData* InBuilding)
{
    if (InBuilding && InBuilding == Building.Get())
    {
        return false;
    }
    if (!IsLive(InBuilding))
    {
        // Content's mistake: reported, the placement refused instead of ending the program.
        if (!InBuilding)
        {
            Building.Reset();
        }
        ReportContentError("USpyBase::AssignToProfession InProfession was NULL");
        return false;
    }
    Building = InBuilding;
    // The fiefdom follows from the building, so the two cannot disagree after a move. A building
    // whose location is not a fiefdom clears it, and the chance methods then find no fiefdom to
    // work with.
    if (auto* Home = Cast<AFiefdom>(InBuilding->CachedLocation.Get()))
    {
        Fiefdom = Home;
    }
    else
    {
        Fiefdom.Reset();
    }
    if (GameInstance.IsValid())
    {
        ++GameInstance->SpyCounters.Placed;
    }
    NotifyAssigned();
    return true;
}

// Either place is enough: a spy may stand in a fiefdom without a building, or in a building whose
// location is no fiefdom.
bool USpyBase::IsAssigned() const
{
    return IsLive(Building.Get()) || IsLiveActor(Fiefdom.Get());
}

bool USpyBase::IsPlayer() const
{
    const UFamilyBase* Owner = Family.Get();
    return IsLive(Owner) && Owner->bIsPlayer;
}

UIncidentBase* USpyBase::GetResponsibleIncident() const
{
    return ResponsibleIncident.Get();
}

// Only the player's spies are announced. It reads the placement from the fields, so callers must
// store the new building and fiefdom first.
void USpyBase::NotifyAssigned() const
{
    if (!IsPlayer() || !IsAssigned())
    {
        return;
    }
    const ATessaron_GameState* State = GameStateOf(Family.Get(), GameInstance.Get());
    UNotificationsSystem* Notifications = State ? State->NotificationsSystem : nullptr;
    if (!Notifications)
    {
        return;
    }
    const AFiefdom* Home = Fiefdom.Get();
    const FText FiefdomTitle = Home ? Home->GetTitle() : FText::GetEmpty();
    // The building is tested first because a spy in a building normally has its fiefdom set too;
    // the other order would hide the building's name.
    if (const UProfessionData* Placed = Building.Get(); IsLive(Placed))
    {
        Notifications->AddNotificationWithTwoNames(AssignedToBuildingNotification.Text, Placed->GetTitle(), FiefdomTitle, 0);
        return;
    }
    Notifications->AddNotificationWithName(AssignedToFiefdomNotification.Text, FiefdomTitle, 0);
}

// --- Chances -------------------------------------------------------------------------------------

bool USpyBase::GetChanceTerms(const UIntrigueSettings*& OutSettings, float& OutSafety, float& OutIntrigue, float& OutSkill) const
{
    // Gathers the terms that the success and caught modifiers share. False means there are no
    // settings or no loaded fiefdom, and the three numbers are then left unwritten, so callers
    // start them at zero and must not use them.
    OutSettings = UIntrigueSettings::GetIntrigueSettings();
    const AFiefdom* Home = GetLoadedFiefdom();
    if (!OutSettings || !Home)
    {
        return false;
    }
    OutSafety = static_cast<float>(Home->SafetyTier) * OutSettings->FiefdomSafetyLevelPenalty;
    const UFamilyBase* Owner = Family.Get();
    OutIntrigue = static_cast<float>(Owner ? Owner->GetIntrigue(GetFiefdomOwner()) : 0) * OutSettings->AttackerIntrigueLevelBonus;
    OutSkill = 0.f;
    // Without a live opposing character the skill term stays 0. With one it is measured from the
    // neutral level: skill 3 against a neutral 5 gives -2, which helps the spy. A character
    // without overseer data counts as skill 0, so it falls short by the whole neutral level.
    if (UCharacterBase* Opposing = TimedIntrigueAction.OpposingCharacter.Get(); IsLive(Opposing))
    {
        const UOverseerEffectData* Overseer = Opposing->CharacterData ? Opposing->CharacterData->OverseerData : nullptr;
        const int32 Skill = Overseer && Overseer->OverseerSafetySkill ? Opposing->GetSkill(Overseer->OverseerSafetySkill) : 0;
        OutSkill = static_cast<float>(Skill - OutSettings->OpposingCharacterNeutralSafetyLevel);
    }
    return true;
}

// The result is a fraction and is not clamped. A base chance of 0.5, safety -0.1, skill term 2 at
// 0.05 a level and intrigue 0.2 give 0.5 - 0.1 - 0.1 + 0.2 = 0.5. Skill and intrigue enter
// GetSpyCaughtModifier with the opposite sign.
float USpyBase::GetSpySuccessModifier() const
{
    const UIntrigueSettings* Settings = nullptr;
    float Safety = 0.f;
    float Intrigue = 0.f;
    float Skill = 0.f;
    if (!GetChanceTerms(Settings, Safety, Intrigue, Skill))
    {
        return 0.f;
    }
    const UIntrigueAction* Action = TimedIntrigueAction.IntrigueAction;
    return (Action ? Action->SuccessChance : 0.f) + Safety - Skill * Settings->OpposingCharacterSafetyLevelPenalty + Intrigue;
}

float USpyBase::GetSpyCaughtModifier() const
{
    const UIntrigueAction* Action = TimedIntrigueAction.IntrigueAction;
    const UFamilyBase* Owner = Family.Get();
    // The tradition is checked before the terms, so it holds even without a loaded fiefdom. The
    // value of -10 swamps ordinary fractions, but RollDetectionStatus still adds its own modifier
    // on top of it.
    if (Action && Action->PreventSpyCaughtTradition && Owner && Owner->HasTradition(Action->PreventSpyCaughtTradition))
    {
        return -10.f;
    }
    const UIntrigueSettings* Settings = nullptr;
    float Safety = 0.f;
    float Intrigue = 0.f;
    float Skill = 0.f;
    if (!GetChanceTerms(Settings, Safety, Intrigue, Skill))
    {
        return 0.f;
    }
    return Safety + (Action ? Action->SpyCaughtChance : 0.f) - Intrigue + Skill * Settings->OpposingCharacterSafetyLevelPenalty;
}

// Hands the limit back along with the outcome so that the caller can use the same number. The
// comparison is strict: a limit of 0 or less cannot succeed, and one above 1 cannot fail.
bool USpyBase::CheckSpyActionSuccess(float& SuccessLimit)
{
    SuccessLimit = GetSpySuccessModifier();
    return SuccessLimit > FMath::FRand();
}

// The odds as a percentage, without a roll. The clamp matters because the modifier may leave the
// range: 1.2 becomes 100 and -0.3 becomes 0.
float USpyBase::GetSpyNotRolledSuccessChance() const
{
    return FMath::Clamp(GetSpySuccessModifier(), 0.f, 1.f) * 100.f;
}

float USpyBase::GetSpyNotRolledCaughtChance() const
{
    const UIntrigueSettings* Settings = UIntrigueSettings::GetIntrigueSettings();
    const float Suspicion = Settings ? Settings->Threshold_Suspicion : 0.f;
    // RollDetectionStatus subtracts a random fraction from the modifier and compares the rest with
    // the threshold, so the chance is the modifier minus the threshold: 0.6 against 0.2 gives 40.
    // This assumes no extra detection modifier and that the suspicion threshold is the higher of
    // the two.
    return GetLoadedFiefdom() ? FMath::Clamp(GetSpyCaughtModifier() - Suspicion, 0.f, 1.f) * 100.f : 0.f;
}

float USpyBase::GetSpySuccessChance() const
{
    // Each call draws a new number, so a caller that needs the value twice must keep it.
    return FMath::FRand();
}

// The action's base chance alone, before safety, skill and intrigue are applied.
float USpyBase::GetIntrigueActionSuccessLimit() const
{
    const UIntrigueAction* Action = TimedIntrigueAction.IntrigueAction;
    return Action ? Action->SuccessChance : 0.f;
}

// --- The end -------------------------------------------------------------------------------------

bool USpyBase::Destroy()
{
    UFamilyBase* Owner = Family.Get();
    if (!IsLive(Owner))
    {
        return false;
    }
    // Clearing the family first makes a second call return false at the check above. A catch that
    // was put off also recognises a destroyed spy by this missing family.
    Family.Reset();
    if (Owner->Spies.Remove(this) == 0)
    {
        return false;
    }
    // The fiefdom is left in place so that the victim can still be found here. The intrigue is
    // updated after the removal, when the spy no longer stands in the owner's list.
    if (UFamilyBase* Victim = GetFiefdomOwner())
    {
        Owner->UpdateIntrigue(Victim);
    }
    return true;
}

// --- Child events and titles ---------------------------------------------------------------------

bool USpyBase::HasEqualChildEvent(const UEENM_ChildEvent* InEvent) const
{
    // InEvent must not be null. The very same object does not count as its own equal; only another
    // event with the same ID, event and targets does.
    return ChildEvents.ContainsByPredicate(
        [InEvent](const UEENM_ChildEvent* Held)
        {
            if (!Held || Held == InEvent || Held->ID != InEvent->ID || Held->Event != InEvent->Event || Held->Targets.Num() != InEvent->Targets.Num())
            {
                return false;
            }
            // The target counts already match and keys are unique, so finding each of InEvent's
            // entries in the other map proves both maps equal. Targets that no longer exist
            // compare as null and so match each other.
            for (const TPair<FName, TWeakObjectPtr<UObject>>& Entry : InEvent->Targets)
            {
                const TWeakObjectPtr<UObject>* Same = Held->Targets.Find(Entry.Key);
                if (!Same || Same->Get() != Entry.Value.Get())
                {
                    return false;
                }
            }
            return true;
        });
}

bool USpyBase::AddChildEvent_Implementation(UEENM_ChildEvent* InEvent)
{
    if (!IsLive(InEvent) || HasEqualChildEvent(InEvent))
    {
        return false;
    }
    const FName ID = InEvent->ID;
    // An event with the same ID but other content gives way to the new one, so a later hand-over
    // by ID does not pass on outdated targets.
    ChildEvents.RemoveAll([InEvent, ID](const UEENM_ChildEvent* Held) { return Held != InEvent && Held && Held->ID == ID; });
    ChildEvents.Add(InEvent);
    return true;
}

// The same keys are filled in every case, with empty text where the spy has no family, incident or
// target.
void USpyBase::GetCustomTitles_Implementation(TMap<FName, FText>& CustomTitles)
{
    const UFamilyBase* Owner = Family.Get();
    CustomTitles.Add("FamilyTitle", Owner ? Owner->Surname : FText::GetEmpty());
    const UIncidentBase* Incident = ResponsibleIncident.Get();
    const UIncidentData* Type = Incident ? Incident->IncidentType : nullptr;
    CustomTitles.Add("IncidentTitle", Type ? Type->Title.Text : FText::GetEmpty());
    CustomTitles.Add("IncidentDescription", Type ? (Incident->Success ? Type->DescriptionSuccess.Text : Type->DescriptionFailure.Text) : FText::GetEmpty());
    FText TargetTitle;
    // The first target found names the incident: building, then caravan, then character. A
    // building that is no longer live falls through to the next kind.
    if (const UProfessionData* Target = Incident ? Incident->TargetProfession.Get() : nullptr; IsLive(Target))
    {
        TargetTitle = Target->GetTitle();
    }
    else if (const UCaravanBase* Caravan = Incident ? Incident->TargetCaravan.Get() : nullptr)
    {
        TargetTitle = Caravan->Title;
    }
    else if (const UCharacterBase* Character = Incident ? Incident->TargetCharacter.Get() : nullptr)
    {
        TargetTitle = Character->Title;
    }
    CustomTitles.Add("IncidentTargetTitle", TargetTitle);
    const char* Names[] = {"AccusableFamily1", "AccusableFamily2", "AccusableFamily3"};
    for (int32 Index = 0; Index < 3; ++Index)
    {
        // The list may hold fewer than three families, so the index is checked and the remaining
        // names stay empty.
        const UFamilyBase* Accusable =
            Incident && Incident->FamiliesThatCanBeAccused.IsValidIndex(Index) ? Incident->FamiliesThatCanBeAccused[Index].Get() : nullptr;
        CustomTitles.Add(Names[Index], Accusable ? Accusable->Surname : FText::GetEmpty());
    }
}

// --- Shared helpers ------------------------------------------------------------------------------

int32 USpyBase::GetToday() const
{
    // Without a game state the day is 0, and dates computed from it count from there.
    const ATessaron_GameState* State = GameStateOf(Family.Get(), GameInstance.Get());
    return State ? State->GetTotalDays() : 0;
}

AFiefdom* USpyBase::GetLoadedFiefdom() const
{
    AFiefdom* Home = Fiefdom.Get();
    return IsLiveActor(Home) ? Home : nullptr;
}

UFamilyBase* USpyBase::GetFiefdomOwner() const
{
    const AFiefdom* Home = GetLoadedFiefdom();
    UFamilyBase* Owner = Home ? Home->OwnerFamilyBase.Get() : nullptr;
    return IsLive(Owner) ? Owner : nullptr;
}

// The family is found through the opposing character, not the fiefdom, so it can differ from
// GetFiefdomOwner and is null when the assignment has no live opponent.
UFamilyBase* USpyBase::GetOpposingFamily() const
{
    const UCharacterBase* Opposing = TimedIntrigueAction.OpposingCharacter.Get();
    UFamilyBase* Victim = IsLive(Opposing) ? Opposing->GetFamily() : nullptr;
    return IsLive(Victim) ? Victim : nullptr;
}

// The nearest source wins: the family's manager, then the controller's, then a search from the
// game instance. Null remains possible, so callers check.
ATessaron_EventManager* USpyBase::GetEventManager() const
{
    const UFamilyBase* Owner = Family.Get();
    if (ATessaron_EventManager* Events = Owner ? Owner->EventManager.Get() : nullptr)
    {
        return Events;
    }
    const AStrategyPlayerController* Controller = PlayerController.Get();
    if (auto* Events = Controller ? Cast<ATessaron_EventManager>(Controller->EventManager.Get()) : nullptr)
    {
        return Events;
    }
    return Cast<ATessaron_EventManager>(AEENM_EventManager::FindEventManager(GameInstance.Get()));
}

void USpyBase::UpdateOwnerIntrigue() const
{
    UFamilyBase* Owner = Family.Get();
    if (IsLive(Owner))
    {
        Owner->UpdateIntrigue(GetFiefdomOwner());
    }
}

// Without a game instance the message is dropped, so this may be called at any stage of a spy's
// life.
void USpyBase::ReportContentError(const FString& Message) const
{
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        Instance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Error, Message);
    }
}
