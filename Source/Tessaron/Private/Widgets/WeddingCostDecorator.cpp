#include "Widgets/WeddingCostDecorator.h"

#include "Widgets/MarkupText.h"

FText UWeddingCostDecorator::CreateWeddingCostDecoratorText(FName Row, FText WeddingName)
{
    return FText::AsCultureInvariant(FString("<weddingcost") + TessaronMarkup::Attribute("id", Row.ToString()) + FString(">") +
                                     TessaronMarkup::Escape(WeddingName.ToString()) + FString("</>"));
}
