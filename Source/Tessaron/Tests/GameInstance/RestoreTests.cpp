#include "Characters/TraitBase.h"
#include "SaveGameFile.h"
#include "SaveTestGame.h"
#include "SaveUtils.h"

namespace
{
struct RestoreTest : testing::Test
{
    FSaveTestGame Game;

    UTessaron_SaveGame* SaveAndRead(const FString& Slot)
    {
        EXPECT_TRUE(Game.Save(Slot));
        return Cast<UTessaron_SaveGame>(FSaveGameSystem::LoadGameFromSlot(Slot, 0));
    }
    // What the controller's start-up does first with a loaded save.
    bool Restore(UTessaron_SaveGame* Save)
    {
        FString Error;
        const bool bRestored = Save->RestoreObjects(Game.GameInstance(), Game.Controller(), Error);
        EXPECT_TRUE(bRestored) << *Error;
        USaveUtils::LoadData(Game.GameInstance(), Save->GameInstanceData, Save->RestoredObjects, false);
        USaveUtils::LoadData(Game.Controller(), Save->PlayerController, Save->RestoredObjects, false);
        return bRestored;
    }

    // The bodies' field texts with every object name of the second save mapped to the first's.
    static TArray<TPair<FString, FString>> Fields(const TArray<uint8>& Bytes)
    {
        FSaveGameFileContents Contents;
        FString Error;
        EXPECT_TRUE(FSaveGameFile::Parse(Bytes.GetData(), Bytes.Num(), Contents, Error)) << *Error;
        return Contents.Fields;
    }
};
} // namespace

TEST_F(RestoreTest, ObjectsComeBackInOrderWithTheirFieldsReferencesAndHooks)
{
    ASSERT_TRUE(Game.Started());
    USaveTestObject* House = Game.MakeObject("House", 12, "House");
    USaveTestObject* Knight = Game.MakeObject("Knight", 7, "Knight");
    USaveTestObject* Plain = NewObject<USaveTestObject>(Game.GameInstance(), "PlainName");
    Plain->Label = "Plain";
    House->Other = Knight;
    House->Children = {Plain, Knight};
    Knight->Other = House;
    UTessaron_SaveGame* Save = SaveAndRead("Campaign");
    ASSERT_NE(Save, nullptr);
    ASSERT_TRUE(Restore(Save));

    ASSERT_EQ(Save->RestoredObjects.Num(), 3);
    auto* NewHouse = Cast<USaveTestObject>(Save->RestoredObjects[0]);
    auto* NewKnight = Cast<USaveTestObject>(Save->RestoredObjects[1]);
    auto* NewPlain = Cast<USaveTestObject>(Save->RestoredObjects[2]);
    ASSERT_TRUE(NewHouse && NewKnight && NewPlain);
    EXPECT_NE(NewHouse, House);
    EXPECT_EQ(NewHouse->GetOuter(), Game.GameInstance());
    EXPECT_EQ(NewHouse->Label, "House");
    EXPECT_EQ(NewHouse->Value, 12);
    EXPECT_EQ(NewHouse->Other, NewKnight);
    EXPECT_EQ(NewHouse->Children, (TArray<USaveTestObject*>{NewPlain, NewKnight}));
    EXPECT_EQ(NewKnight->Other, NewHouse);

    // Names keep their readable part; the number is the new object's own.
    EXPECT_EQ(NewHouse->GetName(), FString::Printf("House_ID%d", NewHouse->GetUniqueID()));
    EXPECT_EQ(NewKnight->GetName(), FString::Printf("Knight_ID%d", NewKnight->GetUniqueID()));
    EXPECT_NE(NewPlain->GetName(), "PlainName") << "a name without _ID is the engine's";
    EXPECT_TRUE(Game.Controller()->CurrentlyCreatedObjects.Contains(NewPlain));
    EXPECT_EQ(Game.Controller()->Held, (TArray<UObject*>{NewHouse, NewKnight}));

    FString Error;
    ASSERT_TRUE(Save->PostRestoreObjects(Game.GameInstance(), Game.Controller(), Error)) << *Error;
    EXPECT_EQ(SaveTestHookLog(), (TArray<FString>{"Pre ", "Pre ", "Pre ", "Restored House", "Restored Knight", "Restored Plain",
                                                  "Post House", "Post Knight", "Post Plain"}));
}

// Within one process a save, its restore and a second save differ only by the renumbered names.
TEST_F(RestoreTest, ASaveRestoredAndSavedAgainDiffersOnlyByTheNewNames)
{
    ASSERT_TRUE(Game.Started());
    USaveTestObject* House = Game.MakeObject("House", 12, "House");
    USaveTestObject* Knight = Game.MakeObject("Knight", 7, "Knight");
    House->Other = Knight;
    Knight->Children = {House, Knight};
    UTessaron_SaveGame* First = SaveAndRead("First");
    ASSERT_TRUE(Restore(First));
    const TArray<FString> OldNames = {House->GetName(), Knight->GetName()};
    const TArray<FString> NewNames = {First->RestoredObjects[0]->GetName(), First->RestoredObjects[1]->GetName()};
    House->MarkPendingKill();
    Knight->MarkPendingKill();
    ASSERT_TRUE(Game.Save("Second"));

    TArray<TPair<FString, FString>> Expected = Fields(Game.SlotBytes("First"));
    for (auto& [Name, Text] : Expected)
    {
        for (int32 i = 0; i < OldNames.Num(); ++i)
        {
            Text = Text.Replace(*OldNames[i], *NewNames[i], ESearchCase::CaseSensitive);
        }
    }
    EXPECT_EQ(Fields(Game.SlotBytes("Second")), Expected);
}

TEST_F(RestoreTest, AClassThatIsGoneAtRestoreStopsIt)
{
    ASSERT_TRUE(Game.Started());
    Game.MakeObject("House", 1, "House");
    UTessaron_SaveGame* Save = SaveAndRead("Campaign");
    Save->Objects.begin()->Value.Class = TSoftClassPtr<UObject>(FSoftObjectPath("/Script/TessaronGameInstanceTests.Gone"));
    FString Error;
    EXPECT_FALSE(Save->RestoreObjects(Game.GameInstance(), Game.Controller(), Error));
    EXPECT_TRUE(Error.Contains("Could not load class")) << *Error;
    EXPECT_FALSE(Save->RestoreObjects(Game.GameInstance(), nullptr, Error));
    EXPECT_EQ(Error, "No controller!");
}

TEST_F(RestoreTest, StoppingALoadDropsWhatWasRestoredAndOpensTheStartMap)
{
    ASSERT_TRUE(Game.Started());
    Game.MakeObject("House", 1, "House");
    UTessaron_SaveGame* Save = SaveAndRead("Campaign");
    Game.GameInstance()->LoadGame = Save;
    ASSERT_TRUE(Restore(Save));
    UObject* Restored = Save->RestoredObjects[0];

    UTessaron_SaveGame::StopLoad(Game.World(), "Failed to restore location \"Node_3\".");
    EXPECT_EQ(Game.GameInstance()->LoadGame, nullptr);
    EXPECT_TRUE(Save->RestoredObjects.IsEmpty());
    EXPECT_TRUE(Restored->IsPendingKill());
    EXPECT_FALSE(Game.Controller()->CurrentlyCreatedObjects.Contains(Restored));
    EXPECT_TRUE(GEngine->HasPendingLevel());
    EXPECT_TRUE(Game.Project.AnalyticsEvents().Contains("Failed to restore location")) << *Game.Project.AnalyticsEvents();
}

TEST_F(RestoreTest, ATraitWhoseContentClassIsGoneComesBackAsAPlainTrait)
{
    ASSERT_TRUE(Game.Started());
    Game.MakeObject("Brave", 1, "Trait");
    UTessaron_SaveGame* Save = SaveAndRead("Campaign");
    Save->Objects.begin()->Value.Class = TSoftClassPtr<UObject>(FSoftObjectPath("/Game/traits/BP_Brave.BP_Brave_C"));
    FString Error;
    ASSERT_TRUE(UTessaron_SaveGame::CheckLoadedSave(Save, Error)) << *Error;
    ASSERT_TRUE(Save->RestoreObjects(Game.GameInstance(), Game.Controller(), Error)) << *Error;
    ASSERT_EQ(Save->RestoredObjects.Num(), 1);
    EXPECT_EQ(Save->RestoredObjects[0]->GetClass(), UTraitBase::StaticClass());
    EXPECT_TRUE(Save->RestoredObjects[0]->GetName().StartsWith("Trait_ID"));
}
