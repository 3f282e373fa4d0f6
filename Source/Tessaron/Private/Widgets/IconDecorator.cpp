#include "Widgets/IconDecorator.h"

#include "Widgets/MarkupText.h"

FText UIconDecorator::CreateIconDecoratorText(TSoftObjectPtr<UMaterialInterface> Icon)
{
    return FText::AsCultureInvariant(TessaronMarkup::ImageRun(Icon.ToString()));
}
