/*
 * Implements the widgets that hold a single child: size box, border, scale box and button, plus
 * the slot they share. Each keeps its settings in its own fields and mirrors them to a Slate
 * widget that exists only between RebuildWidget and ReleaseSlateResources. Setters store first and
 * forward only if that widget exists; SynchronizeProperties sends the stored values again, which a
 * freshly rebuilt widget needs because RebuildWidget attaches content but sends no settings of the
 * widget itself. The child is attached through UContentSlot, which applies padding and alignment
 * to the owner's one child slot.
 */
#include "Components/ContentWidgets.h"

#include "MaterialInterface.h"
#include "PanelHelpers.h"
#include "Texture.h"

TESSARON_ALIGNED_SLOT_SETTERS(UContentSlot)

void UContentSlot::BuildSlot(const TSharedRef<SCompoundWidget>& InOwner)
{
    // SynchronizeProperties reaches the Slate widget through Owner, so this assignment has to come
    // before that call.
    Owner = InOwner;
    InOwner->GetChildSlot()[TakeSlotContent(*this)];
    SynchronizeProperties();
}

void UContentSlot::SynchronizeProperties()
{
    // Owner is weak: before a build, after a release, or once the Slate widget is gone, Pin gives
    // null and the settings just stay in the slot.
    if (TSharedPtr<SCompoundWidget> Pinned = Owner.Pin())
    {
        // A button keeps its style's padding around the slot's.
        if (SButton* Button = dynamic_cast<SButton*>(Pinned.Get()))
        {
            // The slot's padding goes to the button itself, and the child slot gets alignment
            // only. Writing Padding to the child slot as well, as the other branch does, would
            // replace the combined padding.
            Button->SetContentPadding(Padding);
            Pinned->GetChildSlot().HAlign(HorizontalAlignment).VAlign(VerticalAlignment);
        }
        else
        {
            Pinned->GetChildSlot().Padding(Padding).HAlign(HorizontalAlignment).VAlign(VerticalAlignment);
        }
        Pinned->Invalidate(EInvalidateWidgetReason::Layout);
    }
}

void UContentSlot::ReleaseSlateResources(bool bReleaseChildren)
{
    UPanelSlot::ReleaseSlateResources(bReleaseChildren);
    Owner.Reset();
}

namespace
{
// Building and dropping the one child of a content widget's layout widget.
template <typename SlotType, typename SlateType> void BuildContentSlot(UPanelSlot* InSlot, const TSharedPtr<SlateType>& Slate)
{
    // Null means the owner has not been rebuilt yet. Nothing is lost by returning, because each
    // RebuildWidget here calls this again for the content slot it finds. CastChecked demands that
    // the slot derive from SlotType, so a class returned by GetSlotClass in this group must derive
    // from UContentSlot.
    if (Slate.IsValid())
    {
        CastChecked<SlotType>(InSlot)->BuildSlot(Slate.ToSharedRef());
    }
}

template <typename SlateType> void DropContent(const TSharedPtr<SlateType>& Slate)
{
    if (Slate.IsValid())
    {
        // A null widget takes the child's place, so the child slot still holds a valid widget and
        // the reference to the old content is let go. There is one child at most, so the removed
        // slot need not be looked up.
        Slate->GetChildSlot()[SNullWidget::NullWidget()];
    }
}
} // namespace

// --- Size box ---------------------------------------------------------------------------------

#define TESSARON_SIZE_SETTER(Name)                                                                                     \
    void USizeBox::Set##Name(float In##Name)                                                                           \
    {                                                                                                                  \
        bOverride_##Name = true;                                                                                       \
        Name = In##Name;                                                                                               \
        if (MySizeBox.IsValid())                                                                                       \
        {                                                                                                              \
            MySizeBox->Set##Name(In##Name);                                                                            \
        }                                                                                                              \
    }
// Each line makes a setter that raises the matching bOverride_ flag, stores the number and
// forwards it. The flag is what marks a limit as present, so SetWidthOverride(0) asks for a width
// of zero and is not the same as having no override.
TESSARON_SIZE_SETTER(WidthOverride)
TESSARON_SIZE_SETTER(HeightOverride)
TESSARON_SIZE_SETTER(MinDesiredWidth)
TESSARON_SIZE_SETTER(MinDesiredHeight)
TESSARON_SIZE_SETTER(MaxDesiredWidth)
TESSARON_SIZE_SETTER(MaxDesiredHeight)
#undef TESSARON_SIZE_SETTER

void USizeBox::ClearWidthOverride()
{
    // Only the flag is lowered; the number stays in WidthOverride. After SetWidthOverride(200) and
    // this call the field still reads 200, but SynchronizeProperties sends nullopt.
    bOverride_WidthOverride = false;
    if (MySizeBox.IsValid())
    {
        MySizeBox->SetWidthOverride(std::nullopt);
    }
}

void USizeBox::ClearHeightOverride()
{
    bOverride_HeightOverride = false;
    if (MySizeBox.IsValid())
    {
        MySizeBox->SetHeightOverride(std::nullopt);
    }
}

void USizeBox::SetPadding(FMargin InPadding)
{
    // Padding belongs to the content slot and is not stored here, so without content the call has
    // no effect and a child added later does not receive it.
    if (UContentSlot* ContentSlot = Cast<UContentSlot>(GetContentSlot()))
    {
        ContentSlot->SetPadding(InPadding);
    }
}

void USizeBox::SynchronizeProperties()
{
    UContentWidget::SynchronizeProperties();
    if (!MySizeBox.IsValid())
    {
        return;
    }
    // Turns a flag and a number into what SBox expects: (true, 200) gives 200, (false, 200) gives
    // nullopt. Sending nullopt too, rather than skipping unset limits, clears a limit whose flag
    // was lowered since the last call.
    auto Optional = [](bool bSet, float Value) { return bSet ? std::optional<float>(Value) : std::nullopt; };
    MySizeBox->SetWidthOverride(Optional(bOverride_WidthOverride, WidthOverride));
    MySizeBox->SetHeightOverride(Optional(bOverride_HeightOverride, HeightOverride));
    MySizeBox->SetMinDesiredWidth(Optional(bOverride_MinDesiredWidth, MinDesiredWidth));
    MySizeBox->SetMinDesiredHeight(Optional(bOverride_MinDesiredHeight, MinDesiredHeight));
    MySizeBox->SetMaxDesiredWidth(Optional(bOverride_MaxDesiredWidth, MaxDesiredWidth));
    MySizeBox->SetMaxDesiredHeight(Optional(bOverride_MaxDesiredHeight, MaxDesiredHeight));
}

UClass* USizeBox::GetSlotClass() const
{
    return USizeBoxSlot::StaticClass();
}

void USizeBox::OnSlotAdded(UPanelSlot* InSlot)
{
    BuildContentSlot<UContentSlot>(InSlot, MySizeBox);
}

void USizeBox::OnSlotRemoved(UPanelSlot* InSlot)
{
    DropContent(MySizeBox);
}

TSharedRef<SWidget> USizeBox::RebuildWidget()
{
    MySizeBox = MakeShared<SBox>();
    // Content may have been added before this SBox existed, or been attached to an earlier one, so
    // it is built into the new box here.
    if (UPanelSlot* ContentSlot = GetContentSlot())
    {
        BuildContentSlot<UContentSlot>(ContentSlot, MySizeBox);
    }
    return MySizeBox.ToSharedRef();
}

void USizeBox::ReleaseSlateResources(bool bReleaseChildren)
{
    UContentWidget::ReleaseSlateResources(bReleaseChildren);
    MySizeBox.Reset();
}

// --- Border -----------------------------------------------------------------------------------

void UBorder::SetBrush(const FSlateBrush& InBrush)
{
    // SynchronizeProperties hands SBorder the address of Background, so overwriting the member in
    // place changes what is drawn. Only a repaint has to be requested. Background must therefore
    // stay at the same address while the Slate border uses it.
    Background = InBrush;
    if (MyBorder.IsValid())
    {
        MyBorder->Invalidate(EInvalidateWidgetReason::Paint);
    }
}

void UBorder::SetBrushFromTexture(UTexture2D* Texture)
{
    // Changes just the resource, keeping the brush's other settings such as tint and size;
    // SetBrush then assigns Background to itself and requests the repaint.
    Background.SetResourceObject(Texture);
    SetBrush(Background);
}

void UBorder::SetBrushFromMaterial(UMaterialInterface* Material)
{
    Background.SetResourceObject(Material);
    SetBrush(Background);
}

void UBorder::SetBrushColor(FLinearColor InBrushColor)
{
    BrushColor = InBrushColor;
    if (MyBorder.IsValid())
    {
        MyBorder->SetBorderBackgroundColor(FSlateColor(InBrushColor));
    }
}

void UBorder::SetContentColorAndOpacity(FLinearColor InContentColorAndOpacity)
{
    ContentColorAndOpacity = InContentColorAndOpacity;
    if (MyBorder.IsValid())
    {
        MyBorder->SetColorAndOpacity(InContentColorAndOpacity);
    }
}

void UBorder::SetPadding(FMargin InPadding)
{
    // Kept on the border as well as passed to the slot, because OnSlotAdded copies it to whatever
    // child comes next. The two alignment setters work the same way.
    Padding = InPadding;
    if (UContentSlot* ContentSlot = Cast<UContentSlot>(GetContentSlot()))
    {
        ContentSlot->SetPadding(InPadding);
    }
}

void UBorder::SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment)
{
    HorizontalAlignment = InHorizontalAlignment;
    if (UContentSlot* ContentSlot = Cast<UContentSlot>(GetContentSlot()))
    {
        ContentSlot->SetHorizontalAlignment(InHorizontalAlignment);
    }
}

void UBorder::SetVerticalAlignment(EVerticalAlignment InVerticalAlignment)
{
    VerticalAlignment = InVerticalAlignment;
    if (UContentSlot* ContentSlot = Cast<UContentSlot>(GetContentSlot()))
    {
        ContentSlot->SetVerticalAlignment(InVerticalAlignment);
    }
}

void UBorder::SynchronizeProperties()
{
    UContentWidget::SynchronizeProperties();
    if (MyBorder.IsValid())
    {
        // The border must have this address before SetBrush can work by changing Background in
        // place.
        MyBorder->SetBorderImage(&Background);
        MyBorder->SetBorderBackgroundColor(FSlateColor(BrushColor));
        MyBorder->SetColorAndOpacity(ContentColorAndOpacity);
    }
}

UClass* UBorder::GetSlotClass() const
{
    return UBorderSlot::StaticClass();
}

void UBorder::OnSlotAdded(UPanelSlot* InSlot)
{
    // The border's own padding and alignment are its child's.
    UContentSlot* ContentSlot = CastChecked<UContentSlot>(InSlot);
    // These values replace any the slot had. They are copied even when no Slate border exists, so
    // that a later RebuildWidget builds the slot with them; they are written before
    // BuildContentSlot because building is what sends them to Slate.
    ContentSlot->Padding = Padding;
    ContentSlot->HorizontalAlignment = HorizontalAlignment;
    ContentSlot->VerticalAlignment = VerticalAlignment;
    BuildContentSlot<UContentSlot>(InSlot, MyBorder);
}

void UBorder::OnSlotRemoved(UPanelSlot* InSlot)
{
    DropContent(MyBorder);
}

TSharedRef<SWidget> UBorder::RebuildWidget()
{
    MyBorder = MakeShared<SBorder>();
    if (UPanelSlot* ContentSlot = GetContentSlot())
    {
        BuildContentSlot<UContentSlot>(ContentSlot, MyBorder);
    }
    return MyBorder.ToSharedRef();
}

void UBorder::ReleaseSlateResources(bool bReleaseChildren)
{
    UContentWidget::ReleaseSlateResources(bReleaseChildren);
    MyBorder.Reset();
}

// --- Scale box --------------------------------------------------------------------------------

void UScaleBox::SetStretch(EStretch InStretch)
{
    // Stored whether or not the Slate widget exists, so a value set before the first build is
    // applied by SynchronizeProperties.
    Stretch = InStretch;
    if (MyScaleBox.IsValid())
    {
        MyScaleBox->SetStretch(InStretch);
    }
}

void UScaleBox::SetStretchDirection(EStretchDirection InStretchDirection)
{
    StretchDirection = InStretchDirection;
    if (MyScaleBox.IsValid())
    {
        MyScaleBox->SetStretchDirection(InStretchDirection);
    }
}

void UScaleBox::SetUserSpecifiedScale(float InUserSpecifiedScale)
{
    UserSpecifiedScale = InUserSpecifiedScale;
    if (MyScaleBox.IsValid())
    {
        MyScaleBox->SetUserSpecifiedScale(InUserSpecifiedScale);
    }
}

void UScaleBox::SynchronizeProperties()
{
    UContentWidget::SynchronizeProperties();
    if (MyScaleBox.IsValid())
    {
        // All three values are sent whatever the stretch mode is, so switching the mode later
        // finds the direction and scale already in place.
        MyScaleBox->SetStretch(Stretch);
        MyScaleBox->SetStretchDirection(StretchDirection);
        MyScaleBox->SetUserSpecifiedScale(UserSpecifiedScale);
    }
}

UClass* UScaleBox::GetSlotClass() const
{
    return UScaleBoxSlot::StaticClass();
}

void UScaleBox::OnSlotAdded(UPanelSlot* InSlot)
{
    BuildContentSlot<UContentSlot>(InSlot, MyScaleBox);
}

void UScaleBox::OnSlotRemoved(UPanelSlot* InSlot)
{
    DropContent(MyScaleBox);
}

TSharedRef<SWidget> UScaleBox::RebuildWidget()
{
    MyScaleBox = MakeShared<SScaleBox>();
    if (UPanelSlot* ContentSlot = GetContentSlot())
    {
        BuildContentSlot<UContentSlot>(ContentSlot, MyScaleBox);
    }
    return MyScaleBox.ToSharedRef();
}

void UScaleBox::ReleaseSlateResources(bool bReleaseChildren)
{
    UContentWidget::ReleaseSlateResources(bReleaseChildren);
    MyScaleBox.Reset();
}

// --- Button -----------------------------------------------------------------------------------

UButton::UButton() : WidgetStyle(FButtonStyle::GetDefault())
{
    // Set explicitly because a button must be hit-testable to receive clicks and hover.
    Visibility = ESlateVisibility::Visible;
}

void UButton::SetStyle(const FButtonStyle& InStyle)
{
    WidgetStyle = InStyle;
    if (MyButton.IsValid())
    {
        // The address of the member is passed, not that of InStyle, which may be a temporary.
        // WidgetStyle has to live as long as the Slate button uses it.
        MyButton->SetButtonStyle(&WidgetStyle);
    }
}

void UButton::SetColorAndOpacity(FLinearColor InColorAndOpacity)
{
    ColorAndOpacity = InColorAndOpacity;
    if (MyButton.IsValid())
    {
        MyButton->SetColorAndOpacity(InColorAndOpacity);
    }
}

void UButton::SetBackgroundColor(FLinearColor InBackgroundColor)
{
    BackgroundColor = InBackgroundColor;
    if (MyButton.IsValid())
    {
        MyButton->SetButtonColorAndOpacity(FSlateColor(InBackgroundColor));
    }
}

void UButton::SetClickMethod(EButtonClickMethod InClickMethod)
{
    ClickMethod = InClickMethod;
    if (MyButton.IsValid())
    {
        MyButton->SetClickMethod(InClickMethod);
    }
}

bool UButton::IsPressed() const
{
    // Reads the live Slate state; with no Slate button the answer is false.
    return MyButton.IsValid() && MyButton->IsPressed();
}

void UButton::SynchronizeProperties()
{
    UContentWidget::SynchronizeProperties();
    if (MyButton.IsValid())
    {
        MyButton->SetButtonStyle(&WidgetStyle);
        MyButton->SetColorAndOpacity(ColorAndOpacity);
        MyButton->SetButtonColorAndOpacity(FSlateColor(BackgroundColor));
        MyButton->SetClickMethod(ClickMethod);
        // Focusability has no setter here, so a changed IsFocusable reaches Slate only through
        // this call.
        MyButton->SetIsFocusable(IsFocusable);
    }
}

UClass* UButton::GetSlotClass() const
{
    return UButtonSlot::StaticClass();
}

void UButton::OnSlotAdded(UPanelSlot* InSlot)
{
    BuildContentSlot<UContentSlot>(InSlot, MyButton);
}

void UButton::OnSlotRemoved(UPanelSlot* InSlot)
{
    DropContent(MyButton);
}

TSharedRef<SWidget> UButton::RebuildWidget()
{
    MyButton = MakeShared<SButton>();
    // The handlers below are stored in the Slate button, which others can keep alive through
    // shared references after this object is destroyed. A weak pointer lets each handler check
    // first, where a captured this would dangle.
    const TWeakObjectPtr<UButton> Self(this);
    MyButton->SetOnClicked([Self] {
        if (UButton* Button = Self.Get())
        {
            Button->OnClicked.Broadcast();
        }
        // The click counts as handled even if the object is gone or nothing is bound to OnClicked,
        // so it does not pass on to widgets behind the button.
        return FReply::Handled();
    });
    MyButton->SetOnPressed([Self] {
        if (UButton* Button = Self.Get())
        {
            Button->OnPressed.Broadcast();
        }
    });
    MyButton->SetOnReleased([Self] {
        if (UButton* Button = Self.Get())
        {
            Button->OnReleased.Broadcast();
        }
    });
    MyButton->SetOnHovered([Self] {
        if (UButton* Button = Self.Get())
        {
            Button->OnHovered.Broadcast();
        }
    });
    MyButton->SetOnUnhovered([Self] {
        if (UButton* Button = Self.Get())
        {
            Button->OnUnhovered.Broadcast();
        }
    });
    if (UPanelSlot* ContentSlot = GetContentSlot())
    {
        BuildContentSlot<UContentSlot>(ContentSlot, MyButton);
    }
    return MyButton.ToSharedRef();
}

void UButton::ReleaseSlateResources(bool bReleaseChildren)
{
    // The base class releases first, while MyButton is still set. Resetting it afterwards drops
    // this object's reference and turns the setters back into plain stores.
    UContentWidget::ReleaseSlateResources(bReleaseChildren);
    MyButton.Reset();
}
