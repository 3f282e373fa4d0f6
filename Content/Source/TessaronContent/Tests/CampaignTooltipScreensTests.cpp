/*
 * Tests the journal's text runs and the tooltip layouts on real widgets loaded from the bundled
 * content. The fixture builds a game instance, world, game state and controller, plus one family
 * and one character for the texts to refer to. Tests that need the journal call ShowEveryRun,
 * which logs an entry and opens the journal over it; RunsOf then finds the hoverable parts, and
 * Hover moves the pointer there and lets time pass. Other tests create tooltip widgets directly,
 * fill their fields and call OnSetup themselves. The controller's TooltipWidgets map tells which
 * tooltips are open.
 */
#include "Blueprint/InterfaceFrame.h"
#include "Characters/CharacterBase.h"
#include "Components/RichTextBlock.h"
#include "ContentStartup.h"
#include "DataTable.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/ResourceData.h"
#include "MaterialInterface.h"
#include "PackageName.h"
#include "Prompts/CampaignLogWidgets.h"
#include "Slate/SWidget.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "TessaronGoldenImage.h"
#include "TessaronTestDirs.h"
#include "UObject/GarbageCollection.h"
#include "Characters/DelegationData.h"
#include "Components/TextBlock.h"
#include "Widgets/CampaignTooltips.h"
#include "Widgets/CampaignTypedTooltips.h"
#include "Components/ContentWidgets.h"
#include "Widgets/CharacterDecorator.h"
#include "Widgets/FamilyCrestDecorator.h"
#include "Widgets/FamilyDecorator.h"
#include "Widgets/IconDecorator.h"
#include "Widgets/ResourceDecorator.h"
#include "Widgets/TooltipDecorator.h"
#include "Widgets/WeddingCostDecorator.h"
#include "World.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/SkillData.h"
#include "EENM_Event.h"
#include "EENM_KeyWordAsset.h"
#include "Families/RankBase.h"
#include "Families/WarBase.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"
#include "Slate/RichTextMarkupParser.h"

#include <functional>

#include <gtest/gtest.h>

namespace
{
// Walks the widget tree depth first and adds a match before going into its children, so Out lists
// the widgets in tree order. A match does not end the descent, so a matching widget nested in
// another is found too. Out is appended to and not emptied first.
void CollectOfType(const TSharedRef<SWidget>& Widget, const char* TypeName, TArray<TSharedRef<SWidget>>& Out)
{
    // The type name has to match in full and in letter case, so a derived widget that reports
    // another name is not collected.
    if (FString(Widget->GetTypeName()).Equals(FString(TypeName), ESearchCase::CaseSensitive))
    {
        Out.Add(Widget);
    }
    // The child list may be null, which is why the pointer is tested before the loop.
    if (FChildren* Children = Widget->GetChildren())
    {
        for (int32 Index = 0; Index < Children->Num(); ++Index)
        {
            CollectOfType(Children->GetChildAt(Index), TypeName, Out);
        }
    }
}

// The bundled journal, decorators and tooltip layouts over a campaign world of their own whose
// local player has a strategy controller, painted with the real fonts on a small screen whose
// frames are 0.1 s apart.
class CampaignTooltipScreens : public ::testing::Test
{
protected:
    // Raw pointers do not keep these objects alive. SetUp roots the game instance and the world,
    // and enters House and Alda in the game instance's Families and Characters.
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ATessaron_GameState* GameState = nullptr;
    AStrategyPlayerController* Controller = nullptr;
    UCampaignJournalWidget* Journal = nullptr;
    UFamilyBase* House = nullptr;
    UCharacterBase* Alda = nullptr;
    // With 0.1 s a frame, the frame counts in the tests are tenths of a second: 20 frames are 2 s
    // of hovering.
    FInterfaceTestDriver Driver{nullptr, 0.1f};

    // The order matters: the content has to be started before an asset path is loaded, and the
    // game instance needs its first player before the controller can be given one. An ASSERT that
    // fails here keeps the test body from running.
    void SetUp() override
    {
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        FContentStartup::FOptions Options;
        Options.ProjectDir = FString(TessaronTest::MakeScratchDir("CampaignTooltipScreens_Project").string());
        Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
        FString Error;
        ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;
        FInterfaceFrame::Startup();
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        ASSERT_TRUE(GameInstance->CreateInitialPlayer(Error)) << *Error;
        World = UWorld::CreateWorld(GameInstance, "/Game/Maps/CampaignTooltipScreens");
        World->AddToRoot();
        GameState = World->SpawnActor<ATessaron_GameState>();
        World->SetGameState(GameState);
        // The date pattern and the day count are fixed, so a date painted on the screen is the
        // same each time, as a golden image needs.
        GameState->DateFormatting.Text = FText::FromString("{Day}.{Month}.{Year}");
        GameState->TotalDays = FTessaronDate(960 * 90 + 4);
        // Ties the notifications to this game state by hand, before ShowEveryRun logs a message
        // through them.
        GameState->NotificationsSystem->Tessaron_GameState = GameState;
        Controller = World->SpawnActor<AStrategyPlayerController>();
        ASSERT_TRUE(Controller);
        Controller->SetPlayer(GameInstance->GetFirstGamePlayer());
        // A static call, so what it resets outlasts a single test; it is made both here and in
        // TearDown.
        UTooltipWidget::ResetCachedTimingsForTests();
        TessaronTest::UseRealFontsOnScreen(Driver, FIntPoint(480, 270));
        // Parks the pointer outside the 480 by 270 screen, so nothing is hovered until a test
        // moves it.
        Driver.MovePointer(FVector2D(-50.f, -50.f));

        House = NewObject<UFamilyBase>(GameInstance, UFamilyBase::StaticClass(), FName("Family_Aldmoor_ID1"));
        House->Surname = FText::FromString("Aldmoor");
        // The crest here and the cost table below are bundled assets, so these loads depend on the
        // Initialize call above.
        House->Icon = TSoftObjectPtr<UMaterialInterface>(FSoftObjectPath("/Game/UI/Icons/M_Crest.M_Crest")).LoadSynchronous();
        House->WeddingCost = TSoftObjectPtr<UDataTable>(FSoftObjectPath("/Game/Data/Weddings/DT_WeddingCosts.DT_WeddingCosts")).LoadSynchronous();
        GameInstance->Families = {House};
        Alda = NewObject<UCharacterBase>(GameInstance, UCharacterBase::StaticClass(), FName("Character_Alda_ID2"));
        Alda->Title = FText::FromString("Alda");
        Alda->Families.Add(House);
        GameInstance->Characters.Add(Alda);
    }
    // Tooltips go first, while the controller and its world still stand. The roots are removed
    // before CollectGarbage, which would otherwise have to keep the world and the game instance
    // with everything they refer to.
    void TearDown() override
    {
        Controller->DestroyAllTooltips();
        TessaronTest::ForgetRealFonts();
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        FInterfaceFrame::Shutdown();
        UTooltipWidget::ResetCachedTimingsForTests();
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        CollectGarbage();
    }

    // The journal showing one entry of every run the campaign's texts carry.
    void ShowEveryRun()
    {
        // Each decorator call returns the markup of one run, and plain words join them into a
        // sentence. The character's run comes first, which the locked tooltip test relies on when
        // it hovers Runs[0].
        const FString Entry = UCharacterDecorator::CreateCharacterDecoratorText(Alda, ECharacterNameType::Default).ToString() + " of " +
                              UFamilyDecorator::CreateFamilyDecoratorText(House).ToString() + " " +
                              UFamilyCrestDecorator::CreateFamilyCrestDecoratorText(House, true).ToString() + " paid " +
                              UResourceDecorator::CreateResourceDecoratorText(
                                  TSoftObjectPtr<UResourceData>(FSoftObjectPath("/Game/Data/Resources/DA_Resource_Gold.DA_Resource_Gold"))
                                      .LoadSynchronous())
                                  .ToString() +
                              " " + UIconDecorator::CreateIconDecoratorText(TSoftObjectPtr<UMaterialInterface>(FSoftObjectPath("/Game/UI/Icons/M_Coin.M_Coin"))).ToString() +
                              " for " + UWeddingCostDecorator::CreateWeddingCostDecoratorText("Baron_Small", FText::FromString("a modest wedding")).ToString() +
                              " on the " + UTooltipDecorator::CreateTooltipDecoratorText("Roads", FText::FromString("roads")).ToString() + ".";
        GameState->NotificationsSystem->AddSystemLogMessage(FText::FromString(Entry), ESystemLogCategory::Life, Alda, nullptr, false);
        UClass* Class = TSoftClassPtr<UCampaignJournalWidget>(FSoftObjectPath("/Game/UI/Prompts/WBP_Journal.WBP_Journal_C")).LoadSynchronous();
        // A failure here leaves only this helper, and Journal stays null; that is why the callers
        // test Journal right after the call.
        ASSERT_TRUE(Class);
        Journal = CreateWidget<UCampaignJournalWidget>(Controller, Class);
        Journal->AddToViewport(10);
        // The message is already logged when the journal is set up. The two frames after it give
        // the runs the geometry that Hover reads.
        Journal->Setup(GameState);
        Driver.AdvanceFrames(2);
    }
    // The hover helpers of a widget's runs, in order.
    static TArray<TSharedRef<SWidget>> RunsOf(UWidget* Widget)
    {
        TArray<TSharedRef<SWidget>> Runs;
        // TakeWidget returns the Slate widget behind the UMG one and builds it if there is none
        // yet, so the same search serves the journal and a tooltip.
        CollectOfType(Widget->TakeWidget(), "SHoverHelper", Runs);
        return Runs;
    }
    void Hover(const TSharedRef<SWidget>& Run, int32 Frames)
    {
        // The cached geometry comes from an earlier frame, so a run has to be laid out before it
        // can be hovered. The pointer goes to its middle: a run that starts at 100 and is 40 wide
        // is hit at 120.
        const FGeometry& Geometry = Run->GetCachedGeometry();
        Driver.MovePointer(Geometry.GetAbsolutePosition() + Geometry.GetAbsoluteSize() * 0.5f);
        Driver.AdvanceFrames(Frames);
    }
};
} // namespace

TEST_F(CampaignTooltipScreens, AnEntryWithEveryRun)
{
    ShowEveryRun();
    ASSERT_TRUE(Journal);
    // The pointer is still parked off the screen, so the image shows the journal without a hovered
    // run.
    TessaronTest::ExpectMatchesGolden(TessaronTest::PaintSettledScreen(), "Content/Source/TessaronContent/Tests/Golden/EveryRun.png",
                                      "CampaignTooltipScreens_Golden");
}

TEST_F(CampaignTooltipScreens, ALockedCharacterTooltipOpensADataTooltipFromItsLink)
{
    ShowEveryRun();
    ASSERT_TRUE(Journal);
    const TArray<TSharedRef<SWidget>> Runs = RunsOf(Journal);
    ASSERT_FALSE(Runs.IsEmpty());
    // These 20 frames, 2 s, must be enough for the tooltip to open and to lock. Open tooltips are
    // looked up by ID, here the character's object name Character_Alda_ID2, and FindRef gives null
    // when the ID is absent.
    Hover(Runs[0], 20);
    UTooltipWidget* Character = Controller->TooltipWidgets.FindRef(Alda->GetFName());
    ASSERT_TRUE(Character);
    // The next step depends on the lock, since the pointer has to leave the journal's run to reach
    // a link inside the tooltip.
    ASSERT_TRUE(Character->IsLocked);
    const TArray<TSharedRef<SWidget>> Links = RunsOf(Character);
    // The count is asserted because Links[1] is read next: index 0 is the house and index 1 the
    // link that opens the tooltip with the ID Character. Another run in the layout would shift
    // these places.
    ASSERT_EQ(Links.Num(), 2) << "its house and its link";
    Hover(Links[1], 12);
    UTooltipWidget* Child = Controller->TooltipWidgets.FindRef("Character");
    ASSERT_TRUE(Child);
    EXPECT_EQ(Child->ParentTooltip.Get(), Character);
    EXPECT_TRUE(Controller->TooltipWidgets.Contains(Alda->GetFName())) << "the parent stays while its child is open";
    TessaronTest::ExpectMatchesGolden(TessaronTest::PaintSettledScreen(), "Content/Source/TessaronContent/Tests/Golden/CharacterTooltipWithChild.png",
                                      "CampaignTooltipScreens_Golden");
}

TEST_F(CampaignTooltipScreens, TooltipsAtTheScreensCornersStayOnIt)
{
    ShowEveryRun();
    ASSERT_TRUE(Journal);
    const TSoftClassPtr<UTooltipWidget> DataTooltip(FSoftObjectPath("/Game/UI/Tooltips/WBP_DataTooltip.WBP_DataTooltip_C"));
    // The owners are boxes of 20 by 20 pushed into the corners of the 480 by 270 screen: 460 + 20
    // = 480 and 250 + 20 = 270.
    const struct
    {
        const char* ID;
        FVector2D Owner;
    } Corners[] = {{"TopLeft", {0.f, 0.f}}, {"TopRight", {460.f, 0.f}}, {"BottomLeft", {0.f, 250.f}}, {"BottomRight", {460.f, 250.f}}};
    for (const auto& Corner : Corners)
    {
        // The corner's ID is also the key under which the second loop looks the tooltip up, so the
        // four IDs have to differ.
        UTooltipWidget* Tooltip = Controller->AddTooltip(Journal, Corner.ID, FText::FromString(FString("Placed by the ") + Corner.ID + " owner."), nullptr,
                                                         FText::FromString(Corner.ID), nullptr, DataTooltip, nullptr, false, 0.f, false, {}, nullptr);
        ASSERT_TRUE(Tooltip) << Corner.ID;
        // The owner's box and its hovered state are given by hand, because no run is hovered in
        // this test.
        Tooltip->SetOwnerPositionAndSize(Corner.Owner, FVector2D(20.f, 20.f));
        Tooltip->SetIsOwnerHovered(true);
        // Its left edge follows the pointer, which stands on the owner while it is placed.
        Driver.MovePointer(Corner.Owner + FVector2D(10.f, 10.f));
        Driver.AdvanceFrames(3);
    }
    // Further frames after the last corner let the placements settle before they are measured. All
    // four tooltips must still be open then, though the pointer has left three of the owners.
    Driver.AdvanceFrames(6);
    for (const auto& Corner : Corners)
    {
        const UTooltipWidget* Tooltip = Controller->TooltipWidgets.FindRef(Corner.ID);
        ASSERT_TRUE(Tooltip) << Corner.ID;
        const FGeometry& Geometry = Tooltip->GetCachedGeometry();
        EXPECT_GE(Geometry.GetAbsolutePosition().X, 0.f) << Corner.ID;
        EXPECT_GE(Geometry.GetAbsolutePosition().Y, 0.f) << Corner.ID;
        // The far edges get half a pixel of allowance, 480.5 on a width of 480, so a small
        // rounding in the layout does not fail the test.
        EXPECT_LE(Geometry.GetAbsolutePosition().X + Geometry.GetAbsoluteSize().X, 480.5f) << Corner.ID;
        EXPECT_LE(Geometry.GetAbsolutePosition().Y + Geometry.GetAbsoluteSize().Y, 270.5f) << Corner.ID;
    }
    TessaronTest::ExpectMatchesGolden(TessaronTest::PaintSettledScreen(), "Content/Source/TessaronContent/Tests/Golden/TooltipsAtCorners.png",
                                      "CampaignTooltipScreens_Golden");
}

TEST_F(CampaignTooltipScreens, TypedLayoutsShowTheirObjectAndReasonsAsPlainText)
{
    const struct
    {
        const char* Path;
        UClass* Expected;
    } Layouts[] = {{"/Game/UI/Tooltips/WBP_LocationTooltip.WBP_LocationTooltip_C", UCampaignLocationTooltip::StaticClass()},
                   {"/Game/UI/Tooltips/WBP_BuildingTooltip.WBP_BuildingTooltip_C", UCampaignBuildingTooltip::StaticClass()},
                   {"/Game/UI/Tooltips/WBP_CaravanTooltip.WBP_CaravanTooltip_C", UCampaignCaravanTooltip::StaticClass()},
                   {"/Game/UI/Tooltips/WBP_UnitTooltip.WBP_UnitTooltip_C", UCampaignUnitTooltip::StaticClass()},
                   {"/Game/UI/Tooltips/WBP_DelegationTooltip.WBP_DelegationTooltip_C", UCampaignDelegationTooltip::StaticClass()}};
    UClass* DelegationLayout = nullptr;
    for (const auto& Layout : Layouts)
    {
        UClass* Class = TSoftClassPtr<UTooltipWidget>(FSoftObjectPath(Layout.Path)).LoadSynchronous();
        // An EXPECT, so one layout that fails to load or has the wrong parent does not hide the
        // result of the others.
        EXPECT_TRUE(Class && Class->IsChildOf(Layout.Expected)) << Layout.Path;
        // Overwritten on each pass, so after the loop it holds the class of the last entry. The
        // delegation layout therefore has to stay last in Layouts.
        DelegationLayout = Class;
    }
    ASSERT_TRUE(DelegationLayout && DelegationLayout->IsChildOf(UCampaignDelegationTooltip::StaticClass()));
    auto* Tooltip = CreateWidget<UCampaignDelegationTooltip>(Controller, DelegationLayout);
    auto* Visit = NewObject<UDelegationData>(GameInstance);
    Visit->Name.Text = FText::FromString("Visit");
    Tooltip->Delegation = Visit;
    FDelegationCantSend Busy;
    Busy.Reason = FText::FromString("Busy <img src=\"x\"/>");
    // The same reason twice shows that duplicates are kept, each on a line of its own, and that
    // the markup characters are escaped in both.
    Tooltip->Reasons = {Busy, Busy};
    // The tooltip is created directly and not through AddTooltip, so the test calls OnSetup
    // itself, once the fields it shows are filled.
    Tooltip->OnSetup();
    EXPECT_EQ(Cast<UTextBlock>(Tooltip->GetWidgetFromName("TooltipTitle"))->GetText().ToString(), FString("Visit"));
    EXPECT_EQ(Cast<URichTextBlock>(Tooltip->GetWidgetFromName("TooltipText"))->GetText().ToString(),
              FString("Busy &lt;img src=&quot;x&quot;/&gt;\nBusy &lt;img src=&quot;x&quot;/&gt;"))
        << "a reason is never read as markup";
}

// Works through a table of cases: a layout, the class it must derive from, a function that fills
// the tooltip, and the title and text expected after OnSetup. The expected strings are built
// together with the table, so the runs they contain have to be made before it. The fill functions
// run later, one by one in table order, on objects the cases share.
TEST_F(CampaignTooltipScreens, EveryTypedLayoutShowsWhatItsObjectHolds)
{
    const FString AldaRun = UCharacterDecorator::CreateCharacterDecoratorText(Alda, ECharacterNameType::Default).ToString();
    const FString HouseRun = UFamilyDecorator::CreateFamilyDecoratorText(House).ToString();
    auto* Bran = NewObject<UCharacterBase>(GameInstance, UCharacterBase::StaticClass(), FName("Character_Bran_ID3"));
    // The angle brackets tell the two blocks apart: the plain title keeps them as typed, while the
    // rich text has to carry them escaped.
    Bran->Title = FText::FromString("Bran <b>");
    Bran->CurrentName = Bran->Title;
    Bran->Families.Add(House);
    const FString BranRun = UCharacterDecorator::CreateCharacterDecoratorText(Bran, ECharacterNameType::Default).ToString();
    auto* Mill = NewObject<UProfessionData>(GameInstance);
    Mill->Title.Text = FText::FromString("Mill");
    Mill->Happiness = 7;
    auto* Gold = TSoftObjectPtr<UResourceData>(FSoftObjectPath("/Game/Data/Resources/DA_Resource_Gold.DA_Resource_Gold")).LoadSynchronous();
    ASSERT_TRUE(Gold);
    const FString GoldRun = UResourceDecorator::CreateResourceDecoratorText(Gold).ToString();
    auto* Friendship = NewObject<URelationData>(GameInstance);
    Friendship->Name.Text = FText::FromString("Friendship");
    auto* Crown = NewObject<UFamilyRank>(GameInstance);
    auto* CrownData = NewObject<URankData>(GameInstance);
    CrownData->Title.Text = FText::FromString("Crown & Sceptre");
    Crown->Initialize(GameInstance, CrownData);
    auto* Harvest = NewObject<UEENM_Event>(GameInstance);
    auto* Risky = NewObject<UEENM_KeyWordAsset>(GameInstance);
    Risky->Text.Word = FText::FromString("Risky <img/>");
    FEENM_Choice Reap;
    // The null key word must be skipped without leaving a line. The empty choice put before Reap
    // makes Reap number 1 in Choices.
    Reap.KeyWords = {Risky, nullptr};
    Harvest->Choices = {FEENM_Choice(), Reap};
    auto* War = NewObject<UWarBase>(GameInstance);
    auto* Riding = NewObject<USkillData>(GameInstance);
    Riding->Title.Text = FText::FromString("Riding");
    Riding->Max = 10;
    Alda->SetSkillBase(Riding, 4);
    Alda->CurrentName = Alda->Title;
    auto* Hollins = NewObject<UFamilyBase>(GameInstance, UFamilyBase::StaticClass(), FName("Family_Hollins_ID2"));
    Hollins->FamilyData = NewObject<UFamilyData>(GameInstance);
    // This name is what the caravan tooltip's title is made from: it has to read "Hollins caravan"
    // and not the stored title, which looks like an object name.
    Hollins->FamilyData->FamilyName = "Hollins";
    auto* Convoy = NewObject<UCaravanBase>(GameInstance, UCaravanBase::StaticClass(), FName("Caravan_Hollins_ID9"));
    Convoy->Family = Hollins;
    Convoy->CaravanType = ECaravanType::Resource;
    // Untitled, and saved under an earlier id.
    Convoy->SetTitle(FText::FromString("Caravan_Hollins_ID5"));

    using FFill = std::function<void(UTooltipWidget*)>;
    const struct
    {
        const char* Layout;
        UClass* Expected;
        FFill Fill;
        const char* Title;
        FString Text;
    } Cases[] = {
        {"WBP_HappinessTooltip", UCampaignHappinessTooltip::StaticClass(),
         [&](UTooltipWidget* T) {
             auto* Tooltip = Cast<UHappinessTooltip>(T);
             Tooltip->Profession = Mill;
             // Printed in array order with commas between, keeping the negative number and the
             // zero.
             Tooltip->PopulationGrowthArray = {-1, 0, 2};
         },
         "Mill", "Happiness 7\nGrowth by happiness level: -1, 0, 2"},
        {"WBP_ResourceTooltip", UCampaignResourceTooltip::StaticClass(),
         [&](UTooltipWidget* T) {
             auto* Tooltip = Cast<UResourceTooltip>(T);
             Tooltip->Resource = Gold;
             // The fraction is cut and not rounded: 12.7 shows as 12.
             Tooltip->Value = 12.7f;
         },
         "Gold", "Amount 12"},
        {"WBP_RelationTooltip", UCampaignRelationTooltip::StaticClass(),
         [&](UTooltipWidget* T) {
             auto* Tooltip = Cast<URelationTooltip>(T);
             Tooltip->OwnCharacter = Alda;
             Tooltip->OtherCharacter = Bran;
         },
         "Relation", AldaRun + " towards " + BranRun + ": 0"},
        {"WBP_RelationTooltip", UCampaignRelationTooltip::StaticClass(),
         [&](UTooltipWidget* T) {
             auto* Tooltip = Cast<URelationTooltip>(T);
             Tooltip->OwnCharacter = Alda;
             Tooltip->OtherCharacter = Bran;
             // A specific relation puts its own name in the title; without one, as in the case
             // before, the title is the general word. The text is the same in both.
             Tooltip->SpecificRelation = Friendship;
         },
         "Friendship", AldaRun + " towards " + BranRun + ": 0"},
        {"WBP_RankPowerTooltip", UCampaignRankPowerTooltip::StaticClass(),
         [&](UTooltipWidget* T) {
             // This changes House and not just the tooltip, so the rank stays set for the cases
             // that follow. The ampersand in the rank's title has to come out escaped.
             House->CurrentRank = Crown;
             Cast<URankPowerTooltip>(T)->Family = House;
         },
         "Aldmoor", "Holds Crown &amp; Sceptre: 0"},
        {"WBP_TradeMeterTooltip", UCampaignTradeMeterTooltip::StaticClass(),
         [&](UTooltipWidget* T) {
             auto* Tooltip = Cast<UTradeMeterTooltip>(T);
             Tooltip->PlayerFamily = House;
             Tooltip->PlayerOverseer = Bran;
             // Trade amounts show in whole hundreds, so 250 gives 2, while the resource tooltip
             // above shows its value unscaled.
             Tooltip->SellResources = {FResourceValue{Gold, 250}};
             // The other side gets neither an overseer nor goods: its overseer phrase is left out
             // and nothing is listed under its line.
             Tooltip->OtherFamily = House;
             Tooltip->DurationMultiplier = 3;
         },
         "Trade", HouseRun + ", overseen by " + BranRun + ", gives:\n" + GoldRun + " 2\n" + HouseRun + ", gives:\nDuration x3"},
        {"WBP_EventChoiceTooltip", UCampaignEventChoiceTooltip::StaticClass(),
         [&](UTooltipWidget* T) {
             auto* Tooltip = Cast<UEventChoiceTooltip>(T);
             Tooltip->Event = Harvest;
             // Choices are counted from zero, so 1 is Reap and the empty choice is 0.
             Tooltip->Choice = 1;
         },
         "Key words", "Risky &lt;img/&gt;"},
        {"WBP_EventChoiceTooltip", UCampaignEventChoiceTooltip::StaticClass(),
         [&](UTooltipWidget* T) {
             auto* Tooltip = Cast<UEventChoiceTooltip>(T);
             Tooltip->Event = Harvest;
             // Harvest has two choices, so 2 is past the end, and both title and text must be
             // empty.
             Tooltip->Choice = 2;
         },
         "", ""},
        {"WBP_WorkEffortTooltip", UCampaignWorkEffortTooltip::StaticClass(),
         [&](UTooltipWidget* T) {
             auto* Tooltip = Cast<UWorkEffortTooltip>(T);
             Tooltip->Profession = Mill;
             // Multipliers show with two decimals, so 1.5 is written as 1.50.
             Tooltip->WorkEffort.WorkMultiplier = 1.5f;
             Tooltip->WorkEffort.HappinessMultiplier = 0.75f;
         },
         "Mill", "Work x1.50\nHappiness x0.75"},
        {"WBP_WarScoreTooltip", UCampaignWarScoreTooltip::StaticClass(), [&](UTooltipWidget* T) { Cast<UWarScoreTooltip>(T)->War = War; }, "",
         "Score 0\nBalance 0"},
        {"WBP_UnitListTooltip", UCampaignUnitListTooltip::StaticClass(),
         [&](UTooltipWidget* T) { Cast<UUnitListTooltip>(T)->Units = {Alda, nullptr, Bran}; }, "Units",
         "Alda\nBran &lt;b&gt;\nAverage health 0%"},
        {"WBP_UnitTooltip", UCampaignUnitTooltip::StaticClass(),
         [&](UTooltipWidget* T) {
             auto* Tooltip = Cast<UUnitTooltip>(T);
             // Shown as 40, the fraction cut. The values are set on Bran, so the next case, which
             // sets none, still finds the stamina of 12 and the morale of 6.
             Bran->Health = 40.6f;
             Bran->SocialStamina = 12.f;
             Bran->Morale = 6;
             Tooltip->Unit = Bran;
         },
         "Bran <b>", "Health 40 of 0\nMorale 6 of 0"},
        {"WBP_UnitTooltip", UCampaignUnitTooltip::StaticClass(),
         [&](UTooltipWidget* T) {
             auto* Tooltip = Cast<UUnitTooltip>(T);
             Tooltip->Unit = Bran;
             // The flag swaps the health line for the stamina line and leaves the morale line as
             // it was.
             Tooltip->UseSocialStamina = true;
         },
         "Bran <b>", "Stamina 12 of 0\nMorale 6 of 0"},
        {"WBP_MoraleTooltip", UCampaignMoraleTooltip::StaticClass(),
         [&](UTooltipWidget* T) {
             auto* Tooltip = Cast<UMoraleTooltip>(T);
             // Set again, so this case does not lean on the unit cases before it.
             Bran->Morale = 6;
             Tooltip->Unit = Bran;
             Tooltip->ConflictResolutionType = EPlaygroundType::Military;
         },
         "Bran <b>", "Morale 6 of 0\nIn battle"},
        {"WBP_SkillTooltip", UCampaignSkillTooltip::StaticClass(),
         [&](UTooltipWidget* T) {
             auto* Tooltip = Cast<USkillTooltip>(T);
             Tooltip->Character = Alda;
             Tooltip->Skill = Riding;
         },
         "Riding", AldaRun + ": level 4\nExperience 0"},
        {"WBP_SkillTooltip", UCampaignSkillTooltip::StaticClass(), [&](UTooltipWidget* T) { Cast<USkillTooltip>(T)->Skill = Riding; }, "Riding", ""},
        {"WBP_CaravanTooltip", UCampaignCaravanTooltip::StaticClass(), [&](UTooltipWidget* T) { Cast<UCaravanTooltip>(T)->Caravan = Convoy; },
         "Hollins caravan", ""},
    };
    for (const auto& Case : Cases)
    {
        // The path names the asset twice and adds _C for its class, so WBP_SkillTooltip becomes
        // /Game/UI/Tooltips/WBP_SkillTooltip.WBP_SkillTooltip_C.
        const FString Path = FString("/Game/UI/Tooltips/") + Case.Layout + "." + Case.Layout + "_C";
        UClass* Class = TSoftClassPtr<UTooltipWidget>(FSoftObjectPath(Path)).LoadSynchronous();
        ASSERT_TRUE(Class && Class->IsChildOf(Case.Expected)) << Case.Layout;
        auto* Tooltip = CreateWidget<UTooltipWidget>(Controller, Class);
        const auto* TitleBlock = Cast<UTextBlock>(Tooltip->GetWidgetFromName("TooltipTitle"));
        const auto* TextBlock = Cast<URichTextBlock>(Tooltip->GetWidgetFromName("TooltipText"));
        // These widgets are found by name, so renaming one in a layout stops the test here, before
        // the null block is read below.
        ASSERT_TRUE(TitleBlock && TextBlock && Cast<UCampaignLockProgress>(Tooltip->GetWidgetFromName("LockProgress"))) << Case.Layout;
        Case.Fill(Tooltip);
        Tooltip->OnSetup();
        EXPECT_EQ(TitleBlock->GetText().ToString(), FString(Case.Title)) << Case.Layout;
        // Compared as std::string, which is exact in letter case and prints readable text when a
        // case fails.
        EXPECT_EQ(std::string(*TextBlock->GetText().ToString()), std::string(*Case.Text)) << Case.Layout;
    }
}

TEST_F(CampaignTooltipScreens, TheLockBarOfATooltipGrowsWithItsTimeFraction)
{
    ShowEveryRun();
    ASSERT_TRUE(Journal);
    const TSoftClassPtr<UTooltipWidget> DataTooltip(FSoftObjectPath("/Game/UI/Tooltips/WBP_DataTooltip.WBP_DataTooltip_C"));
    UTooltipWidget* Tooltip = Controller->AddTooltip(Journal, "Bar", FText::FromString("Growing."), nullptr, FText::FromString("Bar"), nullptr,
                                                     DataTooltip, nullptr, false, 0.f, false, {}, nullptr);
    ASSERT_TRUE(Tooltip);
    Tooltip->SetOwnerPositionAndSize(FVector2D(100.f, 100.f), FVector2D(20.f, 20.f));
    Tooltip->SetIsOwnerHovered(true);
    // The middle of the owner's box, which spans 100 to 120 both ways.
    Driver.MovePointer(FVector2D(110.f, 110.f));
    auto* Progress = Cast<UCampaignLockProgress>(Tooltip->GetWidgetFromName("LockProgress"));
    ASSERT_TRUE(Progress);
    auto* Bar = Cast<USizeBox>(Progress->GetWidgetFromName("Bar"));
    ASSERT_TRUE(Bar);
    // Lower than a real width, so the first frame passes the comparison even when the bar is still
    // at 0.
    float Last = -1.f;
    // Ends at the lock or after 40 frames, 4 s, so a tooltip that does not lock fails the
    // assertion after the loop instead of hanging the test.
    for (int32 Frame = 0; Frame < 40 && !Tooltip->IsLocked; ++Frame)
    {
        Driver.AdvanceFrames(1);
        // The width is the full width times the fraction: at a fraction of 0.5 the bar is half of
        // BarWidth. Equal widths in two frames are allowed below, but the bar may not shrink.
        EXPECT_FLOAT_EQ(Bar->WidthOverride, Progress->BarWidth * Tooltip->GetTimeFraction()) << Frame;
        EXPECT_GE(Bar->WidthOverride, Last) << Frame;
        Last = Bar->WidthOverride;
    }
    ASSERT_TRUE(Tooltip->IsLocked);
    // One more frame lets the bar take up the locked state, in which it must have its full width.
    Driver.AdvanceFrames(1);
    EXPECT_FLOAT_EQ(Bar->WidthOverride, Progress->BarWidth);
}
