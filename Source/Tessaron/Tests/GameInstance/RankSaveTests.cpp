/*
 * Saves a game whose instance holds one family rank and one character rank, loads the slot again
 * and compares the restored ranks with those made before. The data goes from the instance into the
 * slot, then into new objects through RestoreObjects, and last into the instance and the
 * controller through LoadData, which is handed those objects to tie the links to.
 */
#include "Families/RankBase.h"
#include "SaveGameFile.h"
#include "SaveTestGame.h"
#include "SaveUtils.h"

// The game instance's ranks are saved objects: slots, owner and the holder links come back, and
// the restored ranks are held by the lists, not rooted.
TEST(RankSave, RanksComeBackWithTheirSlotsAndOwner)
{
    FSaveTestGame Game;
    ASSERT_TRUE(Game.Started());
    UTessaron_GameInstance* Instance = Game.GameInstance();
    USaveTestObject* Holder = Game.MakeObject("Holder", 3, "Holder");
    auto* Rank = NewObject<UFamilyRank>(Instance);
    RenameToUniqueIdName(Rank, "Ducal");
    // The second slot is left untouched, so after the load its power must be the default, -1.
    Rank->Slots.SetNum(2);
    Rank->Slots[0].Object = Holder;
    Rank->Slots[0].BasePower = 42;
    Rank->CurrentOwner = Holder;
    Instance->FamilyRanks.Add(Rank);
    auto* Marshal = NewObject<UCharacterRank>(Instance);
    RenameToUniqueIdName(Marshal, "Marshal");
    Marshal->Slots.SetNum(1);
    Instance->CharacterRanks.Add(Marshal);

    ASSERT_TRUE(Game.Save("Ranks"));
    auto* Save = Cast<UTessaron_SaveGame>(FSaveGameSystem::LoadGameFromSlot("Ranks", 0));
    ASSERT_NE(Save, nullptr);
    FString Error;
    // Has to come before both LoadData calls, since they take RestoredObjects from it.
    ASSERT_TRUE(Save->RestoreObjects(Instance, Game.Controller(), Error)) << *Error;
    USaveUtils::LoadData(Instance, Save->GameInstanceData, Save->RestoredObjects, false);
    USaveUtils::LoadData(Game.Controller(), Save->PlayerController, Save->RestoredObjects, false);

    // One entry, not two: the load replaces the list that still held the old rank.
    ASSERT_EQ(Instance->FamilyRanks.Num(), 1);
    ASSERT_EQ(Instance->CharacterRanks.Num(), 1);
    UFamilyRank* Restored = Instance->FamilyRanks[0];
    ASSERT_TRUE(Restored && Restored != Rank);
    EXPECT_FALSE(Restored->IsRooted());
    ASSERT_EQ(Restored->Slots.Num(), 2);
    EXPECT_EQ(Restored->Slots[0].BasePower, 42);
    EXPECT_EQ(Restored->Slots[1].BasePower, -1);
    auto* RestoredHolder = Cast<USaveTestObject>(Restored->Slots[0].Object.Get());
    ASSERT_NE(RestoredHolder, nullptr);
    EXPECT_EQ(RestoredHolder->Label, "Holder");
    EXPECT_EQ(Restored->GetCurrentOwner(), RestoredHolder);
    EXPECT_NE(Instance->CharacterRanks[0], Marshal);
    EXPECT_EQ(Instance->CharacterRanks[0]->GetNumSlots(), 1);
}
