/*
 * Runs the campaign's main menu: resume, save, load and quit. Set-up stretches the menu over the
 * canvas and binds the buttons the layout contains. Saving and loading use the same SaveFile of
 * the strategy controller and report through the status line, while resuming or a successful load
 * closes the menu.
 */
#include "Widgets/CampaignMainMenuWidget.h"

#include "Components/CanvasPanel.h"
#include "Components/ContentWidgets.h"
#include "Components/TextBlock.h"
#include "EngineLoop.h"
#include "GameInstance/Tessaron_SaveGame.h"
#include "Strategy/StrategyPlayerController.h"

void UCampaignMainMenuWidget::OnSetup_Implementation()
{
    // The host places widgets at their own size; the menu covers the screen so the map under it
    // takes no clicks.
    if (auto* OnCanvas = Cast<UCanvasPanelSlot>(Slot))
    {
        OnCanvas->SetAutoSize(false);
        OnCanvas->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
        OnCanvas->SetAlignment(FVector2D(0.f, 0.f));
        // Between anchors 0 and 1, offsets are distances from the canvas edges, so zeros fill it
        // completely. Automatic sizing must be off for the stretch to count.
        OnCanvas->SetOffsets(FMargin(0.f));
    }
    // The binding names the handler: it must be spelt out at each call.
#define BIND_MENU_CLICK(Name, Handler)                                                                                           \
    if (auto* Button = Cast<UButton>(GetWidgetFromName(Name)))                                                                   \
    {                                                                                                                            \
        Button->OnClicked.AddDynamic(this, Handler);                                                                             \
    }
    BIND_MENU_CLICK("ResumeButton", &UCampaignMainMenuWidget::OnResumeClicked)
    BIND_MENU_CLICK("SaveButton", &UCampaignMainMenuWidget::OnSaveClicked)
    BIND_MENU_CLICK("LoadButton", &UCampaignMainMenuWidget::OnLoadClicked)
    BIND_MENU_CLICK("QuitButton", &UCampaignMainMenuWidget::OnQuitClicked)
#undef BIND_MENU_CLICK
}

// Null when there is no input controller or it is of another class; callers must check.
AStrategyPlayerController* UCampaignMainMenuWidget::Controller() const
{
    return Cast<AStrategyPlayerController>(InputController.Get());
}

void UCampaignMainMenuWidget::SetStatus(const FString& Text)
{
    if (auto* Status = Cast<UTextBlock>(GetWidgetFromName("StatusText")))
    {
        Status->SetText(FText::FromString(Text));
    }
}

bool UCampaignMainMenuWidget::SaveCampaign()
{
    AStrategyPlayerController* Owner = Controller();
    // Without a controller nothing is attempted, and the player sees the same failure message as
    // for a save that failed.
    const bool bSaved = Owner && UTessaron_SaveGame::SaveGame(Owner, Owner->SaveFile, false);
    SetStatus(bSaved ? "The campaign was saved." : "The campaign could not be saved.");
    return bSaved;
}

bool UCampaignMainMenuWidget::LoadCampaign()
{
    AStrategyPlayerController* Owner = Controller();
    if (!Owner)
    {
        return false;
    }
    FString Error;
    // On failure the loader's own reason is shown and the menu stays open for another try.
    if (!UTessaron_SaveGame::LoadGameWithReason(Owner, Owner->SaveFile, Error))
    {
        SetStatus(Error);
        return false;
    }
    Owner->SetMainMenu(false);
    return true;
}

void UCampaignMainMenuWidget::OnResumeClicked()
{
    // Closing the menu needs only the base controller, so resuming does not depend on the cast in
    // Controller().
    if (AInputController* Owner = InputController.Get())
    {
        Owner->SetMainMenu(false);
    }
}

void UCampaignMainMenuWidget::OnSaveClicked() { SaveCampaign(); }
void UCampaignMainMenuWidget::OnLoadClicked() { LoadCampaign(); }
// Only asks the engine loop to stop; no save is made here.
void UCampaignMainMenuWidget::OnQuitClicked() { FEngineLoop::RequestQuit(); }
