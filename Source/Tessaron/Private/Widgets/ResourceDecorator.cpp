#include "Widgets/ResourceDecorator.h"

#include "Locations/ResourceData.h"
#include "Widgets/MarkupText.h"

FText UResourceDecorator::CreateResourceDecoratorText(UResourceData* Resource)
{
    return FText::AsCultureInvariant(FString("<resource") + TessaronMarkup::Attribute("name", Resource ? Resource->GetName() : FString()) +
                                     FString("/>"));
}
