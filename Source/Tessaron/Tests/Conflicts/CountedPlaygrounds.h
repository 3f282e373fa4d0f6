#pragma once

#include "ConflictTestTypes.h"
#include "Conflicts/PlaygroundData.h"

// The playground's winning effect counts whom it was raised for.
inline UPlaygroundData* WithCountingEffect(UPlaygroundData* Data)
{
    FWinningEffectSelector Selector;
    Selector.Instance = NewObject<UCountingWinningEffect>(Data, FName(Data->GetName() + "_Effect"));
    Data->WinningEffects.Add(Selector);
    return Data;
}
