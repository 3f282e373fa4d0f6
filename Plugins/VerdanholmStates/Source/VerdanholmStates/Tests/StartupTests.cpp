/*
 * Checks the path from possession to a stack that holds only the default state, and what is left
 * when that path is refused or has not run. The fixture has already gone through the start-up when
 * a test body begins, so the tests mostly read the log and the objects it left. A flag that
 * changes the start-up must therefore be set before the fixture's own set-up.
 */
#include "Misc/FatalError.h"
#include "SceneComponent.h"
#include "StatesWorldFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using StatesStartup = FStatesWorldTest;

TEST_F(StatesStartup, TheControllerStartsTheStackOnceTheScreenIsLaidOut)
{
    // The full log in order, so a hook that moves, repeats or is added fails here. @0 shows the
    // default state announced on a still empty stack, after its own activation.
    EXPECT_THAT(TakeLog(), ElementsAre("Controller.InitializePawn",          // on possession
                                       "Controller.StartGameSession bound",  // after the screen wait
                                       "Controller.OnInitialize initialized", //
                                       "GameState.OnInitialize",             //
                                       "GameState.OnInitializeStates",       //
                                       "Default.OnSetup",                    //
                                       "Default.OnActivate 1",               //
                                       "GameState.OnCurrentStateChanged Default<-None @0",
                                       "GameState.OnStateAddedOrRemoved",    //
                                       "GameState.OnStatesRefreshed",        //
                                       "Controller.FinishGameLoad 1",        //
                                       "Default.OnWidgetCreated"));          // in its next tick
    EXPECT_TRUE(Controller->IsFullyInitialized());
    EXPECT_EQ(Controller->GameState.Get(), States);
    EXPECT_EQ(States->StatesController.Get(), Controller);
    EXPECT_EQ(States->GameInstance.Get(), GameInstance);
    EXPECT_TRUE(States->HasBeenInitialized);
    EXPECT_TRUE(States->IsInDefaultState());

    AStateBase* Default = States->GetCurrentState();
    ASSERT_TRUE(Default);
    EXPECT_TRUE(Default->IsActive);
    EXPECT_TRUE(Default->IsCurrent);
    EXPECT_EQ(Default->Depth, 1);
    EXPECT_EQ(Default->GameInstance.Get(), GameInstance);
    EXPECT_EQ(Default->StatesController.Get(), Controller);
    EXPECT_EQ(Default->GetOwner(), States);
    EXPECT_FALSE(Default->GetActorEnableCollision());
    EXPECT_EQ(Default->GetAttachParentActor(), States);

    // Later possessions and a second initialisation change nothing.
    EXPECT_FALSE(Controller->InitializeController());
    EXPECT_FALSE(States->InitializeStates(Controller));
    EXPECT_EQ(States->GetActiveStatesCount(), 1);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(StatesStartup, AStateClassTicksOnlyWhileActive)
{
    AStateBase* Default = States->GetCurrentState();
    EXPECT_TRUE(Default->IsActorTickEnabled());
    const AStatesTestPlain* Defaults = GetDefault<AStatesTestPlain>();
    EXPECT_TRUE(Defaults->PrimaryActorTick.bCanEverTick);
    // Checked on the class defaults: ticking has to be possible but off at spawn, since activation
    // is what turns it on.
    EXPECT_FALSE(Defaults->PrimaryActorTick.bStartWithTickEnabled);
    EXPECT_TRUE(Defaults->HideWidgetIfChildStates);
    ASSERT_TRUE(Defaults->StateParent);
    EXPECT_EQ(Defaults->StateParent->GetName(), "StateParent");
    EXPECT_EQ(Defaults->GetRootComponent(), Defaults->StateParent);
}

class StatesStartupRefused : public FStatesWorldTest
{
protected:
    void SetUp() override
    {
        // Set before the base set-up, which runs the possession that depends on this flag;
        // afterwards would be too late.
        AStatesTestController::RefusePawn = true;
        FStatesWorldTest::SetUp();
    }
};

TEST_F(StatesStartupRefused, APawnTheControllerCannotUseStopsTheStartUp)
{
    EXPECT_FALSE(Controller->WasInitialized);
    EXPECT_FALSE(Controller->StartedWaiting);
    EXPECT_FALSE(Controller->ShowHud); // the settings start-up never ran
    EXPECT_FALSE(States->HasBeenInitialized);
    EXPECT_EQ(States->GetActiveStatesCount(), 0);
    // The game state is bound before the pawn is asked for, so the binding is there although the
    // start-up was refused.
    EXPECT_EQ(Controller->GameState.Get(), States);
}

TEST_F(StatesStartup, ChangingTheStackBeforeItIsInitializedIsFatal)
{
    AStatesTestGameState* Fresh = World->SpawnActor<AStatesTestGameState>();
    ASSERT_TRUE(Fresh);
    // Turns the fatal error, which would otherwise end the test process, into an exception the
    // test can catch.
    FScopedFatalErrorCatcher Catcher;
    try
    {
        Fresh->SetCurrentState(AStatesTestScreen::StaticClass(), false);
        FAIL() << "no fatal error";
    }
    catch (const FFatalErrorException& Error)
    {
        EXPECT_STREQ(*Error.Message, "Game state has not been initialized!");
    }
    // Unlike SetCurrentState, this call answers false before initialisation and leaves the stack
    // empty.
    EXPECT_FALSE(Fresh->SetStateHierarchy(AStatesTestScreen::StaticClass(), nullptr));
    EXPECT_EQ(Fresh->GetActiveStatesCount(), 0);
}
