/*
 * Checks how the quality manager turns its rows of settings into hidden actors and a scalar in a
 * material parameter collection. The fixture starts the map, takes the manager from the player
 * controller and gives it a new collection, which the tests read back through the world's instance
 * of it. One test refills the rows from a table and calls the change handler itself; the other
 * changes a quality level and relies on the change reaching the manager.
 */
#include "MaterialParameterCollection.h"
#include "PlayerStart.h"
#include "StaticMeshComponent.h"
#include "Strategy/QualityManager.h"
#include "StrategyStartFixture.h"

#include <gmock/gmock.h>

namespace
{
// A null entry in Classes turns into a soft path to a class that is not loaded, and a null
// Parameter into NAME_None.
struct FQualityRow
{
    EQualityOptionType Setting;
    int32 DisableIfLowerOrEqualTo;
    std::vector<UClass*> Classes;
    const char* Parameter;
    float Factor;
};

// The rows to apply and the state expected afterwards. Fog is 1 multiplied by the factor of each
// row that applies.
struct FQualityCase
{
    const char* Name;
    std::vector<FQualityRow> Rows;
    bool SceneryHidden;
    bool StartsHidden;
    float Fog;
};

// The fixture's map, started, with its quality manager re-filled per case. Shadow quality is 1
// and texture quality 3, so a row on Shadow at 1 applies and one on Texture at 1 does not.
class StrategyQuality : public StrategyStart
{
protected:
    AQualityManager* Manager = nullptr;
    UMaterialParameterCollection* Collection = nullptr;

    void SetUp() override
    {
        StrategyStart::SetUp();
        RunUntilStarted();
        // A fatal failure in SetUp keeps the test body from running, so the tests use Manager
        // without checking it again.
        ASSERT_TRUE(Controller() && Controller()->IsFullyInitialized());
        Manager = Controller()->QualityManager.Get();
        ASSERT_TRUE(Manager);
        Collection = NewObject<UMaterialParameterCollection>(Manager);
        // No case expects 7, so reading it back would mean that the manager never wrote the
        // parameter.
        Collection->ScalarParameters.Add({FName("Fog"), 7.f});
        Manager->QualityParameterCollection = Collection;
        Controller()->SetQualitySetting(EQualityOptionType::Shadow, 1);
        Controller()->SetQualitySetting(EQualityOptionType::Texture, 3);
    }

    bool AllHidden(UClass* Class) const
    {
        // With no actor of the class in the world this stays true, so an expected false also
        // proves that at least one such actor exists.
        bool Hidden = true;
        for (AActor* Actor : Controller()->GetWorld()->GetActors())
        {
            if (Actor->IsA(Class))
            {
                Hidden = Hidden && Actor->IsHidden();
            }
        }
        return Hidden;
    }
    float Fog() const
    {
        // No case expects -1, so a lookup that writes nothing cannot pass for a result.
        float Value = -1.f;
        Controller()->GetWorld()->GetParameterCollectionInstance(Collection)->GetScalarParameterValue("Fog", Value);
        return Value;
    }
};
} // namespace

TEST_F(StrategyQuality, RowsHideClassesAndMultiplyParameters)
{
    UClass* Scenery = AStaticMeshActor::StaticClass();
    UClass* Starts = APlayerStart::StaticClass();
    const EQualityOptionType Low = EQualityOptionType::Shadow;   // applies
    const EQualityOptionType High = EQualityOptionType::Texture; // does not
    // One applying row is enough to hide a class, wherever it stands among rows that would keep
    // it. Factors multiply: 1 * 0.5 * 0 gives 0, while a Texture row's 0 is left out because 3 is
    // above its threshold, which leaves 0.5.
    const FQualityCase Cases[] = {
        {"no row applies", {{High, 1, {Scenery}, "Fog", 0.5f}, {High, 2, {}, "Fog", 0.f}}, false, false, 1.f},
        {"two factors on one parameter", {{Low, 1, {}, "Fog", 0.5f}, {Low, 1, {}, "Fog", 0.f}}, false, false, 0.f},
        {"only the first applies", {{Low, 1, {}, "Fog", 0.5f}, {High, 1, {}, "Fog", 0.f}}, false, false, 0.5f},
        {"hidden by one row, kept by a later one", {{Low, 1, {Scenery}, nullptr, 0.f}, {High, 1, {Scenery, Starts}, nullptr, 0.f}}, true, false, 1.f},
        {"kept by one row, hidden by a later one", {{High, 1, {Scenery}, nullptr, 0.f}, {Low, 1, {Scenery}, nullptr, 0.f}}, true, false, 1.f},
        {"a row without a parameter sets none", {{Low, 5, {Starts}, nullptr, 0.f}}, false, true, 1.f},
        {"a class not in memory is skipped", {{Low, 1, {nullptr}, "Fog", 0.25f}}, false, false, 0.25f},
    };
    for (const FQualityCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Everything shown and the parameter at 1 again first, as a row that keeps them does.
        Manager->Settings = {FMapQualitySetting{EQualityOptionType::Texture, 0, {TSoftClassPtr<AActor>(Scenery), TSoftClassPtr<AActor>(Starts)}, "Fog", 0.f}};
        // Texture at 3 is above the threshold 0, so both classes are shown. Otherwise scenery
        // hidden by one case could still be hidden in the next, whose rows may not name it.
        Manager->ApplyQualitySettings();
        Manager->Settings.Reset();
        for (const FQualityRow& Row : Case.Rows)
        {
            FMapQualitySetting Setting;
            Setting.Setting = Row.Setting;
            Setting.DisableIfLowerOrEqualTo = Row.DisableIfLowerOrEqualTo;
            for (UClass* Class : Row.Classes)
            {
                // The soft pointer finds no class here, so nothing is hidden, yet the row's factor
                // still counts: 1 * 0.25 gives 0.25.
                Setting.ActorsToDisable.Add(Class ? TSoftClassPtr<AActor>(Class)
                                                  : TSoftClassPtr<AActor>(FSoftObjectPath("/Game/Classes/BP_NotLoaded.BP_NotLoaded_C")));
            }
            Setting.CollectionParameterToSetToZero = Row.Parameter ? FName(Row.Parameter) : NAME_None;
            Setting.CollectionParameterValueToSet = Row.Factor;
            Manager->Settings.Add(Setting);
        }
        // Only the rows have changed, not a quality level, so the handler is called by hand to
        // have them applied.
        Controller()->OnQualitySettingChanged(EQualityOptionType::None);
        EXPECT_EQ(AllHidden(Scenery), Case.SceneryHidden);
        EXPECT_EQ(AllHidden(Starts), Case.StartsHidden);
        EXPECT_FLOAT_EQ(Fog(), Case.Fog);
    }
}

TEST_F(StrategyQuality, AQualityChangeAppliesTheRowsAgain)
{
    Manager->Settings = {FMapQualitySetting{EQualityOptionType::Foliage, 1, {TSoftClassPtr<AActor>(AStaticMeshActor::StaticClass())}, "Fog", 0.5f}};
    Controller()->SetQualitySetting(EQualityOptionType::Foliage, 3);
    EXPECT_FALSE(AllHidden(AStaticMeshActor::StaticClass()));
    EXPECT_FLOAT_EQ(Fog(), 1.f);
    // 0 is at or below the row's threshold of 1, so the row now applies, and Fog becomes 1 * 0.5.
    Controller()->SetQualitySetting(EQualityOptionType::Foliage, 0);
    EXPECT_TRUE(AllHidden(AStaticMeshActor::StaticClass()));
    EXPECT_FLOAT_EQ(Fog(), 0.5f);
    // Without its controller the manager changes nothing.
    Manager->Controller.Reset();
    Controller()->SetQualitySetting(EQualityOptionType::Foliage, 3);
    // Level 3 showed the meshes in the first half of the test, so finding them still hidden means
    // the rows were not applied.
    EXPECT_TRUE(AllHidden(AStaticMeshActor::StaticClass()));
}
