/*
 * Implements a node of the road network: its links, the paths it has found, the characters and
 * caravans at it, and the events and tags tied to it. Initialize has to come first, since
 * RefreshLinks drops unusable links and sets the distances that the path methods read. FindPathTo
 * and FindPathLength share one search and one cache kept on the node. AddCharacter tells the
 * listeners and then passes control to CheckTriggerNodeEvents, which may start an event.
 */
#include "Map/NodeBase.h"

#include "Characters/CharacterBase.h"
#include "EENM_EventBalancer.h"
#include "EENM_EventManager.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameplayStatics.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "Map/MapManager.h"
#include "Map/PathSearch.h"
#include "ProceduralMeshComponent.h"
#include "SceneComponent.h"
#include "SplineComponent.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "World.h"


namespace
{
// Water links count for about a third of their real length, which makes a path over water cheaper:
// a spline of 1000 weighs 350.
constexpr float WaterLengthFactor = 0.35f;

bool IsLive(const AActor* Actor)
{
    return IsValid(Actor) && !Actor->IsPendingKillPending();
}

// A character travels while its caravan is alive and still has a path.
bool IsOnTheRoad(const UCharacterBase* Character)
{
    const UCaravanBase* Caravan = Character->Caravan.Get();
    return IsValid(Caravan) && Caravan->Path.Num() > 0;
}

// A live caravan that stands at another node, or has left this one.
bool StandsElsewhere(const UCaravanBase* Caravan, const ANodeBase* Node)
{
    return IsValid(Caravan) && (Caravan->CurrentNode.Get() != Node || Caravan->DistanceTravelled > 0.f);
}
} // namespace

ANodeBase::ANodeBase()
{
    NodeParent = CreateDefaultSubobject<USceneComponent>(TEXT("NodeParent"));
    SetRootComponent(NodeParent);
    ProceduralMesh = CreateDefaultSubobject<UProceduralMeshComponent>(TEXT("ProceduralMesh"));
    ProceduralMesh->SetupAttachment(NodeParent);
}

void ANodeBase::Initialize(AMapManager* InMapManager)
{
    MapManager = InMapManager;
    const bool LiveManager = IsLive(InMapManager);
    AStrategyPlayerController* Controller = LiveManager ? InMapManager->PlayerController.Get() : nullptr;
    StrategyController = Controller;
    UWorld* ControllerWorld = Controller ? Controller->GetWorld() : nullptr;
    Tessaron_GameState = ControllerWorld ? Cast<ATessaron_GameState>(ControllerWorld->GetGameState()) : nullptr;
    GameInstance = Cast<UTessaron_GameInstance>(UGameplayStatics::GetGameInstance(this));
    // Links first: dropping a link moves the later ones down, and each road section is numbered
    // by its link.
    RefreshLinks();
    if (LiveManager)
    {
        BuildRoadMeshes(InMapManager->RoadSplineMaterial, InMapManager->WaterSplineMaterial, InMapManager->RoadSplineSegment,
                        InMapManager->RoadSplineRadius);
    }
    OnInitialize();
}

void ANodeBase::RefreshLinks()
{
    // Runs backwards, so removing a link does not shift one that is still to be visited.
    for (int32 Index = Links.Num() - 1; Index >= 0; --Index)
    {
        FNodeLink& Link = Links[Index];
        ANodeBase* Other = ResolveLink(Link);
        USplineComponent* Spline = nullptr;
        if (Other)
        {
            // Only the node that made a link holds its spline, so the other end has to ask for it.
            // If the maker no longer has that link, the spline comes back null and the link is
            // dropped here too.
            Spline = Link.CreatedByMe ? Link.SplineComponent : Other->GetOwnLinkSpline(this);
        }
        if (!IsValid(Spline))
        {
            Links.RemoveAt(Index);
            continue;
        }
        Spline->UpdateSpline();
        const float Length = Spline->GetSplineLength() * (Link.IsWater ? WaterLengthFactor : 1.f);
        // A length the search cannot add up would make every path through it meaningless.
        if (!std::isfinite(Length) || Length < 0.f)
        {
            Links.RemoveAt(Index);
            continue;
        }
        Link.Distance = Length;
    }
}

void ANodeBase::OnRestored()
{
    for (int32 Index = Caravans.Num() - 1; Index >= 0; --Index)
    {
        const UCaravanBase* Caravan = Caravans[Index].Get();
        // The caravan's own CurrentNode decides: an entry that disagrees with it is removed, but a
        // caravan missing from the list is not added.
        if (!IsValid(Caravan) || Caravan->CurrentNode.Get() != this)
        {
            Caravans.RemoveAt(Index);
        }
    }
}

void ANodeBase::UnbindCharacterEvents(UObject* Object)
{
    CharactersChanged.RemoveAll(Object);
    CharactersChanged.RemoveDeadBindings();
    CharacterAdded.RemoveAll(Object);
    CharacterAdded.RemoveDeadBindings();
    CharacterRemoved.RemoveAll(Object);
    CharacterRemoved.RemoveDeadBindings();
}

bool ANodeBase::AddCaravan(UCaravanBase* Caravan)
{
    if (!IsValid(Caravan) || Caravans.Contains(Caravan))
    {
        return false;
    }
    Caravans.Add(Caravan);
    return true;
}

bool ANodeBase::RemoveCaravan(UCaravanBase* Caravan)
{
    if (!IsValid(Caravan))
    {
        return false;
    }
    return Caravans.RemoveSingle(Caravan) > 0;
}

// CachedPathIndex stores positions in CachedPaths, so all three containers must be emptied
// together; an index left behind would point at a path that is gone.
void ANodeBase::ClearCachedPaths()
{
    CachedPaths.Empty();
    CachedPathIndex[0].Empty();
    CachedPathIndex[1].Empty();
}

void ANodeBase::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    // With the links gone, GetOwnLinkSpline gives null, so neighbours drop their link to this node
    // at their next RefreshLinks.
    Links.Empty();
    ClearCachedPaths();
    Super::EndPlay(EndPlayReason);
}

void ANodeBase::Destroyed()
{
    Links.Empty();
    ClearCachedPaths();
    Super::Destroyed();
}

// --- Paths -------------------------------------------------------------------------------

bool ANodeBase::FindPathTo(ANodeBase* Node, TArray<ANodeBase*>& Path, float& OutLength, bool AllowWater)
{
    return FindPathInternal(Node, &Path, OutLength, AllowWater);
}

bool ANodeBase::FindPathLength(ANodeBase* Node, float& OutLength, bool AllowWater)
{
    return FindPathInternal(Node, nullptr, OutLength, AllowWater);
}

// Path may be null if only the length is wanted. On failure OutLength stays at the largest float
// and the path is empty; a search for this node itself succeeds with length 0 and an empty path.
// Failed searches are not cached and run again each time.
bool ANodeBase::FindPathInternal(ANodeBase* Node, TArray<ANodeBase*>* Path, float& OutLength, bool AllowWater)
{
    OutLength = std::numeric_limits<float>::max();
    if (Path)
    {
        Path->Reset();
    }
    if (!IsLive(Node))
    {
        return false;
    }
    if (Node == this)
    {
        OutLength = 0.f;
        return true;
    }
    // Routes with and without water are indexed apart, as the same destination can have a
    // different path in each case.
    TMap<const ANodeBase*, int32>& Index = CachedPathIndex[AllowWater ? 1 : 0];
    if (const int32* Found = Index.Find(Node))
    {
        const FCachedPath& Cached = CachedPaths[*Found];
        // The index is keyed by a raw address, which a new node could take over after the old one
        // died. The weak reference in the last step would then no longer match, and the path is
        // searched again.
        if (Cached.Path.Num() > 0 && Cached.Path.Last().Get() == Node)
        {
            if (Path)
            {
                for (const TWeakObjectPtr<ANodeBase>& Step : Cached.Path)
                {
                    Path->Add(Step.Get());
                }
            }
            OutLength = Cached.Length;
            return true;
        }
    }
    float Length = 0.f;
    if (!FNodePathSearch::Search(this, Node, AllowWater, Length, Path))
    {
        return false;
    }
    OutLength = Length;
    FCachedPath& Entry = CachedPaths.AddDefaulted_GetRef();
    // Without a Path to fill, the steps are taken from LastPath straight after the search that
    // found them.
    for (ANodeBase* Step : Path ? *Path : FNodePathSearch::LastPath())
    {
        Entry.Path.Add(Step);
    }
    Entry.Length = Length;
    Entry.AllowWater = AllowWater;
    Index.Add(Node, CachedPaths.Num() - 1);
    return true;
}

// Looks at direct links only and never searches; a node that is not a neighbour gives the largest
// float.
float ANodeBase::GetDistanceToNode(ANodeBase* Node) const
{
    const int32 Index = FindLinkIndex(Node);
    return Index == INDEX_NONE ? std::numeric_limits<float>::max() : Links[Index].Distance;
}

// Returns a share from 0 to 1. It works on the stored distances, in which water is already
// shortened: 650 of land and a water spline of 1000, stored as 350, give 0.35. An empty path gives
// 0.
float ANodeBase::CalculatePathWaterPercentage(const TArray<ANodeBase*>& Path) const
{
    const ANodeBase* Previous = this;
    double Total = 0.0;
    double Water = 0.0;
    for (ANodeBase* Step : Path)
    {
        const int32 Index = Previous ? Previous->FindLinkIndex(Step) : INDEX_NONE;
        // A step without a link counts as a huge stretch of land and pushes the share to almost 0.
        // The sums are doubles, so several such steps still add up to a finite total.
        const double Distance = Index == INDEX_NONE ? std::numeric_limits<float>::max() : Previous->Links[Index].Distance;
        Total += Distance;
        if (Index != INDEX_NONE && Previous->Links[Index].IsWater)
        {
            Water += Distance;
        }
        Previous = Step;
    }
    if (!(Total > 0.0) || !std::isfinite(Total))
    {
        return 0.f;
    }
    return static_cast<float>(FMath::Clamp(Water / Total, 0.0, 1.0));
}

// --- Links -------------------------------------------------------------------------------

ANodeBase* ANodeBase::ResolveLink(const FNodeLink& Link)
{
    ANodeBase* Other = Link.Other.Get();
    return IsLive(Other) ? Other : nullptr;
}

int32 ANodeBase::FindLinkIndex(const ANodeBase* Node) const
{
    // A link whose node has died also reads as null, so without this test a null argument would
    // match it.
    if (!Node)
    {
        return INDEX_NONE;
    }
    for (int32 Index = 0; Index < Links.Num(); ++Index)
    {
        if (Links[Index].Other.Get() == Node)
        {
            return Index;
        }
    }
    return INDEX_NONE;
}

bool ANodeBase::GetLinksCallable(TArray<ANodeBase*>& Nodes) const
{
    Nodes.Reset();
    // Dead neighbours are left out, so a position in Nodes need not be the same position in Links.
    for (const FNodeLink& Link : Links)
    {
        if (ANodeBase* Other = ResolveLink(Link))
        {
            Nodes.Add(Other);
        }
    }
    return Nodes.Num() > 0;
}

ANodeBase* ANodeBase::GetLinkByIndex(int32 Index) const
{
    return Links.IsValidIndex(Index) ? ResolveLink(Links[Index]) : nullptr;
}

// Does the same range and liveness checks as GetLinkByIndex.
ANodeBase* ANodeBase::GetLinkByIndexUnsafe(int32 Index) const
{
    return GetLinkByIndex(Index);
}

bool ANodeBase::GetIsLinkCreatedByMe(int32 Index) const
{
    return Links.IsValidIndex(Index) && Links[Index].CreatedByMe;
}

USplineComponent* ANodeBase::GetOwnLinkSpline(const ANodeBase* Node) const
{
    const int32 Index = FindLinkIndex(Node);
    return Index != INDEX_NONE && Links[Index].CreatedByMe ? Links[Index].SplineComponent : nullptr;
}

USplineComponent* ANodeBase::GetLinkTo(ANodeBase* Neighbour, bool& CreatedByThis) const
{
    CreatedByThis = false;
    const int32 Index = FindLinkIndex(Neighbour);
    if (Index == INDEX_NONE)
    {
        return nullptr;
    }
    if (Links[Index].CreatedByMe)
    {
        CreatedByThis = true;
        return Links[Index].SplineComponent;
    }
    // Neighbour cannot be null here, because FindLinkIndex finds nothing for null.
    return Neighbour->GetOwnLinkSpline(this);
}

USplineComponent* ANodeBase::GetLinkSplineCallable(ANodeBase* Node) const
{
    bool Own = false;
    return GetLinkTo(Node, Own);
}

bool ANodeBase::HasLinkTo(ANodeBase* Node) const
{
    return FindLinkIndex(Node) != INDEX_NONE;
}

bool ANodeBase::IsLinkToWater(ANodeBase* Node) const
{
    const int32 Index = FindLinkIndex(Node);
    return Index != INDEX_NONE && Links[Index].IsWater;
}

// A node without links counts as being in the ocean.
bool ANodeBase::IsInOcean() const
{
    for (const FNodeLink& Link : Links)
    {
        if (!Link.IsWater)
        {
            return false;
        }
    }
    return true;
}

// --- Who stands here ---------------------------------------------------------------------

bool ANodeBase::GetCharacters(UFamilyBase* DisallowedFamily, TArray<UCharacterBase*>& OutCharacters, bool AllowTravelling) const
{
    OutCharacters.Reset();
    for (const TWeakObjectPtr<UCharacterBase>& Entry : Characters)
    {
        UCharacterBase* Character = Entry.Get();
        // A character without a caravan counts as standing here. One whose caravan has left or
        // stands at another node is dropped whatever AllowTravelling says, so that flag only lets
        // in those who have a path but have not set off.
        if (!IsValid(Character) || (DisallowedFamily && Character->GetFamily() == DisallowedFamily) ||
            StandsElsewhere(Character->Caravan.Get(), this) || (!AllowTravelling && IsOnTheRoad(Character)))
        {
            continue;
        }
        OutCharacters.Add(Character);
    }
    return OutCharacters.Num() > 0;
}

bool ANodeBase::GetCaravans(UFamilyBase* DisallowedFamily, TArray<UCaravanBase*>& OutCaravans, bool AllowTravelling) const
{
    OutCaravans.Reset();
    for (const TWeakObjectPtr<UCaravanBase>& Entry : Caravans)
    {
        UCaravanBase* Caravan = Entry.Get();
        if (!IsValid(Caravan) || (DisallowedFamily && Caravan->Family.Get() == DisallowedFamily) || StandsElsewhere(Caravan, this) ||
            (!AllowTravelling && Caravan->Path.Num() > 0))
        {
            continue;
        }
        OutCaravans.Add(Caravan);
    }
    return OutCaravans.Num() > 0;
}

bool ANodeBase::IsCaravanInLocation(UCaravanBase* InCaravan) const
{
    if (StandsElsewhere(InCaravan, this))
    {
        return false;
    }
    return InCaravan && Caravans.Contains(InCaravan);
}

bool ANodeBase::IsCharacterInLocation(UCharacterBase* InCharacter) const
{
    if (!InCharacter || StandsElsewhere(InCharacter->Caravan.Get(), this))
    {
        return false;
    }
    return Characters.Contains(InCharacter);
}

bool ANodeBase::AddCharacter(UCharacterBase* Character)
{
    if (!IsValid(Character) || Characters.Contains(Character))
    {
        return false;
    }
    // The list changes before the broadcasts, so listeners already see the newcomer, and the event
    // check comes last. The result tells only whether the character was added, not whether an
    // event started.
    Characters.Add(Character);
    CharactersChanged.Broadcast();
    CharacterAdded.Broadcast(Character);
    CheckTriggerNodeEvents(Character);
    return true;
}

bool ANodeBase::RemoveCharacter(UCharacterBase* Character)
{
    if (!IsValid(Character) || !Characters.Contains(Character))
    {
        return false;
    }
    Characters.Remove(Character);
    CharactersChanged.Broadcast();
    CharacterRemoved.Broadcast(Character);
    return true;
}

void ANodeBase::ShowRoads(bool Show)
{
    if (ProceduralMesh)
    {
        ProceduralMesh->SetVisibility(Show, true);
    }
}

// --- Events and tags ---------------------------------------------------------------------

int32 ANodeBase::GetToday() const
{
    const ATessaron_GameState* GameState = Tessaron_GameState.Get();
    return GameState ? GameState->GetTotalDays() : 0;
}

// The tag is set at once, and a positive Duration also queues its removal. On day 10 a Duration of
// 3 gives an EndTime of 13, so the first ExpireTagTimers from day 13 on takes the tag away.
// RemoveEventTag mirrors this and queues the return of the tag.
void ANodeBase::AddEventTag(FGameplayTag InTag, int32 Duration)
{
    EventTags.AddTag(InTag);
    if (Duration > 0)
    {
        EventTagTimers.Add({InTag, false, GetToday() + Duration});
    }
}

void ANodeBase::RemoveEventTag(FGameplayTag InTag, int32 Duration)
{
    EventTags.RemoveTag(InTag);
    if (Duration > 0)
    {
        EventTagTimers.Add({InTag, true, GetToday() + Duration});
    }
}

void ANodeBase::ExpireTagTimers()
{
    const int32 Today = GetToday();
    for (int32 Index = EventTagTimers.Num() - 1; Index >= 0; --Index)
    {
        const FGameplayTagTimer Timer = EventTagTimers[Index];
        if (Timer.EndTime > Today)
        {
            continue;
        }
        if (Timer.Enable)
        {
            EventTags.AddTag(Timer.Tag);
        }
        else
        {
            EventTags.RemoveTag(Timer.Tag);
        }
        EventTagTimers.RemoveAt(Index);
    }
}

int32 ANodeBase::DrawEventRoll() const
{
    return FMath::Rand();
}

bool ANodeBase::PassesEventRoll() const
{
    const AMapManager* Manager = MapManager.Get();
    const float* Found = Manager ? Manager->EventProbabilities.Find(EventsProbability) : nullptr;
    const float Percentage = Found ? *Found : 0.f;
    // Scales a 15-bit draw to 0 to 100. A draw of 16383 gives just under 50 and passes a
    // percentage of 50. The comparison is strict, so 0, which is also used when no probability is
    // found, never passes.
    const float Roll = static_cast<float>(DrawEventRoll() & 0x7FFF) * (100.f / 32767.f);
    return Roll < Percentage;
}

bool ANodeBase::CheckTriggerNodeEvents(UCharacterBase* Character)
{
    // Comes before the early returns, so due tags change even at a node that has no events.
    ExpireTagTimers();
    if (Events.EventCollection.IsNull() || Events.SubCategory.IsNone() || EventsProbability == EEventProbability::Never)
    {
        return false;
    }
    auto* Controller = Cast<AStrategyPlayerController>(StrategyController.Get());
    AEENM_EventManager* EventManager = Controller ? Controller->EventManager.Get() : nullptr;
    if (!IsLive(EventManager) || EventManager->HasActiveEvents())
    {
        return false;
    }
    // The roll comes after the other conditions, so no random number is drawn when an event could
    // not start anyway.
    if (!PassesEventRoll())
    {
        return false;
    }
    UFamilyBase* Family = IsValid(Character) ? Character->GetFamily() : nullptr;
    const bool PlayerFamily = IsValid(Family) && Family->bIsPlayer;
    UEENM_EventBalancer* Balancer = EventManager->Balancer;
    if (Balancer)
    {
        // The balancer works for this family only during the selection and the answers. It is
        // reset further down, so a return added in between would leave the family set for the next
        // event.
        Balancer->SetCategoryObject(Family, PlayerFamily);
    }
    bool Selected = EventManager->SelectEventFromCollection(Events.EventCollection, Events.SubCategory, {Character}, nullptr);
    if (ATessaron_EventManager* GameEvents = Selected ? Cast<ATessaron_EventManager>(EventManager) : nullptr)
    {
        if (PlayerFamily)
        {
            GameEvents->AnswerForHeadlessPlayer(Family);
        }
        else
        {
            GameEvents->ResolveAIChoices(Family, false);
        }
    }
    if (Balancer)
    {
        Balancer->SetCategoryObject(nullptr, false);
    }
    return Selected;
}
