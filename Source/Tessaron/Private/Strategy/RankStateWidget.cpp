/*
 * Gives the rank widget's events default bodies that do nothing.
 */
#include "Strategy/RankStateWidget.h"

void URankStateWidget::OnCharacterAssigned_Implementation() {}
void URankStateWidget::OnRankObjectChanged_Implementation() {}
void URankStateWidget::RemoveCharacter_Implementation() {}
