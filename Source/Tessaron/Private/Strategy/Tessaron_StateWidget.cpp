#include "Strategy/Tessaron_StateWidget.h"

void UTessaron_StateWidget::OnBuildingChanged_Implementation() {}
void UTessaron_StateWidget::OnCharacterChanged_Implementation(bool ForceUpdate) {}
void UTessaron_StateWidget::OnOtherCharacterChanged_Implementation() {}
void UTessaron_StateWidget::OnThirdCharacterChanged_Implementation() {}
void UTessaron_StateWidget::OnResourceChanged_Implementation() {}
void UTessaron_StateWidget::OnLocationChanged_Implementation() {}
void UTessaron_StateWidget::OnDelegationChanged_Implementation() {}
void UTessaron_StateWidget::OnObjectiveChanged_Implementation() {}
void UTessaron_StateWidget::OnCaravanChanged_Implementation() {}
void UTessaron_StateWidget::OnStartAssigningUnits_Implementation() {}
void UTessaron_StateWidget::OnConflictSetup_Implementation() {}
void UTessaron_StateWidget::OnConflictStarted_Implementation() {}
void UTessaron_StateWidget::OnConflictVictory_Implementation() {}
void UTessaron_StateWidget::OnConflictGameOver_Implementation() {}
void UTessaron_StateWidget::OnSpacePressed_Implementation() {}
void UTessaron_StateWidget::OnConfirmPressed_Implementation() {}
bool UTessaron_StateWidget::CanSkipTutorial_Implementation() { return true; }
bool UTessaron_StateWidget::UseCustomConfirm_Implementation() { return false; }
