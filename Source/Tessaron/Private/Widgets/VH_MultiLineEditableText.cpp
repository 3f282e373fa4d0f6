/*
 * A multi-line text box that notes the cursor location whenever its Slate widget reports a move,
 * and goes to the noted location after replacing the text.
 */
#include "Widgets/VH_MultiLineEditableText.h"

bool UVH_MultiLineEditableText::DoesStringHaveEnter(const FString& InString)
{
    return InString.Contains("\n");
}

void UVH_MultiLineEditableText::SetTextAndKeepCursorLocation(FText InText)
{
    SetText(InText);
    GoTo(LastCursorLocation);
}

TSharedRef<SWidget> UVH_MultiLineEditableText::RebuildWidget()
{
    TSharedRef<SWidget> Built = UMultiLineEditableText::RebuildWidget();
    // Captures weakly because the Slate widget can outlive this object.
    MyMultiLineEditableText->SetOnCursorMoved([Self = TWeakObjectPtr<UVH_MultiLineEditableText>(this)](const FTextLocation& Location) {
        if (UVH_MultiLineEditableText* Owner = Self.Get())
        {
            Owner->LastCursorLocation = Location;
        }
    });
    return Built;
}
