/*
 * Drives a game screen's setters and queries and checks what the widget, map, listener, trade
 * route and caravans hear, through a text log that the test objects write to. The base fixture
 * enters the screen state, runs a frame, hooks up a listener and empties the log; a test then
 * makes named objects, calls the screen and compares the log entry by entry, so order counts as
 * much as content. TakeLog hands over the log and empties it, which is why tests also call it just
 * to drop the entries of their own preparation. Object names matter, since they turn up in log
 * entries and name lists. The merge tests extend the fixture with two caravans.
 */
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/IncidentBase.h"
#include "Families/ObjectiveTechNode.h"
#include "Families/WarBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "ScreenWorldFixture.h"
#include "Sound.h"

#include <cmath>
#include <functional>

namespace
{
using FNames = std::vector<std::string>;

// One action on the screen and the exact log it must leave; an empty Log demands silence. Steps
// are written as brace lists, so the order of the three fields is part of how they are used.
struct FLoggedStep
{
    const char* What;
    std::function<void()> Action;
    FNames Log;
};
} // namespace

// A screen over the default state, with its widget built and a map whose overlay redraws are
// heard; objects made here stay alive for the test.
class ScreenSelection : public FScreenWorldTest
{
protected:
    // Null until SetUp has found the state that the state manager created.
    AScreenTestScreen* Screen = nullptr;
    AScreenTestMapManager* Map = nullptr;
    UScreenTestListener* Listener = nullptr;
    // Plain pointers in a test class are invisible to the garbage collector, so this list keeps
    // nothing alive by itself. The root set does that, and the list only remembers what TearDown
    // must take out again.
    TArray<UObject*> Kept;

    void SetUp() override
    {
        FScreenWorldTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so without this check
        // the code below would go on with a world that may not exist.
        if (HasFatalFailure())
        {
            return;
        }
        Map = World->SpawnActor<AScreenTestMapManager>();
        // This level comes back as the 2 in the expected "MapManager.OnZoomLevelChanged 2"
        // entries; changing it here breaks those expectations.
        Map->PreviousZoomLevel = 2;
        // The state manager creates the screen, so there is no instance to hand the map to yet.
        // The static has to be set before the state is entered.
        AScreenTestScreen::TestMapManager = Map;
        States->SetCurrentState(AScreenTestScreen::StaticClass(), false);
        // The widget is asked for only after a frame has run; ScreenSelection tests that need the
        // widget of another state call Frame again after switching to it.
        Frame();
        Screen = Find<AScreenTestScreen>();
        ASSERT_TRUE(Screen);
        ASSERT_TRUE(Screen->TestWidget());
        Listener = Make<UScreenTestListener>("Listener");
        Screen->OnCharactersUpdated.AddDynamic(Listener, &UScreenTestListener::HearCharactersUpdated);
        Screen->OnCharacterHovered.AddDynamic(Listener, &UScreenTestListener::HearCharacterHovered);
        // Entering the state and building the widget leave entries of their own; dropping them
        // lets each test start from an empty log.
        TakeLog();
    }
    void TearDown() override
    {
        // Rooted objects are never collected, so any left in the root set would outlive the test
        // and could keep its world reachable. They are released before the base fixture takes the
        // world down.
        for (UObject* Object : Kept)
        {
            Object->RemoveFromRoot();
        }
        FScreenWorldTest::TearDown();
    }
    // Makes a rooted object under the game instance. Use a name once per test: NewObject with a
    // name already taken under the same outer does not give a second, separate object. "Listener"
    // is already used by SetUp.
    template <typename T> T* Make(const char* Name)
    {
        T* Object = NewObject<T>(GameInstance, T::StaticClass(), FName(Name));
        Object->AddToRoot();
        Kept.Add(Object);
        return Object;
    }
    // Spawns a named actor. It needs no rooting, because the world's level refers to its actors.
    // The name must be free, as Unreal treats a clash on a required name as a fatal error by
    // default.
    template <typename T> T* Spawn(const char* Name)
    {
        FActorSpawnParameters Parameters;
        Parameters.Name = Name;
        // The cast turns the null into a transform pointer, which picks the overload that takes a
        // transform; null there stands for the identity transform.
        return Cast<T>(World->SpawnActor(T::StaticClass(), static_cast<const FTransform*>(nullptr), Parameters));
    }
    // A character of the family, dead at the given age (ages are read from the day of death).
    UScreenTestCharacter* MakeCharacter(const char* Name, UFamilyBase* Family = nullptr, int32 Age = 0)
    {
        UScreenTestCharacter* Made = Make<UScreenTestCharacter>(Name);
        if (Family)
        {
            Made->Families.Add(Family);
        }
        Made->Dead = true;
        // Converts years to days with the game's own year length, so callers can think in years
        // whatever that setting is. The default age of 0 gives death on day 0.
        Made->DeathDay = Age * UDaySettings::GetDaysInYear(Made);
        return Made;
    }
    UFamilyBase* MakeFamily(const char* Name, EFamilyType Type)
    {
        UFamilyBase* Family = Make<UFamilyBase>(Name);
        // Family and data share an outer, so the data gets its own name: "Moss" is paired with
        // "MossData". The temporary string lives until the end of the statement, long enough for
        // Make to turn it into an FName.
        Family->FamilyData = Make<UFamilyData>((std::string(Name) + "Data").c_str());
        Family->FamilyData->FamilyType = Type;
        return Family;
    }
    // Plays the steps in order on the one screen, so each step starts from the selection the steps
    // before it left; moving or removing one can change what later ones should log. The first
    // TakeLog drops whatever the test's preparation logged. EXPECT rather than ASSERT lets the
    // remaining steps run after a mismatch, and the trace names the step that failed.
    void Run(const std::vector<FLoggedStep>& Steps)
    {
        TakeLog();
        for (const FLoggedStep& Step : Steps)
        {
            SCOPED_TRACE(Step.What);
            Step.Action();
            EXPECT_EQ(TakeLog(), Step.Log);
        }
    }
    // Turns a character list into names, so a mismatch prints readable text and an order can be
    // compared directly. A null entry becomes "None" instead of being skipped, so the length stays
    // true.
    static FNames Names(const TArray<UCharacterBase*>& Characters)
    {
        FNames Result;
        for (const UCharacterBase* Entry : Characters)
        {
            Result.emplace_back(Entry ? *Entry->GetName() : "None");
        }
        return Result;
    }
};

// Each call that changes something is mostly followed by the same call again, which must be silent
// unless it is forced. Where several hear of a change, the widget comes first, then the screen's
// own hook, the map redraw and the refresh, with the listener last. Character, resource, location
// and merge changes redraw the map; delegation, objective, incident, war, factor and building
// changes do not.
TEST_F(ScreenSelection, EverySetterNotifiesOnlyOnAChangeInItsOrder)
{
    UScreenTestCharacter* Anna = MakeCharacter("Anna");
    UScreenTestCharacter* Bert = MakeCharacter("Bert");
    UResourceData* Iron = Make<UResourceData>("Iron");
    UResourceData* Salt = Make<UResourceData>("Salt");
    UDelegationData* Envoy = Make<UDelegationData>("Envoy");
    UDelegationBase* Running = Make<UDelegationBase>("Running");
    UScreenTestCaravan* Caravan = Make<UScreenTestCaravan>("Caravan");
    UObjectiveTechNode* Goal = Make<UObjectiveTechNode>("Goal");
    UIncidentBase* Incident = Make<UIncidentBase>("Incident");
    UWarBase* War = Make<UWarBase>("War");
    UProfessionData* Smithy = Make<UProfessionData>("Smithy");
    UScreenTestUnit* Unit = Make<UScreenTestUnit>("Unit");
    ALocationBase* Town = Spawn<ALocationBase>("Town");
    const std::string MapRedraw = "MapManager.OnZoomLevelChanged 2";
    // The lambdas capture the local objects by reference, which holds because Run finishes every
    // step before this test returns.
    Run({
        {"a character", [&] { Screen->SetCharacter(Anna, false); },
         {"Widget.OnCharacterChanged", "Screen.OnCharacterChanged", MapRedraw, "Screen.Refresh"}},
        {"the same character", [&] { Screen->SetCharacter(Anna, false); }, {}},
        {"the same character, forced", [&] { Screen->SetCharacter(Anna, true); },
         {"Widget.OnCharacterChanged forced", "Screen.OnCharacterChanged", MapRedraw, "Screen.Refresh"}},
        {"the other character", [&] { Screen->SetOtherCharacter(Bert); }, {"Widget.OnOtherCharacterChanged", MapRedraw, "Screen.Refresh"}},
        {"the same other character", [&] { Screen->SetOtherCharacter(Bert); }, {}},
        {"the third character", [&] { Screen->SetThirdCharacter(Bert); }, {"Widget.OnThirdCharacterChanged", MapRedraw, "Screen.Refresh"}},
        {"a resource", [&] { Screen->SetResource(Iron); }, {"Widget.OnResourceChanged", MapRedraw, "Screen.Refresh"}},
        {"the same resource", [&] { Screen->SetResource(Iron); }, {}},
        {"the other resource", [&] { Screen->SetOtherResource(Salt); }, {"Widget.OnResourceChanged", MapRedraw, "Screen.Refresh"}},
        {"a resource to the list", [&] { Screen->AddResource(Iron); }, {"Widget.OnResourceChanged", MapRedraw, "Screen.Refresh"}},
        {"again to the list", [&] { Screen->AddResource(Iron); }, {}},
        {"one not listed off the list", [&] { Screen->RemoveResource(Salt); }, {}},
        {"off the list", [&] { Screen->RemoveResource(Iron); }, {"Widget.OnResourceChanged", MapRedraw, "Screen.Refresh"}},
        {"a delegation kind", [&] { Screen->SetDelegation(Envoy); }, {"Widget.OnDelegationChanged", "Screen.Refresh"}},
        {"the same kind", [&] { Screen->SetDelegation(Envoy); }, {}},
        {"a running delegation", [&] { Screen->SetDelegationBase(Running, false); }, {"Widget.OnDelegationChanged", "Screen.Refresh"}},
        {"the same, unforced", [&] { Screen->SetDelegationBase(Running, false); }, {}},
        {"the same, forced", [&] { Screen->SetDelegationBase(Running, true); }, {"Widget.OnDelegationChanged", "Screen.Refresh"}},
        {"a caravan", [&] { Screen->SetCaravan(Caravan); }, {"Widget.OnDelegationChanged", "Screen.Refresh"}},
        {"the same caravan", [&] { Screen->SetCaravan(Caravan); }, {}},
        {"an objective", [&] { Screen->SetObjective(Goal); }, {"Widget.OnObjectiveChanged", "Screen.Refresh"}},
        {"an incident", [&] { Screen->SetIncident(Incident); }, {"Screen.Refresh"}},
        {"the same incident", [&] { Screen->SetIncident(Incident); }, {}},
        {"a war", [&] { Screen->SetWarBase(War); }, {"Screen.Refresh"}},
        {"a zero factor", [&] { Screen->SetDurationMultiplier(0); }, {}},
        {"a negative factor", [&] { Screen->SetDurationMultiplier(-2); }, {}},
        {"a factor", [&] { Screen->SetDurationMultiplier(3); }, {"Screen.Refresh"}},
        {"the same factor", [&] { Screen->SetDurationMultiplier(3); }, {}},
        {"a building", [&] { Screen->SetBuilding(Smithy, false); }, {"Widget.OnBuildingChanged", "Screen.Refresh"}},
        {"the same building", [&] { Screen->SetBuilding(Smithy, false); }, {}},
        {"the same building, forced", [&] { Screen->SetBuilding(Smithy, true); }, {"Widget.OnBuildingChanged", "Screen.Refresh"}},
        {"a location", [&] { Screen->SetLocation(Town, false); }, {"Widget.OnLocationChanged", MapRedraw, "Screen.Refresh"}},
        {"the same location", [&] { Screen->SetLocation(Town, false); }, {}},
        {"the location cleared silently", [&] { Screen->RemoveLocation(); }, {}},
        {"a character to the list", [&] { Screen->AddCharacter(Anna); },
         {"Widget.OnCharacterChanged", MapRedraw, "Listener.OnCharactersUpdated"}},
        {"again to the list", [&] { Screen->AddCharacter(Anna); }, {}},
        {"none to the list", [&] { Screen->AddCharacter(nullptr); }, {}},
        // Anna is also the selected character: the selection goes first.
        {"the selected one off the list", [&] { Screen->RemoveCharacter(Anna); },
         {"Widget.OnCharacterChanged", "Screen.OnCharacterChanged", MapRedraw, "Screen.Refresh", "Listener.OnCharactersUpdated"}},
        {"one not listed off the list", [&] { Screen->RemoveCharacter(Bert); }, {}},
        {"a hovered character", [&] { Screen->SetHoveredCharacter(Bert, Smithy); }, {"Listener.OnCharacterHovered Bert Smithy"}},
        {"a unit to merge", [&] { Screen->AddMergeUnit(Unit, false); }, {MapRedraw, "Screen.Refresh"}},
        {"no unit to merge", [&] { Screen->AddMergeUnit(nullptr, false); }, {}},
        {"the unit off the merge", [&] { Screen->RemoveMergeUnit(Unit, false); }, {MapRedraw, "Screen.Refresh"}},
        {"the units of no caravan", [&] { Screen->SetMergeUnitsFromCaravan(nullptr, true); }, {}},
        {"the units of a caravan", [&] { Screen->SetMergeUnitsFromCaravan(Caravan, true); }, {MapRedraw, "Screen.Refresh"}},
    });
    // Taking Anna off the list also cleared her as the selected character. Bert stays the other
    // character, since the call to remove him from a list he was not on did nothing.
    EXPECT_EQ(Screen->Character.Get(), nullptr);
    EXPECT_EQ(Screen->OtherCharacter.Get(), Bert);
    // The kind, the running delegation and the caravan all report through OnDelegationChanged but
    // are held separately: setting the later ones did not clear the earlier.
    EXPECT_EQ(Screen->GetDelegation(), Envoy);
    EXPECT_EQ(Screen->GetDelegationBase(), Running);
    EXPECT_EQ(Screen->DurationMultiplier, 0); // the location has no way from a fiefdom
    EXPECT_EQ(Screen->GetLocation(), nullptr);
}

// SetUp selects nothing, so the new widget is told of building and location even when both are
// empty.
TEST_F(ScreenSelection, ANewWidgetIsToldOfTheSelectionItFinds)
{
    States->SetCurrentState(AScreenTestOther::StaticClass(), false);
    // Drops the entries of the state change itself, so the search below sees just what the frame
    // logs.
    TakeLog();
    Frame();
    const FNames Log = TakeLog();
    const auto Building = std::find(Log.begin(), Log.end(), "Widget.OnBuildingChanged");
    ASSERT_NE(Building, Log.end());
    // Rules out a building entry at the very end of the log before the next entry is read. Only
    // the adjacency of the two is checked; other entries may surround them.
    ASSERT_NE(Building + 1, Log.end());
    EXPECT_EQ(*(Building + 1), "Widget.OnLocationChanged");
}

// Distance, duration and multiplier are worked out when a location is selected, from the player's
// fiefdom and the caravan kind at that moment. A way of 100 takes 10 normally and 5 for armies.
// Without a usable way all three become 0, yet the location is still selected.
TEST_F(ScreenSelection, TheWayToTheSelectedLocation)
{
    AScreenTestFiefdom* Home = Spawn<AScreenTestFiefdom>("Home");
    AScreenTestFiefdom* Near = Spawn<AScreenTestFiefdom>("Near");
    AScreenTestFiefdom* Cut = Spawn<AScreenTestFiefdom>("Cut");
    AScreenTestFiefdom* Unmapped = Spawn<AScreenTestFiefdom>("Unmapped");
    for (AScreenTestFiefdom* Place : {Home, Near, Cut})
    {
        // Unmapped is left out on purpose: it has a way of 40 but no map, while Cut has a map but
        // no way, so each of the two fails for a single reason.
        Place->MapManager = Map;
    }
    Home->Ways = {{Near, 100.f}, {Unmapped, 40.f}};

    struct FCase
    {
        const char* What;
        ALocationBase* Target;
        AFiefdom* PlayerFiefdom;
        bool Army;
        float Distance;
        float Duration;
        int32 Multiplier;
    };
    const FCase Cases[] = {
        {"a way", Near, Home, false, 100.f, 10.f, 1},
        {"a way for armies", Near, Home, true, 100.f, 5.f, 1},
        // Each case below follows a selection with a way, so stale values would show.
        {"no way", Cut, Home, false, 0.f, 0.f, 0},
        {"the fiefdom itself", Home, Home, false, 0.f, 0.f, 0},
        {"nothing", nullptr, Home, false, 0.f, 0.f, 0},
        {"no fiefdom to start from", Near, nullptr, false, 0.f, 0.f, 0},
        {"no map to time the way", Unmapped, Home, false, 0.f, 0.f, 0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        AScreenTestScreen::TestFiefdom = Home;
        Screen->UseArmyCaravans = false;
        // Forced, because Near may still be selected from the previous case, perhaps with zeros
        // computed for it, and an unforced call with the same location is ignored.
        Screen->SetLocation(Near, true);
        // Proves there are non-zero values to go stale; without this, the zeros expected below
        // could pass on a selection that never worked.
        ASSERT_EQ(Screen->DurationMultiplier, 1);
        AScreenTestScreen::TestFiefdom = Case.PlayerFiefdom;
        Screen->UseArmyCaravans = Case.Army;
        // The fiefdom and the army flag are switched before this call since they are read during
        // it. It must be forced as well: in the first two cases and the one without a fiefdom, the
        // target is the location already selected.
        Screen->SetLocation(Case.Target, true);
        EXPECT_EQ(Screen->DistanceToPlayerLocation, Case.Distance);
        EXPECT_EQ(Screen->DurationToPlayerLocation, Case.Duration);
        EXPECT_EQ(Screen->DurationMultiplier, Case.Multiplier);
        EXPECT_EQ(Screen->GetLocation(), Case.Target);
    }

    AScreenTestScreen::TestFiefdom = Home;
    Screen->UseArmyCaravans = false;
    Screen->SetLocation(Near, true);
    // The factor scales the trip of 10: 3 x 10 = 30 one way and 60 both ways. The variants without
    // multiplier stay at 10 and 20.
    Screen->SetDurationMultiplier(3);
    EXPECT_EQ(Screen->GetOneWayDuration(), 30.f);
    EXPECT_EQ(Screen->GetTwoWayDuration(), 60.f);
    EXPECT_EQ(Screen->GetOneWayDurationNoMultiplier(), 10.f);
    EXPECT_EQ(Screen->GetTwoWayDurationNoMultiplier(), 20.f);
}

// The GetCurrent getters look down the state stack for the nearest screen with a selection, while
// GetLocation reads the screen's own. A child's own choice hides the one below without changing
// it.
TEST_F(ScreenSelection, ChildScreensSeeTheSelectionBelowThem)
{
    UScreenTestCharacter* Anna = MakeCharacter("Anna");
    UScreenTestCharacter* Bert = MakeCharacter("Bert");
    UProfessionData* Smithy = Make<UProfessionData>("Smithy");
    ALocationBase* Town = Spawn<ALocationBase>("Town");
    Screen->SetCharacter(Anna, false);
    Screen->SetBuilding(Smithy, false);
    Screen->SetLocation(Town, false);
    States->SetCurrentState(AScreenTestOther::StaticClass(), false);
    // No frame is needed here: the state can be found as soon as it is entered, and this test
    // never touches its widget.
    AScreenTestOther* Child = Find<AScreenTestOther>();
    ASSERT_TRUE(Child);
    EXPECT_EQ(Child->GetCurrentCharacter(), Anna);
    EXPECT_EQ(Child->GetCurrentBuilding(), Smithy);
    EXPECT_EQ(Child->GetCurrentLocation(), Town);
    EXPECT_EQ(Child->GetLocation(), nullptr); // its own only
    Child->SetCharacter(Bert, false);
    EXPECT_EQ(Child->GetCurrentCharacter(), Bert);
    EXPECT_EQ(Screen->GetCurrentCharacter(), Anna);

    // A state that is not a game screen ends the search.
    States->SetStateHierarchy(AScreenTestScreen::StaticClass(), AScreenTestPlain::StaticClass());
    States->SetCurrentState(AScreenTestOther::StaticClass(), false);
    // Looked up again, because the state was entered anew and the earlier pointer may no longer be
    // the one on the stack.
    Child = Find<AScreenTestOther>();
    ASSERT_TRUE(Child);
    // The nulls below mean something only if Plain really lies between the two screens, so the
    // stack is checked first.
    ASSERT_EQ(Stack(), (FNames{"Default", "Screen", "Plain", "Other"}));
    EXPECT_EQ(Child->GetCurrentCharacter(), nullptr);
    EXPECT_EQ(Child->GetCurrentLocation(), nullptr);
}

// With the filter on, the list shrinks to one character per normal family. Robber and God go
// because of their family type, Loner because there is no family.
TEST_F(ScreenSelection, OneCharacterOfEachNormalFamily)
{
    UFamilyBase* Hartwell = MakeFamily("Hartwell", EFamilyType::Normal);
    UFamilyBase* Moss = MakeFamily("Moss", EFamilyType::Normal);
    UFamilyBase* Bandits = MakeFamily("Bandits", EFamilyType::Bandits);
    UFamilyBase* Gods = MakeFamily("Gods", EFamilyType::Gods);
    UScreenTestCharacter* Young = MakeCharacter("Young", Hartwell, 20);
    UScreenTestCharacter* Head = MakeCharacter("Head", Hartwell, 30);
    UScreenTestCharacter* Eldest = MakeCharacter("Eldest", Hartwell, 60);
    // Eldest is twice the age of Head, so picking Head shows that being head outranks age. Moss
    // gets no head and falls back to age.
    Hartwell->HeadOfFamily = Head;
    UScreenTestCharacter* MossFirst = MakeCharacter("MossFirst", Moss, 40);
    UScreenTestCharacter* MossOlder = MakeCharacter("MossOlder", Moss, 50);
    UScreenTestCharacter* MossSameAge = MakeCharacter("MossSameAge", Moss, 50);
    UScreenTestCharacter* Robber = MakeCharacter("Robber", Bandits, 70);
    UScreenTestCharacter* God = MakeCharacter("God", Gods, 90);
    UScreenTestCharacter* Loner = MakeCharacter("Loner", nullptr, 80);

    // The order is chosen to matter: Moss appears before Hartwell, so its pick comes first in the
    // result, and MossOlder precedes MossSameAge at the same age of 50.
    const TArray<UCharacterBase*> Given{Robber, MossFirst, Young, Head, MossOlder, God, Eldest, MossSameAge, Loner};
    Screen->SetCharacters(Given, false);
    EXPECT_EQ(Names(Screen->GetCharacters()), Names(Given));
    EXPECT_EQ(TakeLog(), FNames{"Listener.OnCharactersUpdated"});

    // Families in order of first appearance; the head, else the oldest (the first of equals).
    Screen->SetCharacters(Given, true);
    EXPECT_EQ(Names(Screen->GetCharacters()), (FNames{"MossOlder", "Head"}));
    EXPECT_EQ(TakeLog(), FNames{"Listener.OnCharactersUpdated"});
}

// Interface objects register as holders of the selected character. The call returns whether the
// set of holders changed, so adding a holder twice or removing one twice gives false. When the
// last one leaves, the selection is cleared with the same notices as any other change of
// character.
TEST_F(ScreenSelection, TheLastHolderOfTheSelectedCharacterClearsIt)
{
    UScreenTestCharacter* Anna = MakeCharacter("Anna");
    UScreenTestListener* Panel = Make<UScreenTestListener>("Panel");
    UScreenTestListener* Tooltip = Make<UScreenTestListener>("Tooltip");
    EXPECT_FALSE(Screen->IncreaseCharacterReference(Panel, true)); // nothing selected
    Screen->SetCharacter(Anna, false);
    EXPECT_TRUE(Screen->IncreaseCharacterReference(Panel, true));
    EXPECT_FALSE(Screen->IncreaseCharacterReference(Panel, true));
    EXPECT_TRUE(Screen->IncreaseCharacterReference(Tooltip, true));
    EXPECT_TRUE(Screen->IncreaseCharacterReference(Panel, false));
    EXPECT_EQ(Screen->Character.Get(), Anna); // the tooltip still holds it
    EXPECT_FALSE(Screen->IncreaseCharacterReference(Panel, false));
    TakeLog();
    EXPECT_TRUE(Screen->IncreaseCharacterReference(Tooltip, false));
    EXPECT_EQ(Screen->Character.Get(), nullptr);
    EXPECT_TRUE(Screen->CharacterReferencingObjects.IsEmpty());
    EXPECT_EQ(TakeLog(), (FNames{"Widget.OnCharacterChanged", "Screen.OnCharacterChanged", "MapManager.OnZoomLevelChanged 2", "Screen.Refresh"}));
}

// A route needs a way between its two ends: From to Cut has none, so no actor is made and nothing
// is logged.
TEST_F(ScreenSelection, ARouteIsShownOnceAndGoesWithTheScreen)
{
    AScreenTestFiefdom* From = Spawn<AScreenTestFiefdom>("From");
    AScreenTestFiefdom* To = Spawn<AScreenTestFiefdom>("To");
    AScreenTestFiefdom* Cut = Spawn<AScreenTestFiefdom>("Cut");
    From->Ways = {{To, 30.f}};
    // The class to spawn has to be set before the first call that finds a way.
    Screen->TradeRouteClass = AScreenTestRoute::StaticClass();
    Screen->SetTraderoute(From, Cut);
    EXPECT_FALSE(Screen->Traderoute.IsValid());
    Screen->SetTraderoute(From, To);
    ATraderoute* Route = Screen->Traderoute.Get();
    ASSERT_TRUE(Route);
    EXPECT_EQ(TakeLog(), (FNames{"Route.SetLocations From To 2", "Route.SetActive true"}));
    // The same two ends swapped count as the route already shown: the actor stays the same and is
    // not set up a second time, although To lists no way of its own.
    Screen->SetTraderoute(To, From);
    EXPECT_EQ(Screen->Traderoute.Get(), Route);
    EXPECT_TRUE(TakeLog().empty());

    // Leaving the state logs more than the route, so the entry is searched for rather than the
    // whole log compared.
    States->DeactivateCurrentState();
    const FNames Log = TakeLog();
    EXPECT_NE(std::find(Log.begin(), Log.end(), "Route.SetActive false"), Log.end());
    // Destruction may be finished or only under way at this point; either counts as the route
    // being gone.
    EXPECT_TRUE(!IsValid(Route) || Route->IsActorBeingDestroyed());
}

// On a plain screen ConfirmPressed returns false even when the widget hears it, so the key is left
// for others; a hidden widget hears neither key. A tutorial step returns true every time, whether
// it ignores the key, leaves it to its widget or ends.
TEST_F(ScreenSelection, SpaceAndConfirmReachAVisibleWidgetAndTutorialStepsTakeConfirm)
{
    UScreenTestWidget* ScreenWidget = Screen->TestWidget();
    Screen->SpacePressed();
    EXPECT_FALSE(Screen->ConfirmPressed());
    EXPECT_EQ(TakeLog(), (FNames{"Widget.OnSpacePressed", "Widget.OnConfirmPressed"}));
    ScreenWidget->SetVisibility(ESlateVisibility::Hidden);
    Screen->SpacePressed();
    EXPECT_FALSE(Screen->ConfirmPressed());
    EXPECT_TRUE(TakeLog().empty());

    // Over screen A the content's step BP_High starts; its widget decides about Confirm.
    States->SetCurrentState(AScreenTestA::StaticClass(), false);
    Frame();
    auto* Step = Cast<ATutorialStepState>(States->GetCurrentState());
    ASSERT_TRUE(Step);
    auto* StepWidget = Cast<UScreenTestWidget>(Step->Widget);
    ASSERT_TRUE(StepWidget);
    TakeLog();
    EXPECT_TRUE(Step->ConfirmPressed()); // may not be skipped: taken, nothing happens
    EXPECT_TRUE(States->IsInTutorialState());
    // Skipping is now allowed, but the widget handles Confirm itself. The log was last emptied
    // before the refused press, so the single entry also shows that the refused press never
    // reached the widget.
    StepWidget->SkipAllowed = true;
    StepWidget->CustomConfirm = true;
    EXPECT_TRUE(Step->ConfirmPressed());
    EXPECT_EQ(TakeLog(), FNames{"Widget.OnConfirmPressed"});
    // With skipping allowed and no handling by the widget, Confirm ends the step, and BP_High
    // leaves the top of the stack.
    StepWidget->CustomConfirm = false;
    EXPECT_TRUE(Step->ConfirmPressed());
    EXPECT_NE(Stack().back(), "BP_High");
}

// Adds two empty caravans for the merge tests. In the merge calls, false means the source list and
// true the target list.
class ScreenMerge : public ScreenSelection
{
protected:
    UScreenTestCaravan* West = nullptr;
    UScreenTestCaravan* East = nullptr;

    void SetUp() override
    {
        ScreenSelection::SetUp();
        // The early return in the parent SetUp leaves only that function, so the check is repeated
        // before anything is made here.
        if (HasFatalFailure())
        {
            return;
        }
        West = Make<UScreenTestCaravan>("West");
        East = Make<UScreenTestCaravan>("East");
    }
    // Makes a character in a caravan. MaxArmy is the size it may lead in a merge, and with Leads
    // it replaces any leader the caravan had.
    UScreenTestCharacter* Member(const char* Name, UCaravanBase* Caravan, int32 MaxArmy, bool Leads = false)
    {
        UScreenTestCharacter* Made = MakeCharacter(Name);
        Made->Caravan = Caravan;
        Made->MaxArmy = MaxArmy;
        if (Leads)
        {
            Caravan->CaravanLeader = Made;
        }
        return Made;
    }
    UScreenTestUnit* Soldier(const char* Name, UCaravanBase* Caravan)
    {
        UScreenTestUnit* Made = Make<UScreenTestUnit>(Name);
        Made->Caravan = Caravan;
        return Made;
    }
};

// Walker is the first character, but Captain leads their caravan and takes over; Other leads a
// caravan too, yet comes after Captain and changes nothing. Pike heads the list and is passed
// over, not being a character.
TEST_F(ScreenMerge, TheLeaderIsTheFirstCharacterUnlessALaterOneLeadsItsCaravan)
{
    UScreenTestCharacter* Walker = Member("Walker", West, 5);
    UScreenTestCharacter* Captain = Member("Captain", West, 5, true);
    UScreenTestCharacter* Other = Member("Other", East, 5, true);
    UScreenTestUnit* Pike = Soldier("Pike", East);
    Screen->AddMergeUnit(Pike, false);
    Screen->AddMergeUnit(Walker, false);
    Screen->AddMergeUnit(Captain, false);
    Screen->AddMergeUnit(Other, false);
    EXPECT_EQ(Screen->GetMergeLeader(false), Captain);
    // The limit is that of one character, 5, not the 15 of all three together. The unit count
    // takes in Pike alone, as characters are not counted.
    EXPECT_EQ(Screen->CalculateMergeArmyMaxSize(false), 5);
    EXPECT_EQ(Screen->GetMergeArmyUnitNum(false), 1);
    TArray<UCaravanBase*> Caravans;
    TArray<UCharacterBase*> Found;
    ATessaron_StateBase::FindMergeLeader(Screen->SourceUnits, Caravans, Found);
    // Caravans are listed once each in order of first appearance: Pike brings East in before
    // Walker brings West.
    EXPECT_EQ(Caravans, (TArray<UCaravanBase*>{East, West}));
    EXPECT_EQ(Names(Found), (FNames{"Walker", "Captain", "Other"}));
    EXPECT_EQ(Screen->GetMergeLeader(true), nullptr);
    EXPECT_EQ(Screen->CalculateMergeArmyMaxSize(true), 0);
}

// Each side moves into its leader's caravan, source first, and AddToCaravan is called even for
// those already there. Pike leaves East, so Knight stands there without units and only East gets a
// new army status. Both caravans then report their resources.
TEST_F(ScreenMerge, UnitsMoveUnderTheirLeadersAndAnArmyWithoutUnitsDisbands)
{
    UScreenTestCharacter* Lord = Member("Lord", West, 3, true);
    UScreenTestCharacter* Knight = Member("Knight", East, 3, true);
    UScreenTestUnit* Pike = Soldier("Pike", East);
    Screen->AddMergeUnit(Lord, false);
    Screen->AddMergeUnit(Pike, false);
    Screen->AddMergeUnit(Knight, true);
    // Adding to the merge lists logs map redraws and refreshes, which must not mix with the
    // entries of the merge.
    TakeLog();
    ASSERT_TRUE(Screen->MergeUnits());
    EXPECT_EQ(TakeLog(), (FNames{"Lord.AddToCaravan West", "Pike.AddToCaravan West", "Knight.AddToCaravan East", "East.SetArmyStatus 3",
                                 "West.OnResourcesChanged", "East.OnResourcesChanged"}));
    EXPECT_EQ(West->CaravanLeader.Get(), Lord);
    EXPECT_EQ(East->CaravanLeader.Get(), Knight);
}

TEST_F(ScreenMerge, RefusedMerges)
{
    UScreenTestCharacter* Lord = Member("Lord", West, 1, true);
    UScreenTestCharacter* Knight = Member("Knight", East, 3, true);
    UScreenTestUnit* Pike = Soldier("Pike", East);
    EXPECT_FALSE(Screen->MergeUnits()); // both lists empty

    Screen->AddMergeUnit(Lord, false);
    Screen->AddMergeUnit(Pike, false);
    Screen->AddMergeUnit(Knight, true);
    TakeLog();
    EXPECT_FALSE(Screen->MergeUnits()); // the lord leads one, two are his
    // An empty log shows that the refusal came before any unit was moved.
    EXPECT_TRUE(TakeLog().empty());

    // Room for two lifts the size limit, so the shared caravan is what refuses the next merge.
    Lord->MaxArmy = 2;
    Knight->Caravan = West;
    EXPECT_FALSE(Screen->MergeUnits()); // one caravan on both sides
    Knight->Caravan = East;

    // The selected characters name the caravans, but with no leader on either side there is
    // no one to merge under.
    Screen->SetCharacter(Lord, false);
    Screen->SetOtherCharacter(Knight);
    // A null caravan empties its side. Without these two calls the lord and the knight would still
    // be listed and could lead.
    Screen->SetMergeUnitsFromCaravan(nullptr, false);
    Screen->SetMergeUnitsFromCaravan(nullptr, true);
    Screen->AddMergeUnit(Pike, false);
    Screen->AddMergeUnit(Soldier("Bow", West), true);
    TakeLog();
    EXPECT_FALSE(Screen->MergeUnits());
    EXPECT_TRUE(TakeLog().empty());
}

// Counts active audio components instead of listening for a sound. Selecting a location or
// building must not load a missing sound, only play one already loaded.
TEST_F(ScreenSelection, ASelectionPlaysItsSoundOnlyWhenItIsInMemory)
{
    USoundCue* Bell = Make<USoundCue>("Bell");
    ALocationBase* Town = Spawn<ALocationBase>("Town");
    ALocationBase* Quiet = Spawn<ALocationBase>("Quiet");
    Town->LocationSound = Bell;
    // A soft pointer holding only a path resolves to null until the asset is loaded, unlike the
    // Bell above, which is a live object.
    Quiet->LocationSound = TSoftObjectPtr<USoundCue>(FSoftObjectPath("/Game/Sounds/NotLoaded.NotLoaded"));
    UProfessionData* Smithy = Make<UProfessionData>("Smithy");
    Smithy->BuildingSound = Bell;
    FAudioDevice& Audio = FAudioDevice::Get();
    const int32 Before = Audio.NumActiveComponents();
    Screen->SetLocation(Quiet, false);
    EXPECT_EQ(Audio.NumActiveComponents(), Before);
    Screen->SetLocation(Town, false);
    EXPECT_EQ(Audio.NumActiveComponents(), Before + 1);
    Screen->SetBuilding(Smithy, false);
    // The same cue gives a second component, and the first still counts because no frame has run
    // since it started.
    EXPECT_EQ(Audio.NumActiveComponents(), Before + 2);
}
