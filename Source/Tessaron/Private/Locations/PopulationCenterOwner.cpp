/*
 * Moves population centers between families and keeps everything that depends on the owner in
 * step. Setting an owner resolves the family object, vacates the profession slots and updates the
 * caches of the old and new family; a fiefdom wraps its own seat cache around that. Swapping two
 * centers builds on this, then exchanges feudal level, overlord and vassals. Family links are
 * stored on both sides, so they are collected first, cut for both families and only then rebuilt.
 * Production locations copy their family from the fiefdom, so they are claimed again after the
 * owners have changed.
 */
#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/MapManager.h"
#include "Strategy/StrategyPlayerController.h"

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

// Returns a separate list, so callers can change Family.Vassals while walking the result. Stale
// entries are skipped and duplicates collapse into one.
TArray<UFamilyBase*> LiveVassals(const UFamilyBase& Family)
{
    TArray<UFamilyBase*> Out;
    for (const TWeakObjectPtr<UFamilyBase>& Vassal : Family.Vassals)
    {
        if (UFamilyBase* Live = Vassal.Get(); IsLive(Live))
        {
            Out.AddUnique(Live);
        }
    }
    return Out;
}

// The family leaves its overlord and its vassals: the links on both sides go.
void Detach(UFamilyBase& Family)
{
    if (UFamilyBase* Overlord = Family.Overlord.Get())
    {
        Overlord->RemoveVassal(&Family);
    }
    // Cleared only after the overlord has dropped this family, because the pointer to it is lost
    // here.
    Family.SetOverlord(nullptr);
    for (UFamilyBase* Vassal : LiveVassals(Family))
    {
        Family.RemoveVassal(Vassal);
        // A vassal that already follows someone else keeps that overlord.
        if (Vassal->Overlord.Get() == &Family)
        {
            Vassal->SetOverlord(nullptr);
        }
    }
    Family.Vassals.Empty();
}

// Writes both ends of each link and skips a link from the family to itself. Entries of Vassals
// must not be null, which LiveVassals ensures.
void Attach(UFamilyBase& Family, UFamilyBase* Overlord, const TArray<UFamilyBase*>& Vassals)
{
    if (Overlord && Overlord != &Family)
    {
        Family.SetOverlord(Overlord);
        Overlord->AddVassal(&Family);
    }
    for (UFamilyBase* Vassal : Vassals)
    {
        if (Vassal != &Family)
        {
            Family.AddVassal(Vassal);
            Vassal->SetOverlord(&Family);
        }
    }
}

void TeleportMembers(const UFamilyBase* Family, APopulationCenter* To)
{
    TArray<UCharacterBase*> Members;
    if (!Family || !Family->GetFamilyMembers(Members))
    {
        return;
    }
    for (UCharacterBase* Member : Members)
    {
        // The dead, the delegated and those already on the road stay where they are.
        if (IsLive(Member) && !Member->Dead && !Member->Delegation.IsValid() && !Member->IsTravelling())
        {
            Member->StartTravelling(To, true);
        }
    }
}
} // namespace

void APopulationCenter::SetOwnerFamily(UFamilyData* InFamily)
{
    if (InFamily != OwnerFamily)
    {
        const bool WasPlayer = IsPlayer;
        if (UFamilyBase* Old = OwnerFamilyBase.Get())
        {
            // The old family has to be told before OwnerFamilyBase is overwritten below.
            Old->ClearCachedPopulationCenter(this);
        }
        OwnerFamily = InFamily;
        UTessaron_GameInstance* Instance = GetOwningGameInstance();
        // Without a controller no family can be made; one already registered still counts.
        AInputController* Maker = StrategyController.Get();
        OwnerFamilyBase = !InFamily || !Instance ? nullptr : Maker ? Instance->CreateFamily(Maker, InFamily) : Instance->FindFamily(InFamily);
        // Slots are vacated on each real change of owner, so nobody placed under the former family
        // stays in them.
        for (UProfessionData* Slot : Buildings)
        {
            if (IsLive(Slot))
            {
                Slot->RemoveCharacter();
            }
        }
        if (UFamilyBase* New = OwnerFamilyBase.Get())
        {
            New->SetCachedPopulationCenter(this);
            // Members nowhere on the map yet live here from now on.
            TArray<UCharacterBase*> Members;
            New->GetFamilyMembers(Members);
            for (UCharacterBase* Member : Members)
            {
                if (IsLive(Member) && !Member->Dead && !Member->CurrentNode.Get())
                {
                    Member->ChangeCurrentNode(this);
                }
            }
            for (bool& Dirty : New->DirtyPrices)
            {
                Dirty = true;
            }
        }
        auto* Controller = Cast<AStrategyPlayerController>(StrategyController.Get());
        const UFamilyBase* PlayerFamily = Controller ? Controller->GetPlayerFamilyBase() : nullptr;
        // Requires family data on both sides, so a center without an owner never counts as the
        // player's.
        IsPlayer = OwnerFamily && PlayerFamily && PlayerFamily->FamilyData == OwnerFamily;
        if (IsPlayer != WasPlayer && Controller)
        {
            Controller->UpdateCachedPlayerFiefdom();
        }
        RequestDeferredWork(ELocationFlags::UpdateWidget);
    }
    OnValuesChanged();
}

void AFiefdom::SetOwnerFamily(UFamilyData* InFamily)
{
    // The seat cache is cleared before the base call replaces OwnerFamilyBase, and set again
    // afterwards from the new value.
    if (UFamilyBase* Old = OwnerFamilyBase.Get())
    {
        Old->ClearCachedFiefdom(this);
    }
    Super::SetOwnerFamily(InFamily);
    if (UFamilyBase* New = OwnerFamilyBase.Get())
    {
        New->SetCachedFiefdom(this);
        // Members are at home only once the family knows its seat: one of them may stand in
        // for the head now.
        New->RefreshRegent();
        if (UTessaron_GameInstance* Instance = GetOwningGameInstance())
        {
            Instance->DistributeDukeColors();
        }
    }
}

bool APopulationCenter::ChangeOwnerFamilyWith(APopulationCenter* InPopulationCenter, bool TeleportCharacters)
{
    if (!IsLive(InPopulationCenter) || InPopulationCenter->IsPendingKillPending() || InPopulationCenter == this)
    {
        return false;
    }
    // Both families are held here because the first SetOwnerFamily below already replaces this
    // center's owner.
    UFamilyBase* A = OwnerFamilyBase.Get();
    UFamilyBase* B = InPopulationCenter->OwnerFamilyBase.Get();
    if (!A || !B)
    {
        return false;
    }
    SetOwnerFamily(B->FamilyData);
    InPopulationCenter->SetOwnerFamily(A->FamilyData);
    if (A != B)
    {
        const EFeudalLevel LevelOfB = B->FeudalLevel;
        B->SetFeudalLevel(A->FeudalLevel);
        A->SetFeudalLevel(LevelOfB);
        // Taken before Detach empties the lists. The partner is left out of both, since a direct
        // link between the two is put back reversed below.
        TArray<UFamilyBase*> VassalsForB = LiveVassals(*A);
        TArray<UFamilyBase*> VassalsForA = LiveVassals(*B);
        VassalsForB.Remove(B);
        VassalsForA.Remove(A);
        // Each takes the other's place; a direct pair keeps its link, reversed.
        UFamilyBase* OverlordForA = B->Overlord.Get();
        UFamilyBase* OverlordForB = A->Overlord.Get();
        // Example: X is over A, A over B, B over Y. B then gets overlord X and vassal A, while A
        // gets overlord B and vassal Y.
        if (OverlordForA == A)
        {
            OverlordForA = B;
            VassalsForB.Add(A);
        }
        else if (OverlordForB == B)
        {
            OverlordForB = A;
            VassalsForA.Add(B);
        }
        // Both families are detached before either is attached; otherwise the second Detach could
        // cut links just made.
        Detach(*A);
        Detach(*B);
        Attach(*B, OverlordForB, VassalsForB);
        Attach(*A, OverlordForA, VassalsForA);
    }
    ClaimProductionLocations(false);
    InPopulationCenter->ClaimProductionLocations(true);
    if (TeleportCharacters)
    {
        TeleportMembers(B, this);
        TeleportMembers(A, InPopulationCenter);
    }
    if (AMapManager* Map = MapManager.Get())
    {
        Map->OnZoomLevelChanged(Map->PreviousZoomLevel);
    }
    if (auto* Controller = Cast<AStrategyPlayerController>(StrategyController.Get()))
    {
        Controller->UpdateStateWidget();
    }
    return true;
}

void APopulationCenter::ClaimProductionLocations(bool OnlyUnlocked)
{
    auto* Fiefdom = Cast<AFiefdom>(this);
    if (!Fiefdom)
    {
        return;
    }
    TArray<UProfessionData*> Slots;
    GetProfessionsCallable(Slots, OnlyUnlocked, false, false);
    for (const UProfessionData* Slot : Slots)
    {
        if (AProductionLocation* Place = Slot ? Slot->ProductionLocation.Get() : nullptr; IsLive(Place))
        {
            // Forced because the fiefdom is often the same one and only its family changed;
            // unforced, the early return in SetOwnerFiefdom would leave the old family in place.
            Place->SetOwnerFiefdom(Fiefdom, true);
        }
    }
}

void AProductionLocation::SetOwnerFiefdom(TSoftObjectPtr<AFiefdom> InFiefdom, bool InForce)
{
    if (InFiefdom == OwnerFiefdom && !InForce)
    {
        return;
    }
    OwnerFiefdom = InFiefdom;
    // The list was gathered from the previous fiefdom, so GetMyProfessions has to build it anew.
    CachedProfessions.Empty();
    AFiefdom* Fiefdom = InFiefdom.Get();
    if (IsLive(Fiefdom))
    {
        Fiefdom->AddProductionLocationToLocation(this);
    }
    OwnerFamilyBase = IsLive(Fiefdom) ? Fiefdom->OwnerFamilyBase : nullptr;
    OnValuesChanged();
}

void ALocationBase::AddProductionLocationToLocation(AProductionLocation* InProductionLocation)
{
    if (!IsLive(InProductionLocation))
    {
        return;
    }
    for (UProfessionData* Slot : Buildings)
    {
        // Compares the exact class, so a slot of a derived class needs its own entry. Each
        // matching slot is unlocked, not just the first.
        if (IsLive(Slot) && InProductionLocation->ManagerProfessionClasses.Contains(Slot->GetClass()))
        {
            Slot->UnlockProductionLocation(InProductionLocation);
        }
    }
}
