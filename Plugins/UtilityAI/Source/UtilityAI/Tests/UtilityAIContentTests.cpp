/*
 * Loads utility-AI trees from JSON content and checks their links, their selection passes and the
 * errors that bad content gives. The fixture resets the content system, mount point, paths and
 * configuration around each test, since these are shared by the whole process. A test takes a tree
 * from LoadTree, and the pass tests then drive it and compare the outcome with hook counts, a
 * trace or the log. Broken content fails at two depths: a cyclic tree loads but loses its root,
 * while a bad sub-object makes the load return null.
 */
#include "AssetManager.h"
#include "ContentLoader.h"
#include "ContentStartup.h"
#include "GameThreadTasks.h"
#include "LocalAnalytics.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "PackageName.h"
#include "TessaronTestDirs.h"
#include "UObject/GarbageCollection.h"
#include "UtilityAITestFixture.h"

#include <string>

namespace
{
FString ContentDir()
{
    return FString(TessaronTest::SourceDir()) + "/Plugins/UtilityAI/Source/UtilityAI/Tests/Content";
}

// Collects every log line while alive.
class FLogCapture : public FOutputDevice
{
public:
    FString Text;
    FLogCapture() { FLog::AddOutputDevice(this); }
    ~FLogCapture() override { FLog::RemoveOutputDevice(this); }
    void Serialize(const FString& Message, ELogVerbosity, FName) override { Text += Message + "\n"; }
};

// The test trees as content: mounted as /Game/, loaded through the asset manager.
class UtilityAIContentTest : public FUtilityAITest
{
protected:
    // Earlier content is shut down and collected before the mount point and directories change, so
    // Initialize does not build on what another test left. A failed ASSERT here makes GoogleTest
    // skip the test body.
    void SetUp() override
    {
        FUtilityAITest::SetUp();
        FGameThreadTasks::DiscardAll();
        FContentStartup::Shutdown();
        CollectGarbage();
        FPackageName::UnRegisterMountPoint("/Game/");
        FPaths::SetProjectContentDir(ContentDir());
        FPaths::SetProjectSavedDir(FString(TessaronTest::MakeScratchDir("UtilityAI_Saved").string()));
        GConfig->Clear();
        FContentStartup::FOptions Options;
        Options.ProjectDir = ContentDir();
        Options.ContentDir = ContentDir();
        FString Error;
        ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;
    }

    void TearDown() override
    {
        FUtilityAITest::TearDown();
        FGameThreadTasks::DiscardAll();
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        FPaths::SetProjectContentDir(FString());
        FPaths::SetProjectSavedDir(FString());
        GConfig->Clear();
        CollectGarbage();
    }

    // Pending tasks are run before the path is resolved, and the callback writes to a local, so it
    // has to run before the return. T_Family becomes /Game/AI/T_Family.T_Family, package and
    // object sharing one name. The result is null when the path holds no tree.
    static UUtilityAITree* LoadTree(const char* Name)
    {
        const FSoftObjectPath Path(FString::Printf("/Game/AI/%s.%s", Name, Name));
        bool bLoaded = false;
        UAssetManager::Get().LoadAssetList({Path}, FStreamableDelegate::CreateLambda([&] { bLoaded = true; }));
        FGameThreadTasks::RunPending();
        EXPECT_TRUE(bLoaded);
        return Cast<UUtilityAITree>(Path.ResolveObject());
    }

    template <typename T> static T* Node(UUtilityAITree* Tree, const char* Name)
    {
        return Cast<T>(FindObjectFast(Tree, FName(Name)));
    }

    // The family's pass: reset, select, perform and apply the changes, end.
    static UUtilityAIBaseNode* RunFamilyPass(UUtilityAITree* Tree, UUtilityAITestController* InController)
    {
        Tree->ResetSelectionState(InController);
        UUtilityAIBaseNode* Action = Tree->DoSelectAction(InController);
        if (UUtilityAITestActionNode* GameAction = Cast<UUtilityAITestActionNode>(Action))
        {
            GameAction->SetCurrentController(InController);
            GameAction->PerformAction(InController);
            GameAction->ApplyPostActionVariableChanges(InController);
            GameAction->SetCurrentController(nullptr);
        }
        // The pass is ended even when nothing was chosen, because nodes may have selected
        // positions while being tested.
        Tree->ResetSelectionCache(InController);
        return Action;
    }
};
} // namespace

TEST_F(UtilityAIContentTest, AJsonTreeLoadsWithItsNodesInsideIt)
{
    UUtilityAITree* Tree = LoadTree("T_Family");
    ASSERT_NE(Tree, nullptr);
    EXPECT_EQ(Tree->UniqueID, 3);
    UUtilityAITestActionNode* Shared = Node<UUtilityAITestActionNode>(Tree, "Shared");
    UUtilityAISubTreeNode* Trade = Node<UUtilityAISubTreeNode>(Tree, "Trade");
    UUtilityAITestConditionNode* Cond = Node<UUtilityAITestConditionNode>(Tree, "Cond");
    ASSERT_TRUE(Shared && Trade && Cond);
    EXPECT_EQ(Tree->TreeRoot, Node<UUtilityAIBaseNode>(Tree, "Root"));
    EXPECT_EQ(Shared->GetTree(), Tree);
    EXPECT_EQ(Shared->ParentNodes, (TArray<UUtilityAIBaseNode*>{Cond, Node<UUtilityAIBaseNode>(Tree, "Wait")}));
    ASSERT_EQ(Shared->Modifiers.Num(), 1) << "content's modifiers replace the fixed one";
    EXPECT_EQ(Shared->Modifiers[0].Name, FName("GetFloat"));
    EXPECT_EQ(Trade->Modifiers[0].Score, 20);
    ASSERT_EQ(Cond->NegativeConnections.Num(), 1);
    EXPECT_EQ(Cond->NegativeConnections[0].Get(), Node<UUtilityAIBaseNode>(Tree, "Idle"));
    ASSERT_NE(Trade->Tree, nullptr);
    EXPECT_EQ(Trade->Tree->GetPathName(), FString("/Game/AI/T_Market.T_Market"));
    EXPECT_TRUE(Tree->FindCycle().IsEmpty());
}

TEST_F(UtilityAIContentTest, TheFamilyPassChoosesAppliesAndEndsForEveryNodeThatSelectedPositions)
{
    UUtilityAITree* Tree = LoadTree("T_Family");
    ASSERT_NE(Tree, nullptr);
    UUtilityAITestActionNode* Shared = Node<UUtilityAITestActionNode>(Tree, "Shared");
    UUtilityAITestActionNode* Idle = Node<UUtilityAITestActionNode>(Tree, "Idle");
    // Sell lies inside the embedded tree, so it is looked up there and not in T_Family.
    UUtilityAITestActionNode* Sell = Node<UUtilityAITestActionNode>(Node<UUtilityAISubTreeNode>(Tree, "Trade")->Tree, "Sell");
    ASSERT_TRUE(Shared && Idle && Sell);
    Controller->FloatResult = 5.f;

    // The expected gold follows the choices: Sell sets it to 100 and Shared adds 5, so Sell
    // followed by two turns of Shared gives 100, 105, 110.
    int32 ExpectedGold = 0;
    int32 Sold = 0;
    int32 Shares = 0;
    int32 Waits = 0;
    const int32 Passes = 60;
    // The hook counts grow over all passes, so a pass is judged by the difference from the count
    // stored here.
    TMap<UUtilityAITestActionNode*, int32> PostPerforms;
    for (int32 Pass = 1; Pass <= Passes; ++Pass)
    {
        // Emptied each pass, so that Contains and Find below speak of this pass alone.
        HookTrace().Reset();
        UUtilityAIBaseNode* Chosen = RunFamilyPass(Tree, Controller);
        if (Chosen == Sell)
        {
            ExpectedGold = 100;
            ++Sold;
        }
        else if (Chosen == Shared)
        {
            ExpectedGold += 5;
            ++Shares;
        }
        else
        {
            ASSERT_EQ(Chosen, nullptr) << "the negative branch stays closed";
            ++Waits;
        }
        EXPECT_EQ(Controller->Gold, ExpectedGold) << "pass " << Pass;
        // The end of the pass reports, once, each node that selected positions in it.
        for (UUtilityAITestActionNode* Action : {Shared, Sell})
        {
            const int32 Selected = HookTrace().Contains(Action->GetName() + ".SelectPositions") ? 1 : 0;
            EXPECT_EQ(Action->Counts.PostPerform - PostPerforms.FindOrAdd(Action), Selected) << *Action->GetName() << " pass " << Pass;
            // The key exists because FindOrAdd above made it; operator[] does not add one.
            PostPerforms[Action] = Action->Counts.PostPerform;
        }
        EXPECT_EQ(Sell->Counts.PostPerform, Pass) << "the sub-tree is tested first, every pass";
        if (Chosen)
        {
            const FString Performed = Chosen->GetName() + ".Perform";
            ASSERT_TRUE(HookTrace().Contains(Performed));
            // Find gives positions in the trace, so the smaller one came first. Sell.PostPerform
            // is expected whichever node was chosen, as Sell selects positions in every pass.
            EXPECT_LT(HookTrace().Find(Performed), HookTrace().Find("Sell.PostPerform")) << "the end of the pass comes after the action";
        }
    }
    // While the condition holds, the negative branch is not even tested, so both counts stay at 0.
    EXPECT_EQ(Idle->Counts.PostPerform, 0);
    EXPECT_EQ(Idle->Counts.CanPerform, 0);
    EXPECT_EQ(Shared->Counts.Initialize, 1);
    // The choice is a weighted random draw, so each outcome need only occur at some point in the
    // 60 passes.
    EXPECT_GT(Sold, 0);
    EXPECT_GT(Waits, 0) << "the timer was drawn before it opened";
    EXPECT_GT(Shares, 0) << "the timer opened onto the shared node, or the condition chose it";
    EXPECT_EQ(Shared->Counts.Perform + Sell->Counts.Perform, Sold + Shares);
    EXPECT_FALSE(Tree->DidCallIsValidForSelection);

    // The other branch once the condition fails.
    Node<UUtilityAITestConditionNode>(Tree, "Cond")->bCondition = false;
    // Equal bounds put the threshold at 1000, to keep the timer shut for the 20 passes below. The
    // failed condition closes the other way to Shared.
    Node<UUtilityAITimerNode>(Tree, "Wait")->Timer.Min = Node<UUtilityAITimerNode>(Tree, "Wait")->Timer.Max = 1000;
    int32 Idles = 0;
    for (int32 Pass = 0; Pass < 20; ++Pass)
    {
        UUtilityAIBaseNode* Chosen = RunFamilyPass(Tree, Controller);
        EXPECT_TRUE(Chosen == Idle || Chosen == nullptr);
        Idles += Chosen == Idle;
    }
    EXPECT_GT(Idles, 0);
}

// The named node is the one the walk meets again on its own path. For T_CrossA that path runs
// through the embedded T_CrossB and back to the root of T_CrossA, which has its root by the time
// its own check runs.
TEST_F(UtilityAIContentTest, ACyclicTreeIsRefusedWithAMessageNamingTreeAndNode)
{
    const struct
    {
        const char* Tree;
        const char* Node;
    } Cases[] = {{"T_Cycle", "First"}, {"T_SelfEmbedding", "Root"}, {"T_CrossA", "Root"}};
    for (const auto& Case : Cases)
    {
        FLogCapture Log;
        UUtilityAITree* Tree = LoadTree(Case.Tree);
        ASSERT_NE(Tree, nullptr) << Case.Tree;
        EXPECT_EQ(Tree->TreeRoot, nullptr) << "the tree offers nothing";
        EXPECT_FALSE(Tree->CanSelectAction(Controller, true));
        EXPECT_EQ(RunPass(Tree, Controller), nullptr);
        // This must match the text PostLoad builds word for word; the first case expects
        // /Game/AI/T_Cycle.T_Cycle and the node First.
        const FString Message = FString::Printf("Utility-AI tree /Game/AI/%s.%s is refused: node %s leads back to itself", Case.Tree, Case.Tree, Case.Node);
        EXPECT_TRUE(Log.Text.Contains(Message)) << *Log.Text;
        FString Events;
        ASSERT_TRUE(FFileHelper::LoadFileToString(Events, FLocalAnalytics::GetEventsFilename()));
        EXPECT_TRUE(Events.Contains("\"Type\":\"Error\"")) << *Events;
        EXPECT_TRUE(Events.Contains(Message)) << *Events;
    }
    // The tree loaded on the way, while the first had no root yet, is whole and safe.
    UUtilityAITree* Second = Cast<UUtilityAITree>(FSoftObjectPath("/Game/AI/T_CrossB.T_CrossB").ResolveObject());
    ASSERT_NE(Second, nullptr);
    EXPECT_NE(Second->TreeRoot, nullptr);
    // The tree it embeds lost its root when it was refused, so this one has nothing to choose.
    EXPECT_EQ(RunPass(Second, Controller), nullptr);
}

// The loader is called directly to get at its error text, which LoadTree does not pass on. Each
// Problem is only a fragment of that text: the last two stop at the colon before the reason, so
// they fix the place of the error and leave its wording free.
TEST_F(UtilityAIContentTest, BadSubObjectsRefuseTheAsset)
{
    const struct
    {
        const char* Tree;
        const char* Problem;
    } Cases[] = {
        {"T_NamedTwice", "sub-object 'Root' is named twice"},
        {"T_AbstractNode", "sub-object 'Root': class /Script/UtilityAI.AIObjectBase cannot have objects"},
        {"T_BadNodeName", "sub-object 'Root.Node': "},
        {"T_BadNodeProperty", "T_BadNodeProperty.json:Root: ChildNodes[0]: "},
    };
    for (const auto& Case : Cases)
    {
        FString Error;
        const FString Path = FString::Printf("/Game/AI/%s.%s", Case.Tree, Case.Tree);
        EXPECT_EQ(FContentLoader::LoadObjectFromPath(UUtilityAITree::StaticClass(), Path, &Error), nullptr) << Case.Tree;
        EXPECT_TRUE(Error.Contains(Case.Problem)) << *Error;
    }
}
