/*
 * Gives the day cycle event a default body that does nothing.
 */
#include "Strategy/DayCycleInterface.h"

void IDayCycleInterface::OnDayCycle_Implementation(float DayCycle) {}
