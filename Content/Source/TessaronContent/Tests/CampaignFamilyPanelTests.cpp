/*
 * Builds two small families, shows each in the bundled family panel and checks card order,
 * portrait direction and the head's info rows. The local helpers create families and members, and
 * Show turns a panel into plain values that can be compared. The portraits are then finished by
 * running the pending game thread tasks, after which each member must have an icon. Both panels
 * stay in the viewport, so the image compared at the end holds the two families together.
 */
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/PortraitSettings.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "CampaignScreenTest.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "PackageName.h"
#include "Strategy/DaySettings.h"
#include "Strategy/StrategyPlayerController.h"
#include "TessaronGoldenImage.h"
#include "TessaronTestDirs.h"
#include "GameThreadTasks.h"
#include "TextureRenderTarget2D.h"
#include "UObject/GarbageCollection.h"
#include "Widgets/CampaignFamilyWidgets.h"
#include "Widgets/CharacterWidget.h"
#include "World.h"

#include <gtest/gtest.h>

class CampaignFamilyPanel : public FCampaignScreenTest
{
};

// The bundled family panel: the head's card first, then the eldest, each with the portrait drawn
// from the bundled pieces; the player's portraits face right, another family's face left. Below
// the cards the head's info shows its rows in their order.
TEST_F(CampaignFamilyPanel, TheHeadComesFirstAndThePlayersPortraitsFaceRight)
{
    ASSERT_NO_FATAL_FAILURE(StartScreen("CampaignFamilyPanel"));
    ASSERT_NO_FATAL_FAILURE(StartPlayer("CampaignFamilyPanel"));
    UClass* PanelClass = Cast<UClass>(FSoftObjectPath("/Game/UI/Families/WBP_Family.WBP_Family_C").TryLoad());
    ASSERT_TRUE(PanelClass);
    auto* Portraits = Cast<UPortraitSettings>(FSoftObjectPath("/Game/UI/Portraits/DA_PortraitSettings.DA_PortraitSettings").TryLoad());
    ASSERT_TRUE(Portraits);
    // The pieces are drawn at random: the same draws every run keep the image.
    FMath::RandInit(34);

    // The family data carries the name shown in the info row and the portrait settings. The player
    // flag is what later decides which way the portraits face.
    const auto MakeFamily = [&](const char* Name, bool IsPlayer)
    {
        auto* Family = NewObject<UFamilyBase>(GameInstance, FName(Name));
        Family->FamilyData = NewObject<UFamilyData>(GameInstance, FName(FString(Name) + "_Data"));
        Family->FamilyData->FamilyName = Name;
        Family->FamilyData->PortraitSettings = Portraits;
        Family->bIsPlayer = IsPlayer;
        Family->GameInstance = GameInstance;
        return Family;
    };
    const auto AddMember = [&](UFamilyBase* Family, const char* Name, int32 Birthday, ETextGender Gender)
    {
        auto* Member = NewObject<UCharacterBase>(GameInstance, FName(Name));
        Member->CharacterData = NewObject<UCharacterData>(GameInstance);
        Member->CharacterData->Gender = Gender;
        Member->GameInstance = GameInstance;
        Member->Title = FText::FromString(Name);
        // A negative date lies before the calendar's first day. Maud's 20 years become minus 20
        // times the days in a year, which the info row has to turn back into "Age 20".
        Member->Birthday = FTessaronDate(-Birthday * UDaySettings::GetDaysInYear(GameInstance));
        // The link is made in both directions, since the panel starts from the family's members
        // while a character looks up its own families.
        Member->Families.Add(Family);
        Family->Members.Add(Member);
        return Member;
    };
    UFamilyBase* Player = MakeFamily("Aldmoor", true);
    // Born so many years before the first day of the calendar.
    AddMember(Player, "Edric", 40, ETextGender::Masculine);
    // Maud is the youngest and the second to be added, so neither age nor the order of adding
    // could put her card first. Only being the head does.
    Player->HeadOfFamily = AddMember(Player, "Maud", 20, ETextGender::Feminine);
    AddMember(Player, "Osric", 30, ETextGender::Masculine);
    UFamilyBase* Other = MakeFamily("Hollins", false);
    Other->HeadOfFamily = AddMember(Other, "Wulf", 50, ETextGender::Masculine);

    // Holds what a panel shows as plain values: the card names in order, the number of portraits
    // facing right, and the info rows joined by semicolons.
    struct FShown
    {
        FString Names;
        int32 FacingRight = 0;
        FString Info;
    };
    const auto Show = [&](UFamilyBase* Family, FVector2D Position)
    {
        // The panel is not removed when the helper returns, because the image at the end needs it
        // on the screen.
        auto* Panel = CreateWidget<UCampaignFamilyWidget>(Controller, PanelClass);
        Panel->AddToViewport(0);
        Panel->SetPositionInViewport(Position);
        Panel->SetAlignmentInViewport(FVector2D(0.f, 0.f));
        Panel->Setup(Family);
        FShown Shown;
        auto* Cards = Cast<UPanelWidget>(Panel->GetWidgetFromName("FamilyMembers"));
        // If the panel has no member box the loop does not run, and the empty names fail the
        // comparison in the caller.
        for (int32 Index = 0; Cards && Index < Cards->GetChildrenCount(); ++Index)
        {
            const auto* Card = Cast<UUserWidget>(Cards->GetChildAt(Index));
            Shown.Names +=
                (Index ? ", " : "") + Cast<UTextBlock>(Card->GetWidgetFromName("CardName"))->GetText().ToString();
            Shown.FacingRight +=
                Cast<UCharacterWidget>(Card->GetWidgetFromName("CardPortrait"))->CurrentlyPointingRight ? 1 : 0;
        }
        // The conditional gives a temporary array, which the loop keeps alive until it ends. A
        // panel without head info gives an empty one and so an empty text.
        for (const TWeakObjectPtr<UCharacterInfoRow>& Row : Panel->HeadInfo ? Panel->HeadInfo->InfoRows : TArray<TWeakObjectPtr<UCharacterInfoRow>>())
        {
            Shown.Info += (Shown.Info.IsEmpty() ? "" : "; ") + Cast<UTextBlock>(Row->GetWidgetFromName("RowText"))->GetText().ToString();
        }
        return Shown;
    };
    const FShown Players = Show(Player, FVector2D(0.f, 0.f));
    EXPECT_EQ(Players.Names, FString("Maud, Edric, Osric")) << *Players.Names;
    // All three of the player's portraits count here, while the other family's single portrait has
    // to count as none.
    EXPECT_EQ(Players.FacingRight, 3);
    EXPECT_EQ(Players.Info, FString("Head of the house Aldmoor; Age 20")) << *Players.Info;
    // The second panel is placed 600 units lower, so that it does not share a position with the
    // first in the image.
    const FShown Others = Show(Other, FVector2D(0.f, 600.f));
    EXPECT_EQ(Others.Names, FString("Wulf")) << *Others.Names;
    EXPECT_EQ(Others.FacingRight, 0);
    EXPECT_EQ(Others.Info, FString("Head of the house Hollins; Age 50")) << *Others.Info;

    // The pieces load in the background; each portrait is drawn when its last one is in.
    while (FGameThreadTasks::RunPending() > 0)
    {
    }
    // Checked only after the pending tasks have run, because until then a member may have no drawn
    // portrait yet. The size must be the one the portrait settings give.
    for (const UFamilyBase* Family : {Player, Other})
    {
        for (const TWeakObjectPtr<UCharacterBase>& Member : Family->Members)
        {
            const UTextureRenderTarget2D* Drawn = Member->GetSavedIcon();
            ASSERT_TRUE(Drawn) << *Member->GetName();
            EXPECT_EQ(FIntPoint(Drawn->SizeX, Drawn->SizeY), Portraits->GetPortraitSize());
            EXPECT_TRUE(Member->GetIcon()) << *Member->GetName();
        }
    }
    // An entry left in the queue would mean a portrait that is still waiting to be drawn, and the
    // image below would then depend on timing.
    EXPECT_TRUE(GameInstance->IconQueue.IsEmpty());

    // The frames let the cards take up the finished portraits and settle their layout before the
    // screen is painted.
    Driver->AdvanceFrames(2);
    TessaronTest::ExpectMatchesGolden(TessaronTest::PaintSettledScreen(),
                                      "Content/Source/TessaronContent/Tests/Golden/FamilyPanel.png",
                                      "CampaignFamilyPanel_Golden");
}
