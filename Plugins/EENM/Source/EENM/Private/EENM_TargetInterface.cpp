/*
 * Gives the target interface its default answers, used where an implementer doesn't override an
 * event: notifications do nothing, output containers are left as passed in, child events and the
 * primary target role are declined, and the title is empty.
 */
#include "EENM_TargetInterface.h"

void IEENM_TargetInterface::OnConflictCompleted_Implementation()
{
}

void IEENM_TargetInterface::OnOutcomeSelected_Implementation()
{
}

void IEENM_TargetInterface::OnEventCompleted_Implementation()
{
}

bool IEENM_TargetInterface::AddChildEvent_Implementation(UEENM_ChildEvent* InEvent)
{
    return false;
}

void IEENM_TargetInterface::GetEventObjectGroups_Implementation(TArray<FEENM_TargetObjects>& OutGroups)
{
}

void IEENM_TargetInterface::GetCustomTitles_Implementation(TMap<FName, FText>& CustomTitles)
{
}

bool IEENM_TargetInterface::IsValidPrimaryTarget_Implementation()
{
    return false;
}

FText IEENM_TargetInterface::GetTargetTitle_Implementation()
{
    return FText();
}
