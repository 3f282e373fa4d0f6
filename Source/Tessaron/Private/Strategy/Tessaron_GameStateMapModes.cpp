#include "Strategy/MapModeBase.h"
#include "Strategy/MapModeData.h"
#include "Strategy/Tessaron_GameState.h"

namespace
{
bool IsLive(const UObject* Object)
{
    return Object && !Object->IsPendingKill();
}
} // namespace

bool ATessaron_GameState::IsInMapMode(UMapModeData* InMode) const
{
    return IsLive(MapMode) && MapMode->Data == InMode;
}

UMapModeBase* ATessaron_GameState::GetProvinceOverrider() const
{
    return InDefaultState ? MapMode : nullptr;
}

bool ATessaron_GameState::AllowResourceSelection() const
{
    return InDefaultState && IsLive(MapMode) && MapMode->AllowResourceSelection;
}
