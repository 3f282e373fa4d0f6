#include "Locations/LocationBase.h"
#include "LocationTestTypes.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

TEST(BuildingBase, SetIsActiveRaisesOnlyChangesOfABuildingWithALocation)
{
    ARecordingBuilding* Building = NewObject<ARecordingBuilding>();

    // Without a location nothing is stored or raised.
    Building->SetIsActive(true);
    EXPECT_FALSE(Building->IsActive);
    EXPECT_TRUE(Building->Raised.IsEmpty());

    ALocationBase* Location = NewObject<ALocationBase>();
    Building->Location = Location;
    Building->SetIsActive(true);
    Building->SetIsActive(true);
    Building->SetIsActive(false);
    Building->SetIsActive(false);
    EXPECT_FALSE(Building->IsActive);
    EXPECT_EQ(Building->Raised, (TArray<int32>{1, -1}));

    // A location on its way out counts as none.
    Location->MarkPendingKill();
    Building->SetIsActive(true);
    EXPECT_FALSE(Building->IsActive);
    EXPECT_EQ(Building->Raised.Num(), 2);
}
