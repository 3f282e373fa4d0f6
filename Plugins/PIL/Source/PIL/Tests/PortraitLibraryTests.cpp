/*
 * Checks the tag rules of the random draw, the results for empty and unset libraries, and the
 * image lookup by key. The fixture builds its library in memory and fills it through one helper.
 * Rules that must hold for every draw are tested by repeating the draw, as a single one could pass
 * by luck.
 */
#include "PIL_PortraitPiece.h"
#include "PIL_PortraitPieceLibrary.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
class FPortraitLibraryTest : public ::testing::Test
{
protected:
    UPIL_PortraitPieceLibrary* Library = NewObject<UPIL_PortraitPieceLibrary>();

    // Gives the piece and its library entry the same tags, since the draw filters on those of the
    // entry but reports those of the piece.
    UPIL_PortraitPiece* Add(const TArray<FName>& Describes, const TArray<FName>& Refuses = {})
    {
        auto* Piece = NewObject<UPIL_PortraitPiece>(Library);
        Piece->DescriptiveTags = Describes;
        Piece->IncompatibleTags = Refuses;
        FCachedPortraitPiece Entry;
        Entry.Portrait = Piece;
        Entry.DescriptiveTags = Describes;
        Entry.IncompatibleTags = Refuses;
        Library->PortraitPieces.Add(Entry);
        return Piece;
    }
    UPIL_PortraitPiece* Draw(const TArray<FName>& Include, const TArray<FName>& Exclude, TArray<FName>& Out)
    {
        return UPIL_PortraitPieceLibrary::GetRandomPortrait(Library, Include, Exclude, Out);
    }
};
} // namespace

TEST_F(FPortraitLibraryTest, ExcludedTagsAndRefusedIncludesRuleAPieceOut)
{
    UPIL_PortraitPiece* Pale = Add({"Pale", "Beard"});
    UPIL_PortraitPiece* Dark = Add({"Dark"}, {"Crown"});
    TArray<FName> Out;
    // Each piece shows one of the excluded tags, so no candidate is left and Out must stay
    // untouched.
    EXPECT_EQ(Draw({}, {"Pale", "Dark"}, Out), nullptr);
    EXPECT_TRUE(Out.IsEmpty());
    // Neither piece shows Crown and the second refuses it, so the fallback pool holds the first
    // alone. Choosing evenly between both would pass 20 rounds about once in a million runs.
    for (int32 Round = 0; Round < 20; ++Round)
    {
        EXPECT_EQ(Draw({"Crown"}, {}, Out), Pale) << "a piece refusing an included tag is never chosen";
    }
    // Out went through all 20 draws, yet holds each tag once.
    EXPECT_EQ(Out, (TArray<FName>{"Pale", "Beard"}));
    // No piece shows the included tag: any compatible one is taken.
    TArray<FName> Any;
    UPIL_PortraitPiece* Chosen = Draw({"Freckles"}, {}, Any);
    EXPECT_TRUE(Chosen == Pale || Chosen == Dark);
    // Pieces showing every included tag are preferred.
    for (int32 Round = 0; Round < 20; ++Round)
    {
        TArray<FName> Tags;
        EXPECT_EQ(Draw({"Dark"}, {}, Tags), Dark);
    }
}

TEST_F(FPortraitLibraryTest, AnEmptyOrUnsetLibraryGivesNothing)
{
    TArray<FName> Out;
    EXPECT_EQ(Draw({}, {}, Out), nullptr);
    EXPECT_EQ(UPIL_PortraitPieceLibrary::GetRandomPortrait(nullptr, {}, {}, Out), nullptr);
    Add({"A"});
    // An entry without a portrait is skipped, so two entries give one piece.
    FCachedPortraitPiece Empty;
    Library->PortraitPieces.Add(Empty);
    EXPECT_EQ(UPIL_PortraitPieceLibrary::GetLibraryPortraitsByCategory(Library).Num(), 1);
}

TEST(PortraitPiece, AnImageIsFoundByItsKeyOrIsTheOnlyOne)
{
    auto Image = [](const char* Key) {
        FPIL_Image Result;
        Result.Key = Key;
        return Result;
    };
    auto* Single = NewObject<UPIL_PortraitPiece>();
    Single->Images = {Image("Adult")};
    auto* Several = NewObject<UPIL_PortraitPiece>();
    // The repeated key shows that the first match wins.
    Several->Images = {Image("Young"), Image("Old"), Image("Old")};
    const struct
    {
        const UPIL_PortraitPiece* Piece;
        const char* Key;
        // Points into the Images arrays, which therefore must not change once the table is built.
        const FPIL_Image* Expected;
    } Cases[] = {{Single, "Old", &Single->Images[0]},
                 {Several, "Old", &Several->Images[1]},
                 {Several, "Adult", nullptr},
                 {NewObject<UPIL_PortraitPiece>(), "Old", nullptr}};
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Case.Piece->FindImageByKey(Case.Key), Case.Expected) << Case.Key;
    }
    EXPECT_EQ(UPIL_PortraitPiece::LoadPortrait(Several), Several);
    EXPECT_EQ(UPIL_PortraitPiece::LoadPortrait(nullptr), nullptr);
}
