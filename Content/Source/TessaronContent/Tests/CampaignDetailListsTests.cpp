/*
 * Fills a location with buildings and caravans and reads back the rows that the bundled list
 * widgets make of them. The screen fixture supplies the world, the controller and the frame
 * driver, and the location is shared by both lists. The building list can be read as soon as it is
 * given its location, while the caravan list is read after a frame has passed. Rows turns either
 * list into plain strings, so one comparison covers the number, order and text of the rows.
 */
#include "CampaignScreenTest.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"
#include "Strategy/Tessaron_GameState.h"
#include "Widgets/CampaignDetailWidgets.h"

class CampaignDetailLists : public FCampaignScreenTest
{
protected:
    // The texts of each row of a list's panel, joined by spaces, one entry a row.
    static TArray<FString> Rows(const UUserWidget& List, FName Panel, std::initializer_list<FName> Texts)
    {
        TArray<FString> Out;
        const auto* Rows = Cast<UPanelWidget>(List.GetWidgetFromName(Panel));
        // A panel that is missing or of another type gives no rows, which reads the same as an
        // empty list.
        for (int32 Index = 0; Rows && Index < Rows->GetChildrenCount(); ++Index)
        {
            const auto* Row = Cast<UUserWidget>(Rows->GetChildAt(Index));
            FString Line;
            for (const FName Text : Texts)
            {
                const auto* Block = Row ? Cast<UTextBlock>(Row->GetWidgetFromName(Text)) : nullptr;
                Line += (Line.IsEmpty() ? "" : " ") + (Block ? Block->GetText().ToString() : FString("<none>"));
            }
            Out.Add(Line);
        }
        return Out;
    }
};

// The bundled detail lists of a place: a row for each building standing there with how many
// stand, and a row for each caravan standing there, named by whose it is; a caravan on the road
// gets one the tick after it stops there.
TEST_F(CampaignDetailLists, APlacesBuildingsAndStandingCaravansGetARowEach)
{
    // An assertion that fails inside a helper returns from that helper alone. The wrapper ends the
    // test as well, before the world and controller are used.
    ASSERT_NO_FATAL_FAILURE(StartScreen("CampaignDetailLists"));
    ASSERT_NO_FATAL_FAILURE(StartPlayer("CampaignDetailLists"));
    auto* State = World->SpawnActor<ATessaron_GameState>();
    World->SetGameState(State);
    Controller->GameState = State;
    auto* Seat = World->SpawnActor<ALocationBase>();
    Seat->StrategyController = Controller;
    Seat->Tessaron_GameState = State;
    // The Ruin has nothing built and is there to prove that such a building gets no row.
    for (const auto& [Name, Built] : {std::pair{"Farm", 2}, std::pair{"Ruin", 0}, std::pair{"Mill", 1}})
    {
        auto* Building = NewObject<UProfessionData>(Seat, FName(Name));
        Building->CachedLocation = Seat;
        Building->Tessaron_GameState = State;
        Building->Title.Text = FText::FromString(Name);
        for (int32 Index = 0; Index < Built; ++Index)
        {
            // One entry is added for each building that stands, so the Farm holds 0 and 1 and its
            // row has to show 2.
            Building->BuiltBuildings.Add(Index);
        }
        Seat->Buildings.Add(Building);
    }

    auto* Buildings = CreateWidget<UCampaignBuildingList>(
        Controller, Cast<UClass>(FSoftObjectPath("/Game/UI/Details/WBP_BuildingList.WBP_BuildingList_C").TryLoad()));
    ASSERT_TRUE(Buildings);
    Buildings->AddToViewport(0);
    ASSERT_TRUE(Buildings->ShowLocation(Seat));
    EXPECT_EQ(Rows(*Buildings, "Buildings", {"BuildingName", "BuildingCount"}), TArray<FString>({"Farm 2", "Mill 1"}));
    // Without a location there is nothing to show, which the list reports by returning false.
    EXPECT_FALSE(Buildings->ShowLocation(nullptr));

    auto* Hollins = NewObject<UFamilyBase>(GameInstance, FName("Hollins"));
    Hollins->FamilyData = NewObject<UFamilyData>(GameInstance, FName("Hollins_Data"));
    Hollins->FamilyData->FamilyName = "Hollins";
    // An untitled caravan's title is its object name.
    const auto AddCaravan = [&](const char* Name, const char* Title, ECaravanType Type, bool OnTheRoad)
    {
        auto* Caravan = NewObject<UCaravanBase>(GameInstance, FName(Name));
        Caravan->CaravanType = Type;
        Caravan->Family = Hollins;
        Caravan->SetTitle(FText::FromString(Title ? Title : Name));
        Caravan->CurrentNode = Seat;
        // The caravan's current node is the seat either way. A path that is not empty is what
        // marks it as still travelling and keeps it off the list.
        if (OnTheRoad)
        {
            Caravan->Path.Add(TSoftObjectPtr<ANodeBase>(Seat));
        }
        Seat->AddCaravan(Caravan);
        return Caravan;
    };
    AddCaravan("Caravan_Hollins_ID1", nullptr, ECaravanType::Army, false);
    UCaravanBase* Arriving = AddCaravan("Caravan_Hollins_ID2", nullptr, ECaravanType::Resource, true);
    AddCaravan("Caravan_Hollins_ID3", "Riders of Hollins", ECaravanType::Army, false);

    auto* Caravans = CreateWidget<UCampaignCaravanList>(
        Controller, Cast<UClass>(FSoftObjectPath("/Game/UI/Details/WBP_CaravanList.WBP_CaravanList_C").TryLoad()));
    ASSERT_TRUE(Caravans);
    Caravans->AddToViewport(0);
    Caravans->SetLocation(Seat);
    // Setting the location does not build the rows at once, so the panel is still empty until the
    // driver advances a frame.
    EXPECT_TRUE(Rows(*Caravans, "Caravans", {"CaravanName"}).IsEmpty()) << "listed on the next tick";
    Driver->AdvanceFrames(1);
    // The untitled army is named by its family and type, and the titled one by its title. The
    // second caravan is left out because it still has a path.
    EXPECT_EQ(Rows(*Caravans, "Caravans", {"CaravanName"}), TArray<FString>({"Hollins army", "Riders of Hollins"}));

    // Emptying the array tells nobody, so the broadcast after it is what lets the list know that
    // the seat has changed.
    Arriving->Path.Empty();
    Seat->CharactersChanged.Broadcast();
    Driver->AdvanceFrames(1);
    // The arrival is expected last although it was added to the seat second, and its Resource type
    // reads as "caravan" where the others read as "army" or by title.
    EXPECT_EQ(Rows(*Caravans, "Caravans", {"CaravanName"}), TArray<FString>({"Hollins army", "Riders of Hollins", "Hollins caravan"}));
}
