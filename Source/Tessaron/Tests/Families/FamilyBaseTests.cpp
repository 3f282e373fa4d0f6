/*
 * Tests the feudal links between families on bare objects, with no world or game instance. The
 * vassal tests fill a lord's lists directly, call AddVassal or RemoveVassal and compare the lists
 * in order; the last test links overlords into a chain and then a ring for GetViceroy.
 */
#include "Families/FamilyBase.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace
{
TArray<UFamilyBase*> Resolve(const TArray<TWeakObjectPtr<UFamilyBase>>& List)
{
    TArray<UFamilyBase*> Result;
    for (const TWeakObjectPtr<UFamilyBase>& Entry : List)
    {
        // Passing true also returns families that are pending kill; otherwise they would show up
        // as null.
        Result.Add(Entry.Get(true));
    }
    return Result;
}

TArray<UFamilyBase*> Families(std::initializer_list<UFamilyBase*> List)
{
    TArray<UFamilyBase*> Result;
    for (UFamilyBase* Family : List)
    {
        Result.Add(Family);
    }
    return Result;
}
} // namespace

class FFamilyVassalTest : public ::testing::Test
{
protected:
    UFamilyBase* Lord = NewObject<UFamilyBase>();
    UFamilyBase* A = NewObject<UFamilyBase>();
    UFamilyBase* B = NewObject<UFamilyBase>();
    UFamilyBase* C = NewObject<UFamilyBase>();
};

TEST_F(FFamilyVassalTest, AddVassalAppendsOnceAndEndsTheRightToVassalize)
{
    // A is listed twice, and the list can end up empty only if AddVassal takes out both entries.
    Lord->RightToVassalize = {A, B, A};
    Lord->AddVassal(A);
    Lord->AddVassal(B);
    Lord->AddVassal(A);
    EXPECT_EQ(Resolve(Lord->Vassals), Families({A, B}));
    EXPECT_TRUE(Lord->RightToVassalize.IsEmpty());

    // Already a vassal: the right still goes.
    Lord->RightToVassalize = {C, A};
    Lord->AddVassal(A);
    EXPECT_EQ(Resolve(Lord->Vassals), Families({A, B}));
    EXPECT_EQ(Resolve(Lord->RightToVassalize), Families({C}));
}

TEST_F(FFamilyVassalTest, AddVassalRefusesItselfAndAbsentFamilies)
{
    Lord->RightToVassalize = {Lord, C};
    C->MarkPendingKill();
    Lord->AddVassal(Lord);
    Lord->AddVassal(nullptr);
    Lord->AddVassal(C);
    EXPECT_TRUE(Lord->Vassals.IsEmpty());
    // A refused call leaves the right to vassalize alone, even for the family it was refused for.
    EXPECT_EQ(Lord->RightToVassalize.Num(), 2);
}

TEST_F(FFamilyVassalTest, RemoveVassalDropsEveryEntryOfTheFamilyInOrder)
{
    Lord->Vassals = {A, B, A, C, A};
    Lord->RemoveVassal(A);
    EXPECT_EQ(Resolve(Lord->Vassals), Families({B, C}));

    Lord->RemoveVassal(A);
    Lord->RemoveVassal(nullptr);
    EXPECT_EQ(Resolve(Lord->Vassals), Families({B, C}));

    // A family being destroyed still leaves.
    B->MarkPendingKill();
    Lord->RemoveVassal(B);
    EXPECT_EQ(Resolve(Lord->Vassals), Families({C}));
}

TEST_F(FFamilyVassalTest, GetViceroyWalksUpFromTheOverlord)
{
    Lord->FeudalLevel = EFeudalLevel::Viceroy;
    // Lord is a viceroy himself but has no overlord, so the search never counts the family it
    // starts from.
    EXPECT_EQ(Lord->GetViceroy(), nullptr);

    A->Overlord = B;
    B->Overlord = C;
    C->Overlord = Lord;
    B->FeudalLevel = EFeudalLevel::Duke;
    C->FeudalLevel = EFeudalLevel::Viceroy;
    // The chain is A, B, C, Lord. C and Lord are both viceroys, and the nearer one wins.
    EXPECT_EQ(A->GetViceroy(), C);
    EXPECT_EQ(C->GetViceroy(), Lord);

    // A ring of overlords without a viceroy ends.
    C->FeudalLevel = EFeudalLevel::Count;
    // Closes the ring A, B, C, Lord, A. The walk must notice that it has come round, or it would
    // never end.
    Lord->Overlord = A;
    Lord->FeudalLevel = EFeudalLevel::Baron;
    EXPECT_EQ(A->GetViceroy(), nullptr);
}
