/*
 * Builds the bundled resource list widget from three amounts and checks its grouping, order and
 * texts, then its painted look against a golden image. The fixture starts the content and the
 * screen first, then the player, whose controller owns the list. CreateListFromValues fills the
 * panel, LineOf reads the rows back, and the golden comparison follows after two more frames.
 */
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "CampaignScreenTest.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/ResourceData.h"
#include "PackageName.h"
#include "Strategy/StrategyPlayerController.h"
#include "TessaronGoldenImage.h"
#include "TessaronTestDirs.h"
#include "UObject/GarbageCollection.h"
#include "Widgets/CampaignMapStateWidget.h"
#include "Widgets/ResourceList.h"
#include "World.h"

#include <gtest/gtest.h>

class CampaignResourceList : public FCampaignScreenTest
{
};

// The bundled resource list of a seat's stock: gold in its own group above the goods, a
// separator between the two groups.
TEST_F(CampaignResourceList, ASeatsStockShowsInTwoGroupsWithASeparator)
{
    // A failed ASSERT inside a helper only returns from that helper, so the wrapper is what ends
    // the test here.
    ASSERT_NO_FATAL_FAILURE(StartScreen("CampaignResourceList"));
    ASSERT_NO_FATAL_FAILURE(StartPlayer("CampaignResourceList"));

    const auto Resource = [](const char* Name)
    {
        return Cast<UResourceData>(
            FSoftObjectPath(FString::Printf("/Game/Data/Resources/DA_Resource_%s.DA_Resource_%s", Name, Name))
                .TryLoad());
    };
    UResourceData* Food = Resource("Food");
    UResourceData* Gold = Resource("Gold");
    UResourceData* Wood = Resource("Wood");
    ASSERT_TRUE(Food && Gold && Wood);
    // The order expected below rests on this: the higher group is listed first.
    ASSERT_GT(Gold->GetResourceGroup(), Food->GetResourceGroup());

    auto* List = CreateWidget<UResourceList>(
        Controller, Cast<UClass>(FSoftObjectPath("/Game/UI/Resources/WBP_ResourceList.WBP_ResourceList_C").TryLoad()));
    ASSERT_TRUE(List);
    List->AddToViewport(0);
    auto* Panel = Cast<UPanelWidget>(List->GetWidgetFromName("Resources"));
    ASSERT_TRUE(Panel);
    const TSoftClassPtr<UResourceWidget> Row(
        FSoftObjectPath("/Game/UI/Resources/WBP_ResourceWidget.WBP_ResourceWidget_C"));
    // Gold is passed last, so its place at the top comes from the grouping and not from the input
    // order.
    ASSERT_TRUE(
        List->CreateListFromValues(Panel, Row, {{Food, 1450}, {Wood, 700}, {Gold, 12000}}, nullptr, nullptr, nullptr));

    // Gold, the separator, then the goods in their own order.
    ASSERT_EQ(Panel->GetChildrenCount(), 4);
    const auto LineOf = [&](int32 Index)
    {
        const auto* Widget = Cast<UUserWidget>(Panel->GetChildAt(Index));
        const auto* Line = Widget ? Cast<UTextBlock>(Widget->GetWidgetFromName("ResourceText")) : nullptr;
        return Line ? Line->GetText().ToString() : FString("<none>");
    };
    // Amounts show in whole hundreds: 12000 gives 120, 700 gives 7, and 1450 gives 14 with the
    // remaining 50 dropped.
    EXPECT_EQ(LineOf(0), FString("Gold 120"));
    EXPECT_FALSE(Panel->GetChildAt(1)->IsA<UCampaignResourceWidget>());
    EXPECT_EQ(LineOf(2), FString("Food 14"));
    EXPECT_EQ(LineOf(3), FString("Wood 7"));
    Driver->AdvanceFrames(2);
    TessaronTest::ExpectMatchesGolden(TessaronTest::PaintSettledScreen(),
                                      "Content/Source/TessaronContent/Tests/Golden/ResourceList.png",
                                      "CampaignResourceList_Golden");

    List->DestroyAllLists();
}
