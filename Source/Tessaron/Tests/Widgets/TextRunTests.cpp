/*
 * Shows marked-up text in a block, hovers its runs with a simulated pointer and checks which
 * tooltip the controller then holds. Show sets the markup, lets frames pass and returns the hover
 * helpers found in the Slate tree, which Hover and Leave then use to drive the pointer. Tooltips
 * are looked up in the controller's map by the name or id written in the tag. Painting must come
 * before hovering, because the pointer is aimed at the geometry cached for each run. The font
 * provider and the string table registry are global, so whatever is put into them is taken out
 * again.
 */
#include "DataTable.h"
#include "Families/DiplomacyTypes.h"
#include "Families/FamilyBase.h"
#include "Locations/ResourceData.h"
#include "Internationalization/StringTableRegistry.h"
#include "Slate/FontServices.h"
#include "Slate/STextBlock.h"
#include "TooltipWorldFixture.h"

#include <functional>

namespace
{
// Walks the tree depth first, adding a widget before its children, so the results come in child
// order and tests can index runs as they stand in the text. The search also goes on below a match.
// The type name must match exactly, including its case.
void CollectOfType(const TSharedRef<SWidget>& Widget, const char* TypeName, TArray<TSharedRef<SWidget>>& Out)
{
    if (FString(Widget->GetTypeName()).Equals(FString(TypeName), ESearchCase::CaseSensitive))
    {
        Out.Add(Widget);
    }
    if (FChildren* Children = Widget->GetChildren())
    {
        for (int32 Index = 0; Index < Children->Num(); ++Index)
        {
            CollectOfType(Children->GetChildAt(Index), TypeName, Out);
        }
    }
}
} // namespace

// Rich text with the fake font (every character 0.5 of the font size wide) in a block at the
// viewport's top-left corner, over a game instance with a few characters and families.
class FTextRuns : public FTooltipWorldTest
{
protected:
    // Stays null until the first call of Show.
    UWidgetTestTextHost* Host = nullptr;
    UFamilyBase* Player = nullptr;
    UFamilyBase* Rival = nullptr;

    void SetUp() override
    {
        // The provider goes in before the base set-up and comes out after the base teardown, so
        // the fake font is there for the whole life of the world.
        FSlateFontServices::Get().SetProvider(MakeShared<FFakeFontProvider>());
        FTooltipWorldTest::SetUp();
        // The object names matter, since family tags refer to them.
        Player = NewObject<UFamilyBase>(GameInstance, UFamilyBase::StaticClass(), FName("Family_Aldmoor_ID1"));
        Player->bIsPlayer = true;
        Player->Surname = FText::FromString("Aldmoor");
        Rival = NewObject<UFamilyBase>(GameInstance, UFamilyBase::StaticClass(), FName("Family_Brann_ID2"));
        // The order counts too: the wedding cost lookup reads the table of the first family only.
        GameInstance->Families = {Player, Rival};
    }
    void TearDown() override
    {
        FTooltipWorldTest::TearDown();
        FSlateFontServices::Get().SetProvider(nullptr);
    }
    UWidgetTestCharacter* AddCharacter(const char* Name, UFamilyBase* Family, bool bDead = false)
    {
        UWidgetTestCharacter* Character = NewObject<UWidgetTestCharacter>(GameInstance, UWidgetTestCharacter::StaticClass(), FName(Name));
        if (Family)
        {
            Character->Families.Add(Family);
        }
        (bDead ? GameInstance->DeadCharacters : GameInstance->Characters).Add(Character);
        return Character;
    }
    // Shows the text and paints it twice; the hover helpers of its runs, in order.
    TArray<TSharedRef<SWidget>> Show(const char* Markup, FVector2D Position = FVector2D(0.f, 0.f))
    {
        // The host is made once and reused, so another call replaces the text and position instead
        // of stacking a second block.
        if (!Host)
        {
            Host = CreateWidget<UWidgetTestTextHost>(Controller, UWidgetTestTextHost::StaticClass());
            Host->AddToViewport(10);
        }
        Host->SetPositionInViewport(Position);
        Host->Block->SetText(FText::FromString(Markup));
        // The helpers have usable cached geometry only after frames have run, and Hover depends on
        // it.
        Driver.AdvanceFrames(2);
        TArray<TSharedRef<SWidget>> Helpers;
        CollectOfType(Host->Block->TakeWidget(), "SHoverHelper", Helpers);
        return Helpers;
    }
    // Takes the first text block below the helper and gives an empty string if there is none. The
    // exact type name match is what permits the static cast.
    static FString WordsOf(const TSharedRef<SWidget>& Helper)
    {
        TArray<TSharedRef<SWidget>> Texts;
        CollectOfType(Helper, "STextBlock", Texts);
        return Texts.IsEmpty() ? FString() : static_cast<STextBlock&>(*Texts[0]).GetText().ToString();
    }
    // Aims at the middle of the run: a run at x 100 that is 40 wide is hovered at x 120. The frame
    // afterwards lets the widgets react to the move.
    void Hover(const TSharedRef<SWidget>& Helper)
    {
        const FGeometry& Geometry = Helper->GetCachedGeometry();
        Driver.MovePointer(Geometry.GetAbsolutePosition() + Geometry.GetAbsoluteSize() * 0.5f);
        Driver.AdvanceFrames(1);
    }
    // This point must stay clear of the text and of the tooltips, or leaving would not count as
    // leaving.
    void Leave()
    {
        Driver.MovePointer(FVector2D(1000.f, 700.f));
        Driver.AdvanceFrames(1);
    }
};

TEST_F(FTextRuns, ACharacterRunOpensTheCharacterTooltipBesideItsWords)
{
    UWidgetTestCharacter* Edric = AddCharacter("Character_Edric_ID7", Player);
    // The tag spells the name in another case than the object does; names compare without regard
    // to case, so the character is still found.
    const TArray<TSharedRef<SWidget>> Runs = Show("Hail <character object=\"CHARACTER_edric_id7\">Edric</> and <family object=\"Family_Brann_ID2\">Brann</>!");
    ASSERT_EQ(Runs.Num(), 2);
    EXPECT_EQ(WordsOf(Runs[0]), FString("Edric"));
    EXPECT_EQ(WordsOf(Runs[1]), FString("Brann"));

    Hover(Runs[0]);
    UTooltipWidget* Tooltip = Controller->TooltipWidgets.FindRef(Edric->GetFName());
    ASSERT_TRUE(Tooltip);
    EXPECT_TRUE(Tooltip->IsA(UWidgetTestCharacterTooltip::StaticClass()));
    EXPECT_EQ(Cast<UCharacterTooltip>(Tooltip)->Character.Get(), Edric);
    EXPECT_TRUE(Tooltip->IsOwnerHovered);
    EXPECT_EQ(Controller->TooltipSources.FindRef(Edric->GetFName()).Get(), Host->Block);
    // The owner rectangle is the run's, not the block's.
    const FGeometry& Run = Runs[0]->GetCachedGeometry();
    EXPECT_NEAR(Tooltip->OwnerPos.X, Run.GetAbsolutePosition().X, 0.01f);
    EXPECT_NEAR(Tooltip->OwnerSize.X, Run.GetAbsoluteSize().X, 0.01f);
    // The block starts at x 0 and "Hail " stands before the run, so a position above 0 can only be
    // the run's own.
    EXPECT_GT(Tooltip->OwnerPos.X, 0.f);

    Leave();
    EXPECT_FALSE(Tooltip->IsOwnerHovered);
    // Hovered again while still counting down: the open tooltip is left as it is.
    Controller->TooltipSources.Remove(Edric->GetFName());
    Hover(Runs[0]);
    EXPECT_FALSE(Tooltip->IsOwnerHovered);
    EXPECT_FALSE(Controller->TooltipSources.Contains(Edric->GetFName()));

    Hover(Runs[1]);
    UFamilyTooltip* Family = Cast<UFamilyTooltip>(Controller->TooltipWidgets.FindRef(Rival->GetFName()));
    ASSERT_TRUE(Family);
    EXPECT_EQ(Family->Family.Get(), Rival);
    EXPECT_TRUE(Controller->CurrentlyCreatedObjects.Contains(Family)) << "family tooltips are not pooled";
}

TEST_F(FTextRuns, ADeadCharacterOfTheNameReplacesTheLivingOneAndAnUnknownNameOpensNothing)
{
    AddCharacter("Character_Twin_ID1", Rival);
    // The twin needs another outer, because two objects of the same name cannot live side by side
    // in one outer.
    UWidgetTestCharacter* Dead = NewObject<UWidgetTestCharacter>(Player, UWidgetTestCharacter::StaticClass(), FName("Character_Twin_ID1"));
    GameInstance->DeadCharacters.Add(Dead);
    const TArray<TSharedRef<SWidget>> Runs =
        Show("<character object=\"Character_Twin_ID1\">Twin</> <character object=\"Nobody\">Nobody</>");
    ASSERT_EQ(Runs.Num(), 2);
    Hover(Runs[0]);
    ASSERT_TRUE(Controller->TooltipWidgets.Contains("Character_Twin_ID1"));
    EXPECT_EQ(Cast<UCharacterTooltip>(Controller->TooltipWidgets.FindRef("Character_Twin_ID1"))->Character.Get(), Dead);
    Hover(Runs[1]);
    // The one entry is the twin's tooltip, which is still open; the unknown name has added none.
    EXPECT_EQ(Controller->TooltipWidgets.Num(), 1);
}

TEST_F(FTextRuns, TooltipRunsTakeTheRowOrTheirCustomTextWithTheWordsAsFallbackTitle)
{
    FStringTable Table;
    Table.TableId = FName("ST_WidgetCustom");
    Table.Namespace = "WidgetCustom";
    Table.Entries.Add("Taxes.Long", "The long story of taxes.");
    FStringTableRegistry::Get().RegisterStringTable(Table);

    // Five tags yield four helpers: the one with the empty id is dropped, so index 3 is "empty
    // row". The first tag also shows that tag and attribute names may be written in capitals.
    const TArray<TSharedRef<SWidget>> Runs = Show("<TOOLTIP ID=\"Taxes\">taxes</> <tooltip id=\"Plain\">plain words</> "
                                                  "<tooltip id=\"Taxes\" custom_namespace=\"ST_WidgetCustom\" custom_key=\"Taxes.Long\">story</> "
                                                  "<tooltip id=\"\">no id</> <tooltip id=\"Empty\">empty row</>");
    ASSERT_EQ(Runs.Num(), 4) << "a run with an empty id is no tooltip run";

    Hover(Runs[0]);
    UTooltipWidget* Row = Controller->TooltipWidgets.FindRef("Taxes");
    ASSERT_TRUE(Row);
    EXPECT_EQ(Row->Title.ToString().ToStdString(), "Taxes <img src=\"/Game/UI/M_Coin.M_Coin\"/>");
    EXPECT_NEAR(Row->WaitTime, 0.4f, 1e-5f) << "half a second, less the frame it opened in";
    Leave();
    // Needed because the first and third runs share the id "Taxes": a tooltip still open under
    // that id would be left as it is, and the custom text would never be seen.
    Controller->DestroyAllTooltips();

    Hover(Runs[1]);
    ASSERT_TRUE(Controller->TooltipWidgets.Contains("Plain"));
    EXPECT_EQ(Controller->TooltipWidgets.FindRef("Plain")->Title.ToString(), FString("plain words"));
    Leave();
    Controller->DestroyAllTooltips();

    Hover(Runs[2]);
    UTooltipWidget* Custom = Controller->TooltipWidgets.FindRef("Taxes");
    ASSERT_TRUE(Custom);
    EXPECT_EQ(Custom->Text.ToString(), FString("The long story of taxes."));
    // The custom text does not borrow the title of the Taxes row; the words of the run stand in
    // for it.
    EXPECT_EQ(Custom->Title.ToString(), FString("story"));
    Leave();
    Controller->DestroyAllTooltips();

    Hover(Runs[3]);
    EXPECT_TRUE(Controller->TooltipWidgets.IsEmpty()) << "a row without text opens nothing";
    // The registry outlives the test, so the table must not stay in it.
    FStringTableRegistry::Get().UnregisterStringTable(FName("ST_WidgetCustom"));
}

// A run inside a locked tooltip opens a child of it, which keeps the parent open.
TEST_F(FTextRuns, ARunInsideATooltipOpensItsChild)
{
    UWidgetTestTooltip* Parent = Open("Parent", MakeOwner(FVector2D(600.f, 400.f)));
    const TArray<TSharedRef<SWidget>> Runs = Show("<tooltip id=\"Plain\">inner</>", FVector2D(300.f, 300.f));
    ASSERT_EQ(Runs.Num(), 1);
    // The text stands in the parent: its block is the parent's.
    Host->Rename(nullptr, Parent->WidgetTree);
    Hover(Runs[0]);
    UTooltipWidget* Child = Controller->TooltipWidgets.FindRef("Plain");
    ASSERT_TRUE(Child);
    EXPECT_EQ(Child->ParentTooltip.Get(), Parent);
}

TEST_F(FTextRuns, AWeddingCostRunOpensTheFirstFamilysRowCost)
{
    UResourceData* Gold = NewObject<UResourceData>(GameInstance, UResourceData::StaticClass(), FName("Gold"));
    UDataTable* Weddings = NewObject<UDataTable>(GameInstance, "Weddings");
    // A data table needs its row struct before it can take rows.
    Weddings->SetRowStruct(FWeddingCost::StaticStruct());
    FWeddingCost Modest;
    Modest.Cost.Add({Gold, 2500});
    Weddings->AddRow("Modest", Modest);
    Player->WeddingCost = Weddings;

    // "Grand" has no row in the table, but its tag still produces a helper, so both runs can be
    // indexed.
    const TArray<TSharedRef<SWidget>> Runs = Show("A <weddingcost id=\"Modest\">modest wedding</> or a <weddingcost id=\"Grand\">grand one</>");
    ASSERT_EQ(Runs.Num(), 2);
    EXPECT_EQ(WordsOf(Runs[0]), FString("modest wedding"));
    Hover(Runs[0]);
    UWeddingCostTooltip* Tooltip = Cast<UWeddingCostTooltip>(Controller->TooltipWidgets.FindRef("Modest"));
    ASSERT_TRUE(Tooltip);
    ASSERT_EQ(Tooltip->Cost.Num(), 1);
    EXPECT_EQ(Tooltip->Cost[0].Value, 2500);
    EXPECT_TRUE(Tooltip->IsOwnerHovered);
    EXPECT_EQ(Controller->TooltipSources.FindRef("Modest").Get(), Host->Block);
    EXPECT_NEAR(Tooltip->OwnerPos.X, Runs[0]->GetCachedGeometry().GetAbsolutePosition().X, 0.01f);
    Leave();
    EXPECT_FALSE(Tooltip->IsOwnerHovered);

    // A row the table lacks shows its words and opens nothing.
    EXPECT_EQ(WordsOf(Runs[1]), FString("grand one"));
    Hover(Runs[1]);
    EXPECT_FALSE(Controller->TooltipWidgets.Contains("Grand"));
    TArray<FResourceValue> Cost;
    EXPECT_FALSE(UWeddingCostDecorator::FindWeddingCost(Host->Block, NAME_None, Cost));
    // The table still belongs to Player, who now comes second. Rival has none, and the lookup does
    // not move on to the next family.
    GameInstance->Families = {Rival, Player};
    EXPECT_FALSE(UWeddingCostDecorator::FindWeddingCost(Host->Block, "Modest", Cost)) << "only the first family's table";
}
