#pragma once

#include "MoviePlayer.h"

#include <memory>

// The engine's tests have no interface toolkit: any widget stands for a loading screen.
class SWidget
{
};

namespace LoadingScreenTest
{
inline FLoadingScreenAttributes Screen(bool bPlayUntilStopped, float MinimumTime, bool bEngineTick)
{
    FLoadingScreenAttributes Attributes;
    Attributes.WidgetLoadingScreen = std::make_shared<SWidget>();
    Attributes.bAutoCompleteWhenLoadingCompletes = !bPlayUntilStopped;
    Attributes.bWaitForManualStop = bPlayUntilStopped;
    Attributes.bAllowEngineTick = bEngineTick;
    Attributes.MinimumLoadingScreenDisplayTime = MinimumTime;
    return Attributes;
}
} // namespace LoadingScreenTest
