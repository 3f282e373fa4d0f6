/*
 * Checks the gameplay tag dictionary, matching of single tags, and queries on tag containers. The
 * tag manager is a singleton, so the fixture resets it around each test and fills it from the
 * project's ini file, keeping the reported problems. Tags are hierarchical by their dots:
 * declaring a tag also declares its parents, and a tag matches itself and its parents but not its
 * children. The exact variants drop the parent rule, and an invalid tag matches nothing.
 */
#include "ContentTestPaths.h"
#include "GameplayTagsManager.h"

#include <gtest/gtest.h>

namespace
{
class GameplayTagTest : public ::testing::Test
{
protected:
    TArray<FString> Problems;

    void SetUp() override
    {
        // Clears what earlier tests may have declared; otherwise the tag lists and their order
        // would depend on which tests ran first.
        FGameplayTagsManager::Get().Reset();
        Problems = FGameplayTagsManager::Get().AddTagsFromIniFile(ContentTest::ContentDir() + "/Config/DefaultGameplayTags.ini");
    }
    void TearDown() override { FGameplayTagsManager::Get().Reset(); }

    // Gives an invalid tag for a name that is not declared, so a typo in a test makes its matches
    // fail.
    static FGameplayTag Tag(const char* Name) { return FGameplayTag::RequestGameplayTag(FName(Name)); }
};

TEST_F(GameplayTagTest, IniDeclaresTagsAndTheirParents)
{
    // A bad entry is reported and skipped, while the entries around it still load.
    ASSERT_EQ(Problems.Num(), 2);
    EXPECT_TRUE(Problems[0].StartsWith(ContentTest::ContentDir() + "/Config/DefaultGameplayTags.ini: ")) << *Problems[0];
    EXPECT_TRUE(Problems[0].Contains("Bad Tag"));
    EXPECT_TRUE(Problems[1].Contains("has no Tag=")) << *Problems[1];

    FGameplayTagsManager& Manager = FGameplayTagsManager::Get();
    EXPECT_TRUE(Manager.IsDictionaryTag("Terrain.Forest.Dark"));
    // Present only as the parent of deeper tags; the explicit list below does not contain it.
    EXPECT_TRUE(Manager.IsDictionaryTag("Terrain.Forest"));
    EXPECT_TRUE(Manager.IsDictionaryTag("terrain"));
    EXPECT_FALSE(Manager.IsDictionaryTag("NotRead.FromOtherSections"));

    FGameplayTagContainer Explicit;
    // The flag limits the result to tags declared by themselves, so "Terrain" and "Terrain.Forest"
    // are absent.
    Manager.RequestAllGameplayTags(Explicit, true);
    EXPECT_EQ(Explicit.ToStringSimple(), FString("Terrain.Forest.Dark, Terrain.Forest.Light, Terrain.Hills, Playground.Siege"));
}

TEST_F(GameplayTagTest, UndeclaredTagIsInvalid)
{
    EXPECT_FALSE(Tag("Terrain.Swamp").IsValid());
    EXPECT_FALSE(Tag("").IsValid());
    EXPECT_TRUE(Tag("Terrain.Forest").IsValid());
}

TEST_F(GameplayTagTest, MatchesTagCountsParentsOnly)
{
    struct FCase
    {
        const char* Tag;
        const char* Other;
        bool bMatches;
        bool bExact;
    };
    // The relation is one-way: "Terrain.Forest.Dark" matches "Terrain.Forest", but not the
    // reverse, and siblings do not match.
    const FCase Cases[] = {
        {"Terrain.Forest.Dark", "Terrain.Forest.Dark", true, true},
        {"Terrain.Forest.Dark", "Terrain.Forest", true, false},
        {"Terrain.Forest.Dark", "Terrain", true, false},
        {"Terrain.Forest", "Terrain.Forest.Dark", false, false},
        {"Terrain.Forest.Dark", "Terrain.Forest.Light", false, false},
        {"Terrain.Hills", "Terrain.Forest", false, false},
        {"Terrain.Forest.Dark", "", false, false},
    };
    for (const FCase& Case : Cases)
    {
        const FGameplayTag A = Tag(Case.Tag);
        // An empty name in the table stands for a default tag, without asking the manager.
        const FGameplayTag B = *Case.Other ? Tag(Case.Other) : FGameplayTag();
        EXPECT_EQ(A.MatchesTag(B), Case.bMatches) << Case.Tag << " vs " << Case.Other;
        EXPECT_EQ(A.MatchesTagExact(B), Case.bExact) << Case.Tag << " vs " << Case.Other;
    }
    // Two invalid tags are equal in content but still do not match, so an unset tag never passes a
    // check.
    EXPECT_FALSE(FGameplayTag().MatchesTag(FGameplayTag()));
}

TEST_F(GameplayTagTest, PrefixOfAPartIsNoParent)
{
    // The text begins with "Terrain.Forest", but the next character is not a dot. A plain prefix
    // comparison would wrongly count it as a child.
    FGameplayTagsManager::Get().AddTag("Terrain.ForestEdge");
    EXPECT_FALSE(Tag("Terrain.ForestEdge").MatchesTag(Tag("Terrain.Forest")));
    // A tag that is no longer declared (kept in an old save) still knows its parents by name.
    const FGameplayTag Stale = FGameplayTag::FromNameUnchecked("Terrain.Forest.Gone");
    EXPECT_TRUE(Stale.MatchesTag(Tag("Terrain.Forest")));
    EXPECT_FALSE(FGameplayTag::FromNameUnchecked("Terrain.ForestGone").MatchesTag(Tag("Terrain.Forest")));
}

TEST_F(GameplayTagTest, ContainerQueries)
{
    FGameplayTagContainer Container;
    Container.AddTag(Tag("Terrain.Forest.Dark"));
    Container.AddTag(Tag("Terrain.Forest.Dark"));
    // Duplicates and invalid tags are not stored, so the count stays at 1 after three adds.
    Container.AddTag(FGameplayTag());
    EXPECT_EQ(Container.Num(), 1);

    EXPECT_TRUE(Container.HasTag(Tag("Terrain.Forest")));
    // Parents count although only the deepest tag was added; the exact variant sees just the
    // stored tag.
    EXPECT_TRUE(Container.HasTag(Tag("Terrain")));
    EXPECT_FALSE(Container.HasTagExact(Tag("Terrain.Forest")));
    EXPECT_TRUE(Container.HasTagExact(Tag("Terrain.Forest.Dark")));
    EXPECT_FALSE(Container.HasTag(FGameplayTag()));

    FGameplayTagContainer Query;
    Query.AddTag(Tag("Terrain.Forest"));
    Query.AddTag(Tag("Terrain.Hills"));
    EXPECT_TRUE(Container.HasAny(Query));
    EXPECT_FALSE(Container.HasAnyExact(Query));
    // Forest is covered by the stored child, but Hills is still missing.
    EXPECT_FALSE(Container.HasAll(Query));
    // An empty query asks for nothing, so HasAll holds, while HasAny has no tag it could find.
    EXPECT_TRUE(Container.HasAll(FGameplayTagContainer()));
    EXPECT_FALSE(Container.HasAny(FGameplayTagContainer()));

    Container.AddTag(Tag("Terrain.Hills"));
    EXPECT_TRUE(Container.HasAll(Query));
    // Hills is stored itself, but Forest is there only as a parent, which exact queries ignore.
    EXPECT_FALSE(Container.HasAllExact(Query));

    // Each tag is followed by its parents from near to far, and "Terrain" appears once although
    // both tags share it.
    EXPECT_EQ(Container.GetGameplayTagParents().ToStringSimple(), FString("Terrain.Forest.Dark, Terrain.Forest, Terrain, Terrain.Hills"));
    // Filter keeps the container's own tags that match the query, so the result is the child and
    // not the "Terrain.Forest" asked for.
    EXPECT_EQ(Container.Filter(FGameplayTagContainer(Tag("Terrain.Forest"))).ToStringSimple(), FString("Terrain.Forest.Dark"));
    EXPECT_TRUE(Container.FilterExact(FGameplayTagContainer(Tag("Terrain.Forest"))).IsEmpty());

    FGameplayTagContainer Reordered;
    Reordered.AddTag(Tag("Terrain.Hills"));
    Reordered.AddTag(Tag("Terrain.Forest.Dark"));
    // Equality looks at the set of tags and not at the order in which they were added.
    EXPECT_EQ(Container, Reordered);
    EXPECT_TRUE(Reordered.RemoveTag(Tag("Terrain.Hills")));
    // The result tells whether the tag was there, so a second removal gives false.
    EXPECT_FALSE(Reordered.RemoveTag(Tag("Terrain.Hills")));
    EXPECT_NE(Container, Reordered);
}

TEST_F(GameplayTagTest, ChildrenAndLeaves)
{
    FGameplayTagsManager& Manager = FGameplayTagsManager::Get();
    // Covers the whole subtree without the tag itself; the leaf variant below also drops
    // "Terrain.Forest", which has children.
    EXPECT_EQ(Manager.RequestGameplayTagChildren(Tag("Terrain")).ToStringSimple(),
              FString("Terrain.Forest, Terrain.Forest.Dark, Terrain.Forest.Light, Terrain.Hills"));
    EXPECT_EQ(Manager.RequestGameplayTagLeafChildren(Tag("Terrain")).ToStringSimple(),
              FString("Terrain.Forest.Dark, Terrain.Forest.Light, Terrain.Hills"));
    EXPECT_TRUE(Manager.RequestGameplayTagLeafChildren(Tag("Terrain.Hills")).IsEmpty());
    EXPECT_EQ(Tag("Terrain.Forest.Dark").RequestDirectParent(), Tag("Terrain.Forest"));
    EXPECT_FALSE(Tag("Terrain").RequestDirectParent().IsValid());
}

TEST_F(GameplayTagTest, MalformedNamesAreRefused)
{
    // Covers empty names, empty parts between dots, blanks and tabs, and characters such as
    // commas, quotes, brackets and equals signs.
    const char* Bad[] = {"", ".A", "A.", "A..B", "A B", "A,B", "A\"B", "A(B)", "A=B", "A\tB"};
    for (const char* Name : Bad)
    {
        FString Error;
        EXPECT_FALSE(FGameplayTagsManager::Get().AddTag(FName(Name), &Error)) << Name;
        EXPECT_FALSE(Error.IsEmpty()) << Name;
    }
}
} // namespace
