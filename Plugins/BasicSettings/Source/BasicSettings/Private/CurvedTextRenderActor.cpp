/*
 * Builds an actor whose root is the curved text, with the spline it follows attached beneath it
 * and handed to it by pointer.
 */
#include "CurvedTextRenderActor.h"

#include "CurvedTextRenderComponent.h"
#include "TextSplineComponent.h"

ACurvedTextRenderActor::ACurvedTextRenderActor()
{
    TextRender = CreateDefaultSubobject<UCurvedTextRenderComponent>(TEXT("NewTextRenderComponent"));
    SetRootComponent(TextRender);
    UTextSplineComponent* Spline = CreateDefaultSubobject<UTextSplineComponent>(TEXT("Spline"));
    TextRender->SplineComponent = Spline;
    Spline->SetupAttachment(TextRender);
}
