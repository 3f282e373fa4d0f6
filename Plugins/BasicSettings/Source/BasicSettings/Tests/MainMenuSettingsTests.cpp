/*
 * Follows a main menu that is also a settings page from opening to closing. The menu creates
 * option widgets into its own panel, and the test checks who keeps them alive: the controller
 * until its next tick, then the panel. It then sends a Back check through an option laid over the
 * menu, and finally closes the menu, which must let go of its options.
 */
#include "SettingsWidgetTestTypes.h"
#include "WidgetWorldFixture.h"

namespace
{
// A started controller whose main menu is a settings page.
class MainMenuSettings : public FWidgetWorldTest
{
protected:
    void SetUp() override
    {
        FWidgetWorldTest::SetUp();
        UseHostWidgets(UCanvasTestHostWidget::StaticClass());
        Controller->MainMenuWidgetClass = UMainMenuTestMenu::StaticClass();
        Controller->Possess(Pawn);
        // The host widget is laid out in the first frame and noticed by the controller in the
        // second; only then is the controller fully initialised.
        EngineFrame();
        EngineFrame();
        ASSERT_TRUE(Controller->IsFullyInitialized());
    }
    UMainMenuTestMenu* Menu() const { return Cast<UMainMenuTestMenu>(Controller->MainMenuWidget); }
};

TEST_F(MainMenuSettings, TheMenusOptionsLiveUntilTheControllerClosesIt)
{
    Controller->SetMainMenu(true);
    Controller->SetMainMenu(true);
    UMainMenuTestMenu* Opened = Menu();
    ASSERT_NE(Opened, nullptr);
    EXPECT_EQ(Opened->Setups, 1);
    EXPECT_EQ(Opened->InputController.Get(), Controller);
    EXPECT_EQ(Opened->GameInstance.Get(), GameInstance);

    const TSoftClassPtr<USettingsWidget> Option(USettingsTestOption::StaticClass());
    USettingsWidget* Children[2] = {};
    for (int32 i = 0; i < 2; ++i)
    {
        // Starts at a value that is no valid index, so the check shows that the call wrote it.
        int32 Index = -2;
        Children[i] = Opened->CreateChildSettings(Opened->Options, Option, "", EQualityOptionType::None,
                                                  EGameplayOptionType::DayNightCycle, FText::FromString("Option"),
                                                  Index, FText());
        ASSERT_NE(Children[i], nullptr);
        EXPECT_EQ(Index, i);
        EXPECT_EQ(Children[i]->InputController.Get(), Controller);
    }
    EXPECT_TRUE(Controller->CurrentlyCreatedObjects.Contains(Children[0]));
    EngineFrame();
    EXPECT_FALSE(Controller->CurrentlyCreatedObjects.Contains(Children[0])) << "held until the next tick only";
    // Children holds plain pointers that keep nothing alive, so an option that survives this is
    // held by the panel.
    CollectGarbage();
    ASSERT_TRUE(IsValid(Children[0])) << "the menu's panel keeps its options";
    EXPECT_EQ(Opened->GetChildSettings(0), Children[0]);

    // The Back press closes a shown option opened over the menu first; a collapsed one stays.
    USettingsTestOption* Over = CreateWidget<USettingsTestOption>(Controller);
    Controller->AddToHostWidget(Over, 1001);
    Opened->SetOverrideBackButtonWidget(Over);
    Over->SetVisibility(ESlateVisibility::Collapsed);
    // True means that Back was not used up by the option.
    EXPECT_TRUE(Controller->CheckMainMenuOverrideBack());
    EXPECT_EQ(Opened->OverrideWidget.Get(), Over);
    Over->SetVisibility(ESlateVisibility::Visible);
    EXPECT_FALSE(Controller->CheckMainMenuOverrideBack());
    EXPECT_EQ(Over->GetParent(), nullptr);

    // Closed with the HUD shown, the menu closes itself and drops its options.
    Controller->SetMainMenu(false);
    EXPECT_EQ(Opened->Closes, 1);
    EXPECT_EQ(Opened->GetParent(), nullptr);
    EXPECT_EQ(Opened->GetChildSettingsCount(), 0);
    EXPECT_EQ(Opened->Options->GetChildrenCount(), 0);
    EXPECT_EQ(Children[1]->GetParent(), nullptr);
}
} // namespace
