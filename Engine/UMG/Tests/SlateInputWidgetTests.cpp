/*
 * Drives scroll boxes, sliders, text boxes and multi-line text with pointer, wheel and key events
 * sent through the application, and checks the values, callbacks and layout that result; a
 * throbber is checked by what it draws. Allot puts a widget at a known pixel rectangle, so that
 * pointer positions can be worked out by hand. The multi-line tests measure the font instead and
 * state widths in characters and heights in rows. Where a change has to reach the layout, a Tick
 * comes before the check.
 */
#include "SlateTestUtils.h"

#include "Slate/SBox.h"
#include "Slate/SConstraintCanvas.h"
#include "Slate/SEditableText.h"
#include "Slate/SImage.h"
#include "Slate/SMultiLineEditableText.h"
#include "Slate/SScrollBox.h"

#include <functional>

using namespace SlateTest;

namespace
{
// The slot fixes the size at W by H whatever size the content asks for. The returned canvas is
// what gets shown.
TSharedRef<SWidget> Allot(float X, float Y, float W, float H, const TSharedRef<SWidget>& Content)
{
    TSharedRef<SConstraintCanvas> Canvas = SNew(SConstraintCanvas);
    Canvas->AddSlot().Offset(FMargin(X, Y, W, H))[Content];
    return Canvas;
}

void AddRows(SScrollBox& Box, int32 Rows)
{
    for (int32 i = 0; i < Rows; ++i)
    {
        TSharedRef<SSpacer> Row = SNew(SSpacer);
        Row->SetSize(FVector2D(50, 20));
        Box.AddSlot()[Row];
    }
}

struct FScrollCase
{
    // Becomes part of the test's name, so it must be unique and made of characters that a test
    // name allows.
    const char* Name;
    // Runs against a box of ten 20-high rows in a view 100 high, after its first frame.
    std::function<void(SScrollBox&, FSlateApplication&)> Act;
    float Offset;
};

class ScrollCases : public FSlateFixture, public ::testing::WithParamInterface<FScrollCase>
{
};

TEST_P(ScrollCases, TheOffsetShownAfterwards)
{
    TSharedRef<SScrollBox> Box = SNew(SScrollBox);
    AddRows(*Box, 10);
    Show(Allot(0, 0, 100, 100, Box));
    // The wheel goes to the widget under the pointer, so the pointer must be over the box first.
    App().ProcessMouseMove(FVector2D(10, 10));
    GetParam().Act(*Box, App());
    // Offsets past the end and requests to scroll to the end are settled against the content's
    // height in this frame.
    App().Tick(0.f);
    EXPECT_EQ(Box->GetScrollOffset(), GetParam().Offset);
    // The first row sits the offset above the top.
    EXPECT_EQ(RectOf(*Box->GetSlot(0).GetWidget()).Top, -GetParam().Offset);
}

// Ten rows are 200 high in a view of 100, so the greatest offset is 100. One wheel step is 48, and
// five would be 240, which stops at 100. Five more rows raise the limit to 200, and one step back
// from there is 152.
INSTANTIATE_TEST_SUITE_P(
    Slate, ScrollCases,
    ::testing::Values(
        FScrollCase{"WheelDownScrollsOneStep", [](SScrollBox&, FSlateApplication& A) { EXPECT_TRUE(A.ProcessMouseWheel(-1.f)); }, 48.f},
        FScrollCase{"WheelStopsAtTheEnd", [](SScrollBox&, FSlateApplication& A) { A.ProcessMouseWheel(-5.f); }, 100.f},
        FScrollCase{"WheelUpAtTheTopIsNotTaken", [](SScrollBox&, FSlateApplication& A) { EXPECT_FALSE(A.ProcessMouseWheel(1.f)); },
                    0.f},
        FScrollCase{"AnOffsetPastTheEndShowsTheEnd", [](SScrollBox& B, FSlateApplication&) { B.SetScrollOffset(500.f); }, 100.f},
        FScrollCase{"TheEndIsKeptWhileRowsArrive",
                    [](SScrollBox& B, FSlateApplication& A) {
                        B.ScrollToEnd();
                        // Settles at 100 before the rows are added, so reaching 200 afterwards
                        // shows that the box follows its end as it grows.
                        A.Tick(0.f);
                        AddRows(B, 5);
                    },
                    200.f},
        FScrollCase{"WheelFromTheEndScrollsBackFromThere",
                    [](SScrollBox& B, FSlateApplication& A) {
                        B.ScrollToEnd();
                        // No frame runs between the request and the new rows, so the end must be
                        // worked out in the next Tick from all fifteen rows.
                        AddRows(B, 5);
                        A.Tick(0.f);
                        EXPECT_TRUE(A.ProcessMouseWheel(1.f));
                    },
                    152.f}),
    [](const ::testing::TestParamInfo<FScrollCase>& Info) { return std::string(Info.param.Name); });

class SlateInputWidgets : public FSlateFixture
{
};

TEST_F(SlateInputWidgets, ASliderFollowsThePressedPointerInSteps)
{
    TSharedRef<SSlider> Slider = SNew(SSlider);
    TArray<float> Changes;
    Slider->SetOnValueChanged([&](float Value) { Changes.Add(Value); });
    Slider->SetStepSize(0.25f);
    Show(Allot(100, 0, 200, 20, Slider));
    // The slider spans x 100 to 300, so 150 is a quarter of the way, (150 - 100) / 200 = 0.25. At
    // 155 the share is 0.275, which snaps back to 0.25.
    App().ProcessMouseMove(FVector2D(150, 10));
    App().ProcessMouseButtonDown(EKeys::LeftMouseButton);
    EXPECT_EQ(Slider->GetValue(), 0.25f);
    // Within the same step: no change reported.
    App().ProcessMouseMove(FVector2D(155, 10));
    // Captured: past the end is the end.
    App().ProcessMouseMove(FVector2D(900, 10));
    App().ProcessMouseButtonUp(EKeys::LeftMouseButton);
    // The release has ended the drag, so moving to the left end must not pull the value down to 0.
    App().ProcessMouseMove(FVector2D(100, 10));
    EXPECT_EQ(Slider->GetValue(), 1.f);
    EXPECT_EQ(Changes, (TArray<float>{0.25f, 1.f}));

    Slider->SetEnabled(false);
    // The pointer is still at the left end, where an enabled slider would jump to 0.
    App().ProcessMouseButtonDown(EKeys::LeftMouseButton);
    App().ProcessMouseButtonUp(EKeys::LeftMouseButton);
    EXPECT_EQ(Slider->GetValue(), 1.f);
}

TEST_F(SlateInputWidgets, ASearchBoxKeepsItsFocusOnEnterAndEscapeClearsIt)
{
    TSharedRef<SSearchBox> Search = SNew(SSearchBox);
    TArray<std::pair<FString, ETextCommit>> Commits;
    Search->SetOnTextCommitted([&](const FText& Text, ETextCommit How) { Commits.Add({Text.ToString(), How}); });
    Show(Allot(0, 0, 200, 30, Search));
    // The focus belongs to the text inside the search box, not to the search box itself.
    App().SetKeyboardFocus(Search->GetEditableText());
    App().ProcessKeyChar("o");
    App().ProcessKeyChar("x");
    App().ProcessKeyDown(EKeys::Enter);
    // Enter commits without giving up the focus, so Escape below still reaches the same text.
    EXPECT_EQ(App().GetKeyboardFocusedWidget().Get(), Search->GetEditableText().Get());
    App().ProcessKeyDown(EKeys::Escape);
    EXPECT_TRUE(Search->GetText().IsEmpty());
    ASSERT_EQ(Commits.Num(), 2);
    EXPECT_EQ(Commits[0].first, FString("ox"));
    EXPECT_EQ(Commits[0].second, ETextCommit::OnEnter);
    EXPECT_TRUE(Commits[1].first.IsEmpty());
    EXPECT_EQ(Commits[1].second, ETextCommit::OnCleared);
}

TEST_F(SlateInputWidgets, AFocusedTextBoxTakesNoKeysWhileDisabled)
{
    TSharedRef<SEditableTextBox> Box = SNew(SEditableTextBox);
    Show(Allot(0, 0, 200, 30, Box));
    TArray<FKey> Unhandled;
    App().SetUnhandledKeyHandler([&](const FKey& Key, EInputEvent Event) { Unhandled.Add(Key); });
    App().SetKeyboardFocus(Box->GetEditableText());
    App().ProcessKeyChar("a");
    // The outer box is disabled while the text inside it holds the focus. The focus is kept, so
    // BackSpace works again after enabling without being set anew.
    Box->SetEnabled(false);
    App().ProcessKeyChar("b");
    EXPECT_FALSE(App().ProcessKeyDown(EKeys::BackSpace));
    EXPECT_EQ(Box->GetText().ToString(), FString("a"));
    // The refused BackSpace reaches the handler for unhandled keys, while the typed "b" is dropped
    // without being reported there.
    EXPECT_EQ(Unhandled, (TArray<FKey>{EKeys::BackSpace}));
    Box->SetEnabled(true);
    App().ProcessKeyDown(EKeys::BackSpace);
    EXPECT_TRUE(Box->GetText().IsEmpty());
}

TEST_F(SlateInputWidgets, AThrobberShowsItsPiecesSideBySide)
{
    FSlateBrush Piece = FSlateBrush::Solid(FLinearColor(1, 1, 1, 1));
    Piece.ImageSize = FVector2D(8, 10);
    struct FCase
    {
        int32 Asked;
        int32 Pieces;
    };
    // The number of pieces is clamped to 1 through 25: asking for 0 gives 1, and asking for 40
    // gives 25.
    for (const FCase Case : {FCase{3, 3}, FCase{0, 1}, FCase{40, 25}})
    {
        TSharedRef<SThrobber> Throbber = SNew(SThrobber);
        Throbber->SetPieceImage(&Piece);
        Throbber->SetNumPieces(Case.Asked);
        Show(Allot(0, 0, 400, 40, Throbber), true);
        EXPECT_EQ(Throbber->GetNumPieces(), Case.Pieces);
        EXPECT_EQ(Throbber->GetDesiredSize(), FVector2D(8.f * Case.Pieces, 10));
        int32 Boxes = 0;
        for (const FSlateDrawElement& Element : App().GetDrawElements().GetElements())
        {
            // Each piece is drawn as one box element, so the count holds as long as nothing else
            // in the window draws a box.
            Boxes += Element.Type == ESlateDrawElementType::Box ? 1 : 0;
        }
        EXPECT_EQ(Boxes, Case.Pieces) << Case.Asked;
    }
}
} // namespace

TEST_F(SlateInputWidgets, AMultiLineTextEditsAtItsCursorAndReportsEveryMove)
{
    TSharedRef<SMultiLineEditableText> Text = SNew(SMultiLineEditableText);
    TArray<FString> Moves;
    Text->SetOnCursorMoved([&](const FTextLocation& At) { Moves.Add(FString::Printf("%d:%d", At.LineIndex, At.Offset)); });
    Text->SetText(FText::FromString("ab\ncd"));
    Show(Allot(0, 0, 200, 60, Text));
    App().SetKeyboardFocus(Text);
    Text->GoTo(FTextLocation(1, 1));
    App().ProcessKeyChar("x");
    EXPECT_EQ(Text->GetText().ToString(), FString("ab\ncxd"));
    App().ProcessKeyDown(EKeys::Enter);
    EXPECT_EQ(Text->GetText().ToString(), FString("ab\ncx\nd"));
    // Up keeps the offset as far as the line reaches; Left at a line's start goes to the end
    // of the line before.
    App().ProcessKeyDown(EKeys::Up);
    App().ProcessKeyDown(EKeys::Home);
    App().ProcessKeyDown(EKeys::Left);
    App().ProcessKeyDown(EKeys::BackSpace);
    EXPECT_EQ(Text->GetText().ToString(), FString("a\ncx\nd"));
    EXPECT_EQ(Moves, (TArray<FString>{"1:1", "1:2", "2:0", "1:0", "0:2", "0:1"}));

    // A new text keeps the cursor, within the text; GoTo clamps to the text too.
    Text->GoTo(FTextLocation(2, 1));
    Text->SetText(FText::FromString("one\ntwo"));
    EXPECT_EQ(Text->GetCursorLocation(), FTextLocation(1, 1));
    Text->GoTo(FTextLocation(9, 9));
    EXPECT_EQ(Text->GetCursorLocation(), FTextLocation(1, 3));

    // Read-only: the cursor moves, the text stays.
    Text->SetIsReadOnly(true);
    App().ProcessKeyDown(EKeys::Home);
    App().ProcessKeyChar("z");
    // The cursor is before "two", where Delete would remove the "t" if the text could be edited.
    App().ProcessKeyDown(EKeys::Delete);
    EXPECT_EQ(Text->GetText().ToString(), FString("one\ntwo"));
    EXPECT_EQ(Text->GetCursorLocation(), FTextLocation(1, 0));
}

namespace
{
// Each row as "line:begin-end" of its line's bytes.
FString RowsOf(FTextLayout& Layout)
{
    FString Rows;
    for (const FTextLayout::FLineView& View : Layout.GetLineViews())
    {
        // Ranges exclude their end, so "0:0-8 0:8-13" is one line of 13 bytes shown as two rows.
        Rows += FString::Printf("%s%d:%d-%d", Rows.IsEmpty() ? "" : " ", View.ModelIndex, View.Range.BeginIndex, View.Range.EndIndex);
    }
    return Rows;
}

// The wrap cases count in characters and are written for a font whose characters are as wide as
// "x".
float CharWidth(const SMultiLineEditableText& Text)
{
    return FSlateFontMeasure::Get().MeasureRange("x", 0, 1, Text.GetTextStyle().Font);
}

struct FWrapCase
{
    const char* Text;
    // Zero: no wrapping.
    float WrapChars;
    const char* Rows;
};
} // namespace

TEST_F(SlateInputWidgets, AMultiLineTextWrapsItsLinesAtSpacesOrInsideAWordTooLong)
{
    const FWrapCase Cases[] = {
        {"one two three", 0.f, "0:0-13"},
        {"one two three", 9.f, "0:0-8 0:8-13"},
        {"one two\nthree four", 6.f, "0:0-4 0:4-7 1:0-6 1:6-10"},
        {"abcdefghij", 4.f, "0:0-4 0:4-8 0:8-10"},
        {"", 5.f, "0:0-0"},
    };
    // A space at a break stays on the row it ends, so the rows cover every byte: at 9 characters
    // "one two " takes bytes 0 to 8 and "three" 8 to 13. A word longer than the width is cut at
    // the width, and an empty text still has one row.
    for (const FWrapCase& Case : Cases)
    {
        TSharedRef<SMultiLineEditableText> Text = SNew(SMultiLineEditableText);
        Text->SetText(FText::FromString(Case.Text));
        Text->SetWrapTextAt(Case.WrapChars * CharWidth(*Text));
        EXPECT_EQ(RowsOf(Text->GetTextLayout()), FString(Case.Rows)) << Case.Text << " at " << Case.WrapChars;
    }

    // Wrapped at the width it is painted with: the cursor's room at the end stays free.
    TSharedRef<SMultiLineEditableText> Auto = SNew(SMultiLineEditableText);
    Auto->SetText(FText::FromString("one two three"));
    Auto->SetAutoWrapText(true);
    // The 2 added to the nine characters is the room for the cursor, so the rows must match the
    // fixed nine-character case above.
    Show(Allot(0, 0, 9.f * CharWidth(*Auto) + 2.f, 200, Auto));
    App().Tick(0.f);
    EXPECT_EQ(RowsOf(Auto->GetTextLayout()), FString("0:0-8 0:8-13"));
}

TEST_F(SlateInputWidgets, AMultiLineTextScrollsJustFarEnoughToShowTheCursorsRow)
{
    TSharedRef<SMultiLineEditableText> Text = SNew(SMultiLineEditableText);
    Text->SetText(FText::FromString("0\n1\n2\n3\n4\n5\n6\n7\n8\n9"));
    const float Row = FSlateFontMeasure::Get().GetMaxCharacterHeightExact(Text->GetTextStyle().Font);
    // With a height of zero every expected offset would be 0 and the comparisons below would prove
    // nothing.
    ASSERT_GT(Row, 0.f);
    Show(Allot(0, 0, 100, 3.f * Row, Text));
    App().SetKeyboardFocus(Text);

    // (where the cursor goes, the offset afterwards in rows)
    const std::pair<FTextLocation, float> Steps[] = {
        {FTextLocation(2, 0), 0.f}, {FTextLocation(5, 0), 3.f}, {FTextLocation(4, 0), 3.f},
        {FTextLocation(9, 1), 7.f}, {FTextLocation(1, 0), 1.f}, {FTextLocation(0, 0), 0.f},
    };
    // The view holds three rows. Going down to row 5 puts it at the bottom, 5 - 2 = 3; row 4 is
    // then already in view, so nothing moves. Going up to row 1 puts it at the top, giving 1.
    for (const auto& [To, Rows] : Steps)
    {
        Text->GoTo(To);
        EXPECT_FLOAT_EQ(Text->GetScrollOffset(), Rows * Row) << To.LineIndex;
    }

    // New lines typed at the bottom keep the cursor in view; a press picks the row under it,
    // scrolled rows included.
    Text->GoTo(FTextLocation(9, 1));
    // The new line is row 10, and showing it at the bottom gives 10 - 2 = 8.
    App().ProcessKeyDown(EKeys::Enter);
    App().ProcessKeyChar("x");
    EXPECT_FLOAT_EQ(Text->GetScrollOffset(), 8.f * Row);
    App().Tick(0.f);
    // Half a row below the top at an offset of 8 rows is row 8, and x = 1 is close enough to the
    // start to pick offset 0.
    App().ProcessMouseMove(FVector2D(1.f, 0.5f * Row));
    App().ProcessMouseButtonDown(EKeys::LeftMouseButton);
    App().ProcessMouseButtonUp(EKeys::LeftMouseButton);
    EXPECT_EQ(Text->GetCursorLocation(), FTextLocation(8, 0));

    // The rows of a wrapped line count on their own.
    Text->SetText(FText::FromString("aaaa bbbb cccc dddd"));
    EXPECT_FLOAT_EQ(Text->GetScrollOffset(), 0.f);
    Text->SetWrapTextAt(5.f * CharWidth(*Text));
    App().Tick(0.f);
    // Five characters per row make four rows of the one line. Byte 16 is in the last of them, row
    // 3, so the offset is 3 - 2 = 1.
    Text->GoTo(FTextLocation(0, 16));
    EXPECT_FLOAT_EQ(Text->GetScrollOffset(), 1.f * Row);
}
