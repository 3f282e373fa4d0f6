#include "ContentTestFixture.h"
#include "Internationalization/StringTableRegistry.h"
#include "Internationalization/Text.h"

#include <gtest/gtest.h>

#include <string>

using ContentStringTable = ContentFixture;

// Texts reach a table of content by its object path the first time they ask, and a shutdown of
// the content forgets it again.
TEST_F(ContentStringTable, TextsLoadTheTableTheyNameOnFirstUse)
{
    const FName TableId("/Game/Text/ST_Greetings.ST_Greetings");
    ASSERT_EQ(FStringTableRegistry::Get().FindStringTable(TableId), nullptr);
    EXPECT_STREQ(*FText::FromStringTable(TableId, "Hello").ToString(), "Hello there");
    const FStringTable* Table = FStringTableRegistry::Get().FindStringTable(TableId);
    ASSERT_NE(Table, nullptr);
    EXPECT_STREQ(*Table->Namespace, "Greetings");
    EXPECT_STREQ(*FText::FromStringTable(TableId, "Missing").ToString(), MissingStringTableEntryText);

    FContentStartup::Shutdown();
    EXPECT_EQ(FStringTableRegistry::Get().FindStringTable(TableId), nullptr);
}

// A table ID may come from a save or a mod: only a string table asset under a mount point counts.
TEST_F(ContentStringTable, AnIdThatIsNoContentStringTableGivesTheMissingText)
{
    for (const char* Id : {"/Game/Text/ST_Nothing.ST_Nothing", "/Game/Maps/TestMap.TestMap", "/Game/../../etc/passwd", "../Text/ST_Greetings",
                           "/Elsewhere/ST_Greetings.ST_Greetings"})
    {
        EXPECT_STREQ(*FText::FromStringTable(FName(Id), "Hello").ToString(), MissingStringTableEntryText) << Id;
        EXPECT_STREQ(*FText::FromStringTable(FName(Id), "Hello").ToString(), MissingStringTableEntryText) << Id;
        EXPECT_EQ(FStringTableRegistry::Get().FindStringTable(FName(Id)), nullptr) << Id;
    }
}
