/*
 * Builds families with war caravans and wars in a test world, hands them to the war list widget
 * and reads the result back from the widget's named panels. Both tests go the same way: start the
 * screen and the world, fill the family, create the widget, call Setup, then broadcast
 * OnWarCaravansChanged and compare again. The first comparison covers the opening list, the second
 * the refresh.
 */
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "CampaignScreenTest.h"
#include "Families/FamilyBase.h"
#include "Families/WarBase.h"
#include "Map/CaravanBase.h"
#include "PackageName.h"
#include "TessaronGoldenImage.h"
#include "TessaronTestDirs.h"
#include "UObject/GarbageCollection.h"
#include "Widgets/CampaignWarListWidget.h"
#include "World.h"

#include <gtest/gtest.h>

#include <utility>

class CampaignWarList : public FCampaignScreenTest
{
};

// The bundled war list: the player's armies still in the field, in the family's order, kept in
// step with the family's war caravans.
TEST_F(CampaignWarList, ListsThePlayersArmiesInTheField)
{
    // A fatal assertion inside StartScreen ends just that helper; the macro passes the failure on,
    // so the test stops before it uses a screen that did not start.
    ASSERT_NO_FATAL_FAILURE(StartScreen("CampaignWarList"));
    StartWorld("CampaignWarList");

    auto* Family = NewObject<UFamilyBase>(World);
    const auto AddCaravan = [&](const char* Title, ECaravanType Type, EArmyStatus Status)
    {
        auto* Caravan = NewObject<UCaravanBase>(Family);
        Caravan->CaravanType = Type;
        Caravan->ArmyStatus = Status;
        Caravan->SetTitle(FText::FromString(Title));
        Family->Caravans.Add(Caravan);
        return Caravan;
    };
    // Two of the four must drop out: the visit has the wrong type and the Ford army the wrong
    // status, so each condition is tested apart from the other.
    AddCaravan("Army of Aldmoor", ECaravanType::Army, EArmyStatus::Active);
    AddCaravan("Visit to Brenwick", ECaravanType::Delegation, EArmyStatus::Active);
    AddCaravan("Army of the Ford", ECaravanType::Army, EArmyStatus::Defeated);
    AddCaravan("Levy of Hollinsgate", ECaravanType::Army, EArmyStatus::Active);

    auto* List = CreateWidget<UCampaignWarListWidget>(
        World, Cast<UClass>(FSoftObjectPath("/Game/UI/Wars/WBP_WarList.WBP_WarList_C").TryLoad()));
    ASSERT_TRUE(List);
    List->AddToViewport(0);
    List->SetPositionInViewport(FVector2D(20.f, 20.f));
    List->Setup(Family);
    auto* Rows = Cast<UPanelWidget>(List->GetWidgetFromName("WarArmies"));
    ASSERT_TRUE(Rows);
    // Joins the row texts as they stand at the moment of the call, so one string comparison covers
    // the number of rows, their order and their wording.
    const auto Shown = [&]
    {
        FString Titles;
        for (int32 Index = 0; Index < Rows->GetChildrenCount(); ++Index)
        {
            Titles += (Index ? ", " : "") + Cast<UTextBlock>(Rows->GetChildAt(Index))->GetText().ToString();
        }
        return Titles;
    };
    EXPECT_EQ(Shown(), FString("Army of Aldmoor, Levy of Hollinsgate"));
    // The caravan goes straight into the family's array, so the list learns of it from the
    // broadcast below.
    AddCaravan("Army of Elsford", ECaravanType::Army, EArmyStatus::Active);
    Family->OnWarCaravansChanged.Broadcast();
    EXPECT_EQ(Shown(), FString("Army of Aldmoor, Levy of Hollinsgate, Army of Elsford"));

    Driver->AdvanceFrames(2);
    // The picture is taken after the broadcast, so the golden image holds three rows, not two.
    TessaronTest::ExpectMatchesGolden(TessaronTest::PaintSettledScreen(),
                                      "Content/Source/TessaronContent/Tests/Golden/WarList.png",
                                      "CampaignWarList_Golden");

    List->RemoveFromParent();
}

// One button a war the family fights, naming the other side; an ended war has none.
TEST_F(CampaignWarList, HasAButtonForEachWarTheFamilyFights)
{
    ASSERT_NO_FATAL_FAILURE(StartScreen("CampaignWarButtons"));
    StartWorld("CampaignWarButtons");
    const auto MakeFamily = [&](const char* Name)
    {
        auto* Family = NewObject<UFamilyBase>(World, FName(Name));
        Family->Surname = FText::FromString(Name);
        return Family;
    };
    UFamilyBase* Player = MakeFamily("Aldmoor");
    // Brenwick's war is the inactive one and stands between the others, so a button for it would
    // show in the middle of the expected text.
    for (const auto& [Enemy, Active] : {std::pair{"Ashcombe", true}, std::pair{"Brenwick", false}, std::pair{"Hollins", true}})
    {
        auto* War = NewObject<UWarBase>(World);
        War->IsActive = Active;
        War->Team1.Add({Player, 0.f});
        War->Team2.Add({MakeFamily(Enemy), 0.f});
        Player->AddWar(War);
    }
    auto* List = CreateWidget<UCampaignWarListWidget>(
        World, Cast<UClass>(FSoftObjectPath("/Game/UI/Wars/WBP_WarList.WBP_WarList_C").TryLoad()));
    ASSERT_TRUE(List);
    List->Setup(Player);
    auto* Buttons = Cast<UPanelWidget>(List->GetWidgetFromName("WarButtons"));
    ASSERT_TRUE(Buttons);
    FString Shown;
    for (int32 Index = 0; Index < Buttons->GetChildrenCount(); ++Index)
    {
        auto* Button = Cast<UWarButtonWidget>(Buttons->GetChildAt(Index));
        ASSERT_TRUE(Button);
        EXPECT_EQ(Button->Player.Get(), Player);
        Shown += (Index ? ", " : "") + Cast<UTextBlock>(Button->GetWidgetFromName("WarEnemy"))->GetText().ToString();
    }
    EXPECT_EQ(Shown, FString("Ashcombe, Hollins"));
    // Nothing has changed in the family, so a refresh that appended without clearing would leave
    // four buttons.
    Player->OnWarCaravansChanged.Broadcast();
    EXPECT_EQ(Buttons->GetChildrenCount(), 2) << "shown again, not added twice";
}
