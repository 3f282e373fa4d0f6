#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "CampaignScreenTest.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "PackageName.h"
#include "Strategy/StrategyPlayerController.h"
#include "TessaronGoldenImage.h"
#include "TessaronTestDirs.h"
#include "UObject/GarbageCollection.h"
#include "Widgets/CampaignFamilyWidgets.h"
#include "Widgets/CharacterWidget.h"
#include "World.h"

#include <gtest/gtest.h>

class CampaignFamilyPanel : public FCampaignScreenTest
{
};

// The bundled family panel: the head's card first, then the eldest; the player's portraits face
// right, another family's face left.
TEST_F(CampaignFamilyPanel, TheHeadComesFirstAndThePlayersPortraitsFaceRight)
{
    ASSERT_NO_FATAL_FAILURE(StartScreen("CampaignFamilyPanel"));
    ASSERT_NO_FATAL_FAILURE(StartPlayer("CampaignFamilyPanel"));
    UClass* PanelClass = Cast<UClass>(FSoftObjectPath("/Game/UI/Families/WBP_Family.WBP_Family_C").TryLoad());
    ASSERT_TRUE(PanelClass);

    const auto MakeFamily = [&](const char* Name, bool IsPlayer)
    {
        auto* Family = NewObject<UFamilyBase>(GameInstance, FName(Name));
        Family->FamilyData = NewObject<UFamilyData>(GameInstance, FName(FString(Name) + "_Data"));
        Family->FamilyData->FamilyName = Name;
        Family->bIsPlayer = IsPlayer;
        Family->GameInstance = GameInstance;
        return Family;
    };
    const auto AddMember = [&](UFamilyBase* Family, const char* Name, int32 Birthday)
    {
        auto* Member = NewObject<UCharacterBase>(GameInstance, FName(Name));
        Member->CharacterData = NewObject<UCharacterData>(GameInstance);
        Member->Title = FText::FromString(Name);
        Member->Birthday = FTessaronDate(Birthday);
        Member->Families.Add(Family);
        Family->Members.Add(Member);
        return Member;
    };
    UFamilyBase* Player = MakeFamily("Aldmoor", true);
    AddMember(Player, "Edric", 100);
    Player->HeadOfFamily = AddMember(Player, "Maud", 300);
    AddMember(Player, "Osric", 200);
    UFamilyBase* Other = MakeFamily("Hollins", false);
    Other->HeadOfFamily = AddMember(Other, "Wulf", 50);

    struct FShown
    {
        FString Names;
        int32 FacingRight = 0;
    };
    const auto Show = [&](UFamilyBase* Family, FVector2D Position)
    {
        auto* Panel = CreateWidget<UCampaignFamilyWidget>(Controller, PanelClass);
        Panel->AddToViewport(0);
        Panel->SetPositionInViewport(Position);
        Panel->SetAlignmentInViewport(FVector2D(0.f, 0.f));
        Panel->Setup(Family);
        FShown Shown;
        auto* Cards = Cast<UPanelWidget>(Panel->GetWidgetFromName("FamilyMembers"));
        for (int32 Index = 0; Cards && Index < Cards->GetChildrenCount(); ++Index)
        {
            const auto* Card = Cast<UUserWidget>(Cards->GetChildAt(Index));
            Shown.Names +=
                (Index ? ", " : "") + Cast<UTextBlock>(Card->GetWidgetFromName("CardName"))->GetText().ToString();
            Shown.FacingRight +=
                Cast<UCharacterWidget>(Card->GetWidgetFromName("CardPortrait"))->CurrentlyPointingRight ? 1 : 0;
        }
        return Shown;
    };
    const FShown Players = Show(Player, FVector2D(0.f, 0.f));
    EXPECT_EQ(Players.Names, FString("Maud, Edric, Osric")) << *Players.Names;
    EXPECT_EQ(Players.FacingRight, 3);
    const FShown Others = Show(Other, FVector2D(0.f, 600.f));
    EXPECT_EQ(Others.Names, FString("Wulf")) << *Others.Names;
    EXPECT_EQ(Others.FacingRight, 0);

    Driver->AdvanceFrames(2);
    TessaronTest::ExpectMatchesGolden(TessaronTest::PaintSettledScreen(),
                                      "Content/Source/TessaronContent/Tests/Golden/FamilyPanel.png",
                                      "CampaignFamilyPanel_Golden");
}
