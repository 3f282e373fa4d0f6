/*
 * Checks MakeSavedFilePath, which joins a directory and a relative name and reports through its
 * return value whether the name was accepted. A table covers accepted and refused names; two
 * further tests cover the joining slash, an empty directory and a NUL inside the name.
 */
#include "SavedFilePath.h"

#include <gtest/gtest.h>

namespace
{
TEST(SavedFilePathTest, NamesStayUnderTheSavedDirectory)
{
    const FString Saved("/home/player/Tessaron/Saved/");
    const struct
    {
        const char* Name;
        const char* Expected; // nullptr: refused
    } Cases[] = {
        {"Notes.txt", "/home/player/Tessaron/Saved/Notes.txt"},
        {"Mods/Notes.txt", "/home/player/Tessaron/Saved/Mods/Notes.txt"},
        {"Mods//Deep/./Notes.txt", "/home/player/Tessaron/Saved/Mods/Deep/Notes.txt"},
        {"..notes", "/home/player/Tessaron/Saved/..notes"},
        {"", nullptr},
        {"/etc/passwd", nullptr},
        {"../Config/Game.ini", nullptr},
        {"Mods/../../outside.txt", nullptr},
        {"Mods/../Notes.txt", nullptr},
        {"..", nullptr},
        {"C:/Windows/win.ini", nullptr},
        {"C:notes.txt", nullptr},
        {"Mods\\Notes.txt", nullptr},
        {"..\\outside.txt", nullptr},
        {"Notes\n.txt", nullptr},
        {"Mods/", nullptr},
        {".", nullptr},
        {"./", nullptr},
    };
    for (const auto& Case : Cases)
    {
        // Seeded with a known text so that a refusal can be shown to leave the output parameter
        // alone.
        FString Path("untouched");
        const bool bAccepted = MakeSavedFilePath(Saved, Case.Name, Path);
        EXPECT_EQ(bAccepted, Case.Expected != nullptr) << Case.Name;
        if (Case.Expected)
        {
            EXPECT_TRUE(Path.Equals(Case.Expected)) << Case.Name << " -> " << *Path;
        }
        else
        {
            EXPECT_TRUE(Path.Equals("untouched")) << Case.Name;
        }
    }
}

TEST(SavedFilePathTest, SavedDirectoryWithoutTrailingSlashIsJoined)
{
    FString Path;
    ASSERT_TRUE(MakeSavedFilePath("Saved", "a/b.txt", Path));
    EXPECT_TRUE(Path.Equals("Saved/a/b.txt")) << *Path;
    EXPECT_FALSE(MakeSavedFilePath("", "a.txt", Path));
    // Saved/../Saved2/a.txt resolves to Saved2/a.txt, which still begins with "Saved", so a bare
    // prefix comparison would accept it.
    EXPECT_FALSE(MakeSavedFilePath("Saved", "../Saved2/a.txt", Path));
}

TEST(SavedFilePathTest, NulInsideTheNameIsRefused)
{
    FString Path;
    // The explicit length of 10 keeps the NUL and the eight characters after it; without it the
    // string would end after "a".
    EXPECT_FALSE(MakeSavedFilePath("/s/", FString(std::string("a\0/../../x", 10)), Path));
}
} // namespace
