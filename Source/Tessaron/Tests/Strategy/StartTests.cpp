#include "ContentStartup.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "SEDC_LogWindow.h"
#include "StateBase.h"
#include "StateData.h"
#include "StaticMeshComponent.h"
#include "Strategy/QualityManager.h"
#include "Strategy/StrategyPawn.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::ElementsAreArray;

namespace
{
// Log lines of the start with the frame they came in.
class FStartLog : public FOutputDevice
{
public:
    struct FLine
    {
        uint64 Frame;
        std::string Text;
    };
    std::vector<FLine> Lines;
    FStartLog() { FLog::AddOutputDevice(this); }
    ~FStartLog() override { FLog::RemoveOutputDevice(this); }
    void Serialize(const FString& Message, ELogVerbosity, FName) override { Lines.push_back({GFrameCounter, *Message}); }

    std::vector<FLine> Matching(const std::string& Prefix) const
    {
        std::vector<FLine> Found;
        for (const FLine& Line : Lines)
        {
            if (Line.Text.starts_with(Prefix))
            {
                Found.push_back({Line.Frame, Line.Text.substr(Prefix.size())});
            }
        }
        return Found;
    }
};

// The launcher's start on the start fixture: the engine loop, the fixture's Engine ini and its
// data-only classes.
class StrategyStart : public ::testing::Test
{
protected:
    FTessaronTestProject Project;
    FStartLog Log;
    FEngineLoop Loop;

    void SetUp() override
    {
        FLaunchOptions Options;
        Options.ContentDir = TessaronTestContentDir();
        Options.SavedDir = FString(TessaronTest::MakeScratchDir("Tessaron_StrategyStart_Saved").string());
        Options.bHeadless = true;
        FString Error;
        ASSERT_TRUE(Loop.Init(Options, Error)) << *Error;
    }
    void TearDown() override
    {
        Loop.Exit();
        FContentStartup::Shutdown();
        CollectGarbage();
    }

    AStrategyPlayerController* Controller() const
    {
        return GEngine->World ? GEngine->World->GetFirstPlayerController<AStrategyPlayerController>() : nullptr;
    }
    // Frames until the controller is ready for input, at most Limit.
    int32 RunUntilStarted(int32 Limit = 200)
    {
        FString Error;
        int32 Frames = 0;
        while (Frames < Limit && !(Controller() && Controller()->IsFullyInitialized()))
        {
            EXPECT_TRUE(Loop.Tick(1.f / 60.f, Error)) << *Error;
            ++Frames;
        }
        return Frames;
    }
};
} // namespace

TEST_F(StrategyStart, TheStagesRunOneAfterTheOtherThenTheGameStartsOnceTheScreenIsLaidOut)
{
    AStrategyPlayerController* Start = Controller();
    ASSERT_TRUE(Start);
    ASSERT_TRUE(UTessaron_AssetManager::Get());
    EXPECT_TRUE(Start->IsLoading);
    EXPECT_FALSE(Start->WasInitialized);

    RunUntilStarted();
    ASSERT_TRUE(Start->IsFullyInitialized());

    const std::vector<FStartLog::FLine> Stages = Log.Matching("Loading stage finished: ");
    std::vector<std::string> Names;
    for (const FStartLog::FLine& Line : Stages)
    {
        Names.push_back(Line.Text);
    }
    EXPECT_THAT(Names, ElementsAreArray({"Start", "Resources", "Skills", "States", "Relations", "Families", "Characters", "Delegations",
                                         "EventCollections", "MapManager", "EventManager", "BuildingRandomization", "MilitaryUnits",
                                         "Companions", "Traditions", "CharacterTraits", "FamilyTraits", "NameAssets", "ActionPrompts",
                                         "MapModes", "Ranks", "PortraitLibraries", "Portraits"}));
    ASSERT_EQ(Stages.size(), 23u);
    // Each load completes on a frame after it was asked for; only Portraits, which loads
    // nothing, finishes within its predecessor's completion.
    for (size_t Index = 1; Index + 1 < Stages.size(); ++Index)
    {
        EXPECT_LT(Stages[Index - 1].Frame, Stages[Index].Frame) << Names[Index];
    }
    EXPECT_EQ(Stages[21].Frame, Stages[22].Frame);

    // The finish step, then the wait for the host widget's layout, a frame at least.
    const std::vector<FStartLog::FLine> Done = Log.Matching("Loading stages done");
    ASSERT_EQ(Done.size(), 1u);
    EXPECT_EQ(Done[0].Frame, Stages[22].Frame);
    EXPECT_GT(Start->GetWorld()->GetTimeSeconds(), 0.0);
    EXPECT_TRUE(Start->HostWidget);
    EXPECT_TRUE(Start->MapHostWidget);

    // The States stage loaded both "State" assets of the fixture.
    TArray<UStateData*> States;
    EXPECT_TRUE(UTessaron_AssetManager::GetAllLoadedStates(States));
    EXPECT_EQ(States.Num(), 2);
}

TEST_F(StrategyStart, TheStartedCampaignHasItsManagersAndTheDefaultState)
{
    RunUntilStarted();
    AStrategyPlayerController* Start = Controller();
    ASSERT_TRUE(Start && Start->IsFullyInitialized());
    UWorld* World = Start->GetWorld();

    EXPECT_EQ(Start->StrategyPawn.Get(), Start->GetPawn());
    EXPECT_EQ(Start->CastrelGameInstance.Get(), GEngine->GameInstance);
    EXPECT_TRUE(Start->EventManager.IsValid());
    EXPECT_TRUE(Start->GetLogWindow());
    EXPECT_EQ(Start->GetLogWindow()->OwningController.Get(), Start);

    auto* Campaign = Cast<ATessaron_GameState>(World->GetGameState());
    ASSERT_TRUE(Campaign);
    EXPECT_TRUE(Campaign->HasBeenInitialized);
    ASSERT_EQ(Campaign->GetActiveStatesCount(), 1);
    EXPECT_EQ(Campaign->GetCurrentState()->GetClass()->GetName(), "BP_DefaultState_C");

    // The quality manager was linked; static scenery lost its tick and its collision.
    ASSERT_TRUE(Start->QualityManager.IsValid());
    EXPECT_EQ(Start->QualityManager->Controller.Get(), Start);
    int32 Scenery = 0;
    for (AActor* Actor : World->GetActors())
    {
        if (auto* Mesh = Cast<AStaticMeshActor>(Actor))
        {
            ++Scenery;
            EXPECT_FALSE(Mesh->IsActorTickEnabled());
            EXPECT_FALSE(Mesh->GetActorEnableCollision());
            EXPECT_FALSE(Mesh->GetStaticMeshComponent()->IsComponentTickEnabled());
        }
    }
    EXPECT_EQ(Scenery, 1);
}
