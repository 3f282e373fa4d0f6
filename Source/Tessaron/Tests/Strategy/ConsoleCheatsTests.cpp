#include "Strategy/StrategyPlayerController.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

// The engine asks the controller, through its base, whether typed cheat commands may run.
TEST(StrategyConsoleCheats, CheatCommandsFollowTheControllersCheatSwitch)
{
    AStrategyPlayerController* Controller = NewObject<AStrategyPlayerController>();
    const APlayerController* AsEngineSeesIt = Controller;
    EXPECT_FALSE(AsEngineSeesIt->AreCheatsAllowed());
    Controller->AllowCheats = true;
    EXPECT_TRUE(AsEngineSeesIt->AreCheatsAllowed());
}
