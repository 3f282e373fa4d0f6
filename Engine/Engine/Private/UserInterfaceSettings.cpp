/*
 * Loads its settings on the class default object only, and turns viewport size into an interface
 * scale.
 */
#include "UserInterfaceSettings.h"

#include "ObjectConfig.h"

#include <algorithm>
#include <cmath>

void UUserInterfaceSettings::PostInitProperties()
{
    Super::PostInitProperties();
    if (HasAnyFlags(RF_ClassDefaultObject))
    {
        FObjectConfig::LoadConfig(this);
    }
}

float UUserInterfaceSettings::GetDPIScaleBasedOnSize(FIntPoint Size) const
{
    const float ShortestSide = static_cast<float>(std::max(std::min(Size.X, Size.Y), 0));
    // With ApplicationScale 1, 1920 x 1080 gives 1 and 2560 x 1440 gives 1.33.
    const float Scale = ShortestSide / 1080.f * (std::isfinite(ApplicationScale) ? ApplicationScale : 1.f);
    return std::max(Scale, 0.1f);
}
