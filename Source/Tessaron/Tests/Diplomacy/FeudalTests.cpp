/*
 * Tests the feudal tree and what is derived from it: duke colours, changes of overlord, position
 * in a line, repair of broken links, delegation limits, titles, claims and rights to vassalize.
 * FFeudalTest links ten families from the top down and colours them last, so each test starts from
 * a known tree and alters a part of it. A link is stored at both ends, in the vassal's Overlord
 * and the lord's Vassals, and a move has to update the two together. Several tests compare whole
 * vassal lists, so the order of entries counts.
 */
#include "DiplomacyFixture.h"

#include "Misc/FatalError.h"

namespace
{
// Turns weak pointers into plain ones so that a whole list can be compared at once, order
// included. A dead entry becomes null and is not dropped, so it makes the comparison fail.
TArray<UFamilyBase*> Resolve(const TArray<TWeakObjectPtr<UFamilyBase>>& List)
{
    TArray<UFamilyBase*> Result;
    for (const TWeakObjectPtr<UFamilyBase>& Entry : List)
    {
        Result.Add(Entry.Get());
    }
    return Result;
}
} // namespace

// Ten families on four levels: viceroy V; dukes D1, D2; counts C1, C2 under D1 and C3 under D2;
// barons B1, B2 under C1, B3 under C3 and B4 under C2. Four duke colours.
class FFeudalTest : public FDiplomacyTest
{
protected:
    UFamilyBase *V, *D1, *D2, *C1, *C2, *C3, *B1, *B2, *B3, *B4;

    // Links both ends when a lord is given, so the lord must already exist; null makes the family
    // the top of its own tree. No colour is assigned, and the index stays -1 until a colour
    // function runs.
    UFamilyBase* MakeAt(const char* Name, EFeudalLevel Level, UFamilyBase* Lord)
    {
        UFamilyBase* Family = MakeHeadedFamily(Name);
        Family->FeudalLevel = Level;
        if (Lord)
        {
            Family->Overlord = Lord;
            Lord->AddVassal(Family);
        }
        return Family;
    }

    void SetUp() override
    {
        FDiplomacyTest::SetUp();
        // Four colours for two dukes: indexes 0 and 1 are used by the tree, and 2 and 3 remain
        // free for dukes added by the tests.
        GameInstance->DukeColors = {FLinearColor(1, 0, 0, 1), FLinearColor(0, 1, 0, 1), FLinearColor(0, 0, 1, 1), FLinearColor(1, 1, 0, 1)};
        GameInstance->ViceroyColor = FLinearColor(1, 1, 1, 1);
        V = MakeAt("V", EFeudalLevel::Viceroy, nullptr);
        D1 = MakeAt("D1", EFeudalLevel::Duke, V);
        D2 = MakeAt("D2", EFeudalLevel::Duke, V);
        C1 = MakeAt("C1", EFeudalLevel::Count, D1);
        C2 = MakeAt("C2", EFeudalLevel::Count, D1);
        C3 = MakeAt("C3", EFeudalLevel::Count, D2);
        B1 = MakeAt("B1", EFeudalLevel::Baron, C1);
        B2 = MakeAt("B2", EFeudalLevel::Baron, C1);
        B3 = MakeAt("B3", EFeudalLevel::Baron, C3);
        B4 = MakeAt("B4", EFeudalLevel::Baron, C2);
        // Runs once the tree is complete, because counts and barons take the colour of the duke
        // above them.
        GameInstance->DistributeDukeColors();
    }
};

TEST_F(FFeudalTest, DistributionColoursEachDuchyAndTheViceroy)
{
    EXPECT_EQ(D1->AssignedDukeColorIndex, 0);
    EXPECT_EQ(D2->AssignedDukeColorIndex, 1);
    // Everyone below D1 shares its index 0, including B4, which reaches D1 through C2.
    for (UFamilyBase* Family : {C1, C2, B1, B2, B4})
    {
        EXPECT_EQ(Family->AssignedDukeColorIndex, 0) << *Family->GetName();
    }
    EXPECT_EQ(C3->AssignedDukeColorIndex, 1);
    EXPECT_EQ(B3->AssignedDukeColor, GameInstance->DukeColors[1]);
    // Negative indexes are not positions in DukeColors. The viceroy gets -2 with its own colour,
    // and a family with no place in the tree gets -3 with black.
    EXPECT_EQ(V->AssignedDukeColorIndex, -2);
    EXPECT_EQ(V->AssignedDukeColor, GameInstance->ViceroyColor);

    UFamilyBase* Landless = MakeHeadedFamily("Landless");
    GameInstance->AssignDukeColor(Landless);
    EXPECT_EQ(Landless->AssignedDukeColorIndex, -3);
    EXPECT_EQ(Landless->AssignedDukeColor, FLinearColor(0, 0, 0, 1));
}

TEST_F(FFeudalTest, ATopDukeTakesTheLowestFreeIndex)
{
    // Indexes 0, 2 and 3 are made taken, which leaves 1 as a gap. The search has to fill it and
    // not continue after the highest index.
    D1->AssignedDukeColorIndex = 0;
    D2->AssignedDukeColorIndex = 2;
    UFamilyBase* Third = MakeAt("D3", EFeudalLevel::Duke, nullptr);
    Third->AssignedDukeColorIndex = 3;
    UFamilyBase* Newcomer = MakeAt("D4", EFeudalLevel::Duke, nullptr);
    GameInstance->AssignDukeColor(Newcomer);
    EXPECT_EQ(Newcomer->AssignedDukeColorIndex, 1);

    // The newcomer now holds 1, so all four are taken and this duke keeps its initial -1.
    UFamilyBase* Fifth = MakeAt("D5", EFeudalLevel::Duke, nullptr);
    GameInstance->AssignDukeColor(Fifth);
    EXPECT_EQ(Fifth->AssignedDukeColorIndex, -1) << "every colour is held: unchanged";
}

TEST_F(FFeudalTest, AVassalOfAnUncolouredDukeColoursTheDukeFirst)
{
    UFamilyBase* Duke = MakeAt("D3", EFeudalLevel::Duke, nullptr);
    UFamilyBase* Count = MakeAt("C4", EFeudalLevel::Count, Duke);
    ASSERT_EQ(Duke->AssignedDukeColorIndex, -1);
    // Only the count is passed in. Its duke has no colour yet, so the duke first takes 2, the
    // lowest index not held by D1 or D2, and the count then copies it.
    GameInstance->AssignDukeColor(Count);
    EXPECT_EQ(Duke->AssignedDukeColorIndex, 2);
    EXPECT_EQ(Count->AssignedDukeColorIndex, 2);
}

TEST_F(FFeudalTest, ADukeLosingItsLevelRedistributesEveryColour)
{
    // Index 0 becomes free when D1 stops being a duke. D2 moves from 1 to 0, and B3 follows
    // through C3.
    D1->SetFeudalLevel(EFeudalLevel::Count);
    EXPECT_EQ(D2->AssignedDukeColorIndex, 0) << "the remaining duke takes the lowest free index";
    EXPECT_EQ(B3->AssignedDukeColorIndex, 0);

    // Another change recolours only the family itself.
    B3->AssignedDukeColorIndex = 3;
    // The 3 planted on B3 is a marker: a full redistribution would have set it back to 0.
    C3->SetFeudalLevel(EFeudalLevel::Count);
    EXPECT_EQ(C3->AssignedDukeColorIndex, 0);
    EXPECT_EQ(B3->AssignedDukeColorIndex, 3);
}

TEST_F(FFeudalTest, OrdinaryVassalChangeMovesTheFamilyAndRecolours)
{
    // The right is granted first so that the test can see the move use it up.
    C3->AddRightToVassalize(B4);
    B4->MakeVassalOf(C3);
    EXPECT_EQ(B4->Overlord.Get(), C3);
    EXPECT_EQ(Resolve(C2->Vassals), TArray<UFamilyBase*>());
    // The moved family is appended after the vassals already there and is gone from its former
    // lord's list.
    EXPECT_EQ(Resolve(C3->Vassals), TArray<UFamilyBase*>({B3, B4}));
    EXPECT_TRUE(C3->RightToVassalize.IsEmpty());
    // C3 belongs to D2, so B4 changes from index 0 to 1 along with its duchy.
    EXPECT_EQ(B4->AssignedDukeColorIndex, 1);
    EXPECT_EQ(B4->FeudalLevel, EFeudalLevel::Baron);
}

TEST_F(FFeudalTest, ACountMadeVassalOfABaronTradesPlacesWithIt)
{
    // B1 is C1's own vassal, so a plain move would make a loop. Instead the two swap levels, B1
    // takes C1's place under D1, and C1 goes below B1.
    C1->MakeVassalOf(B1);
    EXPECT_EQ(C1->FeudalLevel, EFeudalLevel::Baron);
    EXPECT_EQ(B1->FeudalLevel, EFeudalLevel::Count);
    EXPECT_EQ(C1->Overlord.Get(), B1);
    EXPECT_EQ(B1->Overlord.Get(), D1);
    EXPECT_EQ(B2->Overlord.Get(), D1) << "the count's vassals pass to its former overlord";
    EXPECT_EQ(Resolve(B1->Vassals), TArray<UFamilyBase*>({C1}));
    EXPECT_TRUE(C1->Vassals.IsEmpty());
    // The list began as C1, C2. C1 leaves it, then B1 and B2 are appended.
    EXPECT_EQ(Resolve(D1->Vassals), TArray<UFamilyBase*>({C2, B1, B2})) << "each once";
    EXPECT_EQ(B1->AssignedDukeColorIndex, 0);
}

TEST_F(FFeudalTest, WithoutOverlordTheVassalsPassToTheFormerBaron)
{
    // Both ends of the link are cut, so C3 stands at the top with no overlord to receive its
    // vassals.
    D2->RemoveVassal(C3);
    C3->Overlord = nullptr;
    UFamilyBase* Other = MakeAt("B5", EFeudalLevel::Baron, C3);
    C3->MakeVassalOf(B3);
    EXPECT_EQ(B3->FeudalLevel, EFeudalLevel::Count);
    EXPECT_EQ(B3->Overlord.Get(), nullptr);
    EXPECT_EQ(Other->Overlord.Get(), B3);
    // B3 was in C3's list too and must be left out when that list is handed over. Other moves
    // first, and C3 is added last.
    EXPECT_EQ(Resolve(B3->Vassals), TArray<UFamilyBase*>({Other, C3})) << "never its own vassal";
    EXPECT_EQ(C3->Overlord.Get(), B3);
}

TEST_F(FFeudalTest, MakeVassalOfRefusesTheCurrentOverlordAndTheSameLevel)
{
    // Repeating the current overlord changes nothing, so B1 is neither listed twice nor moved to
    // the end.
    B1->MakeVassalOf(C1);
    EXPECT_EQ(Resolve(C1->Vassals), TArray<UFamilyBase*>({B1, B2}));
    // Null and the family itself are ignored without an error, unlike the equal level below.
    B1->MakeVassalOf(nullptr);
    B1->MakeVassalOf(B1);
    EXPECT_EQ(B1->Overlord.Get(), C1);

    // Two counts cannot be lord and vassal, and trying it is a fatal error. The catcher turns that
    // into an exception the test can expect, so it has to exist before the call.
    FScopedFatalErrorCatcher Catcher;
    EXPECT_THROW(C1->MakeVassalOf(C3), FFatalErrorException);
    // The refusal comes before the overlord is changed, so C1 still belongs to D1.
    EXPECT_EQ(C1->Overlord.Get(), D1);
}

TEST_F(FFeudalTest, FeudalRelationsAndLines)
{
    struct FCase
    {
        UFamilyBase* Self;
        UFamilyBase* Other;
        EFeudalRelation Expected;
    };
    // The relation covers the whole chain and not just one step: V is three levels above B1. C1
    // and C2 share an overlord, but neither is in the other's line.
    for (const FCase& Case : {FCase{B1, B1, EFeudalRelation::FeudalCurrent}, FCase{B1, nullptr, EFeudalRelation::NotInOtherFeudalLine},
                              FCase{B1, D1, EFeudalRelation::FeudalBelowOther}, FCase{B1, V, EFeudalRelation::FeudalBelowOther},
                              FCase{D1, B1, EFeudalRelation::FeudalAboveOther}, FCase{V, B3, EFeudalRelation::FeudalAboveOther},
                              FCase{B1, C3, EFeudalRelation::NotInOtherFeudalLine}, FCase{C1, C2, EFeudalRelation::NotInOtherFeudalLine}})
    {
        EXPECT_EQ(Case.Self->CheckFeudalRelationToOther(Case.Other), Case.Expected)
            << *Case.Self->GetName() << " / " << (Case.Other ? *Case.Other->GetName() : "null");
    }
    EXPECT_EQ(B1->GetDuke(), D1);
    EXPECT_EQ(C3->GetDuke(), D2);
    EXPECT_EQ(D1->GetDuke(), nullptr) << "never the family itself";
    EXPECT_TRUE(B1->HasOverlord());
    EXPECT_FALSE(V->HasOverlord());
    EXPECT_EQ(B1->GetOverlordHeadOfFamily(), C1->HeadOfFamily.Get());
}

TEST_F(FFeudalTest, ABrokenTreeNeitherHangsNorKeepsAVassalAboveItsLord)
{
    // A save names C1 as its own overlord's overlord: D1 -> C1 -> D1.
    D1->Overlord = C1;
    C1->Vassals.Add(D1);
    // The way up from B1 meets D1 before the loop closes, so the duke is still found.
    EXPECT_EQ(B1->GetDuke(), D1);
    EXPECT_FALSE(B3->IsBelowOtherInFeudalLine(D1));
    // Going up from B1 gives C1, D1 and C1 again, without meeting B3 or an end. A walk along that
    // path needs its own stop.
    EXPECT_FALSE(B3->IsAboveOtherInFeudalLine(B1));
    // There is no expectation here; the call only has to return in spite of the loop.
    GameInstance->AssignDukeColor(B1);

    C1->FixBrokenVassals();
    EXPECT_EQ(Resolve(C1->Vassals), TArray<UFamilyBase*>({B1, B2})) << "the overlord listed as vassal is dropped";

    V->Vassals.Add(V);
    // The viceroy is planted as a vassal of D2, which is really its own vassal. The repair must
    // remove it and keep C3.
    D2->Vassals.Add(V);
    D2->FixBrokenVassals();
    EXPECT_EQ(Resolve(D2->Vassals), TArray<UFamilyBase*>({C3})) << "a viceroy is nobody's vassal";
}

TEST_F(FFeudalTest, FeudalStatusOfADelegation)
{
    // With two steps in the table, AutonomousVassal is the lowest level and LimitedAuthority the
    // highest, so C1 stands at the minimum and D1 at the maximum.
    C1->AuthorityTaxing = {{ECrownAuthority::AutonomousVassal, 0.1f}, {ECrownAuthority::LimitedAuthority, 0.2f}};
    C1->CrownAuthority = ECrownAuthority::AutonomousVassal;
    D1->AuthorityTaxing = C1->AuthorityTaxing;
    D1->CrownAuthority = ECrownAuthority::LimitedAuthority;
    struct FCase
    {
        UFamilyBase* Sender;
        EAllowedFeudalStatus Status;
        UFamilyBase* Other;
        ECanSendToDelegation Expected;
    };
    using S = EAllowedFeudalStatus;
    using R = ECanSendToDelegation;
    // Both tax level rules are judged by the sender's authority: D1 at the maximum is refused,
    // while C1 may send to B1. The feudal link is checked before the tax level, so C1 sending to
    // C2 reports OtherIsNotOverlord even though C1 is at the minimum.
    for (const FCase& Case : {FCase{C1, S::AnyFeudalStatus, nullptr, R::CanSend}, FCase{C1, S::AllowSendingToOverlordOnly, D1, R::CanSend},
                              FCase{C1, S::AllowSendingToOverlordOnly, V, R::OtherIsNotOverlord},
                              FCase{C1, S::AllowSendingToOverlordOnlyIfNotAtMinTaxLevel, D1, R::AtMinTaxLevelAlready},
                              FCase{C1, S::AllowSendingToOverlordOnlyIfNotAtMinTaxLevel, C2, R::OtherIsNotOverlord},
                              FCase{D1, S::AllowSendingToVassalsOnly, C1, R::CanSend}, FCase{D1, S::AllowSendingToVassalsOnly, B1, R::OtherIsNotVassal},
                              FCase{D1, S::AllowSendingToVassalsOnlyThatIsNotInMaxTaxLevel, C1, R::AtMaxTaxLevelAlready},
                              FCase{C1, S::AllowSendingToVassalsOnlyThatIsNotInMaxTaxLevel, B1, R::CanSend},
                              FCase{C1, S::AllowSendingToSameOrHigherFeudalLevel, B1, R::DisallowedFeudalLevel},
                              FCase{C1, S::AllowSendingToSameOrHigherFeudalLevel, C3, R::CanSend}})
    {
        EXPECT_EQ(Case.Sender->GetFeudalStatusRefusal(Case.Status, Case.Other), Case.Expected) << static_cast<int>(Case.Status);
        // The yes or no form must agree with the detailed reason: true for CanSend and false for
        // every refusal.
        EXPECT_EQ(Case.Sender->CheckFeudalStatus(Case.Status, Case.Other), Case.Expected == R::CanSend);
    }
}

TEST_F(FFeudalTest, LowerLevelsAndTitles)
{
    struct FCase
    {
        EFeudalLevel In;
        bool Result;
        EFeudalLevel Out;
    };
    for (const FCase& Case : {FCase{EFeudalLevel::NoFeudalLevel, false, EFeudalLevel::Viceroy}, FCase{EFeudalLevel::Baron, false, EFeudalLevel::Viceroy},
                              FCase{EFeudalLevel::Count, true, EFeudalLevel::Baron}, FCase{EFeudalLevel::Duke, true, EFeudalLevel::Count},
                              FCase{EFeudalLevel::Viceroy, true, EFeudalLevel::Duke}})
    {
        // Set to Viceroy beforehand so that the cases without a lower level show the output is
        // left unchanged.
        EFeudalLevel Out = EFeudalLevel::Viceroy;
        EXPECT_EQ(UFamilyBase::GetLowerFeudalLevelOf(Out, Case.In), Case.Result);
        EXPECT_EQ(Out, Case.Out);
    }

    State->CountTitle.Text = FText::FromString("Count");
    State->FeminineCountTitle.Text = FText::FromString("Countess");
    State->DukeTitle.Text = FText::FromString("Duke");
    EXPECT_EQ(C1->GetFeudalLevelTitle().ToString(), "Count");
    C1->HeadOfFamily->Gender = ETextGender::Feminine;
    EXPECT_EQ(C1->GetFeudalLevelTitle().ToString(), "Countess");
    D1->HeadOfFamily->Gender = ETextGender::Feminine;
    EXPECT_EQ(D1->GetFeudalLevelTitle().ToString(), "Duke") << "no feminine form given";
    UFamilyBase* Landless = MakeHeadedFamily("Landless");
    EXPECT_EQ(Landless->GetFeudalLevelTitle().ToString(), "ERROR NO FEUDAL LEVEL!");
    // A family without a head gets an empty title, not the error text that a missing level gives.
    Landless->HeadOfFamily = nullptr;
    EXPECT_TRUE(Landless->GetFeudalLevelTitle().IsEmpty());
}

TEST_F(FFeudalTest, ClaimsExtendOnlyWhenLongerAndLastThroughTheirEndDate)
{
    SetToday(100);
    EXPECT_FALSE(C1->AddClaimToTitle(nullptr, 10));
    // A claim needs a duration above zero.
    EXPECT_FALSE(C1->AddClaimToTitle(C3, 0));
    EXPECT_TRUE(C1->AddClaimToTitle(C3, 40));
    // The end dates are compared: 100 + 30 is day 130, earlier than the 140 already held, so the
    // claim stays as it is.
    EXPECT_FALSE(C1->AddClaimToTitle(C3, 30));
    EXPECT_EQ(C1->ClaimToTitle[0].EndDate.DateInDays, 140);
    // Ending on the same day is not an extension; the new end date has to be strictly later.
    EXPECT_FALSE(C1->AddClaimToTitle(C3, 40));
    EXPECT_TRUE(C1->AddClaimToTitle(C3, 50));
    // The longer claim replaces the end date of the existing entry and adds no second one for the
    // same family.
    ASSERT_EQ(C1->ClaimToTitle.Num(), 1);
    EXPECT_EQ(C1->ClaimToTitle[0].EndDate.DateInDays, 150);

    SetToday(150);
    C1->DayChanged();
    EXPECT_TRUE(C1->HasClaimToTitle(C3)) << "still on its end date";
    // The claim is dropped by the DayChanged that runs on day 151, the first day after its end
    // date.
    SetToday(151);
    C1->DayChanged();
    EXPECT_FALSE(C1->HasClaimToTitle(C3));
    // The claim has already expired, so there is nothing to remove and the result is false.
    EXPECT_FALSE(C1->RemoveClaimToTitle(C3));
    C1->AddClaimToTitle(C3, 5);
    EXPECT_TRUE(C1->RemoveClaimToTitle(C3));
}

TEST_F(FFeudalTest, RightsToVassalize)
{
    EXPECT_FALSE(C1->AddRightToVassalize(C1));
    EXPECT_FALSE(C1->AddRightToVassalize(nullptr));
    // B3 is a vassal of C3, so a right can be held over a family that currently serves another
    // lord.
    EXPECT_TRUE(C1->AddRightToVassalize(B3));
    EXPECT_FALSE(C1->AddRightToVassalize(B3));
    EXPECT_TRUE(C1->RemoveRightToVassalize(B3));
    EXPECT_FALSE(C1->RemoveRightToVassalize(B3));
    C1->AddRightToVassalize(B3);
    // No call to RemoveRightToVassalize follows: adding the vassal clears the right by itself.
    C1->AddVassal(B3);
    EXPECT_TRUE(C1->RightToVassalize.IsEmpty()) << "a vassal leaves the list";
}
