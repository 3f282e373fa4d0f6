#include "PrimitiveComponent.h"

#include "Actor.h"
#include "MaterialInterface.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/MessageQuote.h"
#include "ShapeComponent.h"

#include <iterator>

DEFINE_LOG_CATEGORY_STATIC(LogPrimitiveComponent, Log, All);

FBoxSphereBounds::FBoxSphereBounds(const FBox& Box)
{
    Origin = Box.GetCenter();
    BoxExtent = Box.GetExtent();
    SphereRadius = BoxExtent.Size();
}

FBoxSphereBounds FBoxSphereBounds::FromLocalBox(const FBox& LocalBox, const FTransform& LocalToWorld)
{
    FBox World(ForceInit);
    for (int32 Corner = 0; Corner < 8; ++Corner)
    {
        const FVector Local((Corner & 1) ? LocalBox.Max.X : LocalBox.Min.X, (Corner & 2) ? LocalBox.Max.Y : LocalBox.Min.Y,
                            (Corner & 4) ? LocalBox.Max.Z : LocalBox.Min.Z);
        World += LocalToWorld.TransformPosition(Local);
    }
    return FBoxSphereBounds(World);
}

UPrimitiveComponent::UPrimitiveComponent()
{
    SetCollisionResponseToAllChannels(ECR_Block);
}

namespace
{
struct FProfile
{
    const char* Name;
    ECollisionEnabled::Type Enabled;
    ECollisionResponse Response;
    ECollisionChannel ObjectType;
};
constexpr FProfile Profiles[] = {
    {"NoCollision", ECollisionEnabled::NoCollision, ECR_Ignore, ECC_WorldStatic},
    {"BlockAll", ECollisionEnabled::QueryAndPhysics, ECR_Block, ECC_WorldStatic},
    {"BlockAllDynamic", ECollisionEnabled::QueryAndPhysics, ECR_Block, ECC_WorldDynamic},
    {"OverlapAll", ECollisionEnabled::QueryOnly, ECR_Overlap, ECC_WorldStatic},
    {"OverlapAllDynamic", ECollisionEnabled::QueryOnly, ECR_Overlap, ECC_WorldDynamic},
    {"IgnoreOnlyPawn", ECollisionEnabled::QueryOnly, ECR_Block, ECC_WorldDynamic},
    {"UI", ECollisionEnabled::QueryOnly, ECR_Overlap, ECC_WorldDynamic},
};

// One "+Profiles=(Name=...,CollisionEnabled=...,ObjectTypeName=...,DefaultResponse=...)" value of
// the project's engine config; a profile whose name or values the engine does not know is skipped.
bool ParseProjectProfile(const FString& Value, FString& OutName, ECollisionEnabled::Type& OutEnabled,
                         ECollisionResponse& OutResponse, ECollisionChannel& OutObjectType)
{
    static const TCHAR* const EnabledNames[] = {TEXT("NoCollision"), TEXT("QueryOnly"), TEXT("PhysicsOnly"), TEXT("QueryAndPhysics")};
    static const TCHAR* const ResponseNames[] = {TEXT("Ignore"), TEXT("Overlap"), TEXT("Block")};
    static const TCHAR* const ChannelNames[] = {TEXT("WorldStatic"), TEXT("WorldDynamic"), TEXT("Pawn"), TEXT("Visibility"),
                                                TEXT("Camera"), TEXT("PhysicsBody"), TEXT("Vehicle"), TEXT("Destructible")};
    FString Body = Value.TrimStartAndEnd();
    if (!Body.StartsWith(TEXT("(")) || !Body.EndsWith(TEXT(")")))
    {
        return false;
    }
    Body = Body.Mid(1, Body.Len() - 2);
    OutName.Empty();
    OutEnabled = ECollisionEnabled::QueryAndPhysics;
    OutResponse = ECR_Block;
    OutObjectType = ECC_WorldStatic;
    TArray<FString> Fields;
    Body.ParseIntoArray(Fields, TEXT(","), true);
    for (const FString& Field : Fields)
    {
        FString Key, Text;
        if (!Field.Split(TEXT("="), &Key, &Text))
        {
            return false;
        }
        Key = Key.TrimStartAndEnd();
        Text = Text.TrimStartAndEnd().TrimQuotes();
        auto IndexIn = [&Text](const auto& Names) -> int32 {
            for (int32 i = 0; i < int32(std::size(Names)); ++i)
            {
                if (Text == Names[i])
                {
                    return i;
                }
            }
            return INDEX_NONE;
        };
        int32 Index = 0;
        if (Key == TEXT("Name"))
        {
            OutName = Text;
        }
        else if (Key == TEXT("CollisionEnabled") && (Index = IndexIn(EnabledNames)) != INDEX_NONE)
        {
            OutEnabled = ECollisionEnabled::Type(Index);
        }
        else if (Key == TEXT("DefaultResponse") && (Index = IndexIn(ResponseNames)) != INDEX_NONE)
        {
            OutResponse = ECollisionResponse(Index);
        }
        else if (Key == TEXT("ObjectTypeName") && (Index = IndexIn(ChannelNames)) != INDEX_NONE)
        {
            OutObjectType = ECollisionChannel(Index);
        }
        else
        {
            return false;
        }
    }
    return !OutName.IsEmpty();
}
} // namespace

bool UPrimitiveComponent::ApplyProjectCollisionProfile(FName InCollisionProfileName)
{
    if (!GConfig)
    {
        return false;
    }
    TArray<FString> Values;
    GConfig->GetArray(TEXT("/Script/Engine.CollisionProfile"), TEXT("Profiles"), Values, GEngineIni);
    for (const FString& Value : Values)
    {
        FString Name;
        ECollisionEnabled::Type Enabled;
        ECollisionResponse Response;
        ECollisionChannel Type;
        if (ParseProjectProfile(Value, Name, Enabled, Response, Type) && InCollisionProfileName == FName(*Name))
        {
            CollisionEnabled = Enabled;
            ObjectType = Type;
            SetCollisionResponseToAllChannels(Response);
            CollisionProfileName = InCollisionProfileName;
            return true;
        }
    }
    return false;
}

void UPrimitiveComponent::SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps)
{
    CollisionProfileName = InCollisionProfileName;
    if (InCollisionProfileName == FName(TEXT("Custom")))
    {
        return;
    }
    for (const FProfile& Profile : Profiles)
    {
        if (InCollisionProfileName == FName(Profile.Name))
        {
            CollisionEnabled = Profile.Enabled;
            ObjectType = Profile.ObjectType;
            SetCollisionResponseToAllChannels(Profile.Response);
            if (InCollisionProfileName == FName(TEXT("IgnoreOnlyPawn")))
            {
                Responses[ECC_Pawn] = ECR_Ignore;
            }
            CollisionProfileName = InCollisionProfileName;
            return;
        }
    }
    if (ApplyProjectCollisionProfile(InCollisionProfileName))
    {
        return;
    }
    UE_LOG(LogPrimitiveComponent, Warning, "%s: unknown collision profile \"%s\"; the collision is left as it was",
           *GetPathName(), *QuoteForMessage(InCollisionProfileName.ToString()));
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
    CollisionEnabled = NewType;
}

bool UPrimitiveComponent::IsQueryCollisionEnabled() const
{
    return CollisionEnabled == ECollisionEnabled::QueryOnly || CollisionEnabled == ECollisionEnabled::QueryAndPhysics;
}

void UPrimitiveComponent::SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
    if (Channel < ECC_MAX)
    {
        Responses[Channel] = NewResponse;
        CollisionProfileName = FName(TEXT("Custom"));
    }
}

void UPrimitiveComponent::SetCollisionResponseToAllChannels(ECollisionResponse NewResponse)
{
    for (ECollisionResponse& Response : Responses)
    {
        Response = NewResponse;
    }
}

ECollisionResponse UPrimitiveComponent::GetCollisionResponseToChannel(ECollisionChannel Channel) const
{
    return Channel < ECC_MAX ? Responses[Channel] : ECR_Ignore;
}

int32 UPrimitiveComponent::GetNumMaterials() const
{
    return OverrideMaterials.Num();
}

UMaterialInterface* UPrimitiveComponent::GetMaterial(int32 ElementIndex) const
{
    return OverrideMaterials.IsValidIndex(ElementIndex) ? OverrideMaterials[ElementIndex] : nullptr;
}

void UPrimitiveComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
    if (ElementIndex < 0 || ElementIndex > 1024)
    {
        return;
    }
    if (OverrideMaterials.Num() <= ElementIndex)
    {
        OverrideMaterials.SetNum(ElementIndex + 1);
    }
    OverrideMaterials[ElementIndex] = Material;
    MarkRenderStateDirty();
}

void UPrimitiveComponent::SetMaterialByName(FName MaterialSlotName, UMaterialInterface* Material)
{
    const int32 Index = GetMaterialIndex(MaterialSlotName);
    if (Index != INDEX_NONE)
    {
        SetMaterial(Index, Material);
    }
}

FShapeHit UPrimitiveComponent::TraceLocalShape(const FVector& LocalStart, const FVector& LocalEnd, bool bComplex,
                                               int32& OutItem, int32& OutFaceIndex) const
{
    return FShapeHit();
}

FBox UPrimitiveComponent::CalcLocalBounds() const
{
    return FBox(FVector::ZeroVector, FVector::ZeroVector);
}

void UPrimitiveComponent::UpdateBounds()
{
    Bounds = FBoxSphereBounds::FromLocalBox(CalcLocalBounds(), GetComponentTransform());
}

void UPrimitiveComponent::OnUpdateTransform()
{
    Super::OnUpdateTransform();
    UpdateBounds();
    if (SceneProxy && SceneProxy->FollowsMovesByTransform())
    {
        SceneProxy->SetLocalToWorld(GetComponentTransform());
    }
    else if (SceneProxy)
    {
        RecreateRenderState();
    }
}

void UPrimitiveComponent::OnRegister()
{
    Super::OnRegister();
    UpdateBounds();
    FCollisionQuery::RegisterComponent(this);
    RecreateRenderState();
}

void UPrimitiveComponent::OnUnregister()
{
    DestroyRenderState();
    FCollisionQuery::UnregisterComponent(this);
    Super::OnUnregister();
}

void UPrimitiveComponent::MarkRenderStateDirty()
{
    // Nothing to build before registration: registering builds it.
    if (IsRegistered())
    {
        RecreateRenderState();
    }
}

void UPrimitiveComponent::RecreateRenderState()
{
    SceneProxy.reset();
    SceneProxy.reset(CreateSceneProxy());
    ++RenderStateBuildCount;
    if (SceneProxy)
    {
        SceneProxy->CreateRenderThreadResources();
    }
}

void UPrimitiveComponent::DestroyRenderState()
{
    SceneProxy.reset();
}

FPrimitiveSceneProxy::FPrimitiveSceneProxy(const UPrimitiveComponent* InComponent)
    : LocalToWorld(InComponent ? InComponent->GetComponentTransform() : FTransform::Identity)
{
}

bool UPrimitiveComponent::LineTraceComponent(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                             const FCollisionQueryParams& Params) const
{
    OutHit = FHitResult(Start, End);
    if (!IsQueryCollisionEnabled() || IsPendingKill())
    {
        return false;
    }
    const FTransform& ToWorld = GetComponentTransform();
    const FVector Scale = ToWorld.GetScale3D();
    if (FMath::Abs(Scale.X) < SMALL_NUMBER || FMath::Abs(Scale.Y) < SMALL_NUMBER || FMath::Abs(Scale.Z) < SMALL_NUMBER)
    {
        return false; // a flattened shape has no inside to meet
    }
    int32 Item = INDEX_NONE, FaceIndex = INDEX_NONE;
    const FShapeHit Hit = TraceLocalShape(ToWorld.InverseTransformPosition(Start), ToWorld.InverseTransformPosition(End),
                                          Params.bTraceComplex, Item, FaceIndex);
    if (!Hit.bHit)
    {
        return false;
    }
    // Normals go back through the inverse transpose of the scale.
    FVector Normal = ToWorld.GetRotation().RotateVector(Hit.Normal / Scale).GetSafeNormal();
    if (Hit.bStartInside || Normal.IsZero())
    {
        Normal = (Start - End).GetSafeNormal();
    }
    OutHit.bBlockingHit = true;
    OutHit.bStartPenetrating = Hit.bStartInside;
    OutHit.Time = Hit.Time;
    OutHit.Distance = (End - Start).Size() * Hit.Time;
    OutHit.Location = OutHit.ImpactPoint = Start + (End - Start) * Hit.Time;
    OutHit.Normal = OutHit.ImpactNormal = Normal;
    OutHit.Item = Item;
    OutHit.FaceIndex = FaceIndex;
    OutHit.Component = const_cast<UPrimitiveComponent*>(this);
    OutHit.Actor = GetOwner();
    return true;
}

void UBoxComponent::SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps)
{
    BoxExtent = InBoxExtent.GetAbs();
    UpdateBounds();
}

FShapeHit UBoxComponent::TraceLocalShape(const FVector& LocalStart, const FVector& LocalEnd, bool bComplex, int32& OutItem,
                                         int32& OutFaceIndex) const
{
    return FCollisionGeometry::SegmentBox(LocalStart, LocalEnd, BoxExtent);
}

void USphereComponent::SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps)
{
    SphereRadius = FMath::Max(0.f, InSphereRadius);
    UpdateBounds();
}

float USphereComponent::GetScaledSphereRadius() const
{
    return SphereRadius * GetComponentScale().GetAbs().GetMin();
}

FShapeHit USphereComponent::TraceLocalShape(const FVector& LocalStart, const FVector& LocalEnd, bool bComplex,
                                            int32& OutItem, int32& OutFaceIndex) const
{
    return FCollisionGeometry::SegmentSphere(LocalStart, LocalEnd, SphereRadius);
}
