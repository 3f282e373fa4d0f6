/*
 * Builds the feudal ladder of a new game, from the viceroy through dukes and counts to the
 * remaining fiefdoms, and finds the home of a family. SetupFeudalHierarchy sorts the cached
 * fiefdoms by level, binds the dukes to the viceroy itself and leaves the two lower steps to
 * SetOverLords. That method grants preferred overlords first and shares out the rest by distance.
 * The bonds run between owner families, so a fiefdom without one takes no part.
 */
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameplayStatics.h"
#include "Locations/LocationBase.h"
#include "Map/MapManager.h"
#include "Strategy/StrategyPlayerController.h"

namespace
{
bool IsLive(const AActor* Actor)
{
    return IsValid(Actor) && !Actor->IsPendingKillPending();
}

UFamilyBase* OwnerOf(const AFiefdom* Fiefdom)
{
    UFamilyBase* Family = IsLive(Fiefdom) ? Fiefdom->OwnerFamilyBase.Get() : nullptr;
    return IsValid(Family) ? Family : nullptr;
}
} // namespace

void AMapManager::SetupFeudalHierarchy()
{
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (!Instance || Instance->LoadGame)
    {
        return;
    }
    TArray<AFiefdom*> List;
    for (const TWeakObjectPtr<AFiefdom>& Entry : CachedFiefdoms)
    {
        AFiefdom* Fiefdom = Entry.Get();
        if (!IsLive(Fiefdom))
        {
            continue;
        }
        if (UFamilyBase* Owner = OwnerOf(Fiefdom))
        {
            // A family with several fiefdoms ends this loop with the level of the last one listed.
            // The levels of the viceroy and the dukes are set again below.
            Owner->SetFeudalLevel(Fiefdom->FeudalLevel);
        }
        List.Add(Fiefdom);
    }

    UFamilyBase* Viceroy = nullptr;
    for (int32 Index = List.Num() - 1; Index >= 0; --Index)
    {
        if (List[Index]->FeudalLevel == EFeudalLevel::Viceroy)
        {
            // The search stops at the first match from the end. If that fiefdom has no owner
            // family, Viceroy stays null and the error below is recorded.
            Viceroy = OwnerOf(List[Index]);
            List.RemoveAt(Index);
            break;
        }
    }
    if (Viceroy)
    {
        Viceroy->SetFeudalLevel(EFeudalLevel::Viceroy);
    }
    else
    {
        // Content error: the dukes then start without an overlord, the rest is built as usual.
        Instance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Error, "The map has no fiefdom of a Viceroy with an owner family!");
    }

    TArray<AFiefdom*> Dukes;
    for (int32 Index = List.Num() - 1; Index >= 0; --Index)
    {
        AFiefdom* Fiefdom = List[Index];
        if (Fiefdom->FeudalLevel != EFeudalLevel::Duke)
        {
            continue;
        }
        if (UFamilyBase* Duke = OwnerOf(Fiefdom))
        {
            if (Viceroy)
            {
                Duke->SetOverlord(Viceroy);
                Viceroy->AddVassal(Duke);
            }
            Duke->SetFeudalLevel(EFeudalLevel::Duke);
        }
        Dukes.Add(Fiefdom);
        List.RemoveAt(Index);
    }
    TArray<AFiefdom*> Counts;
    for (int32 Index = List.Num() - 1; Index >= 0; --Index)
    {
        if (List[Index]->FeudalLevel == EFeudalLevel::Count)
        {
            Counts.Add(List[Index]);
            List.RemoveAt(Index);
        }
    }
    // This step has to come first: the next call looks at the overlords of the counts and at the
    // vassals those have, which are set here.
    SetOverLords(Dukes, Counts);
    TArray<AFiefdom*> Rest;
    for (int32 Index = List.Num() - 1; Index >= 0; --Index)
    {
        Rest.Add(List[Index]);
    }
    SetOverLords(Counts, Rest);
}

// Records the bond on both families. Neither is checked, so the caller must pass a fiefdom with an
// owner family and a valid overlord.
void AMapManager::PlaceUnder(AFiefdom* Vassal, UFamilyBase* OverlordFamily)
{
    UFamilyBase* Family = OwnerOf(Vassal);
    Family->SetOverlord(OverlordFamily);
    OverlordFamily->AddVassal(Family);
}

// Both lists are copies, so emptying them here leaves the caller's arrays whole. Counts depends on
// that: it is the lower list in one call and the upper list in the next.
void AMapManager::SetOverLords(TArray<AFiefdom*> InOverloards, TArray<AFiefdom*> InFiefdoms)
{
    // An overlord fiefdom without an owner family has nobody to serve, a vassal fiefdom without
    // one nobody to place: content may pass either, and both are left out.
    InOverloards.RemoveAll([](AFiefdom* Fiefdom) { return !OwnerOf(Fiefdom); });
    InFiefdoms.RemoveAll([](AFiefdom* Fiefdom) { return Fiefdom && !OwnerOf(Fiefdom); });
    if (InOverloards.Num() == 0 || InFiefdoms.Num() == 0)
    {
        return;
    }

    for (int32 Index = InFiefdoms.Num() - 1; Index >= 0; --Index)
    {
        AFiefdom* Vassal = InFiefdoms[Index];
        // A preference that matches no overlord, nor the family above one, leaves the fiefdom in
        // the list for the sharing by distance below.
        const UFamilyData* Preferred = Vassal ? Vassal->ServeUnderFamily : nullptr;
        if (!Preferred)
        {
            continue;
        }
        for (AFiefdom* Overlord : InOverloards)
        {
            UFamilyBase* OverlordFamily = OwnerOf(Overlord);
            if (OverlordFamily->FamilyData == Preferred)
            {
                PlaceUnder(Vassal, OverlordFamily);
                InFiefdoms.RemoveAt(Index);
                break;
            }
            // The family one level higher: its vassal with the fewest vassals of its own takes
            // the fiefdom, a random one among equals.
            UFamilyBase* Higher = OverlordFamily->Overlord.Get();
            if (!IsValid(Higher) || Higher->FamilyData != Preferred || Higher->Vassals.Num() == 0)
            {
                continue;
            }
            // If the live vassals of the higher family have 2, 0 and 0 vassals, Fewest becomes 0
            // and the draw is between the last two.
            int32 Fewest = std::numeric_limits<int32>::max();
            for (const TWeakObjectPtr<UFamilyBase>& Candidate : Higher->Vassals)
            {
                if (const UFamilyBase* Live = Candidate.Get())
                {
                    Fewest = FMath::Min(Fewest, Live->Vassals.Num());
                }
            }
            TArray<UFamilyBase*> Equal;
            for (const TWeakObjectPtr<UFamilyBase>& Candidate : Higher->Vassals)
            {
                if (UFamilyBase* Live = Candidate.Get(); Live && Live->Vassals.Num() == Fewest)
                {
                    Equal.Add(Live);
                }
            }
            if (Equal.Num() == 0)
            {
                continue;
            }
            PlaceUnder(Vassal, Equal[RandomIndex(Equal.Num())]);
            InFiefdoms.RemoveAt(Index);
            break;
        }
    }

    // Overlords take turns, each getting the fiefdom nearest to it. With 2 overlords and 5
    // fiefdoms, turns 0, 2 and 4 go to the first and 1 and 3 to the second.
    for (int32 Turn = 0; InFiefdoms.Num() > 0; ++Turn)
    {
        AFiefdom* Overlord = InOverloards[Turn % InOverloards.Num()];
        const int32 Nearest = GetClosestIndexByType(Overlord, InFiefdoms);
        if (Nearest == INDEX_NONE)
        {
            break;
        }
        PlaceUnder(InFiefdoms[Nearest], OwnerOf(Overlord));
        InFiefdoms.RemoveAt(Nearest);
    }
}

// A live fiefdom comes first. Only the emperor's family falls back to the king node, reached
// through the first player's controller and its map manager; if a link in that chain is missing,
// the result is null.
ALocationBase* UFamilyBase::GetHome() const
{
    AFiefdom* Home = Fiefdom.Get();
    if (IsLive(Home))
    {
        return Home;
    }
    if (!IsEmperor())
    {
        return nullptr;
    }
    auto* Controller = Cast<AStrategyPlayerController>(UGameplayStatics::GetPlayerController(this, 0));
    const AMapManager* Map = Controller ? Controller->MapManager.Get() : nullptr;
    AKingNode* King = Map ? Map->CachedKingNode.Get() : nullptr;
    return IsLive(King) ? King : nullptr;
}
