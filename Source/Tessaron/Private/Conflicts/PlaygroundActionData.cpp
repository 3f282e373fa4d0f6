/*
 * Describes a playground action as an asset, with its texts, its class and helpers for lists of
 * allowed actions, in which an empty list means no restriction.
 */
#include "Conflicts/PlaygroundActionData.h"

#include "Conflicts/PlaygroundActionBase.h"
#include "GameInstance/Tessaron_AssetManager.h"

FPrimaryAssetId UPlaygroundActionData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(UTessaron_AssetManager::PlaygroundActionType, GetFName());
}

FText UPlaygroundActionData::GetTitle(bool IsSocialConflict) const
{
    return IsSocialConflict ? SocialConflictTitle.Text : MilitaryConflictTitle.Text;
}

FText UPlaygroundActionData::GetTooltip() const
{
    return Tooltip.Text;
}

bool UPlaygroundActionData::ArePlaygroundActionsEmptyOrContain(const TArray<UPlaygroundActionData*>& Actions, UPlaygroundActionData* InAction)
{
    return Actions.IsEmpty() || Actions.Contains(InAction);
}

FString UPlaygroundActionData::GetAllowedPlaygroundActionsString(const TArray<UPlaygroundActionData*>& Actions)
{
    if (Actions.IsEmpty())
    {
        return "ANY";
    }
    FString Joined;
    for (int32 Index = 0; Index < Actions.Num(); ++Index)
    {
        if (Index > 0)
        {
            Joined += ", ";
        }
        // Null entries are spelled out instead of skipped, so an unfilled element stays visible in
        // the text.
        Joined += Actions[Index] ? Actions[Index]->GetName() : FString("<Empty>");
    }
    return Joined;
}

// Loads the class synchronously, so the caller waits if it is not in memory yet. An unset
// reference, a failed load or a class not derived from UPlaygroundActionBase gives null.
UClass* UPlaygroundActionData::LoadActionClass() const
{
    UClass* Class = Action.IsNull() ? nullptr : Action.LoadSynchronous();
    return Class && Class->IsChildOf(UPlaygroundActionBase::StaticClass()) ? Class : nullptr;
}
