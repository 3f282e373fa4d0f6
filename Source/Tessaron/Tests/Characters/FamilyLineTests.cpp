/*
 * Builds small trees of feudal families and checks the walks over their overlord and vassal links.
 * Families are joined by hand in both directions, because the walks climb through Overlord and
 * descend through Vassals. One tree is well formed; the other closes into a ring, where a walk has
 * to stop by itself.
 */
#include "Families/FamilyBase.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
class FFamilyLineTest : public ::testing::Test
{
protected:
    UFamilyBase* Make(EFeudalLevel Level, UFamilyBase* Overlord = nullptr)
    {
        auto* Family = NewObject<UFamilyBase>();
        Family->FeudalLevel = Level;
        if (Overlord)
        {
            Family->Overlord = Overlord;
            Overlord->Vassals.Add(Family);
        }
        return Family;
    }
};
} // namespace

TEST_F(FFamilyLineTest, TheLineRunsUpToTheViceroyAndDownThroughEveryVassal)
{
    UFamilyBase* Viceroy = Make(EFeudalLevel::Viceroy);
    UFamilyBase* Duke = Make(EFeudalLevel::Duke, Viceroy);
    UFamilyBase* Count = Make(EFeudalLevel::Count, Duke);
    UFamilyBase* Baron = Make(EFeudalLevel::Baron, Count);
    UFamilyBase* Knight = Make(EFeudalLevel::NoFeudalLevel, Baron);
    UFamilyBase* OtherCount = Make(EFeudalLevel::Count, Duke);
    TArray<UFamilyBase*> Line;
    ASSERT_TRUE(Baron->GetFeudalLine(Line));
    // Overlords come first, nearest first and without the viceroy, then the vassals; the baron
    // himself is left out.
    EXPECT_EQ(Line, (TArray<UFamilyBase*>{Count, Duke, Knight}));
    ASSERT_TRUE(Baron->GetDuchy(Line));
    // Level by level below the duke: both counts precede the baron, who is part of this result.
    EXPECT_EQ(Line, (TArray<UFamilyBase*>{Count, OtherCount, Baron, Knight}));
    ASSERT_TRUE(Duke->GetDuchy(Line));
    EXPECT_FALSE(Line.Contains(Duke));
    EXPECT_FALSE(Viceroy->GetDuchy(Line));
    EXPECT_EQ(Baron->GetViceroy(), Viceroy);
    ASSERT_TRUE(Duke->GetFeudalLine(Line));
    EXPECT_EQ(Line.Num(), 4) << "no overlord below the viceroy, only the families under the duke";
    UFamilyBase* Alone = Make(EFeudalLevel::Baron);
    EXPECT_FALSE(Alone->GetFeudalLine(Line));
    // Line held four families from the duke's call, so a failed walk must also empty it.
    EXPECT_TRUE(Line.IsEmpty());
}

TEST_F(FFamilyLineTest, ACycleFromASaveEndsEveryWalk)
{
    UFamilyBase* A = Make(EFeudalLevel::Count);
    UFamilyBase* B = Make(EFeudalLevel::Baron, A);
    UFamilyBase* C = Make(EFeudalLevel::Baron, B);
    // Closes the ring: B is under A, A under C and C under B.
    A->Overlord = C;
    C->Vassals.Add(A);
    TArray<UFamilyBase*> Line;
    EXPECT_TRUE(B->GetFeudalLine(Line));
    EXPECT_EQ(Line.Num(), 2) << "each family once";
    EXPECT_FALSE(B->GetDuchy(Line)) << "no duke in the ring";
    EXPECT_EQ(B->GetViceroy(), nullptr);
}
