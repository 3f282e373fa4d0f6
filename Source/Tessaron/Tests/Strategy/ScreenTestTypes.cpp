/*
 * Implements the types that the screen tests run in place of the game's own, with hooks that write
 * lines to one log in the order of the calls. Widgets, screens, routes and the listener go through
 * Record, which names the caller by its class. Caravans, characters, units, families and ranks log
 * the object's own name, so several of one class can be told apart. The constructors at the end
 * link game mode, game state, controller and widgets by class.
 */
#include "ScreenTestTypes.h"

#include "MainMenuWidget.h"
#include "Locations/ProfessionData.h"
#include "Pawn.h"

std::vector<std::string>& ScreenTestLog()
{
    static std::vector<std::string> Log;
    return Log;
}

// Shortens the class name, not the object's, so ScreenTestWidget becomes Widget and all instances
// of a class share one name. The "_C" ending of a Blueprint class is cut only if no test prefix
// matched, because a match returns first.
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
// Empty details add no trailing space: a UScreenTestWidget logs "Widget.OnCharacterChanged" for an
// ordinary update and "Widget.OnCharacterChanged forced" for a forced one.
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
    // AddWidget puts its children on this canvas, so it can be used only once initialization has
    // run.
    Canvas = WidgetTree->ConstructWidget<UCanvasPanel>();
    WidgetTree->RootWidget = Canvas;
}

void UScreenTestHostWidget::AddWidget_Implementation(UUserWidget* Widget, int32 zOrder)
{
    if (Widget)
    {
        // The order belongs to the canvas slot that adding the child returns, not to the widget.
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

void AScreenTestMapManager::OnZoomLevelChanged(int32 ZoomLevel) { Record(this, "OnZoomLevelChanged", FString::Printf("%d", ZoomLevel)); }

bool AScreenTestFiefdom::FindPathTo(ANodeBase* Node, TArray<ANodeBase*>& Path, float& OutLength, bool AllowWater)
{
    // A way exists only to nodes the test has put in Ways, and only with AllowWater set. On
    // failure Path and OutLength keep their old values; on success the path is just the two ends,
    // whatever the length.
    const float* Length = Ways.Find(Node);
    if (!Length || !AllowWater)
    {
        return false;
    }
    Path = {this, Node};
    OutLength = *Length;
    return true;
}

void AScreenTestRoute::SetLocations(ALocationBase* From, ALocationBase* To, const TArray<ANodeBase*>& Path)
{
    // The path is logged as its node count, so one found by AScreenTestFiefdom shows as 2. Both
    // locations must be set, as their names are read.
    Record(this, "SetLocations", FString::Printf("%s %s %d", *From->GetName(), *To->GetName(), Path.Num()));
}

void AScreenTestRoute::SetActive(bool Active) { Record(this, "SetActive", Active ? "true" : "false"); }

bool UScreenTestCaravan::GetCharactersCallable(TArray<UCharacterBase*>& OutCharacters)
{
    OutCharacters = Members;
    return !OutCharacters.IsEmpty();
}

bool UScreenTestCaravan::GetUnitsCallable(TArray<UUnitBase*>& OutUnits)
{
    OutUnits = Units;
    return !OutUnits.IsEmpty();
}

void UScreenTestCaravan::SetArmyStatus(EArmyStatus InStatus)
{
    // The status is written as its number, so expected lines depend on the order of the enum's
    // values.
    ScreenTestLog().emplace_back(*(GetName() + ".SetArmyStatus " + FString::Printf("%d", static_cast<int32>(InStatus))));
}

void UScreenTestCaravan::OnResourcesChanged() { ScreenTestLog().emplace_back(*(GetName() + ".OnResourcesChanged")); }

void UScreenTestCharacter::AddToCaravan(UCaravanBase* InCaravan, bool InUpdate)
{
    // Only the character's side of the link is set. The caravan's Members stay as the test filled
    // them.
    Caravan = InCaravan;
    ScreenTestLog().emplace_back(*(GetName() + ".AddToCaravan " + InCaravan->GetName()));
}

void UScreenTestUnit::AddToCaravan(UCaravanBase* InCaravan, bool InUpdate)
{
    Caravan = InCaravan;
    ScreenTestLog().emplace_back(*(GetName() + ".AddToCaravan " + InCaravan->GetName()));
}

void UScreenTestFamily::ResetRankPoints() { ScreenTestLog().emplace_back(*(GetName() + ".ResetRankPoints")); }

void AScreenTestVisualizer::SetVisibility(bool Visible)
{
    ScreenTestLog().emplace_back(*(GetName() + ".SetVisibility " + (Visible ? "true" : "false")));
}

bool UScreenTestRank::SetNewOwnerByPower()
{
    ScreenTestLog().emplace_back(*(GetName() + ".SetNewOwnerByPower"));
    // Success is reported without any change of owner, so callers carry on as if the rank had been
    // given.
    return true;
}

void UScreenTestListener::HearCharactersUpdated() { Record(this, "OnCharactersUpdated"); }

void UScreenTestListener::HearCharacterHovered(UCharacterBase* HoveredCharacter, UProfessionData* InProfession)
{
    Record(this, "OnCharacterHovered", (HoveredCharacter ? HoveredCharacter->GetName() : FString("None")) + " " +
                                            (InProfession ? InProfession->GetName() : FString("None")));
}

AScreenTestScreen::AScreenTestScreen()
{
    WidgetClass = UScreenTestWidget::StaticClass();
}

void AScreenTestScreen::OnCharacterChanged_Implementation() { Record(this, "OnCharacterChanged"); }

void AScreenTestScreen::SetIsCurrent(bool Current)
{
    // The state widgets' refresh marks every state; this one tells the log.
    Record(this, "Refresh");
    // The base call still has to run for the state to become current or stop being so. Recording
    // first puts this line ahead of anything logged during that call.
    ATessaron_StateBase::SetIsCurrent(Current);
}

ATutorialTestStep::ATutorialTestStep()
{
    WidgetClass = UScreenTestWidget::StaticClass();
}

bool ATutorialTestStep::CanTrigger_Implementation(ATessaron_GameState* InGameState, UTessaron_GameInstance* InGameInstance) const
{
    // Refused holds the shortened names, so this class itself would be listed as "Step". A step
    // that is not listed may trigger.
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
    // The engine reads these classes from the game mode when it spawns the game state and later
    // the player's controller and pawn, so they are set in the constructor, before any of that
    // happens.
    GameStateClass = AScreenTestGameState::StaticClass();
    PlayerControllerClass = AScreenTestController::StaticClass();
    DefaultPawnClass = APawn::StaticClass();
}
