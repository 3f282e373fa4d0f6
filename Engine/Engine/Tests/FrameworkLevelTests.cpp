/*
 * Checks how level JSON becomes data and then a running world. The first tests give FLevelLoader
 * text or a file and look at the FLevelData or the error, with no engine started. The later ones
 * run on the engine fixture: they start the loop on a map, look up actors by name, and change maps
 * through UGameplayStatics::OpenLevel, which waits for the next tick, or GEngine->LoadMap, which
 * has acted by the time it returns. A level change replaces the world, so actors must be looked up
 * again after it, while the game instance stays the same object.
 */
#include "DirectionalLight.h"
#include "FrameworkTestEngine.h"
#include "GameplayStatics.h"
#include "LevelLoader.h"
#include "PlayerStart.h"
#include "PostProcessVolume.h"
#include "SkyLight.h"
#include "UObject/GarbageCollection.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Expected is a fragment of the message: the wording around it may change, but the index, key or
// name in it may not. For a root that is no object (first row) or text cut short (last row), just
// the file name is asked for. Two rows hang on detail: 1e39 is valid JSON but beyond the largest
// float, about 3.4e38, so it does not count as finite; and owner "a" of actor "A" is that actor
// itself, because names match without regard to case.
TEST(FrameworkLevelFile, RefusesMalformedLevelsNamingTheEntry)
{
    const struct
    {
        const char* Text;
        const char* Expected;
    } Cases[] = {
        {"[]", "Test.json"},
        {R"({"Actors": {}})", "\"Actors\" must be an array"},
        {R"({"Actors": [], "Extra": 1})", "unknown key \"Extra\""},
        {R"({"Actors": [7]})", "actor 0: must be an object"},
        {R"({"Actors": [{"Name": "A"}]})", "actor 0: \"Class\" is missing"},
        {R"({"Actors": [{"Class": 3}]})", "\"Class\" must be a string"},
        {R"({"Actors": [{"Class": "not a path"}]})", "is not a class path"},
        {R"({"Actors": [{"Class": "/Script/Engine.Actor", "Name": "A.B"}]})", "not a valid actor name"},
        {R"({"Actors": [{"Class": "/Script/Engine.Actor", "Name": "A"}, {"Class": "/Script/Engine.Actor", "Name": "A"}]})",
         "actor 1: the name \"A\" is used twice"},
        {R"({"Actors": [{"Class": "/Script/Engine.Actor", "Transform": {"Location": [1, 2]}}]})",
         "Transform Location must be an array of three finite numbers"},
        {R"({"Actors": [{"Class": "/Script/Engine.Actor", "Transform": {"Scale": [1, "x", 2]}}]})",
         "Transform Scale must be"},
        {R"({"Actors": [{"Class": "/Script/Engine.Actor", "Transform": {"Spin": [1, 2, 3]}}]})",
         "unknown key \"Spin\""},
        {R"({"Actors": [{"Class": "/Script/Engine.Actor", "Transform": {"Location": [1e39, 0, 0]}}]})",
         "Transform Location must be"},
        {R"({"Actors": [{"Class": "/Script/Engine.Actor", "Properties": []}]})", "\"Properties\" must be an object"},
        {R"({"Actors": [{"Class": "/Script/Engine.Actor", "Components": {}}]})", "\"Components\" must be an array"},
        {R"({"Actors": [{"Class": "/Script/Engine.Actor", "Components": [{"Class": "/Script/Engine.SceneComponent"}]}]})",
         "actor 0 component 0: \"Name\" is missing"},
        {R"({"Actors": [{"Class": "/Script/Engine.Actor", "Components": [{"Name": "A"}, {"Name": "A"}]}]})",
         "component \"A\" is listed twice"},
        {R"({"GameMode": 1, "Actors": []})", "\"GameMode\" must be a string"},
        {R"({"Actors": [{"Class": "/Script/Engine.Actor", "Name": "A", "Owner": "B"}]})",
         "actor 0 (A): the owner \"B\" is not another actor of the level"},
        {R"({"Actors": [{"Class": "/Script/Engine.Actor", "Name": "A", "Owner": "a"}]})", "is not another actor"},
        {R"({"Actors": [)", "Test.json"},
    };
    for (const auto& Case : Cases)
    {
        // Fresh for each row, so a message left by an earlier refusal cannot satisfy this one.
        FLevelData Level;
        FString Error;
        EXPECT_FALSE(FLevelLoader::ParseText(Case.Text, FString("Test.json"), Level, Error)) << Case.Text;
        EXPECT_TRUE(Error.Contains(Case.Expected)) << Case.Text << " gave: " << *Error;
        EXPECT_TRUE(Error.Contains("Test.json")) << *Error;
    }
}

// Reading stops at the first name already taken, and the index counts unnamed actors too: in the
// third row TOWER sits at index 3 and clashes with Tower at 1, so the last Tower, at 4, is not the
// one reported. The message quotes the name as the later actor spells it.
TEST(FrameworkLevelFile, ActorNamesAreUniqueIgnoringCaseAndUnnamedActorsNeverClash)
{
    // A null name leaves the key out altogether, which is how a level file has an unnamed actor.
    auto Actor = [](const char* Name) {
        return std::string(R"({"Class": "/Script/Engine.Actor")") + (Name ? std::string(R"(, "Name": ")") + Name + "\"" : "") + "}";
    };
    const struct
    {
        std::vector<const char*> Names; // null: unnamed
        const char* Expected;           // null: read
    } Cases[] = {
        {{"Keep", nullptr, nullptr, "Gate", nullptr}, nullptr},
        {{"Keep", "Gate", "Wall", "keep"}, "actor 3: the name \"keep\" is used twice"},
        {{nullptr, "Tower", nullptr, "TOWER", "Tower"}, "actor 3: the name \"TOWER\" is used twice"},
    };
    for (const auto& Case : Cases)
    {
        std::string Text = R"({"Actors": [)";
        for (size_t Index = 0; Index < Case.Names.size(); ++Index)
        {
            // The comma goes before each entry but the first, because JSON allows none after the
            // last.
            Text += (Index ? "," : "") + Actor(Case.Names[Index]);
        }
        Text += "]}";
        FLevelData Level;
        FString Error;
        // A null Expected turns this line into a check that reading succeeds.
        EXPECT_EQ(FLevelLoader::ParseText(Text, FString("Test.json"), Level, Error), Case.Expected == nullptr) << Text;
        if (Case.Expected)
        {
            EXPECT_TRUE(Error.Contains(Case.Expected)) << *Error;
        }
        else
        {
            // Unnamed actors must be kept as entries of their own, not dropped or merged: the
            // first row has five in and five out.
            EXPECT_EQ(Level.Actors.Num(), static_cast<int32>(Case.Names.size()));
        }
    }
}

TEST(FrameworkLevelFile, RefusalsQuoteAShortEscapedPrefixOfWhatTheFileHolds)
{
    const std::string Long(100000, 'n');
    const std::string Texts[] = {
        R"({"Actors": [{"Class": "/Script/Engine.Actor", "Name": ")" + Long + R"(."}]})",
        R"({"Actors": [{"Class": "/Script/Engine.Actor", ")" + Long + R"(": 1}]})",
        R"({"Actors": [{"Class": "/Script/Engine.Actor", "Name": "Bad\u001b[2J."}]})",
    };
    for (const std::string& Text : Texts)
    {
        FLevelData Level;
        FString Error;
        EXPECT_FALSE(FLevelLoader::ParseText(Text, FString("Test.json"), Level, Error));
        // The limit covers the whole message, file name and fixed wording included, against 100000
        // characters of input. Printing Left(200) keeps a failure of this test short too.
        EXPECT_LT(Error.Len(), 200) << *Error.Left(200);
        for (const char C : Error.View())
        {
            // Plain char may be signed, and bytes from 0x80 up would then be negative and fail the
            // comparison; the cast compares them as 128 to 255.
            EXPECT_GE(static_cast<unsigned char>(C), 0x20) << *Error;
        }
    }
}

// Reads the file without building a world, so classes and attachment parents are still plain text
// here: AttachTo holds a component's name, not a component.
TEST(FrameworkLevelFile, ReadsActorsTransformsAndComponentsInOrder)
{
    FLevelData Level;
    FString Error;
    ASSERT_TRUE(FLevelLoader::ReadFile(FrameworkTest::ContentDir() + "/Maps/FrameworkTest.json", Level, Error))
        << *Error;
    // Fatal, because the indexing below needs three entries to be there.
    ASSERT_EQ(Level.Actors.Num(), 3);
    EXPECT_EQ(Level.Actors[0].Name, FString("Node_12"));
    EXPECT_EQ(Level.Actors[0].ClassPath, FString("/Script/EngineTests.FrameworkTestActor"));
    EXPECT_TRUE(Level.Actors[0].Transform.GetLocation().Equals(FVector(100.f, 200.f, 0.f)));
    EXPECT_NEAR(Level.Actors[0].Transform.Rotator().Yaw, 90.f, 1e-3f);
    ASSERT_EQ(Level.Actors[0].Components.Num(), 2);
    EXPECT_EQ(Level.Actors[0].Components[1].AttachTo, FString("Child"));
    EXPECT_EQ(Level.Actors[2].ClassPath, FString("/Script/Engine.PlayerStart"));
}

namespace
{
// Adds nothing to the shared fixture; TEST_F takes the suite name from the class, so this gives
// the level tests a suite of their own.
class FrameworkLevelTest : public FrameworkEngineTest
{
};
} // namespace

// Without a map argument the engine opens its default, which the path below shows to be
// FrameworkTest. The path runs from package to world to persistent level to actor, and must be
// exact for FindObject to resolve it with a null outer.
TEST_F(FrameworkLevelTest, LevelActorsHaveStablePathsPropertiesAndComponents)
{
    StartEngine();
    AFrameworkTestActor* Node = FindActor<AFrameworkTestActor>("Node_12");
    ASSERT_NE(Node, nullptr);
    EXPECT_EQ(Node->GetPathName(), FString("/Game/Maps/FrameworkTest.FrameworkTest:PersistentLevel.Node_12"));
    EXPECT_EQ(FindObject<AFrameworkTestActor>(nullptr,
                                              TEXT("/Game/Maps/FrameworkTest.FrameworkTest:PersistentLevel.Node_12")),
              Node);
    EXPECT_EQ(Node->Score, 7);
    EXPECT_FLOAT_EQ(Node->TimerRate, 0.5f);
    EXPECT_TRUE(Node->HasActorBegunPlay());
    EXPECT_TRUE(Node->GetActorLocation().Equals(FVector(100.f, 200.f, 0.f), 1e-3f));
    // The child's relative (10, 0, 0) turned by the actor's yaw of 90.
    EXPECT_TRUE(Node->Child->GetComponentLocation().Equals(FVector(100.f, 210.f, 0.f), 1e-3f));
    // The actor is the outer of a component the level adds, as it is for those made in its
    // constructor. The constructor's components exist first, so this one comes last in
    // GetComponents.
    USceneComponent* Marker = FindObject<USceneComponent>(Node, TEXT("Marker"));
    ASSERT_NE(Marker, nullptr);
    EXPECT_EQ(Marker->GetAttachParent(), Node->Child);
    EXPECT_TRUE(Marker->IsRegistered());
    EXPECT_EQ(Node->GetComponents().Last(), Marker);
    // The actor's properties are read once the level's components exist.
    EXPECT_EQ(Node->Linked, Marker);

    AFrameworkTestActor* Other = FindActor<AFrameworkTestActor>("Node_13");
    ASSERT_NE(Other, nullptr);
    EXPECT_EQ(Other->Score, 3);
    // Owners are set once every actor exists, so the owner may come later in the file.
    EXPECT_EQ(Node->GetOwner(), Other);
    EXPECT_EQ(Other->GetOwner(), nullptr);
    // The pawn starts at the level's player start.
    APawn* Pawn = UGameplayStatics::GetPlayerPawn(Node, 0);
    ASSERT_NE(Pawn, nullptr);
    EXPECT_TRUE(Pawn->GetActorLocation().Equals(FVector(0.f, 0.f, 500.f), 1e-3f));
    EXPECT_EQ(Cast<UFrameworkTestGameInstance>(GEngine->GameInstance)->StartCount, 1);
}

TEST_F(FrameworkLevelTest, OpenLevelTearsDownTheWorldAtTheNextFrameAndKeepsTheGameInstance)
{
    StartEngine();
    UFrameworkTestGameInstance* GameInstance = Cast<UFrameworkTestGameInstance>(GEngine->GameInstance);
    ASSERT_NE(GameInstance, nullptr);
    EXPECT_EQ(GameInstance->InitCount, 1);
    GameInstance->KeptAcrossLevels = 99;
    UWorld* OldWorld = World();
    // Weak pointers let the test ask about these objects after the level change without touching
    // freed memory. OldWorld itself is not used again once the frame has torn the world down.
    const TWeakObjectPtr<UWorld> WeakWorld(OldWorld);
    const TWeakObjectPtr<AFrameworkTestActor> Node(FindActor<AFrameworkTestActor>("Node_12"));
    const TWeakObjectPtr<APlayerController> Controller(UGameplayStatics::GetPlayerController(OldWorld, 0));
    ASSERT_TRUE(Node.IsValid());
    ASSERT_TRUE(Controller.IsValid());

    UGameplayStatics::OpenLevel(Node.Get(), FName("Other"));
    EXPECT_EQ(World(), OldWorld) << "the level opens at the start of the next frame";
    EXPECT_TRUE(Node.IsValid());
    // Drops what was logged during startup, so the events looked for below come from the level
    // change alone.
    FrameworkTestLog::Reset();
    ASSERT_TRUE(Frame());

    ASSERT_NE(World(), nullptr);
    EXPECT_FALSE(WeakWorld.IsValid());
    EXPECT_FALSE(Node.IsValid());
    EXPECT_FALSE(Controller.IsValid());
    // A level change ends play for its actors without destroying them one by one, so EndPlay is
    // logged and Destroyed is not.
    EXPECT_TRUE(FrameworkTestLog::Get().Contains("Node_12:EndPlay"));
    EXPECT_FALSE(FrameworkTestLog::Get().Contains("Node_12:Destroyed"));
    // Same object, value intact and InitCount still 1: the instance was carried over, not rebuilt
    // or initialised a second time.
    EXPECT_EQ(GEngine->GameInstance, GameInstance);
    EXPECT_EQ(GameInstance->KeptAcrossLevels, 99);
    EXPECT_EQ(GameInstance->InitCount, 1);
    EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(World()), FString("Other"));
    EXPECT_NE(FindActor<AFrameworkTestActor>("Lonely"), nullptr);
    APlayerController* NewController = UGameplayStatics::GetPlayerController(World(), 0);
    ASSERT_NE(NewController, nullptr);
    // The player outlives the world, so it must have been given the new controller in place of the
    // one that is gone.
    EXPECT_EQ(GameInstance->GetFirstGamePlayer()->PlayerController, NewController);

    // The same map opens again under the same paths.
    UGameplayStatics::OpenLevel(World(), FName("/Game/Maps/FrameworkTest"));
    // OpenLevel takes a full package path as well as the short name used above. Score 7 is the
    // file's value, read into a new actor.
    ASSERT_TRUE(Frame());
    EXPECT_NE(FindActor<AFrameworkTestActor>("Node_12"), nullptr);
    EXPECT_EQ(FindActor<AFrameworkTestActor>("Node_12")->Score, 7);
}

// A map has to be found good before the running world is touched, or a refusal would leave the
// engine without a level. BadClass names a class that does not exist and Missing has no file,
// while the last two fail on the name itself: one steps out of the folder, the other holds a space
// and an exclamation mark.
TEST_F(FrameworkLevelTest, RefusedLevelKeepsTheRunningWorld)
{
    StartEngine("Other");
    UWorld* Running = World();
    const struct
    {
        const char* Map;
        const char* Expected;
    } Cases[] = {
        {"BadClass", "\"/Script/EngineTests.NoSuchActor\" is not an actor class"},
        {"Missing", "Missing.json"},
        {"../Outside", "not a valid map name"},
        {"/Game/Maps/Bad Name!", "not a valid map name"},
    };
    for (const auto& Case : Cases)
    {
        FString Error;
        EXPECT_FALSE(GEngine->LoadMap(Case.Map, FString(), Error)) << Case.Map;
        EXPECT_TRUE(Error.Contains(Case.Expected)) << Case.Map << " gave: " << *Error;
        EXPECT_EQ(World(), Running);
        EXPECT_NE(FindActor<AFrameworkTestActor>("Lonely"), nullptr);
    }
    // A refused level change at the start of a frame is reported by the loop.
    UGameplayStatics::OpenLevel(Running, FName("BadClass"));
    FString Error;
    // Loop.Tick is called directly because Frame would record the refusal as a test failure.
    EXPECT_FALSE(Loop.Tick(1.f / 60.f, Error));
    EXPECT_TRUE(Error.Contains("BadClass.json")) << *Error;
    EXPECT_EQ(World(), Running);
}

// A checked map opens as its file stands when it opens: changed after the check, the change is
// what opens.
TEST_F(FrameworkLevelTest, AMapChangedAfterItsCheckOpensAsChanged)
{
    // Works on a copy, since the test rewrites a map and the shared content must stay as it is.
    const std::filesystem::path Content = FrameworkTest::MakeScratchDir("ChangingContent").ToStdString();
    // With the recursive option alone, copy throws on a file that already exists, so the scratch
    // directory must not hold an earlier copy.
    std::filesystem::copy(FrameworkTest::ContentDir().ToStdString(), Content, std::filesystem::copy_options::recursive);
    const std::filesystem::path Map = Content / "Maps" / "Changing.json";
    // The temporary stream truncates the file and closes it when the statement ends, so the new
    // text is written out before the next load reads it.
    auto WriteMap = [&Map](const char* ActorName, int32 Score)
    {
        std::ofstream(Map) << "{\"Actors\": [{\"Class\": \"/Script/EngineTests.FrameworkTestActor\", \"Name\": \"" << ActorName
                           << "\", \"Properties\": {\"Score\": " << Score << "}}]}\n";
    };
    WriteMap("First", 1);
    // Built by hand because StartEngine fixes ContentDir to the shared content. Starting on Other
    // leaves Changing unopened until its first check.
    FLaunchOptions Options;
    Options.ContentDir = FString(Content.string());
    Options.SavedDir = FrameworkTest::MakeScratchDir("Saved");
    Options.bHeadless = true;
    Options.Map = "Other";
    FString Error;
    ASSERT_TRUE(Loop.Init(Options, Error)) << *Error;

    ASSERT_TRUE(UEngine::CanLoadMap("Changing", Error)) << *Error;
    // Written between check and load. If LoadMap used what the check had read without looking at
    // the file again, First would appear below instead of Second.
    WriteMap("Second", 2);
    ASSERT_TRUE(GEngine->LoadMap("Changing", FString(), Error)) << *Error;
    EXPECT_EQ(FindActor<AFrameworkTestActor>("First"), nullptr);
    ASSERT_NE(FindActor<AFrameworkTestActor>("Second"), nullptr);

    // Checked and opened unchanged; then opened again without a check.
    ASSERT_TRUE(UEngine::CanLoadMap("Changing", Error)) << *Error;
    ASSERT_TRUE(GEngine->LoadMap("Changing", FString(), Error)) << *Error;
    ASSERT_NE(FindActor<AFrameworkTestActor>("Second"), nullptr);
    EXPECT_EQ(FindActor<AFrameworkTestActor>("Second")->Score, 2);
    ASSERT_TRUE(GEngine->LoadMap("Changing", FString(), Error)) << *Error;
    EXPECT_NE(FindActor<AFrameworkTestActor>("Second"), nullptr);
    // Rewritten at once to the same length, it opens as rewritten.
    WriteMap("Thirds", 3);
    // Thirds has six letters like Second, and one digit replaces another, so the file size cannot
    // give the rewrite away; written at once, the modification time may not either.
    ASSERT_TRUE(GEngine->LoadMap("Changing", FString(), Error)) << *Error;
    EXPECT_EQ(FindActor<AFrameworkTestActor>("Second"), nullptr);
    ASSERT_NE(FindActor<AFrameworkTestActor>("Thirds"), nullptr);
    EXPECT_EQ(FindActor<AFrameworkTestActor>("Thirds")->Score, 3);
    WriteMap("Second", 2);

    // A check of one map does not stand for another.
    ASSERT_TRUE(UEngine::CanLoadMap("Changing", Error)) << *Error;
    // Opens a different map straight after the check of Changing: anything kept from a check must
    // be tied to its own map, or Second would turn up here.
    ASSERT_TRUE(GEngine->LoadMap("Other", FString(), Error)) << *Error;
    EXPECT_NE(FindActor<AFrameworkTestActor>("Lonely"), nullptr);
    EXPECT_EQ(FindActor<AFrameworkTestActor>("Second"), nullptr);
}

// The values are read from actors found by class in the running world, so they cover the whole way
// from file to spawned actor.
TEST_F(FrameworkLevelTest, LightsAndPostProcessVolumesComeFromTheLevelWithTheirSettings)
{
    StartEngine("Lights");
    const auto* Sun = Cast<ADirectionalLight>(UGameplayStatics::GetActorOfClass(World(), ADirectionalLight::StaticClass()));
    ASSERT_NE(Sun, nullptr);
    EXPECT_EQ(Sun->GetName(), FString("Sun"));
    EXPECT_FLOAT_EQ(Sun->Intensity, 3.5f);
    EXPECT_FLOAT_EQ(Sun->LightColor.B, 0.8f);
    EXPECT_NEAR(Sun->GetActorRotation().Pitch, -45.f, 1e-3f);

    const auto* Sky = Cast<ASkyLight>(UGameplayStatics::GetActorOfClass(World(), ASkyLight::StaticClass()));
    ASSERT_NE(Sky, nullptr);
    EXPECT_FLOAT_EQ(Sky->Intensity, 0.25f);
    EXPECT_EQ(Sky->LightColor, FLinearColor::White);

    // The first volume of the level; an unset field keeps its default.
    const auto* Grade = Cast<APostProcessVolume>(UGameplayStatics::GetActorOfClass(World(), APostProcessVolume::StaticClass()));
    ASSERT_NE(Grade, nullptr);
    EXPECT_EQ(Grade->GetName(), FString("Grade"));
    EXPECT_TRUE(Grade->bUnbound);
    // A disabled volume is still spawned and still found by class.
    EXPECT_FALSE(Grade->bEnabled);
    EXPECT_FLOAT_EQ(Grade->Priority, 2.f);
    EXPECT_FLOAT_EQ(Grade->BlendWeight, 0.5f);
    EXPECT_FLOAT_EQ(Grade->BlendRadius, 100.f);
}
