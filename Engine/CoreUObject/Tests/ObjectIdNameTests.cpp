/*
 * Checks names of the form Prefix_IDn, where n starts at the object's own index and moves up while
 * another object, under whatever outer, bears the name. MakeUniqueIdObjectName proposes a name and
 * RenameToUniqueIdName applies it. The tests use IdName to spell the expected result and move
 * names about by renaming, marking and collecting objects.
 */
#include "TestObjects.h"

#include "CoreUObject.h"
#include "TessaronTestPrinters.h"
#include "UObject/ObjectIdNames.h"

#include <gtest/gtest.h>

namespace
{
// Spells the expected name, so prefix Unit and number 7 give Unit_ID7.
FName IdName(const char* Prefix, int64 Number)
{
    return FName(*FString::Printf("%s_ID%lld", Prefix, static_cast<long long>(Number)));
}
} // namespace

TEST(ObjectIdNames, TheNumberIsTheObjectsIndexUnlessAnotherObjectAnywhereBearsTheName)
{
    UObject* OuterA = NewObject<UTestOwner>();
    UObject* OuterB = NewObject<UTestOwner>();
    UTestResource* Unit = NewObject<UTestResource>(OuterA);
    // Unit is rooted because it must outlive the collection further down.
    Unit->AddToRoot();
    const int32 Index = Unit->GetUniqueID();
    EXPECT_EQ(MakeUniqueIdObjectName(Unit, "Unit"), IdName("Unit", Index));

    // Holders under other outers, spelt in other letter cases, push the number on.
    UTestResource* Holder = NewObject<UTestResource>(OuterB, IdName("unit", Index));
    UTestResource* NextHolder = NewObject<UTestResource>(GetTransientPackage(), IdName("UNIT", Index + 1));
    EXPECT_TRUE(IsObjectNameInUse(IdName("Unit", Index)));
    ASSERT_TRUE(RenameToUniqueIdName(Unit, "Unit"));
    // Index and Index + 1 are taken by the two holders, so the first free number is Index + 2.
    EXPECT_EQ(Unit->GetFName(), IdName("Unit", Index + 2));
    EXPECT_EQ(Unit->GetOuter(), OuterA);
    EXPECT_EQ(MakeUniqueIdObjectName(Unit, "Unit"), IdName("Unit", Index + 2)) << "its own name is no obstacle";

    // A pending-kill holder still bears its name; a collected one frees it.
    Holder->MarkPendingKill();
    NextHolder->MarkPendingKill();
    EXPECT_EQ(MakeUniqueIdObjectName(Unit, "Unit"), IdName("Unit", Index + 2));
    CollectGarbage();
    EXPECT_FALSE(IsObjectNameInUse(IdName("Unit", Index)));
    ASSERT_TRUE(RenameToUniqueIdName(Unit, "Unit"));
    EXPECT_EQ(Unit->GetFName(), IdName("Unit", Index));
    EXPECT_FALSE(IsObjectNameInUse(IdName("Unit", Index + 2))) << "a rename frees the old name";
    Unit->RemoveFromRoot();
}

TEST(ObjectIdNames, AnIndexLeftBehindByARenameIsFoundAgain)
{
    // The count follows renames both ways, so a name can move from one object to the next.
    UTestResource* First = NewObject<UTestResource>();
    UTestResource* Second = NewObject<UTestResource>();
    // First takes the name that Second's index would give, which pushes Second one number up. When
    // First is then renamed to its own index, Second's number is free again.
    ASSERT_TRUE(First->Rename(*IdName("Caravan_House", Second->GetUniqueID()).ToString()));
    EXPECT_EQ(MakeUniqueIdObjectName(Second, "Caravan_House"), IdName("Caravan_House", Second->GetUniqueID() + 1));
    ASSERT_TRUE(RenameToUniqueIdName(First, "Caravan_House"));
    EXPECT_EQ(MakeUniqueIdObjectName(Second, "Caravan_House"), IdName("Caravan_House", Second->GetUniqueID()));
}

TEST(ObjectIdNames, NoNameForANullObjectOrAPrefixThatMakesNoObjectName)
{
    UTestResource* Unit = NewObject<UTestResource>();
    const FName Before = Unit->GetFName();
    EXPECT_TRUE(MakeUniqueIdObjectName(nullptr, "Unit").IsNone());
    // A space, a dot, a slash or a colon cannot stand in an object name; the proposal is then None
    // and the rename leaves the old name untouched.
    for (const char* Prefix : {"Two words", "Dot.ted", "Slash/ed", "Colon:"})
    {
        EXPECT_TRUE(MakeUniqueIdObjectName(Unit, Prefix).IsNone()) << Prefix;
        EXPECT_FALSE(RenameToUniqueIdName(Unit, Prefix)) << Prefix;
        EXPECT_EQ(Unit->GetFName(), Before);
    }
    EXPECT_FALSE(RenameToUniqueIdName(nullptr, "Unit"));
}
