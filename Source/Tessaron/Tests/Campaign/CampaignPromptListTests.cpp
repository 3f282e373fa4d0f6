/*
 * Compares the map screen's prompt widgets with the prompt objects behind them. The test ticks the
 * campaign until the map state has its widget, finds the list in it by name, then walks down from
 * categories to prompts to target rows. A hidden category has its title checked but not its
 * prompts, and a hidden prompt is checked just for its widget class and for having a prompt
 * object.
 */
#include "CampaignInProcess.h"
#include "Characters/CharacterBase.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "Prompts/ActionPrompt.h"
#include "Prompts/CampaignPromptWidgets.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"
#include "Widgets/ActionPromptWidgets.h"
#include "Widgets/CampaignMapStateWidget.h"
#include "World.h"

#include <gtest/gtest.h>

namespace
{
class CampaignPromptList : public FBundledCampaignTest
{
protected:
    CampaignPromptList() : FBundledCampaignTest("Tessaron_CampaignPromptList", 5) {}
};

// A block that is missing or of another type gives a marker holding its name, so it cannot be
// mistaken for a block whose text is empty.
FString TextOf(const UUserWidget& Layout, FName Name)
{
    const auto* Block = Cast<UTextBlock>(Layout.GetWidgetFromName(Name));
    return Block ? Block->GetText().ToString() : FString("<no ") + Name.ToString() + ">";
}
} // namespace

// The map screen's prompt list: every category under its title, the shown ones with their prompts'
// titles and a row per target naming it.
TEST_F(CampaignPromptList, TheMapScreenShowsEachPromptWithItsTitleAndTargets)
{
    auto* Campaign = GEngine->World->GetGameState<ATessaron_GameState>();
    ASSERT_NE(Campaign, nullptr);
    auto* Map = Cast<ATessaron_StateBase>(Campaign->GetCurrentState());
    ASSERT_NE(Map, nullptr);
    ASSERT_TRUE(Map->ShowActionPrompt) << "the map screen shows the prompts";
    FString Error;
    // The widget may not exist yet, so up to ten frames are run, stopping as soon as it does. If
    // it still has not appeared, the null check on Screen fails.
    for (int32 Frame = 0; Frame < 10 && !Map->Widget; ++Frame)
    {
        ASSERT_TRUE(Loop.Tick(GEngine->GameInstance->GetDaysRunFrameSeconds(), Error)) << *Error;
    }
    auto* Screen = Cast<UCampaignMapStateWidget>(Map->Widget);
    ASSERT_NE(Screen, nullptr);
    const auto* List = Cast<UActionPromptListWidget>(Screen->GetWidgetFromName("PromptList"));
    ASSERT_NE(List, nullptr);
    // The loop below visits what is there, so a lost category would go unnoticed without this
    // count.
    ASSERT_EQ(List->Categories.Num(), 7);

    int32 ShownPrompts = 0;
    for (const UActionPromptCategoryWidget* Category : List->Categories)
    {
        ASSERT_TRUE(Cast<UCampaignPromptCategoryWidget>(Category));
        const FAutoText* Expected = List->CategoryTitles.Find(Category->GetType());
        ASSERT_NE(Expected, nullptr);
        EXPECT_EQ(TextOf(*Category, "CategoryTitle"), Expected->Text.ToString());
        if (!Category->IsVisible())
        {
            continue;
        }
        for (UActionPromptWidget* Shown : Category->GetActionPromptWidgets())
        {
            ASSERT_TRUE(Cast<UCampaignPromptWidget>(Shown));
            UActionPrompt* Prompt = Shown->ActionPrompt.Get();
            ASSERT_NE(Prompt, nullptr);
            if (!Shown->IsVisible())
            {
                continue;
            }
            ++ShownPrompts;
            EXPECT_FALSE(Prompt->GetTitle().IsEmpty());
            EXPECT_EQ(TextOf(*Shown, "PromptTitle"), Prompt->GetTitle().ToString());
            const auto* Rows = Cast<UPanelWidget>(Shown->GetWidgetFromName("TargetRows"));
            ASSERT_NE(Rows, nullptr);
            // Must hold before the rows are walked: a prompt with three active objects needs three
            // rows, and a missing one would otherwise be skipped silently.
            ASSERT_EQ(Rows->GetChildrenCount(), Prompt->ActiveObjects.Num()) << *Prompt->GetTitle().ToString();
            for (int32 Index = 0; Index < Rows->GetChildrenCount(); ++Index)
            {
                const auto* Row = Cast<UActionPromptTargetWidget>(Rows->GetChildAt(Index));
                ASSERT_NE(Row, nullptr);
                const FString Name = UCampaignPromptTargetWidget::TargetTitle(Prompt, Row->Object.Get()).ToString();
                EXPECT_FALSE(Name.IsEmpty()) << *Prompt->GetTitle().ToString() << " row " << Index;
                // Leading white space in the row is ignored; trailing white space would still
                // fail.
                EXPECT_EQ(TextOf(*Row, "TargetTitle").TrimStart(), Name);
            }
        }
    }
    // Keeps the test from passing when everything is hidden and the inner checks were not reached.
    EXPECT_GE(ShownPrompts, 2) << "the members at home and the objectives show from the first day";
}
