/*
 * Gathers independent helpers for gameplay and settings code: angle and range maths, line
 * geometry, console variables by name, the UI scale, reflection over actors and objects, audio
 * time and sorting. The console getters and setters share one lookup, the far-off checks share one
 * step limit, and the array sorts end in IntroSort with a script delegate as comparison. A missing
 * object or variable gives a neutral result such as null, 0 or an empty string, not an error. The
 * UI scale lives in the settings class default object, so a value set there is what the getter
 * reads next.
 */
#include "BasicSettings_Utils.h"

#include "Actor.h"
#include "ActorComponent.h"
#include "AudioComponent.h"
#include "AudioDevice.h"
#include "Components/ContentWidgets.h"
#include "HAL/ConsoleManager.h"
#include "IntroSort.h"
#include "MaterialInterface.h"
#include "Math/MathUtility.h"
#include "ObjectConfig.h"
#include "Slate/SBox.h"
#include "Sound.h"
#include "UserInterfaceSettings.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectIterator.h"

#include <chrono>
#include <cmath>

namespace
{
// Taken once during static initialisation, as the zero point for GetEditorTime. A steady clock is
// used so that changing the system time cannot make the elapsed time jump or run backwards.
const std::chrono::steady_clock::time_point ProgramStart = std::chrono::steady_clock::now();

// The angle and wrap functions are defined by repeated stepping. Inputs more than this many
// steps away (where a step may no longer change the float, and stepping would not end) are
// reduced with fmod first, which leaves at most one step to take.
constexpr float MaxSteps = 64.f;

// With a step of 360 the limit is 64 * 360 = 23040, so smaller angles take the plain stepping
// path.
bool IsFarOff(float Value, float Step)
{
    return std::fabs(Value) > MaxSteps * Step;
}

IConsoleVariable* FindVariable(const FString& Name)
{
    return IConsoleManager::Get().FindConsoleVariable(*Name);
}

// Looks for one object among the direct strong references of another (reflected ones and
// those a native holder reports), changing none of them.
class FDirectReferenceFinder final : public FReferenceVisitor, public FReferenceCollector
{
public:
    explicit FDirectReferenceFinder(const UObject* InSought) : Sought(InSought) {}

    // One finder serves many holders in turn, so the result of the previous holder has to be
    // cleared first.
    bool IsReferencedBy(UObject* Holder)
    {
        bFound = false;
        for (const FProperty* Property : Holder->GetClass()->GetReferenceProperties())
        {
            // A fixed-size array property holds ArrayDim values side by side, and each may be the
            // reference sought.
            for (int32 Index = 0; Index < Property->ArrayDim && !bFound; ++Index)
            {
                Property->VisitReferences(Property->ContainerPtrToValuePtr(Holder, Index), *this);
            }
        }
        // The native report is needed only when the reflected properties held no match.
        if (!bFound)
        {
            Holder->AddReferencedObjects(*this);
        }
        return bFound;
    }

    // The earlier result is kept with the or, since later references that do not match must not
    // erase a hit.
    void Visit(UObject*& Reference) override { bFound = bFound || Reference == Sought; }
    void AddReferencedObject(UObject*& Object) override { bFound = bFound || Object == Sought; }

private:
    const UObject* Sought;
    bool bFound = false;
};

// An unknown name is ignored without any report to the caller. The value goes in as text with
// console priority, so setters of lower priority do not replace it afterwards.
void SetVariable(const FString& Name, const FString& Text)
{
    if (IConsoleVariable* Variable = FindVariable(Name))
    {
        Variable->Set(*Text, ECVF_SetByConsole);
    }
}
} // namespace

// Brings an angle into 0 up to but not including 360: -90 becomes 270 and 360 becomes 0. Infinity
// and NaN come back unchanged, as no stepping could bring them into range.
float UBasicSettings_Utils::Angle180to360(float Angle)
{
    if (!std::isfinite(Angle))
    {
        return Angle;
    }
    if (IsFarOff(Angle, 360.f))
    {
        Angle = std::fmod(Angle, 360.f);
    }
    while (Angle < 0.f)
    {
        Angle += 360.f;
    }
    // Must follow the loop above: a tiny negative angle such as -0.000001 plus 360 rounds to
    // exactly 360 in a float, and this loop turns that into 0.
    while (Angle >= 360.f)
    {
        Angle -= 360.f;
    }
    return Angle;
}

// Brings an angle into -180 to 180 with both ends allowed: 270 becomes -90, while 180 and -180
// each stay as they are.
float UBasicSettings_Utils::Angle360to180(float Angle)
{
    if (!std::isfinite(Angle))
    {
        return Angle;
    }
    if (IsFarOff(Angle, 360.f))
    {
        Angle = std::fmod(Angle, 360.f);
    }
    while (Angle > 180.f)
    {
        Angle -= 360.f;
    }
    while (Angle < -180.f)
    {
        Angle += 360.f;
    }
    return Angle;
}

// Moves Value by at most Interval and stops at Target, so 8 towards 10 with an interval of 5 gives
// 10, not 13. Interval is expected not to be negative.
float UBasicSettings_Utils::Approach(float Target, float Value, float Interval)
{
    return Target > Value ? FMath::Min(Value + Interval, Target) : FMath::Max(Value - Interval, Target);
}

float UBasicSettings_Utils::Wrap(float Value, float Range)
{
    // Written as a negated comparison so that a NaN Range is caught along with zero and negative
    // ones.
    if (!(Range > 0.f) || !std::isfinite(Value) || !std::isfinite(Range))
    {
        return Value;
    }
    if (Value > Range && IsFarOff(Value, Range))
    {
        Value = std::fmod(Value, Range);
        // Stepping down stops at Range, not at 0, so an exact multiple must give Range here too:
        // 720 with a range of 360 ends at 360 by stepping, and a far larger multiple has to agree.
        Value = Value == 0.f ? Range : Value;
    }
    while (Value > Range)
    {
        Value -= Range;
    }
    return Value < 0.f ? Value + Range : Value;
}

// Values outside A to B are extrapolated: 15 from 0..10 to 100..200 gives 250. RemapFloatClamped
// gives 200 for the same input.
float UBasicSettings_Utils::RemapFloat(float val, float A, float B, float C, float D)
{
    // An empty input range would divide by zero, so it acts as a threshold: D from B upwards, C
    // below it.
    if (A == B)
    {
        return val >= B ? D : C;
    }
    return (val - A) / (B - A) * (D - C) + C;
}

float UBasicSettings_Utils::RemapFloatClamped(float val, float A, float B, float C, float D)
{
    if (A == B)
    {
        return val >= B ? D : C;
    }
    return FMath::Clamp((val - A) / (B - A), 0.f, 1.f) * (D - C) + C;
}

int32 UBasicSettings_Utils::RemapIntClamped(int32 val, int32 A, int32 B, int32 C, int32 D)
{
    if (A == B)
    {
        return val >= B ? D : C;
    }
    // Differences in 64 bits: int32 subtraction could overflow.
    const float Ratio = FMath::Clamp(static_cast<float>(int64(val) - A) / static_cast<float>(int64(B) - A), 0.f, 1.f);
    // The fraction is cut off towards zero: 1 from 0..3 to 0..10 gives 3.33 and so 3.
    return FMath::TruncToInt(static_cast<float>(int64(D) - C) * Ratio + static_cast<float>(C));
}

// Turns the short way round by at most Speed degrees per call; pitch and roll keep their current
// values. From 178 towards -170 the difference of -348 wraps to 12, so a speed of 5 gives 183,
// returned as -177.
FRotator UBasicSettings_Utils::RotateYawTowards(FRotator CurrentAngle, FRotator TargetAngle, float Speed)
{
    const float Delta = Angle360to180(TargetAngle.Yaw - CurrentAngle.Yaw);
    const float Step = Delta > 0.f ? FMath::Min(Delta, Speed) : FMath::Max(Delta, -Speed);
    CurrentAngle.Yaw = Angle360to180(CurrentAngle.Yaw + Step);
    return CurrentAngle;
}

FVector UBasicSettings_Utils::GetClosestPointToLine(FVector Start, FVector End, FVector Point)
{
    const FVector Segment = End - Start;
    float T = FVector::DotProduct(Point - Start, Segment) / Segment.SizeSquared();
    // When Start equals End the division is 0 / 0, and the NaN is replaced by 0 so that Start is
    // returned. The clamp keeps the point between the two ends.
    T = std::isnan(T) ? 0.f : FMath::Clamp(T, 0.f, 1.f);
    return Start + Segment * T;
}

// Measures to the endless line through both points, unlike GetClosestPointToLine, which stays on
// the segment. The cross product is a parallelogram's area, and dividing by its base gives the
// height: for (0,0,0), (10,0,0) and (3,4,0) that is 40 / 10 = 4.
float UBasicSettings_Utils::LinePointDist(FVector Start, FVector End, FVector Point)
{
    const FVector Direction = End - Start;
    const float Length = Direction.Size();
    if (Length == 0.f)
    {
        return FVector::Dist(Point, End);
    }
    return FVector::CrossProduct(Start - Point, Direction).Size() / Length;
}

// Components are passed on without clamping, and alpha is 0, so the colour carries data and is
// transparent if drawn with alpha.
FLinearColor UBasicSettings_Utils::GetColorFromVector(FVector Position)
{
    return FLinearColor(Position.X, Position.Y, Position.Z, 0.f);
}

FVector UBasicSettings_Utils::GetVectorFromColor(FLinearColor Color)
{
    return FVector(Color.R, Color.G, Color.B);
}

// Returns true once the time has run out and leaves Timer at 0, dropping any overshoot. Until the
// caller sets Timer again, further calls keep returning true.
bool UBasicSettings_Utils::UpdateTimer(float& Timer, float DeltaTime)
{
    Timer -= DeltaTime;
    if (Timer > 0.f)
    {
        return false;
    }
    Timer = 0.f;
    return true;
}

// A missing variable reads as false, so the caller cannot tell it from one set to 0.
bool UBasicSettings_Utils::GetConsoleVariableBoolean(const FString& Name)
{
    const IConsoleVariable* Variable = FindVariable(Name);
    return Variable && Variable->GetInt() != 0;
}

float UBasicSettings_Utils::GetConsoleVariableFloat(const FString& Name)
{
    const IConsoleVariable* Variable = FindVariable(Name);
    return Variable ? Variable->GetFloat() : 0.f;
}

int32 UBasicSettings_Utils::GetConsoleVariableInt(const FString& Name)
{
    const IConsoleVariable* Variable = FindVariable(Name);
    return Variable ? Variable->GetInt() : 0;
}

FString UBasicSettings_Utils::GetConsoleVariableString(const FString& Name)
{
    const IConsoleVariable* Variable = FindVariable(Name);
    return Variable ? Variable->GetString() : FString();
}

void UBasicSettings_Utils::SetConsoleVariableBoolean(const FString& Name, bool Value)
{
    SetVariable(Name, FString::Printf("%d", Value ? 1 : 0));
}

void UBasicSettings_Utils::SetConsoleVariableFloat(const FString& Name, float Value)
{
    // %g keeps six significant digits, so 0.1234567 is stored as 0.123457.
    SetVariable(Name, FString::Printf("%g", static_cast<double>(Value)));
}

void UBasicSettings_Utils::SetConsoleVariableInt(const FString& Name, int32 Value)
{
    SetVariable(Name, FString::Printf("%d", Value));
}

void UBasicSettings_Utils::SetConsoleVariableString(const FString& Name, const FString& Value)
{
    SetVariable(Name, Value);
}

float UBasicSettings_Utils::GetUIScale()
{
    const UUserInterfaceSettings* Settings = GetDefault<UUserInterfaceSettings>();
    return Settings ? Settings->ApplicationScale : 0.f;
}

void UBasicSettings_Utils::SetUIScale(float InUIScale)
{
    UUserInterfaceSettings* Settings = GetMutableDefault<UUserInterfaceSettings>();
    if (!Settings)
    {
        return;
    }
    // The value has to be set before saving, because SaveConfig writes what the object holds at
    // that moment.
    Settings->ApplicationScale = InUIScale;
    FObjectConfig::SaveConfig(Settings);
}

// Falls back to 1, meaning no scaling, when the box is null, has no Slate widget built yet or the
// cached widget is not an SScaleBox.
float UBasicSettings_Utils::GetWidgetScaleboxScale(UScaleBox* Scalebox)
{
    const TSharedPtr<SWidget> Built = Scalebox ? Scalebox->GetCachedWidget() : nullptr;
    const std::shared_ptr<SScaleBox> Box = std::dynamic_pointer_cast<SScaleBox>(Built);
    return Box ? Box->GetLastScale() : 1.f;
}

UActorComponent* UBasicSettings_Utils::GetComponentByName(AActor* Actor, FName Name)
{
    if (!Actor)
    {
        return nullptr;
    }
    for (UActorComponent* Component : Actor->GetComponents())
    {
        if (Component && Component->GetFName() == Name)
        {
            return Component;
        }
    }
    return nullptr;
}

void UBasicSettings_Utils::CopyProperties(AActor* Source, AActor* Target, bool SavedPropertiesOnly, bool EditableOnly, bool IgnoreAssets)
{
    if (!IsValid(Target) || !IsValid(Source) || Source == Target)
    {
        return;
    }
    for (TFieldIterator<FProperty> It(Source->GetClass()); It; ++It)
    {
        const FProperty* Property = *It;
        if ((SavedPropertiesOnly && !Property->HasAnyPropertyFlags(CPF_SaveGame)) || (EditableOnly && !Property->HasAnyPropertyFlags(CPF_Edit)))
        {
            continue;
        }
        // Compares the property itself, not just its name: the value's offset is valid in Target
        // only if both classes share the declaration. A property of the same name declared
        // separately in another class is skipped.
        if (Target->GetClass()->FindPropertyByName(Property->GetFName()) != Property)
        {
            continue;
        }
        if (IgnoreAssets)
        {
            const FObjectProperty* ObjectProperty = CastField<FObjectProperty>(Property);
            // References typed as an actor class are still copied; other single object references
            // count as assets here.
            if (ObjectProperty && !(ObjectProperty->GetPropertyClass() && ObjectProperty->GetPropertyClass()->IsChildOf(AActor::StaticClass())))
            {
                continue;
            }
        }
        Property->CopyCompleteValue(Property->ContainerPtrToValuePtr(Target), Property->ContainerPtrToValuePtr(Source));
    }
}

UMaterialInstanceDynamic* UBasicSettings_Utils::CopyOrCreateDynamicMaterial(UObject* WorldContextObject, UMaterialInstanceDynamic* InCurrentDynamic,
                                                                           UMaterialInterface* InMaterial)
{
    const UMaterial* Base = InMaterial ? InMaterial->GetMaterial() : nullptr;
    if (InCurrentDynamic && Base)
    {
        for (const FScalarParameterValue& Parameter : Base->ScalarParameters)
        {
            float Value = 0.f;
            InMaterial->GetScalarParameterValue(Parameter.ParameterName, Value);
            InCurrentDynamic->SetScalarParameterValue(Parameter.ParameterName, Value);
        }
        for (const FVectorParameterValue& Parameter : Base->VectorParameters)
        {
            FLinearColor Value(0.f, 0.f, 0.f, 0.f);
            InMaterial->GetVectorParameterValue(Parameter.ParameterName, Value);
            InCurrentDynamic->SetVectorParameterValue(Parameter.ParameterName, Value);
        }
        for (const FTextureParameterValue& Parameter : Base->TextureParameters)
        {
            UTexture* Value = nullptr;
            InMaterial->GetTextureParameterValue(Parameter.ParameterName, Value);
            InCurrentDynamic->SetTextureParameterValue(Parameter.ParameterName, Value);
        }
    }
    return InMaterial ? UMaterialInstanceDynamic::Create(InMaterial, WorldContextObject) : nullptr;
}

// Walks all live objects except class defaults and asks each for its direct references, so the
// cost grows with the whole object count. Object itself is not listed, even if it refers to
// itself.
bool UBasicSettings_Utils::FindReferincingObjects_Expensive(UObject* Object, TArray<UObject*>& OutObjects)
{
    OutObjects.Reset();
    if (!IsValid(Object))
    {
        return false;
    }
    FDirectReferenceFinder Finder(Object);
    for (TObjectIterator<UObject> It(RF_ClassDefaultObject); It; ++It)
    {
        if (*It != Object && Finder.IsReferencedBy(*It))
        {
            OutObjects.Add(*It);
        }
    }
    return !OutObjects.IsEmpty();
}

float UBasicSettings_Utils::GetAudioPlayTime(UAudioComponent* InAudioComponent)
{
    if (!IsValid(InAudioComponent) || !InAudioComponent->GetWorld() || !IsValid(InAudioComponent->Sound) || !InAudioComponent->IsActive())
    {
        return 0.f;
    }
    float Time = static_cast<float>(FAudioDevice::Get().GetAudioTimeSeconds() - InAudioComponent->TimeAudioComponentPlayed);
    const float Duration = InAudioComponent->Sound->GetDuration();
    // Stepping down by whole plays, without a loop that a zero length would never end.
    if (Duration > 0.f && Time > Duration)
    {
        Time = std::fmod(Time, Duration);
        // An exact multiple counts as the end of a play, not the start: with a duration of 3, a
        // time of 7 gives 1 and a time of 6 gives 3.
        Time = Time == 0.f ? Duration : Time;
    }
    return Time;
}

// Sorts a copy and leaves the input as it was; with an unbound comparator the copy keeps the input
// order.
TArray<UObject*> UBasicSettings_Utils::SortObjectArray(const TArray<UObject*>& ObjectArray, const DelegateUBasicSettingsCompareObjects& Comparator,
                                                        bool Reversed)
{
    TArray<UObject*> Sorted = ObjectArray;
    SortObjectArrayDirectly(Sorted, Comparator, Reversed);
    return Sorted;
}

void UBasicSettings_Utils::SortObjectArrayDirectly(TArray<UObject*>& ObjectArray, const DelegateUBasicSettingsCompareObjects& Comparator, bool Reversed)
{
    if (!Comparator.IsBound())
    {
        return;
    }
    IntroSort(ObjectArray.GetData(), ObjectArray.Num(), [&Comparator, Reversed](UObject* A, UObject* B) {
        // Starts as false, so a handler that sets no result means that A does not go before B.
        bool Result = false;
        Comparator.Execute(A, B, Result);
        return Reversed ? !Result : Result;
    });
}

// Seconds as a float get coarser with uptime: from 131072 seconds, about 36 hours, the steps are
// 1/64 second.
float UBasicSettings_Utils::GetEditorTime()
{
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - ProgramStart).count();
}

bool UBasicSettings_Utils::IsEditor()
{
    return false;
}

// Consistent with IsEditor returning false: the requested visibility is not used.
ESlateVisibility UBasicSettings_Utils::GetEditorVisibleOnly(ESlateVisibility InEditorVisibility)
{
    return ESlateVisibility::Collapsed;
}

void UBasicSettings_Utils::OpenEditor(UObject* Object)
{
}

void UBasicSettings_Utils::OpenBlueprintEditor(UClass* Class)
{
}

void UBasicSettings_Utils::ShowPopUp(const FText& MessageText)
{
}
