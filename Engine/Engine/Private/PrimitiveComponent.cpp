/*
 * Holds the collision settings, material overrides, world bounds and render proxy shared by
 * components with a shape, plus the box and sphere shapes. A shape supplies its local bounds and a
 * local-space trace; the base turns these into world bounds and world hits. Registration computes
 * the bounds, enters the component in the collision query and builds the proxy, and unregistering
 * takes this apart. Moves refresh the bounds and then update or rebuild the proxy. Collision
 * settings come from a named profile, looked up in a built-in table and then in the project
 * config, or from single channel changes.
 */
#include "PrimitiveComponent.h"

#include "Actor.h"
#include "MaterialInterface.h"
#include "Math/Quat.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/MessageQuote.h"
#include "ShapeComponent.h"

#include <iterator>

DEFINE_LOG_CATEGORY_STATIC(LogPrimitiveComponent, Log, All);

FBoxSphereBounds::FBoxSphereBounds(const FBox& Box)
{
    Origin = Box.GetCenter();
    BoxExtent = Box.GetExtent();
    // The length of the half-extent reaches the corners, so the sphere encloses the whole box:
    // extent (3, 4, 12) gives radius 13.
    SphereRadius = BoxExtent.Size();
}

// The result is the axis-aligned box around the turned corners, so it can be larger than the
// shape. Half-extent (1, 2, 3) turned 90 degrees about Z becomes (2, 1, 3), while a cube of
// half-extent 1 turned 45 degrees grows to about 1.414 in X and Y.
FBoxSphereBounds FBoxSphereBounds::FromLocalBox(const FBox& LocalBox, const FTransform& LocalToWorld)
{
    // The eight corners, each taken exactly as TransformPosition takes it (scaled, turned by
    // v + w t + q x t with t = 2 q x v, moved), but every move of every mesh asks: the terms that
    // depend on two of a corner's coordinates are shared by two corners and worked out once.
    const FQuat Q = LocalToWorld.GetRotation();
    const FVector Scale = LocalToWorld.GetScale3D();
    const FVector Move = LocalToWorld.GetTranslation();
    // Index 0 is the scaled Min and index 1 the scaled Max. A negative scale puts the larger value
    // first, which does no harm because the final loop compares the points themselves.
    const float Xs[2] = {Scale.X * LocalBox.Min.X, Scale.X * LocalBox.Max.X};
    const float Ys[2] = {Scale.Y * LocalBox.Min.Y, Scale.Y * LocalBox.Max.Y};
    const float Zs[2] = {Scale.Z * LocalBox.Min.Z, Scale.Z * LocalBox.Max.Z};
    // Twelve shared terms instead of 24, three for each of eight corners. The indices follow the
    // axis order of the two coordinates used: Tx[Y][Z], Ty[X][Z], Tz[X][Y].
    float Tx[2][2], Ty[2][2], Tz[2][2];
    for (int32 A = 0; A < 2; ++A)
    {
        for (int32 B = 0; B < 2; ++B)
        {
            Tx[A][B] = (Q.Y * Zs[B] - Q.Z * Ys[A]) * 2.f; // by Y and Z
            Ty[A][B] = (Q.Z * Xs[A] - Q.X * Zs[B]) * 2.f; // by X and Z
            Tz[A][B] = (Q.X * Ys[B] - Q.Y * Xs[A]) * 2.f; // by X and Y
        }
    }
    FVector Min, Max;
    for (int32 Corner = 0; Corner < 8; ++Corner)
    {
        // The bits of Corner choose Min or Max per axis. Corner 5 is binary 101: X Max, Y Min, Z
        // Max.
        const int32 X = Corner & 1, Y = (Corner >> 1) & 1, Z = (Corner >> 2) & 1;
        const float TX = Tx[Y][Z], TY = Ty[X][Z], TZ = Tz[X][Y];
        const FVector Turned((Xs[X] + TX * Q.W) + (Q.Y * TZ - Q.Z * TY), (Ys[Y] + TY * Q.W) + (Q.Z * TX - Q.X * TZ),
                             (Zs[Z] + TZ * Q.W) + (Q.X * TY - Q.Y * TX));
        const FVector Point = Turned + Move;
        // As adding the point to a box would: the first sets both ends.
        Min = Corner == 0 ? Point : FVector(FMath::Min(Min.X, Point.X), FMath::Min(Min.Y, Point.Y), FMath::Min(Min.Z, Point.Z));
        Max = Corner == 0 ? Point : FVector(FMath::Max(Max.X, Point.X), FMath::Max(Max.Y, Point.Y), FMath::Max(Max.Z, Point.Z));
    }
    return FBoxSphereBounds(FBox(Min, Max));
}

UPrimitiveComponent::UPrimitiveComponent()
{
    SetCollisionResponseToAllChannels(ECR_Block);
}

namespace
{
// One response serves for all channels of a built-in profile; an exception for a single channel
// has to be added in SetCollisionProfileName, as for "IgnoreOnlyPawn".
struct FProfile
{
    const char* Name;
    ECollisionEnabled::Type Enabled;
    ECollisionResponse Response;
    ECollisionChannel ObjectType;
};
// Searched before the project config, so a project profile with one of these names has no effect.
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
    // The position in each list is cast straight to the matching enum below, so the names must
    // stay in the order of the enumerators.
    static const TCHAR* const EnabledNames[] = {TEXT("NoCollision"), TEXT("QueryOnly"), TEXT("PhysicsOnly"), TEXT("QueryAndPhysics")};
    static const TCHAR* const ResponseNames[] = {TEXT("Ignore"), TEXT("Overlap"), TEXT("Block")};
    static const TCHAR* const ChannelNames[] = {TEXT("WorldStatic"), TEXT("WorldDynamic"), TEXT("Pawn"), TEXT("Visibility"),
                                                TEXT("Camera"), TEXT("PhysicsBody"), TEXT("Vehicle"), TEXT("Destructible")};
    FString Body = Value.TrimStartAndEnd();
    if (!Body.StartsWith(TEXT("(")) || !Body.EndsWith(TEXT(")")))
    {
        return false;
    }
    // Drops the outer brackets: "(Name=Foo)" has 10 characters, and the 8 from position 1 are
    // "Name=Foo".
    Body = Body.Mid(1, Body.Len() - 2);
    OutName.Empty();
    // Fields left out keep these defaults. (Name="Door",CollisionEnabled=QueryOnly) gives Door
    // with query-only collision, blocking, as WorldStatic. The outputs may be partly written when
    // the result is false, so callers must not use them then.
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
        // Generic over the array type because the three lists differ in length, which std::size
        // takes from the type.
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

// Reads the config afresh on each call and takes the first profile that parses and has the wanted
// name. Nothing on the component changes unless one is found.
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
    // "Custom" stands for settings made channel by channel, so there is nothing to look up and the
    // current responses stay.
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
                // Must come after the fill of all channels, which would otherwise turn the pawn
                // response back to blocking.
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
    // Keeps the write inside the array. The component counts as "Custom" from here on, since it no
    // longer matches its named profile.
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
    // A channel out of range is answered as ignored rather than read past the array.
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

// Accepts indices 0 to 1024 and grows the list on demand, so setting index 3 on an empty list
// makes 4 slots. The limit bounds what a bad index can allocate.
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

// The base has no shape, so it reports no hit and leaves both outputs alone. Overrides work in
// local space and get the segment with the component's scale already taken out.
FShapeHit UPrimitiveComponent::TraceLocalShape(const FVector& LocalStart, const FVector& LocalEnd, bool bComplex,
                                               int32& OutItem, int32& OutFaceIndex) const
{
    return FShapeHit();
}

// A single point at the local origin, which UpdateBounds turns into a zero-size box at the
// component's location.
FBox UPrimitiveComponent::CalcLocalBounds() const
{
    return FBox(FVector::ZeroVector, FVector::ZeroVector);
}

// Has to be called after a change to the shape or the transform, because Bounds is a stored
// result.
void UPrimitiveComponent::UpdateBounds()
{
    Bounds = FBoxSphereBounds::FromLocalBox(CalcLocalBounds(), GetComponentTransform());
}

void UPrimitiveComponent::OnUpdateTransform()
{
    Super::OnUpdateTransform();
    // Comes before the proxy work so that a rebuilt proxy finds bounds for the new position.
    UpdateBounds();
    // A proxy that can follow a move only needs the new transform, which saves a rebuild. Without
    // a proxy there is nothing to do.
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
    // Bounds are worked out first, so they are current by the time the collision query and the new
    // proxy learn of the component.
    UpdateBounds();
    FCollisionQuery::RegisterComponent(this);
    RecreateRenderState();
}

void UPrimitiveComponent::OnUnregister()
{
    // The reverse of OnRegister: proxy, then collision query, then the base class.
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
    // Destroys the old proxy before the new one is made; the second reset alone would build the
    // new one while the old still lived. CreateSceneProxy may return null for a component with
    // nothing to draw, and the build is counted even so.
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

// Traces in local space and converts the result back. OutHit is reset to a miss first, so it is
// usable whatever the result. Channel responses are not consulted here.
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
    // Checked before the inverse transform, which would have to divide by the scale.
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
    // Starting inside gives no surface to take a normal from, so it points back along the trace. A
    // zero-length trace leaves it zero.
    if (Hit.bStartInside || Normal.IsZero())
    {
        Normal = (Start - End).GetSafeNormal();
    }
    OutHit.bBlockingHit = true;
    OutHit.bStartPenetrating = Hit.bStartInside;
    // Time is the fraction of the segment covered, which moving, turning and scaling do not alter,
    // so the local value holds in world space. From (0, 0, 0) to (100, 0, 0) with Time 0.25,
    // Distance is 25 and the impact is at (25, 0, 0).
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
    // Extents are half-sizes, so a negative input is taken by its magnitude.
    BoxExtent = InBoxExtent.GetAbs();
    UpdateBounds();
}

FShapeHit UBoxComponent::TraceLocalShape(const FVector& LocalStart, const FVector& LocalEnd, bool bComplex, int32& OutItem,
                                         int32& OutFaceIndex) const
{
    // The unscaled extent is right here, because the segment was brought into local space first.
    return FCollisionGeometry::SegmentBox(LocalStart, LocalEnd, BoxExtent);
}

void USphereComponent::SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps)
{
    // A negative radius becomes 0.
    SphereRadius = FMath::Max(0.f, InSphereRadius);
    UpdateBounds();
}

float USphereComponent::GetScaledSphereRadius() const
{
    // The smallest axis decides, ignoring sign: radius 10 with scale (-2, 3, 4) gives 20.
    return SphereRadius * GetComponentScale().GetAbs().GetMin();
}

FShapeHit USphereComponent::TraceLocalShape(const FVector& LocalStart, const FVector& LocalEnd, bool bComplex,
                                            int32& OutItem, int32& OutFaceIndex) const
{
    return FCollisionGeometry::SegmentSphere(LocalStart, LocalEnd, SphereRadius);
}
