/*
 * Checks that a new game instance takes its edition from the build flag and that Init copies the
 * instance's edition to a process-wide value.
 */
#include "BasicSettings_GameInstance.h"
#include "SettingsTestFixture.h"

using Edition = FSettingsTest;

TEST_F(Edition, AGameInstanceCarriesTheEditionOfTheBuild)
{
    EXPECT_EQ(NewObject<UBasicSettings_GameInstance>()->IsDemo, TESSARON_DEMO != 0);
}

TEST_F(Edition, InitPublishesTheInstancesEditionForTheWholeProcess)
{
    const bool BuildEdition = UBasicSettings_GameInstance::GetRunningEditionIsDemo();
    // The build's own edition comes last, so the process-wide value is back to it for later tests.
    for (const bool Demo : {!BuildEdition, BuildEdition})
    {
        UBasicSettings_GameInstance* Instance = NewObject<UBasicSettings_GameInstance>();
        Instance->IsDemo = Demo;
        Instance->Init();
        EXPECT_EQ(UBasicSettings_GameInstance::GetRunningEditionIsDemo(), Demo);
        EXPECT_NE(Instance->UGCRegistry, nullptr) << "the mod start-up runs after it";
    }
}
