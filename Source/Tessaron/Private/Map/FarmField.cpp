/*
 * Fills a field's area with foliage instances, using one set of positions when the field is
 * enabled and another when it is not. Enable triggers a rebuild on change, and UpdateField clears
 * the weighted foliage components and hands each position to one of them. The choice, yaw and
 * scale come from the coordinates alone, so a rebuild with the same data gives the same result.
 */
#include "Map/Province.h"

#include "CityFoliageComponent.h"
#include "Math/Rotator.h"
#include "ProceduralMeshComponent.h"
#include "SplineComponent.h"

namespace
{
// The integer part, when the value has one that fits.
bool Truncate(double Value, int64& Out)
{
    // Casting a NaN or a value outside int64 is undefined, so the limits sit just inside its range
    // of about 9.22e18.
    if (!std::isfinite(Value) || Value >= 9.2e18 || Value <= -9.2e18)
    {
        return false;
    }
    Out = static_cast<int64>(Value);
    return true;
}
} // namespace

AFarmField::AFarmField()
{
    HeightOffset = 5.f;
}

void AFarmField::Enable(bool InEnable)
{
    if (InEnable == IsEnabled)
    {
        return;
    }
    IsEnabled = InEnable;
    UpdateField();
}

// For position (10, 20) and a total weight of 7, K is 130 and the pick 4, the yaw is 110, and S is
// 150, which gives a scale fraction of 0.5.
bool AFarmField::FoliagePlacement(const FVector& Position, int32 TotalWeight, int32& OutPick, float& OutYaw, float& OutScaleFraction)
{
    int64 K = 0;
    int64 S = 0;
    if (TotalWeight <= 0 || !Truncate(static_cast<double>(Position.X) * 3.0 + static_cast<double>(Position.Y) * 5.0, K) ||
        !Truncate(static_cast<double>(Position.Y) * 4.0 + static_cast<double>(Position.X) * 7.0, S))
    {
        return false;
    }
    // Remainders as C++ has them: negative for a negative K.
    OutPick = static_cast<int32>(K % TotalWeight);
    OutYaw = FRotator::NormalizeAxis(Position.X * 5.f + Position.Y * 3.f);
    OutScaleFraction = FMath::Clamp(static_cast<float>(S % 100) * 0.01f, 0.f, 1.f);
    return true;
}

void AFarmField::UpdateField()
{
    if (ProceduralMesh)
    {
        ProceduralMesh->SetVisibility(IsEnabled, true);
    }
    if (!SplineComponent)
    {
        return;
    }
    TArray<USceneComponent*> Children;
    SplineComponent->GetChildrenComponents(true, Children);
    TArray<UCityFoliageComponent*> Foliage;
    int32 Total = 0;
    for (USceneComponent* Child : Children)
    {
        auto* Component = Cast<UCityFoliageComponent>(Child);
        if (Component && Component->GetStaticMesh() && Component->Weight > 0.f)
        {
            Component->ClearInstances();
            Foliage.Add(Component);
            // The sum is cut to a whole number after each addition, so 1.5 and 1.5 give 2. The
            // running sum below must round the same way to end exactly at Total.
            Total = static_cast<int32>(static_cast<float>(Total) + Component->Weight);
        }
    }
    for (const FVector& Position : IsEnabled ? FieldPositions : ForestPositions)
    {
        int32 Pick = 0;
        float Yaw = 0.f;
        float Scale = 0.f;
        if (!FoliagePlacement(Position, Total, Pick, Yaw, Scale))
        {
            continue;
        }
        int32 Running = 0;
        for (UCityFoliageComponent* Component : Foliage)
        {
            Running = static_cast<int32>(static_cast<float>(Running) + Component->Weight);
            // With weights 2 and 3, picks 0 and 1 go to the first component and 2 to 4 to the
            // second. A negative pick goes to the first.
            if (Running > Pick)
            {
                const float Uniform = Component->MinScale + (Component->MaxScale - Component->MinScale) * Scale;
                Component->AddInstance(FTransform(FRotator(0.f, Yaw, 0.f), Position, FVector(Uniform)), true);
                break;
            }
        }
    }
}
