#include "Widgets/FamilyCrestDecorator.h"

#include "Families/FamilyBase.h"
#include "Widgets/MarkupText.h"

FText UFamilyCrestDecorator::CreateFamilyCrestDecoratorText(const UFamilyBase* InFamily, bool InShowText)
{
    if (!IsValid(InFamily))
    {
        return FText::AsCultureInvariant("NULL FAMILY!");
    }
    return FText::AsCultureInvariant(FString("<familycrest") + TessaronMarkup::Attribute("object", InFamily->GetName()) +
                                     TessaronMarkup::Attribute("text", InShowText ? FString("1") : FString("0")) + FString("/>"));
}
