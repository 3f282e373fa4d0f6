/*
 * Runs bundled widget layouts through one table of cases. Each case loads a layout by path, checks
 * its class against the game's base class and the campaign's own, puts it on screen and lets a
 * function drive it. That function returns a transcript of the states it saw, split by " | ",
 * which is compared as a single string. The cases share the fixture's game instance and
 * controller, two sample objects and the user settings, so each sets the state it depends on
 * before reading it.
 */
#include "Characters/CharacterBase.h"
#include "CampaignScreenTest.h"
#include "Components/ContentWidgets.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/RankBase.h"
#include "Families/RankData.h"
#include "GameUserSettings.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "VerdanholmUserSettings.h"
#include "Widgets/CampaignPointerWidgets.h"
#include "Widgets/CampaignRankWidgets.h"
#include "Widgets/GameWidgets.h"
#include "Widgets/RankWidgets.h"

#include <gtest/gtest.h>

#include <functional>

class CampaignPointerAndRank : public FCampaignScreenTest
{
protected:
    // SetNum gives slots that hold no object, and these are drawn as "Free": MakeRank("Reeve", 2)
    // reads "Reeve: Free, Free". The title doubles as the object's name.
    URankBase* MakeRank(const char* Title, int32 NumSlots)
    {
        auto* Rank = NewObject<URankBase>(GameInstance, FName(Title));
        Rank->RankData = NewObject<URankData>(Rank);
        Rank->RankData->Title.Text = FText::FromString(Title);
        Rank->Slots.SetNum(NumSlots);
        return Rank;
    }
};

namespace
{
// An absent text block yields "<no Name>" with the name asked for, so the failed comparison says
// which part the layout lacks.
FString TextOf(const UUserWidget* Widget, const char* Name)
{
    const auto* Text = Cast<UTextBlock>(Widget->GetWidgetFromName(Name));
    return Text ? Text->GetText().ToString() : FString("<no ") + Name + ">";
}

// "Title: slot, slot" as a rank widget draws it.
FString RankShown(const UUserWidget* Rank)
{
    FString Shown = TextOf(Rank, "RankTitle") + ":";
    const auto* Rows = Cast<UPanelWidget>(Rank->GetWidgetFromName("RankSlots"));
    // A layout without a RankSlots panel skips the loop and leaves just "Title:". The first slot
    // follows a space and later ones a comma, giving "Marshal: Aldmoor, Free".
    for (int32 Index = 0; Rows && Index < Rows->GetChildrenCount(); ++Index)
    {
        Shown += (Index ? ", " : " ") + Cast<UTextBlock>(Rows->GetChildAt(Index))->GetText().ToString();
    }
    return Shown;
}

// Only the part's own visibility counts here, not that of its parents, and a part the layout lacks
// counts as not drawn.
bool IsDrawn(const UUserWidget* Widget, const char* Name)
{
    const UWidget* Part = Widget->GetWidgetFromName(Name);
    return Part && Part->GetVisibility() != ESlateVisibility::Collapsed &&
           Part->GetVisibility() != ESlateVisibility::Hidden;
}
} // namespace

// Each bundled layout is of the class the game gives it, builds, and shows what it is given.
TEST_F(CampaignPointerAndRank, EachLayoutIsTheGamesClassAndShowsItsParts)
{
    ASSERT_NO_FATAL_FAILURE(StartScreen("CampaignPointerAndRank"));
    ASSERT_NO_FATAL_FAILURE(StartPlayer("CampaignPointerAndRank"));
    auto* Maud = NewObject<UCharacterBase>(GameInstance, FName("Maud"));
    Maud->Title = FText::FromString("Maud");
    auto* Aldmoor = NewObject<UFamilyBase>(GameInstance, FName("Aldmoor"));
    Aldmoor->FamilyData = NewObject<UFamilyData>(Aldmoor);
    Aldmoor->FamilyData->FamilyName = "Aldmoor";
    // The user settings of the campaign's config, saved into a folder of this test's own.
    struct FSettingsScope
    {
        // The folders are set before Forget, so the settings fetched afterwards are read from the
        // source content and saved to the scratch folder.
        FSettingsScope()
        {
            FPaths::SetProjectContentDir(FString(TessaronTest::SourceDir()) + "/Content");
            FPaths::SetProjectSavedDir(FString(TessaronTest::MakeScratchDir("CampaignPointerAndRank_Saved").string()));
            Forget();
        }
        // As a destructor this also runs when an ASSERT leaves the test early, so later tests do
        // not inherit these folders or settings.
        ~FSettingsScope()
        {
            FPaths::SetProjectContentDir(FString());
            FPaths::SetProjectSavedDir(FString());
            Forget();
        }
        static void Forget()
        {
            // The settings object and the config cache both outlast a change of folders, so both
            // are dropped together; keeping either would carry over old values.
            UGameUserSettings::ReleaseGameUserSettings();
            GConfig->Clear();
        }
    } SettingsScope;
    auto* Settings = Cast<UVerdanholmUserSettings>(UGameUserSettings::GetGameUserSettings());
    ASSERT_TRUE(Settings);

    // GameClass is the type the game's code works with and LayoutClass the one the blueprint is
    // expected to derive from. Show drives the widget and returns what it saw.
    struct FCase
    {
        const char* Path;
        UClass* GameClass;
        UClass* LayoutClass;
        std::function<FString(UUserWidget*)> Show;
        const char* Expected;
    };
    const FCase Cases[] = {
        {"/Game/UI/Ranks/WBP_Rank.WBP_Rank_C", URankWidget::StaticClass(), UCampaignRankWidget::StaticClass(),
         [&](UUserWidget* Widget)
         {
             auto* Rank = Cast<URankWidget>(Widget);
             Rank->Setup(MakeRank("Reeve", 2), ERankStateType::Selection, nullptr, nullptr);
             // Kept before the slots change, so the transcript holds both states. Had the repeated
             // call filled the second slot, the end would read "Reeve: Maud, Maud".
             FString Shown = RankShown(Rank);
             Rank->SetRankObject(Maud);
             // Already in a slot: nothing changes.
             Rank->SetRankObject(Maud);
             return Shown + " | " + RankShown(Rank);
         },
         "Reeve: Free, Free | Reeve: Maud, Free"},
        {"/Game/UI/Ranks/WBP_RankList.WBP_RankList_C", URankListWidget::StaticClass(),
         UCampaignRankListWidget::StaticClass(),
         [&](UUserWidget* Widget)
         {
             auto* Marshal = NewObject<UFamilyRank>(GameInstance);
             Marshal->RankData = NewObject<URankData>(Marshal);
             Marshal->RankData->Title.Text = FText::FromString("Marshal");
             Marshal->Slots.SetNum(2);
             Marshal->Slots[0].Object = Aldmoor;
             auto* Steward = NewObject<UCharacterRank>(GameInstance);
             Steward->RankData = NewObject<URankData>(Steward);
             Steward->RankData->Title.Text = FText::FromString("Steward");
             Steward->Slots.SetNum(1);
             Steward->Slots[0].Object = Maud;
             // Family ranks and character ranks are separate lists on the game instance, and the
             // expected text has the family rank, Marshal, ahead of Steward.
             GameInstance->FamilyRanks = {Marshal};
             GameInstance->CharacterRanks = {Steward};
             auto* List = Cast<URankListWidget>(Widget);
             List->Setup(nullptr, GameInstance, ERankStateType::Election);
             FString Shown;
             const auto* Rows = Cast<UPanelWidget>(List->GetWidgetFromName("RankRows"));
             for (int32 Index = 0; Rows && Index < Rows->GetChildrenCount(); ++Index)
             {
                 const auto* Row = Cast<URankWidget>(Rows->GetChildAt(Index));
                 // Each row must point back to the list and carry the state given to Setup.
                 // Otherwise "(set up wrong)" lands in the transcript and the comparison fails.
                 Shown +=
                     (Index ? " | " : "") + RankShown(Row) +
                     (Row->Parent.Get() == List && Row->RankStateType == ERankStateType::Election ? ""
                                                                                                  : " (set up wrong)");
             }
             return Shown;
         },
         "Marshal: Aldmoor, Free | Steward: Maud"},
        {"/Game/UI/WBP_PlayerAgreement.WBP_PlayerAgreement_C", UPlayerAgreement::StaticClass(),
         UCampaignPlayerAgreement::StaticClass(),
         [&](UUserWidget* Widget)
         {
             auto* Agreement = Cast<UCampaignPlayerAgreement>(Widget);
             // Version 0 means nothing is accepted. Accepting stores the agreement's own version,
             // 1; raising that to 2 makes the stored 1 outdated, and declining puts 0 back.
             Settings->AgreementVersion = 0;
             Agreement->ShowStatus();
             FString Shown = TextOf(Agreement, "AgreementText") + " | " + TextOf(Agreement, "AgreementStatus");
             // Broadcasting the click runs the button's handlers without simulating pointer input.
             Cast<UButton>(Agreement->GetWidgetFromName("AcceptButton"))->OnClicked.Broadcast();
             Shown += FString::Printf(" | %s %d", *TextOf(Agreement, "AgreementStatus"), Settings->AgreementVersion);
             // The version accepted is older than the one shown now.
             Agreement->AgreementVersion = 2;
             Agreement->ShowStatus();
             Shown += " | " + TextOf(Agreement, "AgreementStatus");
             Cast<UButton>(Agreement->GetWidgetFromName("DeclineButton"))->OnClicked.Broadcast();
             Shown += FString::Printf(" | %s %d", *TextOf(Agreement, "AgreementStatus"), Settings->AgreementVersion);
             return Shown;
         },
         "Playing means accepting the player agreement. | Not accepted | Accepted 1 | A new version awaits you | Not "
         "accepted 0"},
        {"/Game/UI/Pointer/WBP_Cursor.WBP_Cursor_C", UCursorWidget::StaticClass(), UCampaignCursorWidget::StaticClass(),
         [&](UUserWidget* Widget)
         {
             auto* Cursor = Cast<UCursorWidget>(Widget);
             // The parts are joined without a separator, so a pointer left visible during a drag
             // would read "pointerdrag (dragging)" and fail.
             const auto State = [&]
             {
                 return FString::Printf("%s%s%s", IsDrawn(Cursor, "CursorPointer") ? "pointer" : "",
                                        IsDrawn(Cursor, "CursorDrag") ? "drag" : "",
                                        Cursor->WasDragAndDrop ? " (dragging)" : "");
             };
             FString Shown = State();
             Cursor->OnDragDropChanged(true);
             Shown += " | " + State();
             Cursor->OnDragDropChanged(false);
             return Shown + " | " + State();
         },
         "pointer | drag (dragging) | pointer"},
        {"/Game/UI/Pointer/WBP_DragAndDrop.WBP_DragAndDrop_C", UDragAndDropWidget::StaticClass(),
         UDragAndDropWidget::StaticClass(),
         [&](UUserWidget* Widget)
         {
             // The cursor was switched on before the widget was created, so "alone" means that the
             // widget hid it. Removing the widget has to bring it back.
             FString Shown =
                 TextOf(Widget, "DragLabel") + (Controller->bShowMouseCursor ? " over the cursor" : " alone");
             Widget->RemoveFromParent();
             return Shown + (Controller->bShowMouseCursor ? " | cursor back" : " | no cursor");
         },
         "Dragging alone | cursor back"},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Path);
        UClass* Class = Cast<UClass>(FSoftObjectPath(Case.Path).TryLoad());
        ASSERT_TRUE(Class);
        EXPECT_TRUE(Class->IsChildOf(Case.GameClass));
        EXPECT_TRUE(Class->IsChildOf(Case.LayoutClass));
        // Set before the widget exists, because the drag-and-drop case depends on it and an
        // earlier case may have changed it.
        Controller->bShowMouseCursor = true;
        UUserWidget* Widget = CreateWidget<UUserWidget>(Controller, Class);
        ASSERT_TRUE(Widget);
        Widget->AddToViewport(0);
        const FString Shown = Case.Show(Widget);
        EXPECT_EQ(Shown, FString(Case.Expected)) << *Shown;
        // Clears the screen for the next case. The drag-and-drop widget was already removed by its
        // own Show, and removing it again has no effect.
        Widget->RemoveFromParent();
    }
}
