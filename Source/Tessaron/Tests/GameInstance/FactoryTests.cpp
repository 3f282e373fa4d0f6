#include "GameInstance/TessaronObjectNames.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectIdNames.h"

TEST(TessaronObjectNames, TheFamilyPartLiesBetweenTheDataPrefixAndTheFamilySuffix)
{
    const struct
    {
        const char* DataName;
        const char* Part;
    } Cases[] = {
        {"DA_Harlow_Family", "Harlow"},       {"da_harlow_family_2", "harlow"}, {"Old_DA_Vey_FAMILY", "Vey"},
        {"Harlow_Family", "Unknown"},         {"DA_Harlow", "Unknown"},        {"DA__Family", ""},
        {"DA_Harlow_Family_DA_X_Family", "Harlow"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(TessaronObjectNames::FamilyPartOfDataName(Case.DataName), FString(Case.Part)) << Case.DataName;
        EXPECT_TRUE(TessaronObjectNames::FamilyPartOfDataName(Case.DataName).Equals(Case.Part, ESearchCase::CaseSensitive));
    }
    EXPECT_EQ(TessaronObjectNames::CutBeforeId("Harlow_id42_ID7"), "Harlow");
    EXPECT_EQ(TessaronObjectNames::CutBeforeId("Harlow"), "Harlow");
}

TEST(TessaronObjectNames, IdNamesAreUniqueAmongLiveObjectsOfAnyOuter)
{
    UObject* OuterA = NewObject<UObject>();
    UObject* OuterB = NewObject<UObject>();
    UObject* First = NewObject<UObject>(OuterA);
    UObject* Second = NewObject<UObject>(OuterB);
    ASSERT_TRUE(TessaronObjectNames::GiveIdName(First, "Anna Maria.Vey"));
    EXPECT_EQ(First->GetName(), FString::Printf("Anna_Maria_Vey_ID%d", First->GetUniqueID()));
    EXPECT_EQ(First->GetOuter(), OuterA);

    // A name taken under another outer is taken all the same.
    ASSERT_TRUE(Second->Rename(*FString::Printf("Anna_Maria_Vey_ID%d", Second->GetUniqueID())));
    UObject* Third = NewObject<UObject>(OuterA);
    ASSERT_TRUE(Third->Rename(*FString::Printf("Anna_Maria_Vey_ID%d", Third->GetUniqueID())));
    ASSERT_TRUE(TessaronObjectNames::GiveIdName(Second, "Anna_Maria_Vey"));
    EXPECT_TRUE(TessaronObjectNames::GiveIdName(First, "anna_maria_vey"));
    TSet<FString> Names;
    for (const UObject* Object : {First, Second, Third})
    {
        EXPECT_TRUE(Object->GetName().StartsWith("anna_maria_vey_ID")) << *Object->GetName();
        Names.Add(Object->GetName());
    }
    EXPECT_EQ(Names.Num(), 3);
    EXPECT_FALSE(TessaronObjectNames::GiveIdName(nullptr, "X"));
}
