/*
 * Moves the caravans of the strategy map as time passes and keeps the actors that show them, along
 * with decorative fake caravans, in line with what the player may see. A clock tick enters
 * UpdateVisualizers, which advances the fakes, queues the distance real caravans have earned and
 * lets UpdatePendingMoves spend it unless an event is active. Actors for real caravans come from
 * GetVisualizerFor, which prefers a stored spare to a new spawn. CheckUpdateVisibility runs apart
 * from this: it marks provinces as seen, and real and fake caravans are shown or hidden by that
 * mark.
 */
#include "Characters/CharacterBase.h"
#include "DisplayDevice.h"
#include "EENM_EventManager.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "Map/CaravanVisualizer.h"
#include "Map/MapManager.h"
#include "Map/NodeBase.h"
#include "Map/Province.h"
#include "Strategy/StrategyPawn.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"
#include "Widgets/LocationWidget.h"
#include "World.h"

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object);
}

// How far a fake caravan goes before its province is looked up again: about four in-game hours
// on the road, so it shows or hides at a border a moment late, which nobody follows.
constexpr float FakeProvinceRetestDistance = 1000.f;
} // namespace

void AMapManager::OnTimerChanged(float DeltaTime)
{
    UpdateVisualizers(DeltaTime, DeltaTime);
}

// Runs the whole update with no time passed: nobody earns new distance, but held-back moves are
// tried, dead entries dropped and idle profession caravans dealt with.
void AMapManager::CheckUpdateCaravans()
{
    UpdateVisualizers(0.f, 0.f);
}

// Keeps the low 15 bits of the draw, 0 to 32767, and scales them to 0 to 1 with both ends
// possible. Since 1 can come out, a caller that turns the result into an index has to clamp it.
float AMapManager::FakeRandom() const
{
    return static_cast<float>(DrawRandom() & 0x7FFF) * (1.f / 32767.f);
}

// Hours scales travel, while DeltaTime only shortens the pause of hidden fakes. Moves held back
// earlier are tried first, then new distance is added and tried, and only then are dead entries
// and idle caravans handled.
void AMapManager::UpdateVisualizers(float DeltaTime, float Hours)
{
    UpdatePendingMoves();

    // SpawnFakeVisualizer adds the actor to the list itself, which is what ends this loop. Without
    // the break on failure it would never end when no actor can be made.
    while (FakeCaravanVisualizers.Num() < FakeVisualizerCount)
    {
        ACaravanVisualizer* Fake = SpawnFakeVisualizer();
        if (!Fake)
        {
            break;
        }
        Fake->SetActorHiddenInGame(true);
        // Spreads the first departures: with a minimum of 5 and a maximum of 15, a draw of 0.5
        // gives a pause of 10.
        Fake->Fake_WaitTime = FakeWaitTimeMin + (FakeWaitTimeMax - FakeWaitTimeMin) * FakeRandom();
    }
    // Goes backwards so that RemoveAt does not shift entries still to be visited. A fake dropped
    // here is replaced by the loop above on the next update.
    for (int32 Index = FakeCaravanVisualizers.Num() - 1; Index >= 0; --Index)
    {
        if (ACaravanVisualizer* Fake = FakeCaravanVisualizers[Index].Get(); IsLive(Fake))
        {
            UpdateFakeVisualizer(Fake, DeltaTime, MoveSpeedNormal * Hours);
        }
        else
        {
            FakeCaravanVisualizers.RemoveAt(Index);
        }
    }

    // A copy keeps the indexes steady even if Destroy leads to code that edits CaravanVisualizers.
    const TArray<TWeakObjectPtr<ACaravanVisualizer>> InUse = CaravanVisualizers;
    for (int32 Index = InUse.Num() - 1; Index >= 0; --Index)
    {
        ACaravanVisualizer* Shown = InUse[Index].Get();
        if (!IsLive(Shown))
        {
            continue;
        }
        UCaravanBase* Caravan = Shown->Caravan.Get();
        if (!IsLive(Caravan))
        {
            Shown->Destroy();
            continue;
        }
        // The caravan sits in the queue once, even when an earlier move is still held back. Its
        // distance is added, not set: from 0 and at speed 100, two blocked updates of half an hour
        // leave 100 to travel.
        PendingMove_Caravans.AddUnique(Caravan);
        if (!Caravan->HasPausedCharacters())
        {
            Caravan->PendingMoveSpeed += Caravan->GetMoveSpeed() * Hours;
        }
    }

    UpdatePendingMoves();

    for (int32 Index = CaravanVisualizers.Num() - 1; Index >= 0; --Index)
    {
        const ACaravanVisualizer* Shown = CaravanVisualizers[Index].Get();
        if (!IsLive(Shown) || !IsLive(Shown->Caravan.Get()))
        {
            CaravanVisualizers.RemoveAt(Index);
        }
    }

    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (!Instance)
    {
        return;
    }
    // Destroy may change the real list, so the loop runs over a copy and checks that each caravan
    // is still listed before using it further.
    const TArray<UCaravanBase*> Caravans = Instance->Caravans;
    for (int32 Index = Caravans.Num() - 1; Index >= 0; --Index)
    {
        UCaravanBase* Caravan = Caravans[Index];
        if (!IsLive(Caravan) || !Instance->Caravans.Contains(Caravan) || !Caravan->Path.IsEmpty() || Caravan->Delegation.IsValid() ||
            Caravan->HasCharacters() || Caravan->CaravanType != ECaravanType::Profession)
        {
            continue;
        }
        // GetHome returns null for a family with no live fiefdom that is not the emperor's. The
        // caravan then has nowhere to deliver and is destroyed.
        ALocationBase* Home = Caravan->Family.IsValid() ? Caravan->Family->GetHome() : nullptr;
        if (!Home)
        {
            Caravan->Destroy();
        }
        else if (Caravan->CurrentNode.Get() == Home)
        {
            Caravan->MoveResourcesToLocation(Home);
            // Handing over the resources may already have taken the caravan off the list, so
            // Destroy is called only while it is still there.
            if (Instance->Caravans.Contains(Caravan))
            {
                Caravan->Destroy();
            }
        }
        else if (Caravan->Resources.IsEmpty())
        {
            Caravan->Destroy();
        }
        else if (Caravan->StartTravellingToNode(Home))
        {
            // The old target is dropped only once the trip home has begun. If it cannot begin, the
            // caravan stays idle and is tried again on the next update.
            Caravan->SetTargetCaravan(nullptr);
        }
    }
    for (UCaravanBase* Caravan : TArray<UCaravanBase*>(Instance->Caravans))
    {
        if (IsLive(Caravan))
        {
            Caravan->UpdateVisualizer();
        }
    }
}

// Spends the queued distance from the last entry to the first. True means the queue was worked
// through; false means an active event stopped it, there is no event manager, or a call is already
// under way.
bool AMapManager::UpdatePendingMoves()
{
    const AEENM_EventManager* Events = EventManager.Get();
    if (!Events || PendingMovesRunning)
    {
        return false;
    }
    // Should MoveCaravan lead back here, the flag makes the nested call return at once instead of
    // working on the same queue.
    PendingMovesRunning = true;
    bool Finished = true;
    for (int32 Index = PendingMove_Caravans.Num() - 1; Index >= 0; --Index)
    {
        UCaravanBase* Caravan = PendingMove_Caravans.IsValidIndex(Index) ? PendingMove_Caravans[Index].Get() : nullptr;
        if (IsLive(Caravan) && Caravan->PlayerController.IsValid())
        {
            // Asked before each move, so an event raised by one caravan holds back the next. That
            // caravan and those at lower indexes stay queued with their distance.
            if (Events->HasActiveEvents())
            {
                Finished = false;
                break;
            }
            Caravan->MoveCaravan(Caravan->PendingMoveSpeed);
        }
        if (PendingMove_Caravans.IsValidIndex(Index))
        {
            PendingMove_Caravans.RemoveAt(Index);
        }
        // MoveCaravan may shorten the queue. If Index was 5 and only 2 entries are left, it
        // becomes 2, and the loop's decrement then lands on 1, the last valid entry.
        Index = FMath::Min(Index, PendingMove_Caravans.Num());
    }
    PendingMove_Caravans.Shrink();
    PendingMovesRunning = false;
    return Finished;
}

void AMapManager::CheckUpdateVisibility()
{
    if (!ShouldUpdateVisibility)
    {
        return;
    }
    // Each request is served once. Provinces are marked before the caravans are looked at, because
    // the caravans read SeenByPlayer.
    ShouldUpdateVisibility = false;
    AStrategyPlayerController* Controller = PlayerController.Get();
    UFamilyBase* Player = Controller ? Controller->GetPlayerFamilyBase() : nullptr;
    TArray<UCharacterBase*> Members;
    if (Player)
    {
        Player->GetFamilyMembers(Members);
    }
    const ATessaron_GameState* State = Tessaron_GameState.Get();
    const ATessaron_StateBase* Current = State ? State->GetCurrentTessaronState(false) : nullptr;
    const bool SeeAll = IsLive(Current) && Current->ShowAllProvincesSeen;
    for (const TWeakObjectPtr<AProvince>& Entry : CachedProvinces)
    {
        AProvince* Province = Entry.Get();
        if (!Province)
        {
            continue;
        }
        UFamilyBase* Owner = Province->Fiefdom.IsValid() ? Province->Fiefdom->OwnerFamilyBase.Get() : nullptr;
        bool Seen = SeeAll || ProvinceVisibilityCheat;
        // Ties to the owner of the province's fiefdom reveal it. With no player family, this test
        // and the one for members both fail, and only the two overrides above can show a province.
        if (!Seen && Owner && Player)
        {
            Seen = Owner == Player || Player->GetIntrigue(Owner) > 0 || Player->Alliances.Contains(Owner) || Player->IsAlly(Owner);
        }
        for (int32 Index = 0; !Seen && Index < Members.Num(); ++Index)
        {
            Seen = Members[Index] && Members[Index]->CurrentProvince.Get() == Province;
        }
        Province->SeenByPlayer = Seen;
        Province->SetActorTickEnabled(true);
    }
    if (!GameInstance.IsValid())
    {
        return;
    }
    const TArray<UCaravanBase*> Caravans = GameInstance->Caravans;
    for (int32 Index = Caravans.Num() - 1; Index >= 0; --Index)
    {
        UCaravanBase* Caravan = Caravans[Index];
        if (!IsLive(Caravan))
        {
            continue;
        }
        const AProvince* Province = Caravan->CurrentProvince.Get();
        // The player's own caravans show everywhere, even without a known province. Others follow
        // the mark just set on theirs.
        const bool Visible = Caravan->IsPlayerCaravan() || (IsLive(Province) && Province->SeenByPlayer);
        // Actors are touched only when visibility flips. The flag is kept up to date even for a
        // caravan that has no visualizer yet.
        if (Visible == Caravan->VisibleToPlayer)
        {
            continue;
        }
        Caravan->VisibleToPlayer = Visible;
        if (ACaravanVisualizer* Shown = Caravan->Visualizer.Get())
        {
            Shown->SetActorHiddenInGame(!Visible);
            Shown->SetActorTickEnabled(true);
        }
    }
}

// --- Visualizers ---------------------------------------------------------------------------

TSubclassOf<ACaravanVisualizer> AMapManager::GetCaravanVisualizerClass(UFamilyBase* Family) const
{
    return IsLive(Family) ? Family->GetCaravanVisualizerClass() : nullptr;
}

// Tries three sources in order: the live actor the caravan already has, a stored spare, a new
// spawn. Returns null for a dead caravan, a family without a visualizer class, a missing world or
// a failed spawn.
ACaravanVisualizer* AMapManager::GetVisualizerFor(UCaravanBase* Caravan)
{
    if (!IsLive(Caravan))
    {
        return nullptr;
    }
    if (ACaravanVisualizer* Shown = Caravan->Visualizer.Get(); IsLive(Shown))
    {
        return Shown;
    }
    UClass* Class = GetCaravanVisualizerClass(Caravan->Family.Get());
    if (!Class || !GetWorld())
    {
        return nullptr;
    }
    ACaravanVisualizer* Shown = TakeStoredVisualizer(Class);
    if (!Shown)
    {
        Shown = Cast<ACaravanVisualizer>(GetWorld()->SpawnActor(Class, static_cast<const FTransform*>(nullptr), FActorSpawnParameters()));
    }
    if (!Shown)
    {
        return nullptr;
    }
    Shown->SetActorEnableCollision(false);
    // Spares pass through here too, since they may still be set up for another caravan or, when
    // made by SpawnCaravanVisualizer, not set up at all.
    Shown->Initialize(Caravan, this, MapWidgetScale);
    CaravanVisualizers.Add(Shown);
    return Shown;
}

ACaravanVisualizer* AMapManager::TakeStoredVisualizer(UClass* Class)
{
    for (int32 Index = StoredCaravanVisualizers.Num() - 1; Index >= 0; --Index)
    {
        ACaravanVisualizer* Stored = StoredCaravanVisualizers[Index].Get();
        if (!IsLive(Stored))
        {
            StoredCaravanVisualizers.RemoveAt(Index);
            continue;
        }
        // Only the exact class fits, so a spare of a subclass stays in the store. The match is
        // taken off the list before it is returned.
        if (Stored->GetClass() == Class)
        {
            Stored->SetActorHiddenInGame(false);
            Stored->SetActorTickEnabled(true);
            StoredCaravanVisualizers.RemoveAt(Index);
            return Stored;
        }
    }
    return nullptr;
}

// Hides the actor and keeps it for reuse. It stays in CaravanVisualizers until RemoveVisualizer or
// the cleanup in UpdateVisualizers takes it out.
void AMapManager::StoreVisualizer(ACaravanVisualizer* Visualizer)
{
    if (!IsLive(Visualizer))
    {
        return;
    }
    Visualizer->SetActorHiddenInGame(true);
    StoredCaravanVisualizers.Add(Visualizer);
}

void AMapManager::RemoveVisualizer(ACaravanVisualizer* Visualizer)
{
    // Get(true) also yields an object already marked for destruction, so a visualizer can be taken
    // off the list while it is being destroyed.
    CaravanVisualizers.RemoveAll([Visualizer](const TWeakObjectPtr<ACaravanVisualizer>& Entry) { return Entry.Get(true) == Visualizer; });
}

// Fills the store ahead of need: a later GetVisualizerFor for a family with the same class can
// take this spare instead of spawning.
void AMapManager::SpawnCaravanVisualizer(UFamilyBase* Family)
{
    UClass* Class = GetCaravanVisualizerClass(Family);
    if (!Class || !GetWorld())
    {
        return;
    }
    if (auto* Spare = Cast<ACaravanVisualizer>(GetWorld()->SpawnActor(Class, static_cast<const FTransform*>(nullptr), FActorSpawnParameters())))
    {
        Spare->SetActorEnableCollision(false);
        StoreVisualizer(Spare);
    }
}

// Stored spares are not touched; they get MapWidgetScale through Initialize when they are taken.
void AMapManager::UpdateVisualizersScale(float Scale)
{
    for (const TWeakObjectPtr<ACaravanVisualizer>& Shown : CaravanVisualizers)
    {
        if (Shown.IsValid())
        {
            Shown->SetWidgetScale(Scale);
        }
    }
    FWidgetTransform Transform;
    Transform.Scale = FVector2D(Scale, Scale);
    for (const TWeakObjectPtr<ALocationBase>& Entry : CachedLocations)
    {
        if (ALocationBase* Location = Entry.Get(); Location && Location->LocationWidget)
        {
            Location->LocationWidget->SetRenderTransform(Transform);
        }
    }
}

// --- Fake caravans -------------------------------------------------------------------------

ACaravanVisualizer* AMapManager::SpawnFakeVisualizer()
{
    // The class is loaded synchronously and kept only after it has proved to be a visualizer
    // class, so later calls skip the load.
    if (!LoadedFakeCaravanVisualizerClass || !LoadedFakeCaravanVisualizerClass->IsChildOf(ACaravanVisualizer::StaticClass()))
    {
        UClass* Loaded = FakeCaravanVisualizerClass.IsNull() ? nullptr : FakeCaravanVisualizerClass.LoadSynchronous();
        if (!Loaded || !Loaded->IsChildOf(ACaravanVisualizer::StaticClass()))
        {
            return nullptr;
        }
        LoadedFakeCaravanVisualizerClass = Loaded;
    }
    if (!GetWorld())
    {
        return nullptr;
    }
    auto* Fake = Cast<ACaravanVisualizer>(
        GetWorld()->SpawnActor(LoadedFakeCaravanVisualizerClass, static_cast<const FTransform*>(nullptr), FActorSpawnParameters()));
    if (!Fake)
    {
        return nullptr;
    }
    Fake->SetActorEnableCollision(false);
    Fake->SetFakeMesh(false);
    Fake->Initialize(nullptr, this, MapWidgetScale);
    FakeCaravanVisualizers.Add(Fake);
    return Fake;
}

// Takes one fake through its cycle: hidden and waiting, travelling a route, then hidden again with
// a new pause.
void AMapManager::UpdateFakeVisualizer(ACaravanVisualizer* Visualizer, float DeltaTime, float MoveDistance)
{
    if (Visualizer->Fake_Hidden)
    {
        // The pause ends in the update that would bring it to 0 or below. With 0.2 left and a
        // DeltaTime of 0.5 the fake sets out now and still travels the full MoveDistance.
        if (Visualizer->Fake_WaitTime - DeltaTime > 0.f)
        {
            Visualizer->Fake_WaitTime -= DeltaTime;
            return;
        }
        ALocationBase* Start = GetFakeCaravanStart();
        ALocationBase* Goal = Start ? GetFakeCaravanGoal(Start) : nullptr;
        TArray<ANodeBase*> Route;
        float Length = 0.f;
        // Without a goal or a route the fake stays hidden and its pause is left as it was, so a
        // later update tries again with new draws.
        if (!Goal || !Start->FindPathTo(Goal, Route, Length, true) || Route.IsEmpty())
        {
            return;
        }
        Visualizer->Fake_Hidden = false;
        Visualizer->SetActorLocation(Start->GetActorLocation());
        Visualizer->Fake_Path.Reset();
        for (ANodeBase* Node : Route)
        {
            Visualizer->Fake_Path.Add(Node);
        }
        Visualizer->SetFakeCurrentNode(Start);
        Visualizer->SetFakeMesh(Start->IsLinkToWater(Route[0]));
    }
    bool Finished = !Visualizer->Fake_CurrentNode.IsValid() || Visualizer->Fake_Path.IsEmpty();
    while (!Finished && MoveDistance > 0.f)
    {
        ANodeBase* Next = Visualizer->Fake_Path[0].Get();
        ANodeBase* Current = Visualizer->Fake_CurrentNode.Get();
        if (!Next || !Current)
        {
            Finished = true;
            break;
        }
        const float Length = Current->GetDistanceToNode(Next);
        // Reach is measured from the current node. With 80 covered and 50 to go it is 130: on a
        // link of 200 the fake stops at 130, on one of 100 it passes the node and carries 30 on to
        // the next link.
        const float Reach = MoveDistance + Visualizer->Fake_CurrentDistance;
        if (Length > Reach)
        {
            Visualizer->Fake_CurrentDistance = Reach;
            break;
        }
        // The lines below read Fake_Path[0] as the node after Next, and the next round adds
        // Fake_CurrentDistance again. They count on this call to take the reached node off the
        // path and start the distance anew.
        Visualizer->SetFakeCurrentNode(Next);
        ANodeBase* After = Visualizer->Fake_Path.IsEmpty() ? nullptr : Visualizer->Fake_Path[0].Get();
        Visualizer->SetFakeMesh(After && Next->IsLinkToWater(After));
        Finished = Visualizer->Fake_Path.IsEmpty();
        MoveDistance = Reach - Length;
    }
    if (!Finished)
    {
        PlaceOnLink(Visualizer, Visualizer->Fake_CurrentNode.Get(), Visualizer->Fake_Path[0].Get(), Visualizer->Fake_CurrentDistance);
        const FVector Position = Visualizer->GetActorLocation();
        // Compares with the place of the last lookup, not of the last update, so small steps add
        // up. An offset of 600 by 800 is exactly 1000 and still keeps the old province.
        if (!Visualizer->Fake_ProvinceKnown || FVector::DistSquared2D(Position, Visualizer->Fake_ProvinceFoundAt) > FMath::Square(FakeProvinceRetestDistance))
        {
            Visualizer->Fake_Province = GetProvinceForVector(Position);
            Visualizer->Fake_ProvinceFoundAt = Position;
            Visualizer->Fake_ProvinceKnown = true;
        }
        const AProvince* Province = Visualizer->Fake_Province.Get();
        Visualizer->SetActorHiddenInGame(!(Province && Province->SeenByPlayer));
        return;
    }
    // Reached on arrival, and also when a node of the route no longer exists.
    if (const ANodeBase* Node = Visualizer->Fake_CurrentNode.Get())
    {
        Visualizer->SetActorLocation(Node->GetActorLocation());
    }
    Visualizer->SetActorHiddenInGame(true);
    Visualizer->Fake_Hidden = true;
    // The next journey may start far away, so its first step has to look up the province again.
    Visualizer->Fake_ProvinceKnown = false;
    Visualizer->Fake_WaitTime = FakeRandom() * (FakeWaitTimeMax - FakeWaitTimeMin) + FakeWaitTimeMin;
}

TArray<AFiefdom*> AMapManager::GetFakeCandidateFiefdoms(const ALocationBase* Leave) const
{
    TArray<AFiefdom*> Listed;
    const AStrategyPlayerController* Controller = PlayerController.Get();
    if (!Controller)
    {
        return Listed;
    }
    const FIntPoint Viewport = FDisplayDevice::Get().GetViewportSize();
    for (const TWeakObjectPtr<AFiefdom>& Entry : CachedFiefdoms)
    {
        AFiefdom* Fiefdom = Entry.Get();
        FVector2D Screen;
        if (Fiefdom && Fiefdom != Leave && Controller->ProjectWorldLocationToScreen(Fiefdom->GetActorLocation(), Screen) && Screen.X >= 0.f &&
            Screen.Y >= 0.f && Screen.X <= Viewport.X && Screen.Y <= Viewport.Y)
        {
            Listed.Add(Fiefdom);
        }
    }
    const AStrategyPawn* Pawn = Controller->StrategyPawn.Get();
    if (!Pawn)
    {
        // Nearest to nobody: without a pawn only what is on screen counts.
        return Listed;
    }
    const FVector PawnLocation = Pawn->GetActorLocation();
    // Ten is a floor, not a cap: 14 fiefdoms on screen stay 14, while 3 are joined by the 7
    // nearest others, or by fewer if the map has no more.
    while (Listed.Num() < 10)
    {
        AFiefdom* Nearest = nullptr;
        double NearestDistance = 0.0;
        for (const TWeakObjectPtr<AFiefdom>& Entry : CachedFiefdoms)
        {
            AFiefdom* Fiefdom = Entry.Get();
            if (!Fiefdom || Fiefdom == Leave || Listed.Contains(Fiefdom))
            {
                continue;
            }
            const FVector Offset = Fiefdom->GetActorLocation() - PawnLocation;
            // Squared distance is enough to find the smallest, and height is left out.
            const double Distance = static_cast<double>(Offset.X) * Offset.X + static_cast<double>(Offset.Y) * Offset.Y;
            if (!Nearest || Distance < NearestDistance)
            {
                Nearest = Fiefdom;
                NearestDistance = Distance;
            }
        }
        if (!Nearest)
        {
            break;
        }
        Listed.Add(Nearest);
    }
    return Listed;
}

ALocationBase* AMapManager::GetFakeCaravanStart() const
{
    // Production locations join the candidates once the professions know their places.
    const TArray<AFiefdom*> Candidates = GetFakeCandidateFiefdoms(nullptr);
    if (Candidates.IsEmpty())
    {
        return nullptr;
    }
    // With 10 candidates a draw of 1 gives index 10, one past the end, and Min brings it back to
    // 9.
    return Candidates[FMath::Min(Candidates.Num() - 1, static_cast<int32>(FakeRandom() * Candidates.Num()))];
}

ALocationBase* AMapManager::GetFakeCaravanGoal(ALocationBase* Start) const
{
    // Passing Start leaves it out of the candidates, so a route does not end where it began.
    const TArray<AFiefdom*> Candidates = GetFakeCandidateFiefdoms(Start);
    if (Candidates.IsEmpty())
    {
        return nullptr;
    }
    return Candidates[FMath::Min(Candidates.Num() - 1, static_cast<int32>(FakeRandom() * Candidates.Num()))];
}

// --- Summary -------------------------------------------------------------------------------

double AMapManager::GetCampaignHours() const
{
    const ATessaron_GameState* State = Tessaron_GameState.Get();
    // Three total days of 24 hours with Hours at 5.5 give 77.5.
    return State ? static_cast<double>(State->GetTotalDays()) * State->HoursPerDay + State->Hours : 0.0;
}

void AMapManager::GetCaravanSummary(TArray<FString>& OutLines) const
{
    static const char* const Kinds[7] = {"none", "army", "delegation", "character", "resource", "profession", "taxes"};
    // Counted now from the live caravans, while the other columns come from the totals in
    // CaravanCounts.
    int32 Travelling[7] = {};
    if (const UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        for (const UCaravanBase* Caravan : Instance->Caravans)
        {
            if (IsLive(Caravan) && Caravan->IsTravelling())
            {
                ++Travelling[static_cast<int32>(Caravan->CaravanType) % 7];
            }
        }
    }
    FString Line = "caravans created/started/arrived/travelling/destroyed:";
    for (int32 Kind = 1; Kind < 7; ++Kind)
    {
        Line += FString::Printf(" %s %d/%d/%d/%d/%d%s", Kinds[Kind], CaravanCounts.Created[Kind], CaravanCounts.Started[Kind], CaravanCounts.Arrived[Kind],
                                Travelling[Kind], CaravanCounts.Destroyed[Kind], Kind < 6 ? "," : "");
    }
    OutLines.Add(Line);
    OutLines.Add(FString::Printf("caravan meetings: %d", CaravanCounts.Meetings));
    // At least 1, so the means below do not divide by zero before the first arrival; the printed
    // count is still the real one.
    const double Trips = FMath::Max(CaravanCounts.Trips, 1);
    OutLines.Add(FString::Printf("caravan trips: %d arrived, planned mean %.2f days (longest %.2f), actual mean %.2f days (longest %.2f)",
                                 CaravanCounts.Trips, CaravanCounts.PlannedDays / Trips, CaravanCounts.LongestPlannedDays,
                                 CaravanCounts.ActualDays / Trips, CaravanCounts.LongestActualDays));
    // The entries are weak pointers, so those whose actor is gone are not counted. Fakes are kept
    // in a list of their own and do not appear here.
    int32 InUse = 0;
    for (const TWeakObjectPtr<ACaravanVisualizer>& Shown : CaravanVisualizers)
    {
        InUse += Shown.IsValid() ? 1 : 0;
    }
    int32 Stored = 0;
    for (const TWeakObjectPtr<ACaravanVisualizer>& Spare : StoredCaravanVisualizers)
    {
        Stored += Spare.IsValid() ? 1 : 0;
    }
    OutLines.Add(FString::Printf("caravan visualizers: %d in use, %d stored", InUse, Stored));
}
