/*
 * Checks two parts of the map mode code: sorting map mode assets, and keeping an ordered selection
 * of fiefdoms. The fixture gives a test its own mode and a helper that builds linked family and
 * fiefdom pairs, which the tests join through Vassals. A selection call then goes from a fiefdom
 * to its owner and on down the vassals. Results are read back as plain vectors, so order is
 * checked along with contents.
 */
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "RecordsWorldFixture.h"
#include "Strategy/MapModeData.h"

#include <string>
#include <vector>

namespace
{
// Builds a path such as /Game/MapModes/MM_One.MM_One. Making the pointer loads nothing: Get stays
// null until the asset is in memory.
TSoftObjectPtr<UMapModeData> ModeAsset(const char* Name)
{
    return TSoftObjectPtr<UMapModeData>(FSoftObjectPath(FString::Printf("/Game/MapModes/%s.%s", Name, Name)));
}
} // namespace

class FMapModeTest : public FRecordsWorldTest
{
protected:
    URecordsTestMapMode* Mode = nullptr;

    void SetUp() override
    {
        FRecordsWorldTest::SetUp();
        Mode = Make<URecordsTestMapMode>();
    }
    // A family with its own fiefdom.
    UFamilyBase* Family(AFiefdom** OutFiefdom = nullptr)
    {
        UFamilyBase* Made = Make<UFamilyBase>();
        AFiefdom* Fiefdom = World->SpawnActor<AFiefdom>();
        // Both links are needed: selection finds the family through the fiefdom's owner, and a
        // vassal's fiefdom through the vassal family.
        Fiefdom->OwnerFamilyBase = Made;
        Made->Fiefdom = Fiefdom;
        if (OutFiefdom)
        {
            *OutFiefdom = Fiefdom;
        }
        return Made;
    }
    std::vector<AFiefdom*> Selected() const
    {
        std::vector<AFiefdom*> Out;
        for (const TWeakObjectPtr<AFiefdom>& Entry : Mode->SelectedFiefdoms)
        {
            // A destroyed fiefdom comes out as null instead of being skipped, so a stale entry
            // shows up in the comparisons.
            Out.push_back(Entry.Get());
        }
        return Out;
    }
};

TEST_F(FMapModeTest, SortingTakesLoadedModesHighestPriorityFirst)
{
    for (const char* Name : {"MM_One", "MM_Five", "MM_Three"})
    {
        ASSERT_TRUE(ModeAsset(Name).LoadSynchronous()) << Name;
    }
    TArray<UMapModeData*> Sorted;
    ASSERT_TRUE(UMapModeData::SortMapModes({ModeAsset("MM_One"), ModeAsset("MM_Other"), ModeAsset("MM_Five"), ModeAsset("MM_Three")}, Sorted));
    std::vector<int32> Priorities;
    for (const UMapModeData* Sort : Sorted)
    {
        Priorities.push_back(Sort->SortPriority);
    }
    // MM_Other is not in memory: sorting loads nothing.
    EXPECT_EQ(Priorities, (std::vector<int32>{5, 3, 1}));
    EXPECT_FALSE(ModeAsset("MM_Other").Get());
    EXPECT_EQ(Sorted[0]->GetPrimaryAssetId(), FPrimaryAssetId(UMapModeData::MapModeType, FName("MM_Five")));
    EXPECT_EQ(Sorted[0]->GetTitle().ToString(), "Five");
    EXPECT_EQ(Sorted[0]->GetTooltipName(), FName("MM_Five"));

    // Sorted still holds three modes here, so this also proves that a call with nothing loaded to
    // sort empties the array.
    EXPECT_FALSE(UMapModeData::SortMapModes({ModeAsset("MM_Other"), TSoftObjectPtr<UMapModeData>()}, Sorted));
    EXPECT_TRUE(Sorted.IsEmpty());
}

TEST_F(FMapModeTest, SelectingWithVassalsWalksEveryChainOnceAndRefreshesOnce)
{
    AFiefdom* DukeFiefdom = nullptr;
    AFiefdom* FirstCount = nullptr;
    AFiefdom* SecondCount = nullptr;
    UFamilyBase* Duke = Family(&DukeFiefdom);
    Duke->Vassals = {Family(&FirstCount), Family(&SecondCount)};

    // The flags mean: include vassals, select, refresh. Three fiefdoms change, yet FiefdomSelected
    // ends at 1. Vassals land before their liege.
    EXPECT_TRUE(Mode->SetFiefdomSelected(DukeFiefdom, true, true, true));
    EXPECT_EQ(Selected(), (std::vector<AFiefdom*>{FirstCount, SecondCount, DukeFiefdom}));
    EXPECT_EQ(Mode->FiefdomSelected, 1);
    EXPECT_FALSE(Mode->SetFiefdomSelected(DukeFiefdom, true, true, true));
    EXPECT_EQ(Selected().size(), 3u);

    EXPECT_TRUE(Mode->ToggleFiefdomSelected(FirstCount, false));
    EXPECT_EQ(Selected(), (std::vector<AFiefdom*>{SecondCount, DukeFiefdom}));
    EXPECT_FALSE(Mode->IsFiefdomSelected(FirstCount));
    // Selecting again appends, so FirstCount moves from the front of the list to the back.
    EXPECT_TRUE(Mode->ToggleFiefdomSelected(FirstCount, false));
    EXPECT_EQ(Selected().back(), FirstCount);
}

TEST_F(FMapModeTest, AVassalCycleFromASaveEndsWithEveryFiefdomOnce)
{
    AFiefdom* FirstFiefdom = nullptr;
    AFiefdom* SecondFiefdom = nullptr;
    UFamilyBase* First = Family(&FirstFiefdom);
    UFamilyBase* Second = Family(&SecondFiefdom);
    // First leads to Second, which leads back to First and to itself. A walk that did not remember
    // visited families would never end.
    First->Vassals = {Second};
    Second->Vassals = {First, Second};

    EXPECT_TRUE(Mode->SetFiefdomSelected(FirstFiefdom, true, true, false));
    EXPECT_EQ(Selected(), (std::vector<AFiefdom*>{SecondFiefdom, FirstFiefdom}));
    // Starting at Second still reaches First through the cycle, so both are deselected.
    EXPECT_TRUE(Mode->SetFiefdomSelected(SecondFiefdom, true, false, false));
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(Mode->FiefdomSelected, 0);
}

TEST_F(FMapModeTest, AFiefdomWithoutALiveOwnerChangesNothing)
{
    AFiefdom* Orphan = World->SpawnActor<AFiefdom>();
    EXPECT_FALSE(Mode->SetFiefdomSelected(Orphan, true, true, true));
    EXPECT_FALSE(Mode->SetFiefdomSelected(nullptr, false, true, true));
    AFiefdom* Fiefdom = nullptr;
    Family(&Fiefdom);
    // A family marked for destruction counts as no owner, although the fiefdom was set up with
    // one.
    Fiefdom->OwnerFamilyBase.Get()->MarkPendingKill();
    EXPECT_FALSE(Mode->ToggleFiefdomSelected(Fiefdom, false));
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(Mode->FiefdomSelected, 0);
}

TEST_F(FMapModeTest, NativeEventsGiveTheNeutralAnswers)
{
    UMapModeBase* Plain = Make<UMapModeBase>();
    EXPECT_TRUE(Plain->ShowProvinces);
    EXPECT_FALSE(Plain->AllowProvinceSelection);
    EXPECT_FALSE(Plain->CanSelectProvince(nullptr));
    EXPECT_EQ(Plain->GetMapModeColor(nullptr), EProvinceState::Normal);
}
