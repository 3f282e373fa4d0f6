/*
 * Answers questions about a production location through its owning fiefdom: which professions work
 * there, which multipliers their resources get and whether it is burning. A profession belongs
 * here when its ProductionLocation points back to this object. GetMyProfessions caches that scan
 * and IsBurning relies on it, while the const GetResourceModifiers scans afresh. The king's node
 * makes its own family on restore.
 */
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Map/MapManager.h"
#include "Strategy/StrategyPlayerController.h"
#include "World.h"

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

// The fiefdom's professions whose production location is Here.
TArray<UProfessionData*> ProfessionsWorkingAt(AFiefdom& Fiefdom, const AProductionLocation* Here)
{
    TArray<UProfessionData*> All, Working;
    Fiefdom.GetProfessionsCallable(All, false, false, false);
    for (UProfessionData* Profession : All)
    {
        if (Profession->ProductionLocation.Get() == Here)
        {
            Working.Add(Profession);
        }
    }
    return Working;
}
} // namespace

TArray<UProfessionData*> AProductionLocation::GetMyProfessions()
{
    TArray<UProfessionData*> Found;
    // Only a list with entries counts as cached, so a location without professions is scanned
    // again on each call. Entries whose object is gone are skipped.
    if (!CachedProfessions.IsEmpty())
    {
        for (const TWeakObjectPtr<UProfessionData>& Entry : CachedProfessions)
        {
            if (UProfessionData* Profession = Entry.Get())
            {
                Found.Add(Profession);
            }
        }
        return Found;
    }
    if (AFiefdom* Fiefdom = OwnerFiefdom.Get(); IsLive(Fiefdom))
    {
        Found = ProfessionsWorkingAt(*Fiefdom, this);
        for (UProfessionData* Profession : Found)
        {
            CachedProfessions.Add(Profession);
        }
    }
    return Found;
}

bool AProductionLocation::GetResourceModifiers(TMap<UResourceData*, float>& OutModifiers) const
{
    OutModifiers.Empty();
    AFiefdom* Fiefdom = OwnerFiefdom.Get();
    if (!IsLive(Fiefdom))
    {
        return false;
    }
    for (const UProfessionData* Profession : ProfessionsWorkingAt(*Fiefdom, this))
    {
        TArray<UResourceData*> Produced;
        Profession->GetAllProducedResources(Produced);
        for (UResourceData* Resource : Produced)
        {
            // The multiplier depends on fiefdom and resource alone, so two professions with the
            // same product share one entry.
            OutModifiers.Add(Resource, Fiefdom->Modifiers.GetResourceMultiplier(Resource));
        }
    }
    return !OutModifiers.IsEmpty();
}

bool AProductionLocation::IsBurning()
{
    for (const UProfessionData* Profession : GetMyProfessions())
    {
        // One profession is enough, and the bound is included: -0.5 burns, -0.4 does not.
        if (Profession->Modifiers.GetMultiplier(EModifierEffectType::ProductionMultiplier) <= -0.5f)
        {
            return true;
        }
    }
    return false;
}

// --- The king's node -------------------------------------------------------------------------

void AKingNode::OnRestored()
{
    Super::OnRestored();
    // A family that is already valid is kept, so restoring does not create another one over it.
    if (OwnerFamilyBase.IsValid())
    {
        return;
    }
    UWorld* World = GetWorld();
    auto* Controller = World ? Cast<AStrategyPlayerController>(World->GetFirstPlayerController()) : nullptr;
    if (UTessaron_GameInstance* Instance = GetOwningGameInstance(); Instance && Controller)
    {
        OwnerFamilyBase = Instance->CreateFamilyOfType(Controller, EFamilyType::Emperor);
    }
}
