/*
 * Tests how tutorial steps are found, started, finished and re-armed while screens are pushed onto
 * and popped off a state stack. The tests drive States and compare the names on the stack with the
 * records kept in GameInstance, namely the finished steps and the previously finished ones.
 * Scripted sessions go through Run, which performs one action and then checks both the stack and
 * the finished list. State carries over from action to action within a test, so each expected list
 * builds on the one before, and its order matters.
 */
#include "ScreenWorldFixture.h"
#include "TessaronTestProject.h"


#include <functional>


namespace
{
using FNames = std::vector<std::string>;

// Turns a short name into the path of the generated class: "BP_High" becomes
// "/Game/Tutorials/BP_High.BP_High_C". The soft pointer only holds that path; a test that needs
// the class itself calls LoadSynchronous.
TSoftClassPtr<ATutorialStepState> Step(const char* Name)
{
    return TSoftClassPtr<ATutorialStepState>(FSoftObjectPath(FString::Printf("/Game/Tutorials/%s.%s_C", Name, Name)));
}

// The reverse of Step: "BP_High_C" is cut back to "BP_High". The order of the array is kept, so
// comparisons also check the order in which steps were recorded.
FNames Names(const TArray<TSoftClassPtr<ATutorialStepState>>& Steps)
{
    FNames Result;
    for (const TSoftClassPtr<ATutorialStepState>& Entry : Steps)
    {
        FString Name = Entry.GetAssetName();
        Result.emplace_back(*(Name.EndsWith("_C") ? Name.LeftChop(2) : Name));
    }
    return Result;
}

// One step of a scripted session: what is done, then the stack and the finished steps after it.
struct FTutorialStep
{
    const char* What;
    std::function<void()> Action;
    FNames Stack;
    FNames Finished;
};
} // namespace

class TutorialSteps : public FScreenWorldTest
{
protected:
    FTessaronLogCapture Log; // alive before the start-up, which runs the first search

    // The checks are EXPECTs, so a failed row does not stop the session and the rows after it may
    // fail as a consequence; the first trace reported is the one to look at.
    void Run(const std::vector<FTutorialStep>& Steps)
    {
        for (const FTutorialStep& Step : Steps)
        {
            SCOPED_TRACE(Step.What);
            Step.Action();
            EXPECT_EQ(Stack(), Step.Stack);
            EXPECT_EQ(Names(GameInstance->FinishedTutorials), Step.Finished);
        }
    }
    // Nothing is pushed until Run calls the returned function. With Clear set, the earlier screen
    // goes: {"Default", "A"} becomes {"Default", "B"} plus the step that starts over B.
    std::function<void()> Push(UClass* Screen, bool Clear = false)
    {
        return [this, Screen, Clear] { States->SetCurrentState(Screen, Clear); };
    }
    // Checks the result as well, so a refused pop is reported apart from a stack that merely looks
    // wrong.
    std::function<void()> Pop()
    {
        return [this] { EXPECT_TRUE(States->DeactivateCurrentState()); };
    }
    // Null when the state on top is not a tutorial step, which is how a test can tell that no
    // further step has started.
    ATutorialStepState* Top() const { return Cast<ATutorialStepState>(States->GetCurrentState()); }
};

TEST_F(TutorialSteps, TheHighestPriorityStartsAfterEveryPushAndPopTiesByAssetOrder)
{
    // Closing a step also runs the next search, so one Pop both removes a step and starts its
    // successor. The stack stays three deep until BP_Low is closed and no candidate remains.
    Run({
        {"over A: 5 beats 2, and the step needing 5 waits", Push(AScreenTestA::StaticClass()), {"Default", "A", "BP_High"}, {}},
        {"closing it finishes it; the step needing it (4) beats 2", Pop(), {"Default", "A", "BP_AfterHigh"}, {"BP_High"}},
        {"then the last one over A", Pop(), {"Default", "A", "BP_Low"}, {"BP_High", "BP_AfterHigh"}},
        {"nothing is left over A", Pop(), {"Default", "A"}, {"BP_High", "BP_AfterHigh", "BP_Low"}},
        // BP_TieB's asset is listed before BP_TieA's; the class names would say otherwise.
        {"equal priorities: the first asset", Push(AScreenTestB::StaticClass(), true), {"Default", "B", "BP_TieB"},
         {"BP_High", "BP_AfterHigh", "BP_Low"}},
    });
    EXPECT_TRUE(States->IsInTutorialState());
    // The unusable asset listed first is reported once and left out of every search.
    EXPECT_TRUE(Log.Text.Contains("State with NULL class: DA_00_Broken"));
}

TEST_F(TutorialSteps, ButtonStepsStartOnlyFromTheirButtonAndOthersNeverDo)
{
    Run({
        // Priority 9 and 0 are button steps: the plain step of priority 1 starts.
        {"over C", Push(AScreenTestC::StaticClass()), {"Default", "C", "BP_Plain"}, {}},
        {"close it", Pop(), {"Default", "C"}, {"BP_Plain"}},
    });
    EXPECT_TRUE(States->TriggerTutorialFromButton(Step("BP_ButtonOnly"), false)); // only asks
    EXPECT_EQ(Stack(), (FNames{"Default", "C"}));
    EXPECT_FALSE(States->TriggerTutorialFromButton(Step("BP_Plain"), true));
    EXPECT_FALSE(States->TriggerTutorialFromButton(TSoftClassPtr<ATutorialStepState>(), true));
    // Tutorials off stops the searches, not the buttons; priority 0 is no bar there.
    GameInstance->SetDisableTutorials(true);
    EXPECT_TRUE(States->TriggerTutorialFromButton(Step("BP_ZeroButton"), true));
    EXPECT_EQ(Stack(), (FNames{"Default", "C", "BP_ZeroButton"}));
    // A button step already on top is not obtained again.
    EXPECT_FALSE(States->TriggerTutorialFromButton(Step("BP_ZeroButton"), true));
    // Over a tutorial step the button steps are not allowed.
    EXPECT_FALSE(States->TriggerTutorialFromButton(Step("BP_ButtonOnly"), false));
}

TEST_F(TutorialSteps, DisallowedStatesAndTheStepsOwnTestRefuse)
{
    // The list belongs to the class, not to one step, so it can be filled before any step exists.
    // It must be emptied again, or the refusal would outlast this part of the test.
    ATutorialTestStep::Refused.Add("BP_Scripted");
    Run({{"over D nothing may start", Push(AScreenTestD::StaticClass()), {"Default", "D"}, {}}});
    ATutorialTestStep::Refused.Empty();
    // Emptying the list starts nothing by itself; the search has to be run again.
    States->CheckTutorials();
    // Priority 8 is listed in its own disallowed states; 6 starts once its test agrees.
    EXPECT_EQ(Stack(), (FNames{"Default", "D", "BP_Scripted"}));
}

TEST_F(TutorialSteps, OneStepAtATime)
{
    // The push already runs a search and puts BP_High on top, so the explicit check below is a
    // second search made while a step is current.
    States->SetCurrentState(AScreenTestA::StaticClass(), false);
    // BP_Chained may start over BP_High, but not while a step is current.
    States->CheckTutorials();
    EXPECT_EQ(Stack(), (FNames{"Default", "A", "BP_High"}));
}

TEST_F(TutorialSteps, TutorialsOffFindNothingUntilSwitchedOn)
{
    // Switched off before the push, because the push itself would otherwise start BP_High.
    GameInstance->SetDisableTutorials(true);
    States->SetCurrentState(AScreenTestA::StaticClass(), false);
    EXPECT_EQ(Stack(), (FNames{"Default", "A"}));
    // Entered straight into the record, so that the step requiring BP_High can start without
    // BP_High being played.
    GameInstance->FinishedTutorials.Add(Step("BP_High"));
    EXPECT_TRUE(States->HasTriggeredTutorials().IsNull());
    GameInstance->SetDisableTutorials(false);
    // The answer is a finished step that could be replayed here, not the next one to start: it
    // names BP_High, while the check below starts BP_AfterHigh.
    EXPECT_EQ(Names({States->HasTriggeredTutorials()}), FNames{"BP_High"});
    States->CheckTutorials();
    EXPECT_EQ(Stack(), (FNames{"Default", "A", "BP_AfterHigh"}));
}

TEST_F(TutorialSteps, FinishedStepsAreReplayedWhenReArmed)
{
    Run({
        {"run every step over A", [this] {
             States->SetCurrentState(AScreenTestA::StaticClass(), false);
             // Each deactivation closes one step and lets the next start, so the loop runs three
             // times and ends when A is on top. It relies on closed steps being recorded as
             // finished; one that was not would start again and keep the loop going.
             while (Top())
             {
                 States->DeactivateCurrentState();
             }
         },
         {"Default", "A"}, {"BP_High", "BP_AfterHigh", "BP_Low"}},
    });
    EXPECT_EQ(Names({States->HasTriggeredTutorials()}), FNames{"BP_High"});

    EXPECT_TRUE(States->RetriggerAllTutorialsInState());
    EXPECT_TRUE(GameInstance->FinishedTutorials.IsEmpty());
    // Re-arming moves the entries over from last to first, so the order High, AfterHigh, Low comes
    // out reversed.
    EXPECT_EQ(Names(GameInstance->PreviouslyFinishedTutorials), (FNames{"BP_Low", "BP_AfterHigh", "BP_High"}));
    EXPECT_FALSE(States->RetriggerAllTutorialsInState()); // nothing finished is left
    EXPECT_TRUE(GameInstance->HasPreviouslyFinishedTutorial(Step("BP_Low")));
    EXPECT_FALSE(GameInstance->HasFinishedTutorial(Step("BP_Low")));

    // The order of the re-armed list does not decide what starts: BP_High is last in it but has
    // the highest priority, and BP_AfterHigh must wait until BP_High is finished again.
    Run({
        {"the check starts the re-armed step", [this] { States->CheckTutorials(); }, {"Default", "A", "BP_High"}, {}},
        // Finished again: no longer re-armed.
        {"and closing it finishes it again", Pop(), {"Default", "A", "BP_AfterHigh"}, {"BP_High"}},
    });
    EXPECT_EQ(Names(GameInstance->PreviouslyFinishedTutorials), (FNames{"BP_Low", "BP_AfterHigh"}));
}

TEST_F(TutorialSteps, SwitchingBackReArmsTheRequiredStepWithoutFinishingThisOne)
{
    States->SetCurrentState(AScreenTestA::StaticClass(), false);
    ATutorialStepState* High = Top();
    ASSERT_TRUE(High);
    EXPECT_FALSE(High->SwitchStateToPreviousTutorial()); // it requires nothing
    EXPECT_EQ(Stack(), (FNames{"Default", "A", "BP_High"}));

    States->DeactivateCurrentState();
    ATutorialStepState* AfterHigh = Top();
    ASSERT_TRUE(AfterHigh);
    // The step on top is replaced by the one it requires, so the stack keeps its depth. BP_High
    // moves from the finished record to the re-armed one, and BP_AfterHigh enters neither.
    EXPECT_TRUE(AfterHigh->SwitchStateToPreviousTutorial());
    EXPECT_EQ(Stack(), (FNames{"Default", "A", "BP_High"}));
    EXPECT_TRUE(GameInstance->FinishedTutorials.IsEmpty());
    EXPECT_EQ(Names(GameInstance->PreviouslyFinishedTutorials), FNames{"BP_High"});
}

TEST_F(TutorialSteps, TheFinishedRecords)
{
    UClass* High = Step("BP_High").LoadSynchronous();
    ASSERT_TRUE(High);
    EXPECT_TRUE(GameInstance->FinishTutotorial(High));
    EXPECT_FALSE(GameInstance->FinishTutotorial(High));
    // Only tutorial steps are recorded: anything else would stay in the save as an empty entry.
    EXPECT_FALSE(GameInstance->FinishTutotorial(AScreenTestA::StaticClass()));
    EXPECT_FALSE(GameInstance->FinishTutotorial(nullptr));
    EXPECT_EQ(Names(GameInstance->FinishedTutorials), FNames{"BP_High"});

    // Only a finished step can be re-armed, and BP_Low has not been finished here.
    EXPECT_FALSE(GameInstance->RetriggerTutorial(Step("BP_Low")));
    EXPECT_TRUE(GameInstance->RetriggerTutorial(Step("BP_High")));
    EXPECT_FALSE(GameInstance->HasFinishedTutorial(Step("BP_High")));
    EXPECT_TRUE(GameInstance->HasPreviouslyFinishedTutorial(Step("BP_High")));
    // Finishing a re-armed step takes it out of the previously finished list, so a step is not
    // held in both records.
    EXPECT_TRUE(GameInstance->FinishTutotorial(High));
    EXPECT_TRUE(GameInstance->PreviouslyFinishedTutorials.IsEmpty());
}

TEST_F(TutorialSteps, AStepSkippingItsFinishAndTheBackButton)
{
    States->SetCurrentState(AScreenTestA::StaticClass(), false);
    ATutorialStepState* High = Top();
    ASSERT_TRUE(High);
    EXPECT_TRUE(High->GetDisallowBackButton());
    EXPECT_TRUE(High->GetIsTutorialState());
    // Must be set before the deactivation, since closing the step is what would record it.
    High->SkipFinishTutorial = true;
    States->DeactivateCurrentState();
    EXPECT_TRUE(GameInstance->FinishedTutorials.IsEmpty());
    // Unfinished, so it starts again at once.
    EXPECT_EQ(Stack(), (FNames{"Default", "A", "BP_High"}));
}

TEST_F(TutorialSteps, AStepOverAScreenLeavesTheScreenShowing)
{
    States->SetCurrentState(AScreenTestScreen::StaticClass(), false);
    // Pushed directly instead of through a search, so the test does not depend on BP_Plain being
    // the step a search would pick over this screen.
    States->SetCurrentState(TSoftClassPtr<AStateBase>(Step("BP_Plain")), false);
    Frame();
    Frame();
    AScreenTestScreen* Screen = Find<AScreenTestScreen>();
    ASSERT_TRUE(Screen && Screen->TestWidget());
    EXPECT_EQ(Stack(), (FNames{"Default", "Screen", "BP_Plain"}));
    // A step above takes over as the current state but does not count as a child state. The screen
    // therefore stays visible although IsCurrent is false.
    EXPECT_FALSE(Screen->HasChildStates());
    EXPECT_FALSE(Screen->IsCurrent);
    EXPECT_EQ(Screen->TestWidget()->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);

    // A screen above, not a step, hides it.
    States->SetCurrentState(AScreenTestOther::StaticClass(), false);
    Frame();
    EXPECT_TRUE(Screen->HasChildStates());
    EXPECT_EQ(Screen->TestWidget()->GetVisibility(), ESlateVisibility::Collapsed);
}
