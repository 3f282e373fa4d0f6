/*
 * Connects the event system to the game: it offers characters as targets, shows the event window
 * and a locator over the actor an event concerns, and lets events read and write resource stocks
 * by name. Initialize has to run first, since it fills the weak pointers and NameToResourceMap.
 * Widget work is put off: UpdateWidget only switches ticking on, and one Tick refreshes the
 * window, rebuilds the locator and switches ticking off again. CurrentlySelectingFamily and the
 * category object decide whose characters and whose stocks are meant.
 */
#include "Events/Tessaron_EventManager.h"

#include "BaseWidget.h"
#include "Blueprint/UserWidget.h"
#include "Characters/CharacterBase.h"
#include "EENM_EventBalancer.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameInstance/Tessaron_SaveGame.h"
#include "GameplayStatics.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Map/CaravanVisualizer.h"
#include "Misc/FatalError.h"
#include "Prompts/ActionPromptManager.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "UGCBlueprintLibrary.h"
#include "UGCRegistry.h"
#include "Widgets/EventWidget.h"
#include "World.h"

namespace
{
// One flag for the whole process, not per manager, so it outlives a manager that is destroyed.
// While it is on, no event window is created and the player's events are answered by the AI's
// choice code.
bool GAnswerPlayerEvents = false;

bool BelongsToPlayerFamily(const UObject* Object)
{
    const auto* Character = Cast<UCharacterBase>(Object);
    const UFamilyBase* Family = Character ? Character->GetFamily() : nullptr;
    return Family && Family->bIsPlayer;
}
} // namespace

ATessaron_EventManager::ATessaron_EventManager()
{
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.bStartWithTickEnabled = false;
    // The main menu pauses the game, and the event window hides under it.
    PrimaryActorTick.bTickEvenWhenPaused = true;
}

void ATessaron_EventManager::SetAnswerPlayerEvents(bool bAnswer)
{
    GAnswerPlayerEvents = bAnswer;
}

bool ATessaron_EventManager::GetAnswerPlayerEvents()
{
    return GAnswerPlayerEvents;
}

void ATessaron_EventManager::Initialize()
{
    Super::Initialize();
    UWorld* World = GetWorld();
    StrategyPlayerController = World ? World->GetFirstPlayerController<AStrategyPlayerController>() : nullptr;
    GameState = World ? World->GetGameState<ATessaron_GameState>() : nullptr;
    GameInstance = Cast<UTessaron_GameInstance>(UGameplayStatics::GetGameInstance(this));
    // AddUnique keeps a second Initialize from binding twice. The end of an event thus leads
    // straight to another look at the queue, so entries held up by it get their turn.
    OnActiveEventRemoved.AddUniqueDynamic(this, &ATessaron_EventManager::CheckSystemEvents);
    if (ATessaron_GameState* State = GameState.Get())
    {
        State->OnDayChanged.AddUniqueDynamic(this, &ATessaron_EventManager::OnDayChanged);
    }
    NameToResourceMap.Empty();
    TArray<UResourceData*> Resources;
    UTessaron_AssetManager::GetAllLoadedResources(Resources);
    for (UResourceData* Resource : Resources)
    {
        NameToResourceMap.Add(Resource->GetFName(), Resource);
    }
    if (UTessaron_SaveGame* Save = GameInstance.IsValid() ? GameInstance->LoadGame : nullptr)
    {
        Save->RestoreEventManager(this);
    }
    TArray<UEENM_EventCollection*> ModCollections;
    GetAllLoadedModCollections(ModCollections);
    for (UEENM_EventCollection* Collection : ModCollections)
    {
        // A mod collection joins only if its default category equals the name of a category
        // requirement; others are left out without a message.
        const bool bKnownCategory = CategoryRequirements.ContainsByPredicate(
            [Collection](const FEENM_CategoryFunction& Entry) { return Entry.CategoryName == Collection->DefaultCategory; });
        if (bKnownCategory)
        {
            EventCollections.Add(TSoftObjectPtr<UEENM_EventCollection>(Collection));
        }
    }
}

// --- Hooks ---------------------------------------------------------------------------------------

bool ATessaron_EventManager::GatherTargets(const TArray<FName>& TypeFilter, TArray<UObject*>& OutTargets)
{
    // Reset up front, so a false return leaves no targets from an earlier call behind. An empty
    // filter lets characters through; a filter that names only other types ends the call below, as
    // this method supplies nothing but characters.
    OutTargets.Reset();
    if (!TypeFilter.IsEmpty() && !TypeFilter.Contains(FName("Character")))
    {
        return false;
    }
    const UTessaron_GameInstance* Instance = GameInstance.Get();
    if (!Instance)
    {
        return false;
    }
    for (UCharacterBase* Character : Instance->Characters)
    {
        if (IsValid(Character) && !Character->IsTravellingPaused())
        {
            OutTargets.Add(Character);
        }
    }
    return !OutTargets.IsEmpty();
}

// CheckFamilyEvents sets CurrentlySelectingFamily around its selection, which narrows primary
// targets to that family's characters. With no family set, each object passes, even one that is no
// character.
bool ATessaron_EventManager::CanBePrimaryTarget(UObject* Object)
{
    const UFamilyBase* Selecting = CurrentlySelectingFamily.Get();
    if (!Selecting)
    {
        return true;
    }
    const auto* Character = Cast<UCharacterBase>(Object);
    return Character && Character->GetFamily() == Selecting;
}

bool ATessaron_EventManager::IsPlayerTarget(UObject* Object)
{
    return BelongsToPlayerFamily(Object);
}

bool ATessaron_EventManager::GetAllLoadedModCollections(TArray<UEENM_EventCollection*>& ModEventCollections)
{
    ModEventCollections.Reset();
    if (UUGCRegistry* Registry = UUGCBlueprintLibrary::GetUGCRegistry(this))
    {
        for (const FUGCPackage& Package : Registry->UGCPackages)
        {
            TArray<UEENM_EventCollection*> InPackage;
            Registry->GetEventCollectionsInPackage(Package, InPackage);
            ModEventCollections.Append(InPackage);
        }
    }
    return !ModEventCollections.IsEmpty();
}

// --- Event locator ---------------------------------------------------------------------------------

void ATessaron_EventManager::CreatePlayerEventWidget(AStrategyPlayerController* Controller)
{
    if (GetAnswerPlayerEvents() || IsValid(EventWidget) || !IsValid(Controller))
    {
        return;
    }
    EventWidget = UEventWidget::CreateEventWidget(Controller, Controller->EventWidgetClass, this);
}

void ATessaron_EventManager::UpdateWidget()
{
    SetActorTickEnabled(true);
}

AActor* ATessaron_EventManager::GetCurrentEventLocatorActor() const
{
    return EventLocatorWidget ? EventLocatorWidget->Actor.Get() : nullptr;
}

// Looks at the first active event alone and ranks where its targets can be shown: 3 for a
// caravan's visualizer, 2 for the node a character is at, 1 for a family's fiefdom or a location.
// A character tries these in that order, so one who travels without a valid visualizer falls back
// to the fiefdom. Null means there is nothing to point at.
AActor* ATessaron_EventManager::FindEventLocatorActor()
{
    if (ActiveEvents.IsEmpty())
    {
        return nullptr;
    }
    TArray<UObject*> Targets;
    GetEventTargetsArray(ActiveEvents[0].Event, Targets);
    AActor* Best = nullptr;
    int32 BestRank = 0;
    for (UObject* Target : Targets)
    {
        AActor* Candidate = nullptr;
        int32 Rank = 0;
        if (const auto* Character = Cast<UCharacterBase>(Target))
        {
            if (UCaravanBase* Caravan = Character->Caravan.Get(); Caravan && IsValid(Caravan->Visualizer.Get()))
            {
                Candidate = Caravan->Visualizer.Get();
                Rank = 3;
            }
            else if (ANodeBase* Node = Character->IsTravelling() ? nullptr : Character->CurrentNode.Get())
            {
                Candidate = Node;
                Rank = 2;
            }
            else if (const UFamilyBase* Family = Character->GetFamily())
            {
                Candidate = Family->Fiefdom.Get();
                Rank = 1;
            }
        }
        else if (auto* Caravan = Cast<UCaravanBase>(Target); Caravan && IsValid(Caravan->Visualizer.Get()))
        {
            Candidate = Caravan->Visualizer.Get();
            Rank = 3;
        }
        else if (auto* Location = Cast<ALocationBase>(Target))
        {
            Candidate = Location;
            Rank = 1;
        }
        // The strict comparison keeps the earlier target on a tie: with ranks 1, 3, 3 the second
        // target wins. An invalid candidate is passed over whatever its rank.
        if (IsValid(Candidate) && Rank > BestRank)
        {
            Best = Candidate;
            BestRank = Rank;
        }
    }
    return Best;
}

void ATessaron_EventManager::Tick(float DeltaSeconds)
{
    AStrategyPlayerController* Strategy = StrategyPlayerController.Get();
    if (EventWidget && Strategy && Strategy->ActionPromptManager)
    {
        Strategy->ActionPromptManager->Update(false);
    }
    if (IsValid(EventWidget))
    {
        // The refresh the flag asked for is done here.
        WidgetRefreshPending = false;
        // True is passed just when the window ought to show but does not yet; a window already on
        // screen gets false.
        EventWidget->OnUpdate(EventWidget->ShouldBeVisible() && !EventWidget->IsVisible());
    }
    if (IsValid(EventLocatorWidget))
    {
        EventLocatorWidget->RemoveFromParent();
    }
    EventLocatorWidget = nullptr;
    AActor* Actor = Strategy ? FindEventLocatorActor() : nullptr;
    if (IsValid(Actor) && !Strategy->EventLocatorWidgetClass.IsNull())
    {
        UClass* WidgetClass = Strategy->EventLocatorWidgetClass.LoadSynchronous();
        if (WidgetClass && WidgetClass->IsChildOf(UBaseWidget::StaticClass()))
        {
            if (auto* Locator = Cast<UBaseWidget>(CreateWidget(Strategy, WidgetClass)))
            {
                Strategy->CurrentlyCreatedObjects.Add(Locator);
                Locator->AddToViewport(1);
                Locator->SetupBaseWidget(Strategy, Actor, FVector::ZeroVector);
                EventLocatorWidget = Locator;
            }
        }
    }
    SetActorTickEnabled(false);
}

// Runs from both EndPlay and Destroyed, so it has to stand a second call: the widget pointers are
// nulled after removal, and clearing an empty delegate does nothing.
void ATessaron_EventManager::CleanUpBindingsAndWidgets()
{
    if (IsValid(EventWidget))
    {
        EventWidget->RemoveFromParent();
    }
    if (IsValid(EventLocatorWidget))
    {
        EventLocatorWidget->RemoveFromParent();
    }
    EventWidget = nullptr;
    EventLocatorWidget = nullptr;
    if (ATessaron_GameState* State = GameState.Get())
    {
        State->ClearAllEvents(this);
    }
    OnActiveEventListChanged.Clear();
    OnActiveEventRemoved.Clear();
    OnNewActiveEvent.Clear();
    OnActiveEventChoice.Clear();
    OnActiveEventOutcomes.Clear();
}

void ATessaron_EventManager::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    CleanUpBindingsAndWidgets();
    Super::EndPlay(EndPlayReason);
}

void ATessaron_EventManager::Destroyed()
{
    CleanUpBindingsAndWidgets();
    Super::Destroyed();
}

// --- Global data -------------------------------------------------------------------------------------

namespace
{
// Picks whose stocks a resource name refers to: the fiefdom of the family set as category object,
// or the player's fiefdom when no family is set. No controller means no location, even with a
// family set.
ALocationBase* FindResourceLocation(const ATessaron_EventManager& Manager)
{
    const AStrategyPlayerController* Strategy = Manager.StrategyPlayerController.Get();
    if (!Strategy)
    {
        return nullptr;
    }
    ALocationBase* Location = nullptr;
    if (const auto* Family = Cast<UFamilyBase>(Manager.GetEventCategoryObject()))
    {
        Location = Family->Fiefdom.Get();
    }
    else
    {
        Location = Strategy->GetPlayerFiefdom();
    }
    return IsValid(Location) ? Location : nullptr;
}

// The resource of the name, checked against the location's stocks; null when the name is unknown.
UResourceData* FindCheckedResource(const ATessaron_EventManager& Manager, const ALocationBase& Location, FName Name)
{
    UResourceData* const* Found = Manager.NameToResourceMap.Find(Name);
    if (!Found)
    {
        return nullptr;
    }
    UResourceData* Resource = *Found;
    // A registered name without a valid resource, or an index beyond the location's stocks, means
    // broken data; the process stops here instead of reaching outside the array.
    if (!IsValid(Resource))
    {
        LowLevelFatalError("Null resource! Callstack:\n%s", *FFatalError::GetCallstack());
    }
    if (!Location.Resources.IsValidIndex(Resource->Index))
    {
        LowLevelFatalError("Resource %s with index of %d does not have valid index in resource array of %d", *Resource->GetName(),
                           Resource->Index, Location.Resources.Num());
    }
    return Resource;
}
} // namespace

// Stocks are kept as whole hundredths: a stored 1234 reads as 12.34. A slot that holds another
// resource reads as 0, while a missing location or an unknown name leaves Value as the caller
// passed it, so callers should set it beforehand.
void ATessaron_EventManager::GetResourceValue(FName Name, float& Value) const
{
    const ALocationBase* Location = FindResourceLocation(*this);
    if (!Location)
    {
        return;
    }
    if (const UResourceData* Resource = FindCheckedResource(*this, *Location, Name))
    {
        const FResourceValue& Stock = Location->Resources[Resource->Index];
        Value = Stock.Resource == Resource ? static_cast<float>(Stock.Value) / 100.f : 0.f;
    }
}

// Cuts the value to whole hundredths before clamping: 12.349 becomes 1234. With ClampMax and a Max
// of 50, a value of 60 becomes 6000 and is held to 5000. The upper limit is applied last, so it
// wins should Min lie above Max.
void ATessaron_EventManager::SetResourceValue(FName Name, float Value)
{
    ALocationBase* Location = FindResourceLocation(*this);
    if (!Location)
    {
        return;
    }
    if (UResourceData* Resource = FindCheckedResource(*this, *Location, Name))
    {
        FResourceValue& Stock = Location->Resources[Resource->Index];
        // The slot is claimed for this resource, since GetResourceValue reads 0 from a slot that
        // names another.
        Stock.Resource = Resource;
        int32 Hundredths = FMath::TruncToInt(Value * 100.f);
        Hundredths = Resource->ClampMin ? FMath::Max(Hundredths, Resource->Min * 100) : Hundredths;
        Stock.Value = Resource->ClampMax ? FMath::Min(Hundredths, Resource->Max * 100) : Hundredths;
    }
}
