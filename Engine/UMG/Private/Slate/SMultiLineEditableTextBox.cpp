/*
 * Implements a styled multi-line text box and a drop-down list. The text box passes strings
 * through a marshaller, which fills a text layout and reads it back; Refresh loads BoundText into
 * the layout, while typed text changes the layout and is reported through OnTextChanged. Its paint
 * records the size of the text area, which wrapping and scrolling use afterwards. The combo box
 * pairs a button with a menu that it adds to the window as a popup, and picking an entry updates
 * the selection and closes the menu.
 */
#include "Slate/SMultiLineEditableTextBox.h"

#include "Slate/SBoxPanel.h"
#include "Slate/SButton.h"
#include "Slate/STextBlock.h"
#include "Slate/FontServices.h"
#include "Slate/SlateApplication.h"

SMultiLineEditableTextBox::SMultiLineEditableTextBox()
    : Layout(MakeShared<FTextLayout>()), Marshaller(FPlainTextLayoutMarshaller::Create(FTextBlockStyle::GetDefault())),
      TextStyle(FTextBlockStyle::GetDefault())
{
    SetClipping(EWidgetClipping::ClipToBounds);
    Refresh();
}

void SMultiLineEditableTextBox::SetMarshaller(TSharedPtr<ITextLayoutMarshaller> InMarshaller)
{
    // Null brings back plain text, in the style last given to SetTextStyle.
    Marshaller = InMarshaller.IsValid() ? InMarshaller.ToSharedRef()
                                        : TSharedRef<ITextLayoutMarshaller>(FPlainTextLayoutMarshaller::Create(TextStyle));
    Refresh();
}

void SMultiLineEditableTextBox::SetText(TAttribute<FText> InText)
{
    BoundText = std::move(InText);
    Refresh();
}

// Reads the text back from the layout and not from BoundText, so typed changes are included.
FText SMultiLineEditableTextBox::GetText() const
{
    FString Text;
    Marshaller->GetText(Text, *Layout);
    return FText::FromString(Text);
}

void SMultiLineEditableTextBox::SetTextStyle(const FTextBlockStyle& InStyle)
{
    TextStyle = InStyle;
    // A custom marshaller makes its own styling choices, so only the plain one is restyled.
    // TextStyle is kept either way, for the wheel step, the empty line in Refresh and a later
    // return to plain text.
    if (FPlainTextLayoutMarshaller* Plain = dynamic_cast<FPlainTextLayoutMarshaller*>(Marshaller.Get()))
    {
        Plain->SetStyle(InStyle);
        Refresh();
    }
}

void SMultiLineEditableTextBox::Refresh()
{
    Layout->ClearLines();
    Marshaller->SetText(BoundText.Get().ToString(), *Layout);
    // A marshaller may add no lines for empty text. One empty run keeps a line in the layout, so
    // that it still has a row with the font's height.
    if (Layout->GetLineCount() == 0)
    {
        TSharedRef<FString> Empty = MakeShared<FString>();
        TArray<TSharedRef<IRun>> Runs;
        Runs.Add(FSlateTextRun::Create(FRunInfo(), Empty, TextStyle));
        Layout->AddLine(FTextLayout::FNewLineData(Empty, Runs));
    }
    // Cleared once the text is loaded; otherwise RefreshIfDirty would rebuild the layout at each
    // measure and paint.
    Marshaller->ClearDirty();
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SMultiLineEditableTextBox::RefreshIfDirty() const
{
    if (Marshaller->IsDirty())
    {
        // Sizing and painting are const but must not work on a stale layout, hence the cast.
        const_cast<SMultiLineEditableTextBox*>(this)->Refresh();
    }
}

FVector2D SMultiLineEditableTextBox::GetViewSize() const
{
    return FVector2D(LastViewWidth, LastViewHeight);
}

float SMultiLineEditableTextBox::GetMaxScrollOffset() const
{
    return FMath::Max(0.f, Layout->GetSize().Y - LastViewHeight);
}

void SMultiLineEditableTextBox::ScrollTo(const FTextLocation& Location)
{
    RefreshIfDirty();
    const TArray<FTextLayout::FLineView>& Views = Layout->GetLineViews();
    const FTextLayout::FLineView* Target = nullptr;
    // Picks the first row of the line that ends at or after the offset, or the line's last row if
    // the offset lies beyond it. With rows ending at 10 and 18, offset 12 gives the second row and
    // offset 50 does too. An unknown line leaves the scroll position as it was.
    for (const FTextLayout::FLineView& View : Views)
    {
        if (View.ModelIndex == Location.LineIndex)
        {
            Target = &View;
            if (Location.Offset <= View.Range.EndIndex)
            {
                break;
            }
        }
    }
    if (!Target)
    {
        return;
    }
    // Moves the view by the least amount: up to the row's top, or down until its bottom edge
    // shows. The second case needs a view height, which comes from painting.
    if (Target->Top < ScrollOffset)
    {
        ScrollOffset = Target->Top;
    }
    else if (LastViewHeight > 0.f && Target->Top + Target->Height > ScrollOffset + LastViewHeight)
    {
        ScrollOffset = Target->Top + Target->Height - LastViewHeight;
    }
    ScrollOffset = FMath::Max(0.f, ScrollOffset);
}

FReply SMultiLineEditableTextBox::OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    const float Max = GetMaxScrollOffset();
    const float Old = ScrollOffset;
    // One wheel unit moves by three times the font's character height, and a positive delta
    // scrolls towards the top.
    ScrollOffset = FMath::Clamp(ScrollOffset - MouseEvent.GetWheelDelta() * 3.f * FSlateFontMeasure::Get().GetMaxCharacterHeightExact(TextStyle.Font),
                                0.f, Max);
    if (OnUserScrolled)
    {
        // Reports the position as a fraction from 0 at the top to 1 at the end; content that fits
        // counts as being at the end.
        OnUserScrolled(Max > 0.f ? ScrollOffset / Max : 1.f);
    }
    // When the offset didn't change, at either end or with short content, the event is left
    // unhandled so that a scrolling parent can use it.
    return ScrollOffset != Old ? FReply::Handled() : FReply::Unhandled();
}

// Adds to the end of the text, as this widget keeps no cursor. The layout is read out, cleared and
// filled again, so the marshaller sees the complete text and can style it afresh.
void SMultiLineEditableTextBox::AppendTyped(const FString& Typed)
{
    FString Text;
    Marshaller->GetText(Text, *Layout);
    Text += Typed;
    Layout->ClearLines();
    Marshaller->SetText(Text, *Layout);
    if (OnTextChanged)
    {
        OnTextChanged(FText::FromString(Text));
    }
}

FReply SMultiLineEditableTextBox::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    if (bIsReadOnly)
    {
        return FReply::Unhandled();
    }
    if (InKeyEvent.GetKey() == EKeys::Enter)
    {
        AppendTyped("\n");
        return FReply::Handled();
    }
    if (InKeyEvent.GetKey() == EKeys::BackSpace)
    {
        FString Text;
        Marshaller->GetText(Text, *Layout);
        if (!Text.IsEmpty())
        {
            // Removes a whole UTF-8 character: starting at the last byte, it steps back over
            // continuation bytes. For a one-byte character followed by a two-byte one, Cut goes
            // from 2 to 1 and the first character remains.
            int32 Cut = Text.Len() - 1;
            while (Cut > 0 && (static_cast<uint8>(Text[Cut]) & 0xC0) == 0x80)
            {
                --Cut;
            }
            Layout->ClearLines();
            Marshaller->SetText(Text.Left(Cut), *Layout);
            if (OnTextChanged)
            {
                OnTextChanged(FText::FromString(Text.Left(Cut)));
            }
        }
        return FReply::Handled();
    }
    return FReply::Unhandled();
}

FReply SMultiLineEditableTextBox::OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent)
{
    const FString& Typed = InCharacterEvent.GetCharacter();
    // Control characters are refused here, as Enter and BackSpace are handled in OnKeyDown. The
    // cast keeps bytes from 0x80 up from comparing as negative.
    if (bIsReadOnly || Typed.IsEmpty() || static_cast<uint8>(Typed[0]) < 0x20)
    {
        return FReply::Unhandled();
    }
    AppendTyped(Typed);
    return FReply::Handled();
}

FVector2D SMultiLineEditableTextBox::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
    RefreshIfDirty();
    Layout->SetScale(LayoutScaleMultiplier);
    // The wrapping width comes from the last paint, because the final width isn't known while
    // sizes are being measured.
    Layout->SetWrappingWidth(bAutoWrapText ? LastViewWidth : 0.f);
    return Layout->GetSize() + Style->Padding.GetDesiredSize();
}

int32 SMultiLineEditableTextBox::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry,
                                         const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
                                         int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
    RefreshIfDirty();
    const FMargin& Padding = Style->Padding;
    const FVector2D Size = AllottedGeometry.GetLocalSize();
    // The first match wins: read-only, then focused, then hovered, then normal.
    const FSlateBrush& Background = bIsReadOnly ? Style->BackgroundImageReadOnly
                                    : HasKeyboardFocus() ? Style->BackgroundImageFocused
                                    : IsHovered()        ? Style->BackgroundImageHovered
                                                         : Style->BackgroundImageNormal;
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId, FPaintGeometry::From(AllottedGeometry), &Background,
                               ESlateDrawEffect::None,
                               Background.TintColor.GetColor(InWidgetStyle.GetForegroundColor()) *
                                   Style->BackgroundColor.GetColor(InWidgetStyle.GetForegroundColor()) *
                                   InWidgetStyle.GetColorAndOpacityTint());
    const float BarWidth = 9.f;
    // The scroll bar's width is set aside even when no bar is drawn, so the text doesn't wrap
    // differently once the bar appears. The size can't fall below zero in a box smaller than its
    // padding.
    const FVector2D TextSize(FMath::Max(0.f, Size.X - Padding.Left - Padding.Right - BarWidth),
                             FMath::Max(0.f, Size.Y - Padding.Top - Padding.Bottom));
    // Stored before GetMaxScrollOffset is called below, as that reads the view height.
    LastViewWidth = TextSize.X;
    LastViewHeight = TextSize.Y;
    const FGeometry TextGeometry = AllottedGeometry.MakeChild(FVector2D(Padding.Left, Padding.Top), TextSize);
    FWidgetStyle TextStyleForPaint = InWidgetStyle;
    TextStyleForPaint.SetForegroundColor(TextForeground.Get().GetColor(InWidgetStyle.GetForegroundColor()));
    OutDrawElements.PushClip(MyCullingRect.IntersectionWith(TextGeometry.GetRenderBoundingRect()));
    Layout->SetScale(AllottedGeometry.GetAccumulatedLayoutScale());
    // The content may have become shorter since the last scroll, so the paint uses a capped copy
    // of the offset.
    const float Offset = FMath::Min(ScrollOffset, GetMaxScrollOffset());
    const int32 Layer = Layout->Paint(Args, TextGeometry, MyCullingRect, OutDrawElements, LayerId + 1, TextStyleForPaint,
                                      ShouldBeEnabled(bParentEnabled), Offset);
    // The text's clip must end here, since the scroll bar lies to the right of the text area and
    // would be cut off.
    OutDrawElements.PopClip();

    const float Content = Layout->GetSize().Y;
    if (bAlwaysShowScrollbars || Content > TextSize.Y)
    {
        const FScrollBarStyle& Bar = Style->ScrollBarStyle;
        const FVector2D TrackOffset(Size.X - BarWidth, 0.f);
        FSlateDrawElement::MakeBox(OutDrawElements, Layer + 1, FPaintGeometry::From(AllottedGeometry, TrackOffset, FVector2D(BarWidth, Size.Y)),
                                   &Bar.VerticalBackgroundImage, ESlateDrawEffect::None,
                                   Bar.VerticalBackgroundImage.TintColor.GetSpecifiedColor() * InWidgetStyle.GetColorAndOpacityTint());
        // The thumb's share of the track equals the visible share of the content, but at least 5
        // percent so that it doesn't vanish for long text.
        const float Fraction = Content > 0.f ? FMath::Clamp(TextSize.Y / Content, 0.05f, 1.f) : 1.f;
        const float Max = GetMaxScrollOffset();
        // Scales the position to the part of the track the thumb leaves free. With a view of 100
        // and content of 400, the fraction is 0.25 and the maximum offset 300; an offset of 150
        // gives 0.5 * 0.75 = 0.375, and the maximum offset gives 0.75, where the thumb meets the
        // end of the track.
        const float Start = Max > 0.f ? (Offset / Max) * (1.f - Fraction) : 0.f;
        FSlateDrawElement::MakeBox(OutDrawElements, Layer + 2,
                                   FPaintGeometry::From(AllottedGeometry, TrackOffset + FVector2D(0.f, Start * Size.Y),
                                                        FVector2D(BarWidth, Fraction * Size.Y)),
                                   &Bar.NormalThumbImage, ESlateDrawEffect::None,
                                   Bar.NormalThumbImage.TintColor.GetSpecifiedColor() * InWidgetStyle.GetColorAndOpacityTint());
        return Layer + 2;
    }
    return Layer;
}

SComboBox::SComboBox() : Button(MakeShared<SButton>()), Label(MakeShared<STextBlock>()), Menu(MakeShared<SBorder>())
{
    Font.Size = 10;
    Label->SetFont(Font);
    Button->SetButtonStyle(&Style->ButtonStyle);
    Button->SetContent(Label);
    Button->SetOnClicked([this] {
        SetIsOpen(!IsOpen());
        return FReply::Handled();
    });
    Menu->SetBorderImage(&Style->MenuBackground);
    ChildSlot[Button];
}

SComboBox::~SComboBox()
{
    // The open list calls back into the combo box; it goes with it.
    if (FSlateApplication::IsInitialized())
    {
        FSlateApplication::Get().GetWindow()->RemovePopup(Menu);
    }
}

void SComboBox::SetOptions(const TArray<FString>& InOptions)
{
    // The current selection and its label stay as they are, even if the new list lacks that
    // option.
    Options = InOptions;
    RebuildMenu();
}

void SComboBox::SetSelectedOption(const FString& Option, bool bByUser)
{
    // An option that isn't in the list is ignored, so fill the options before selecting one.
    // Selecting the current option again still raises the callback.
    if (!Options.ContainsByPredicate([&](const FString& O) { return O.Equals(Option); }))
    {
        return;
    }
    Selected = Option;
    Label->SetText(Option);
    if (OnSelectionChanged)
    {
        OnSelectionChanged(Option, bByUser);
    }
}

void SComboBox::SetStyle(const FComboBoxStyle* InStyle)
{
    Style = InStyle ? InStyle : &FComboBoxStyle::GetDefault();
    // Entries in the menu aren't restyled here; they take the new button style when RebuildMenu
    // next runs, which happens at each opening.
    Button->SetButtonStyle(&Style->ButtonStyle);
    Menu->SetBorderImage(&Style->MenuBackground);
}

void SComboBox::SetFont(const FSlateFontInfo& InFont)
{
    Font = InFont;
    Label->SetFont(Font);
    RebuildMenu();
}

bool SComboBox::IsOpen() const
{
    // The window's popup list is the sole record of the open state, so there's no flag here to
    // fall out of step if the popup is removed elsewhere.
    return FSlateApplication::IsInitialized() && FSlateApplication::Get().GetWindow()->HasPopup(*Menu);
}

void SComboBox::SetIsOpen(bool bOpen)
{
    // Asking for the state it's already in does nothing, so OnOpening runs just for a real
    // opening.
    if (!FSlateApplication::IsInitialized() || bOpen == IsOpen())
    {
        return;
    }
    const TSharedRef<SWindow> Window = FSlateApplication::Get().GetWindow();
    if (!bOpen)
    {
        Window->RemovePopup(Menu);
        return;
    }
    // Called before the menu is built, so the handler can still change the options and have them
    // appear in this opening.
    if (OnOpening)
    {
        OnOpening();
    }
    RebuildMenu();
    const FGeometry& Geometry = GetCachedGeometry();
    const FVector2D Below = Geometry.LocalToAbsolute(FVector2D(0.f, Geometry.GetLocalSize().Y));
    // The popup hangs from the button's lower left corner. That point is absolute, so it's divided
    // by the DPI scale to get window units: at a scale of 1.5, 300 becomes 200.
    Window->AddPopup(Menu, Below / Window->GetDPIScale());
}

// Builds a new list from Options and swaps it in as the menu's content, with one button per
// option, in order.
void SComboBox::RebuildMenu()
{
    TSharedRef<SVerticalBox> List = MakeShared<SVerticalBox>();
    for (const FString& Option : Options)
    {
        TSharedRef<STextBlock> Text = MakeShared<STextBlock>();
        Text->SetFont(Font);
        Text->SetText(Option);
        TSharedRef<SButton> Entry = MakeShared<SButton>();
        Entry->SetButtonStyle(&Style->ButtonStyle);
        Entry->SetContent(Text);
        // The option is captured by copy, since the loop's reference would dangle once Options is
        // replaced. Selection comes first and closing second, so OnSelectionChanged runs while the
        // menu is still open.
        Entry->SetOnClicked([this, Option] {
            SetSelectedOption(Option, true);
            SetIsOpen(false);
            return FReply::Handled();
        });
        List->AddSlot().AutoHeight()[Entry];
    }
    Menu->SetContent(List);
}
