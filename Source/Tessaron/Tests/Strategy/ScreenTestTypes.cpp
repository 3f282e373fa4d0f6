#include "ScreenTestTypes.h"

#include "MainMenuWidget.h"
#include "Pawn.h"

std::vector<std::string>& ScreenTestLog()
{
    static std::vector<std::string> Log;
    return Log;
}

FString ScreenTestName(const UObject* Object)
{
    if (!Object)
    {
        return "None";
    }
    FString Name = Object->GetClass()->GetName();
    for (const char* Prefix : {"ScreenTest", "TutorialTest"})
    {
        if (Name.StartsWith(Prefix))
        {
            return Name.RightChop(FString(Prefix).Len());
        }
    }
    return Name.EndsWith("_C") ? Name.LeftChop(2) : Name;
}

namespace
{
void Record(const UObject* Who, const char* Hook, const FString& Details = FString())
{
    FString Line = ScreenTestName(Who) + "." + Hook;
    if (!Details.IsEmpty())
    {
        Line += " " + Details;
    }
    ScreenTestLog().emplace_back(*Line);
}
} // namespace

void UScreenTestHostWidget::NativeOnInitialized()
{
    Canvas = WidgetTree->ConstructWidget<UCanvasPanel>();
    WidgetTree->RootWidget = Canvas;
}

void UScreenTestHostWidget::AddWidget_Implementation(UUserWidget* Widget, int32 zOrder)
{
    if (Widget)
    {
        Canvas->AddChildToCanvas(Widget)->SetZOrder(zOrder);
    }
}

void UScreenTestWidget::OnBuildingChanged_Implementation() { Record(this, "OnBuildingChanged"); }
void UScreenTestWidget::OnCharacterChanged_Implementation(bool ForceUpdate)
{
    Record(this, "OnCharacterChanged", ForceUpdate ? "forced" : "");
}
void UScreenTestWidget::OnOtherCharacterChanged_Implementation() { Record(this, "OnOtherCharacterChanged"); }
void UScreenTestWidget::OnThirdCharacterChanged_Implementation() { Record(this, "OnThirdCharacterChanged"); }
void UScreenTestWidget::OnResourceChanged_Implementation() { Record(this, "OnResourceChanged"); }
void UScreenTestWidget::OnLocationChanged_Implementation() { Record(this, "OnLocationChanged"); }
void UScreenTestWidget::OnDelegationChanged_Implementation() { Record(this, "OnDelegationChanged"); }
void UScreenTestWidget::OnObjectiveChanged_Implementation() { Record(this, "OnObjectiveChanged"); }
void UScreenTestWidget::OnSpacePressed_Implementation() { Record(this, "OnSpacePressed"); }
void UScreenTestWidget::OnConfirmPressed_Implementation() { Record(this, "OnConfirmPressed"); }

AScreenTestScreen::AScreenTestScreen()
{
    WidgetClass = UScreenTestWidget::StaticClass();
}

ATutorialTestStep::ATutorialTestStep()
{
    WidgetClass = UScreenTestWidget::StaticClass();
}

bool ATutorialTestStep::CanTrigger_Implementation(ATessaron_GameState* InGameState, UTessaron_GameInstance* InGameInstance) const
{
    return !Refused.Contains(ScreenTestName(this));
}

AScreenTestGameState::AScreenTestGameState()
{
    DefaultState = AScreenTestDefault::StaticClass();
}

AScreenTestController::AScreenTestController()
{
    HostWidgetClass = UScreenTestHostWidget::StaticClass();
    MainMenuWidgetClass = UMainMenuWidget::StaticClass();
}

AScreenTestGameMode::AScreenTestGameMode()
{
    GameStateClass = AScreenTestGameState::StaticClass();
    PlayerControllerClass = AScreenTestController::StaticClass();
    DefaultPawnClass = APawn::StaticClass();
}
