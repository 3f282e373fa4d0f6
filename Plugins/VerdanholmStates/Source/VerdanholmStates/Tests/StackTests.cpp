/*
 * Checks what each change to the stack of states returns, what it leaves on the stack and which
 * game state hooks it runs, in order. Many changes are rows of one table that a shared runner
 * plays against a single world, each starting from the stack the row before it left, so rows can't
 * be moved or dropped alone. The other tests build their own stack. Where they compare hooks they
 * empty the log after their set-up, or its pushes would count.
 */
#include "StatesWorldFixture.h"

#include <gmock/gmock.h>

#include <functional>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using StatesStack = FStatesWorldTest;

namespace
{
using FNames = std::vector<std::string>;

// The path is set but leads to no class, so the failure comes from loading it, a different case
// from the null passed for an unset level.
TSoftClassPtr<AStateBase> Missing()
{
    return TSoftClassPtr<AStateBase>(FSoftObjectPath("/Script/VerdanholmStatesTests.StatesTestMissing"));
}

// One stack operation, its result, the stack after it and the game state's hooks it ran.
struct FStackStep
{
    const char* What;
    std::function<bool(AVerdanholmStates_GameState&)> Operation;
    bool Result;
    FNames Stack;
    // Compared whole and in order, so an empty list means that no hook may run. In "New<-Old @N",
    // N is the number of entries on the stack at that moment, dead ones included, and None stands
    // for no live state.
    FNames Hooks;
};
} // namespace

class StatesStackScript : public FStatesWorldTest
{
protected:
    void Run(const std::vector<FStackStep>& Steps)
    {
        TakeLog();
        for (const FStackStep& Step : Steps)
        {
            SCOPED_TRACE(Step.What);
            EXPECT_EQ(Step.Operation(*States), Step.Result);
            EXPECT_EQ(Stack(), Step.Stack);
            EXPECT_EQ(TakeStackLog(), Step.Hooks);
            // Depths follow the places in the stack; only the top is current.
            const TArray<AStateBase*> Live = States->GetActiveStates();
            // Dead entries come as null but keep their place, so Index + 1 is still the right
            // depth for the states above them: in Default, Screen, Other the depths are 1, 2, 3.
            for (int32 Index = 0; Index < Live.Num(); ++Index)
            {
                if (Live[Index])
                {
                    EXPECT_EQ(Live[Index]->Depth, Index + 1) << *StatesTestName(Live[Index]);
                    EXPECT_EQ(Live[Index]->IsCurrent, Index == Live.Num() - 1) << *StatesTestName(Live[Index]);
                }
            }
        }
    }
    static std::function<bool(AVerdanholmStates_GameState&)> Set(TSoftClassPtr<AStateBase> State, bool Clear)
    {
        return [State, Clear](AVerdanholmStates_GameState& Game) { return Game.SetCurrentState(State, Clear); };
    }
    static std::function<bool(AVerdanholmStates_GameState&)> Hierarchy(TSoftClassPtr<AStateBase> Parent, TSoftClassPtr<AStateBase> Child)
    {
        return [Parent, Child](AVerdanholmStates_GameState& Game) { return Game.SetStateHierarchy(Parent, Child); };
    }
    static bool Pop(AVerdanholmStates_GameState& Game) { return Game.DeactivateCurrentState(); }
};

// A false result goes with an empty hook list. A push runs OnStateAddedOrRemoved before
// OnStatesRefreshed, a pop runs it after, and a jump back leaves it out. Clearing shows in the old
// state that is announced: from Default, Screen, ScreenVariant both upper states go first, so
// Other is announced as coming from Default at @1 and not from ScreenVariant at @3.
TEST_F(StatesStackScript, PushesPopsAndJumps)
{
    const TSoftClassPtr<AStateBase> Screen = AStatesTestScreen::StaticClass();
    const TSoftClassPtr<AStateBase> Variant = AStatesTestScreenVariant::StaticClass();
    const TSoftClassPtr<AStateBase> Other = AStatesTestOther::StaticClass();
    const TSoftClassPtr<AStateBase> Tutorial = AStatesTestTutorial::StaticClass();
    // The hierarchy rows show that levels are compared place by place from the bottom. With
    // Default, Screen, Other open, asking for Screen and Tutorial keeps Screen without a hook and
    // replaces only the third entry. With Default, Other open, asking for Screen and Other drops
    // Other first, because Screen belongs in its place, and then pushes both, so Other comes back
    // as a new state.
    Run({
        // The change is announced while the new state is not yet on the stack (@1).
        {"push", Set(Screen, false), true, {"Default", "Screen"},
         {"OnCurrentStateChanged Screen<-Default @1", "OnStateAddedOrRemoved", "OnStatesRefreshed"}},
        {"the top again", Set(Screen, false), false, {"Default", "Screen"}, {}},
        {"push another", Set(Other, false), true, {"Default", "Screen", "Other"},
         {"OnCurrentStateChanged Other<-Screen @2", "OnStateAddedOrRemoved", "OnStatesRefreshed"}},
        // Back to an open state: announced before the last entry leaves (@3), no added-or-removed.
        {"jump back", Set(Screen, false), true, {"Default", "Screen"},
         {"OnCurrentStateChanged Screen<-Other @3", "OnStateDeactivate Other", "OnStatesRefreshed"}},
        // Classes match exactly: a derived class is a state of its own.
        {"derived class", Set(Variant, false), true, {"Default", "Screen", "ScreenVariant"},
         {"OnCurrentStateChanged ScreenVariant<-Screen @2", "OnStateAddedOrRemoved", "OnStatesRefreshed"}},
        // Clearing pops everything above the bottom during the search, unannounced.
        {"clear and push", Set(Other, true), true, {"Default", "Other"},
         {"OnStateDeactivate ScreenVariant", "OnStateDeactivate Screen", "OnCurrentStateChanged Other<-Default @1",
          "OnStateAddedOrRemoved", "OnStatesRefreshed"}},
        {"clear to an open state", Set(Other, true), false, {"Default", "Other"}, {}},
        {"pop", Pop, true, {"Default"},
         {"OnCurrentStateChanged Default<-Other @2", "OnStateDeactivate Other", "OnStatesRefreshed", "OnStateAddedOrRemoved"}},
        {"pop the bottom", Pop, false, {"Default"}, {}},
        {"push again", Set(Screen, false), true, {"Default", "Screen"},
         {"OnCurrentStateChanged Screen<-Default @1", "OnStateAddedOrRemoved", "OnStatesRefreshed"}},
        // A class that cannot be had falls back to the bottom state.
        {"missing class", Set(Missing(), false), true, {"Default"},
         {"OnCurrentStateChanged Default<-Screen @2", "OnStateDeactivate Screen", "OnStatesRefreshed"}},
        {"missing class on the bottom", Set(Missing(), false), false, {"Default"}, {}},
        {"jump to the bottom", Set(AStatesTestDefault::StaticClass(), false), false, {"Default"}, {}},
        {"hierarchy", Hierarchy(Screen, Other), true, {"Default", "Screen", "Other"},
         {"OnCurrentStateChanged Screen<-Default @1", "OnStateAddedOrRemoved", "OnCurrentStateChanged Other<-Screen @2",
          "OnStateAddedOrRemoved", "OnStatesRefreshed"}},
        {"same hierarchy", Hierarchy(Screen, Other), false, {"Default", "Screen", "Other"}, {}},
        {"new child", Hierarchy(Screen, Tutorial), true, {"Default", "Screen", "Tutorial"},
         {"OnStateDeactivate Other", "OnCurrentStateChanged Tutorial<-Screen @2", "OnStateAddedOrRemoved", "OnStatesRefreshed"}},
        // A level left unset or repeated is left out; the extra levels go unannounced.
        {"shorter hierarchy", Hierarchy(Screen, Screen), true, {"Default", "Screen"}, {"OnStateDeactivate Tutorial", "OnStatesRefreshed"}},
        {"new parent", Hierarchy(Other, nullptr), true, {"Default", "Other"},
         {"OnStateDeactivate Screen", "OnCurrentStateChanged Other<-Default @1", "OnStateAddedOrRemoved", "OnStatesRefreshed"}},
        {"parent above", Hierarchy(Screen, Other), true, {"Default", "Screen", "Other"},
         {"OnStateDeactivate Other", "OnCurrentStateChanged Screen<-Default @1", "OnStateAddedOrRemoved",
          "OnCurrentStateChanged Other<-Screen @2", "OnStateAddedOrRemoved", "OnStatesRefreshed"}},
        // Replacing a level announces the change to it from the entry above it, then rebuilds.
        {"levels swapped", Hierarchy(Other, Screen), true, {"Default", "Other", "Screen"},
         {"OnCurrentStateChanged Screen<-Other @3", "OnStateDeactivate Other", "OnStateDeactivate Screen",
          "OnCurrentStateChanged Other<-Default @1", "OnStateAddedOrRemoved", "OnCurrentStateChanged Screen<-Other @2",
          "OnStateAddedOrRemoved", "OnStatesRefreshed"}},
        {"the default alone", Hierarchy(nullptr, nullptr), true, {"Default"},
         {"OnStateDeactivate Screen", "OnStateDeactivate Other", "OnStatesRefreshed"}},
    });
}

// Removal from the middle must mend what the states above took from their place: depth and
// attachment. It is still announced as a change of the current state, here to Tutorial, which was
// on top before and stays there.
TEST_F(StatesStackScript, RemovingAStateInsideTheStackRenumbersTheOnesAbove)
{
    States->SetCurrentState(AStatesTestScreen::StaticClass(), false);
    States->SetCurrentState(AStatesTestOther::StaticClass(), false);
    States->SetCurrentState(AStatesTestTutorial::StaticClass(), false);
    AStateBase* Default = Find<AStatesTestDefault>();
    AStateBase* Screen = Find<AStatesTestScreen>();
    AStateBase* Other = Find<AStatesTestOther>();
    AStateBase* Tutorial = Find<AStatesTestTutorial>();
    TakeLog();

    EXPECT_FALSE(Default->RemoveState()); // the bottom never goes
    EXPECT_TRUE(Screen->RemoveState());
    EXPECT_EQ(Stack(), (FNames{"Default", "Other", "Tutorial"}));
    // At @4 Screen is still counted among Default, Screen, Other and Tutorial; it leaves after the
    // announcement.
    EXPECT_EQ(TakeStackLog(), (FNames{"OnCurrentStateChanged Tutorial<-Screen @4", "OnStateDeactivate Screen", "OnStatesRefreshed",
                                      "OnStateAddedOrRemoved"}));
    // Other goes from 3 to 2 and Tutorial from 4 to 3.
    EXPECT_EQ(Other->Depth, 2);
    EXPECT_EQ(Tutorial->Depth, 3);
    EXPECT_EQ(Other->GetAttachParentActor(), Default);
    EXPECT_EQ(Tutorial->GetAttachParentActor(), Other);
    EXPECT_FALSE(Screen->RemoveState()); // no longer on the stack

    // The top goes as DeactivateCurrentState would take it.
    EXPECT_TRUE(Tutorial->RemoveState());
    EXPECT_EQ(Stack(), (FNames{"Default", "Other"}));
    EXPECT_EQ(TakeStackLog(), (FNames{"OnCurrentStateChanged Other<-Tutorial @3", "OnStateDeactivate Tutorial", "OnStatesRefreshed",
                                      "OnStateAddedOrRemoved"}));
}

TEST_F(StatesStack, DeadEntriesStayUntilAnOperationRemovesThem)
{
    States->SetCurrentState(AStatesTestScreen::StaticClass(), false);
    States->SetCurrentState(AStatesTestOther::StaticClass(), false);
    // Destroying the actor directly goes around the stack, so its weak entry stays in the middle
    // with no live state behind it.
    Find<AStatesTestScreen>()->Destroy();
    TakeLog();

    EXPECT_EQ(Stack(), (FNames{"Default", "Dead", "Other"}));
    EXPECT_EQ(States->GetActiveStatesCount(), 3);
    EXPECT_FALSE(States->HasStateActive(AStatesTestScreen::StaticClass()));
    EXPECT_EQ(States->GetState(AStatesTestScreen::StaticClass()), nullptr);
    // Decided by the number of entries alone, so dead ones count: Default with one dead entry
    // above it is not the default state either.
    EXPECT_FALSE(States->IsInDefaultState());
    TArray<AStateBase*> Children;
    EXPECT_TRUE(States->GetChildStates(Find<AStatesTestDefault>(), Children));
    ASSERT_EQ(Children.Num(), 2);
    EXPECT_EQ(Children[0], nullptr);
    EXPECT_EQ(Children[1], Find<AStatesTestOther>());

    // The top is found before the dead entry is seen: nothing changes.
    EXPECT_FALSE(States->SetCurrentState(AStatesTestOther::StaticClass(), false));
    EXPECT_EQ(States->GetActiveStatesCount(), 3);

    // Live states above the dead entry go; the dead entry stays below the new state.
    EXPECT_TRUE(States->SetCurrentState(AStatesTestTutorial::StaticClass(), false));
    EXPECT_EQ(Stack(), (FNames{"Default", "Dead", "Tutorial"}));
    // The dead entry still takes up place 2.
    EXPECT_EQ(Find<AStatesTestTutorial>()->Depth, 3);
    // Once Other is gone the top is the dead entry, which has no state to name, hence None as the
    // old one; @2 counts Default and the dead entry.
    EXPECT_EQ(TakeStackLog(), (FNames{"OnStateDeactivate Other", "OnCurrentStateChanged Tutorial<-None @2", "OnStateAddedOrRemoved",
                                      "OnStatesRefreshed"}));

    EXPECT_TRUE(States->DeactivateCurrentState());
    EXPECT_EQ(Stack(), (FNames{"Default", "Dead"}));
    // The two queries part here: GetCurrentState looks at the last entry only and finds it dead,
    // while GetCurrentStateActuallyActive goes on down to the first live state.
    EXPECT_EQ(States->GetCurrentState(), nullptr);
    EXPECT_EQ(States->GetCurrentStateActuallyActive(), Find<AStatesTestDefault>());
    TakeLog();

    // Jumping to the bottom finally removes it.
    EXPECT_TRUE(States->SetCurrentState(AStatesTestDefault::StaticClass(), false));
    EXPECT_EQ(Stack(), (FNames{"Default"}));
    // No OnStateDeactivate, because a dead entry has no state left to deactivate; the change is
    // announced all the same.
    EXPECT_EQ(TakeStackLog(), (FNames{"OnCurrentStateChanged Default<-None @2", "OnStatesRefreshed"}));
    EXPECT_TRUE(States->IsInDefaultState());
    EXPECT_TRUE(Find<AStatesTestDefault>()->IsCurrent);
}

// The stack is Default, ScreenVariant, Tutorial. Asking by the base class Screen separates the
// queries: GetState and DoesHaveChildStatesOfType accept the derived variant, while HasStateActive
// and DoesHaveParentStateOfType want the exact class.
TEST_F(StatesStack, ExactClassesForPresenceAndTopDerivedOnesForLookUp)
{
    States->SetCurrentState(AStatesTestScreenVariant::StaticClass(), false);
    States->SetCurrentState(AStatesTestTutorial::StaticClass(), false);
    AStateBase* Default = Find<AStatesTestDefault>();
    AStateBase* Variant = Find<AStatesTestScreenVariant>();
    AStateBase* Tutorial = Find<AStatesTestTutorial>();

    EXPECT_EQ(States->GetState(AStatesTestScreen::StaticClass()), Variant);
    EXPECT_EQ(States->GetState(AStateBase::StaticClass()), Tutorial); // the topmost match
    EXPECT_FALSE(States->HasStateActive(AStatesTestScreen::StaticClass()));
    EXPECT_TRUE(States->HasStateActive(AStatesTestScreenVariant::StaticClass()));
    EXPECT_TRUE(States->IsCurrentState(AStatesTestTutorial::StaticClass()));
    EXPECT_FALSE(States->IsCurrentState(AStatesTestState::StaticClass()));
    EXPECT_FALSE(States->HasStateActive(Missing()));

    EXPECT_EQ(Variant->GetParentStateCallable(), Default);
    EXPECT_EQ(Default->GetParentStateCallable(), nullptr);
    EXPECT_TRUE(Default->DoesHaveChildStatesOfType(AStatesTestScreen::StaticClass())); // derived counts
    EXPECT_FALSE(Variant->DoesHaveChildStatesOfType(AStatesTestScreen::StaticClass()));
    EXPECT_TRUE(Tutorial->DoesHaveParentStateOfType(AStatesTestScreenVariant::StaticClass()));
    EXPECT_FALSE(Tutorial->DoesHaveParentStateOfType(AStatesTestScreen::StaticClass())); // exact only
    EXPECT_FALSE(Default->DoesHaveParentStateOfType(AStatesTestDefault::StaticClass()));

    // Tutorial steps above never count as child states.
    EXPECT_TRUE(Default->HasChildStates());
    EXPECT_FALSE(Variant->HasChildStates());
    EXPECT_FALSE(States->HasChildStates(AStatesTestScreenVariant::StaticClass(), false));
    // False for another reason than the line before: no entry is exactly of the Screen class, so
    // there is nothing to look above.
    EXPECT_FALSE(States->HasChildStates(AStatesTestScreen::StaticClass(), true));
    EXPECT_FALSE(Tutorial->IsInDefaultState());

    TArray<AStateBase*> Children;
    EXPECT_FALSE(States->GetChildStates(Tutorial, Children));
    EXPECT_TRUE(Children.IsEmpty());
}

// The hook runs in the middle of the pop, and its push changes the stack that the pop is working
// on. The pop must still take away the screen and not whatever is on top by then, or Other would
// be lost.
TEST_F(StatesStack, LeavingAStateThatOpensAnotherHangsTheNewOneBelow)
{
    States->SetCurrentState(AStatesTestScreen::StaticClass(), false);
    AStatesTestState* Screen = Find<AStatesTestScreen>();
    // Leaving the screen opens another state on top of it, while the screen is still there.
    States->OnNextDeactivate = [this] { States->SetCurrentState(AStatesTestOther::StaticClass(), false); };
    EXPECT_TRUE(Screen->DeactivateCurrentState());
    EXPECT_EQ(Stack(), (FNames{"Default", "Other"}));
    // Attached to the screen instead, Other would hang on an actor that is being destroyed.
    EXPECT_EQ(Find<AStatesTestOther>()->GetAttachParentActor(), Find<AStatesTestDefault>());
}

// Ending the drag is tied to a real change of the stack: a call that changes nothing leaves the
// drag running, and a push ends it exactly once, through the cancel event and not the drop.
TEST_F(StatesStack, AChangeOfTheCurrentStateEndsAFakeDragAsNotDropped)
{
    UDragDropOperation* Drag = NewObject<UDragDropOperation>();
    UStatesTestDragListener* Listener = NewObject<UStatesTestDragListener>();
    Listener->Listen(Drag);
    Controller->AddFakeDragDrop(Drag);
    ASSERT_TRUE(Controller->HasFakeDragDrop());
    EXPECT_FALSE(States->SetCurrentState(AStatesTestDefault::StaticClass(), false)); // no change, no end
    EXPECT_TRUE(Controller->HasFakeDragDrop());

    ASSERT_TRUE(States->SetCurrentState(AStatesTestScreen::StaticClass(), false));
    EXPECT_FALSE(Controller->HasFakeDragDrop());
    EXPECT_EQ(Listener->Cancels, 1);
    EXPECT_EQ(Listener->Drops, 0);
}
