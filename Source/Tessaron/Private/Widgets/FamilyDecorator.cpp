#include "Widgets/FamilyDecorator.h"

#include "Families/FamilyBase.h"
#include "Widgets/MarkupText.h"

FText UFamilyDecorator::CreateFamilyDecoratorText(const UFamilyBase* InFamily)
{
    if (!IsValid(InFamily))
    {
        return FText::AsCultureInvariant("NULL FAMILY!");
    }
    return FText::AsCultureInvariant(FString("<family") + TessaronMarkup::Attribute("object", InFamily->GetName()) + FString(">") +
                                     TessaronMarkup::Escape(InFamily->Surname.ToString()) + FString("</>"));
}
