/*
 * Creates one reflected object and checks that its class matches.
 */
#include "TestObjects.h"

#include "CoreUObject.h"

#include <gtest/gtest.h>

TEST(Smoke, Builds)
{
    UTestEverything* Object = NewObject<UTestEverything>();
    EXPECT_TRUE(Object->IsA<UTestEverything>());
}
