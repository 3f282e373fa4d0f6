/*
 * Carries out the work that is the same for all property types: constructing, destroying, copying
 * and comparing values through the operations in Ops, and the outer steps of text import.
 * ImportText reads into an FPropertyValueBuffer by way of the type's own ImportTextItem and copies
 * the result back only when the whole text was used. The buffer owns aligned memory for one
 * element and keeps it constructed for as long as the buffer lives.
 */
#include "ObjectInternals.h"

#include "UObject/PropertyText.h"

DEFINE_LOG_CATEGORY_STATIC(LogProperty, Log, All)

FProperty::FProperty(const FPropertyParams& Params, const FValueOps& InOps)
    : ArrayDim(Params.ArrayDim), ElementSize(InOps.Size), PropertyFlags(Params.Flags), Ops(InOps), Name(Params.Name),
      DeclaredName(Params.DeclaredName ? FString(Params.DeclaredName) : Params.Name.ToString()), Offset(Params.Offset)
{
}

UStruct* FProperty::GetOwnerStruct() const
{
    // A property nested in a container climbs through its OwnerProperty until it reaches one that
    // has none.
    return OwnerProperty ? OwnerProperty->GetOwnerStruct() : OwnerStruct;
}

UClass* FProperty::GetOwnerClass() const
{
    UStruct* Owner = GetOwnerStruct();
    if (UFunction* Function = Cast<UFunction>(Owner))
    {
        return Function->GetOwnerClass();
    }
    return Cast<UClass>(Owner);
}

void FProperty::SetMetaData(const char* Key, const char* Value)
{
    MetaData.Add(FName(Key), FString(Value));
}

const FString& FProperty::GetMetaData(FName Key) const
{
    // Handed out by reference when the key is missing, so it is never deleted.
    static const FString* Empty = new FString;
    const FString* Found = MetaData.Find(Key);
    return Found ? *Found : *Empty;
}

void FProperty::InitializeValue(void* Dest) const
{
    for (int32 i = 0; i < ArrayDim; ++i)
    {
        // With ElementSize 8 and ArrayDim 3 the elements start at bytes 0, 8 and 16.
        Ops.Construct(static_cast<uint8*>(Dest) + i * ElementSize);
    }
}

void FProperty::DestroyValue(void* Dest) const
{
    for (int32 i = 0; i < ArrayDim; ++i)
    {
        Ops.Destruct(static_cast<uint8*>(Dest) + i * ElementSize);
    }
}

void FProperty::CopyCompleteValue(void* Dest, const void* Source) const
{
    for (int32 i = 0; i < ArrayDim; ++i)
    {
        Ops.Copy(static_cast<uint8*>(Dest) + i * ElementSize, static_cast<const uint8*>(Source) + i * ElementSize);
    }
}

bool FProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
    if (!A || !B)
    {
        // Against the type's default value.
        FPropertyValueBuffer Default(this);
        return Identical(A ? A : Default.Get(), B ? B : Default.Get(), PortFlags);
    }
    // This compares one element, and a type without Equal never counts as identical, even to
    // itself.
    return Ops.Equal ? Ops.Equal(A, B) : false;
}

const TCHAR* FProperty::ImportText(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, FString* OutError, UObject* Owner) const
{
    FString Error;
    const TCHAR* End = nullptr;
    if (!Buffer)
    {
        Error = "no text";
    }
    else
    {
        // Read into a copy so that a failure anywhere leaves the value untouched.
        FPropertyValueBuffer Staged(this);
        // Starting from the current value lets an import that sets only part of it keep the rest.
        CopySingleValue(Staged.Get(), PropertyValue);
        End = ImportTextItem(TakesWholeText(PortFlags) ? Buffer : FPropertyText::SkipBlanks(Buffer), Staged.Get(), PortFlags, Owner, Error);
        if (End)
        {
            End = FPropertyText::SkipBlanks(End);
            if (*End)
            {
                Error = FString::Printf("unexpected text after the value: '%.40s'", End);
                End = nullptr;
            }
            else
            {
                CopySingleValue(PropertyValue, Staged.Get());
            }
        }
    }
    if (!End)
    {
        // The lengths are capped, as the text may be a whole saved record.
        const FString Message = FString::Printf("cannot import '%.80s' into %s: %s", Buffer ? Buffer : "", *GetName(), *Error);
        if (OutError)
        {
            *OutError = Message;
        }
        else
        {
            UE_LOG(LogProperty, Warning, "%s", *Message);
        }
    }
    return End;
}

FPropertyValueBuffer::FPropertyValueBuffer(const FProperty* InProperty)
    : Property(InProperty), Memory(::operator new(static_cast<size_t>(InProperty->ElementSize), std::align_val_t(static_cast<size_t>(InProperty->GetMinAlignment()))))
{
    Property->InitializeSingleValue(Memory);
}

FPropertyValueBuffer::~FPropertyValueBuffer()
{
    // The value must be destroyed before its memory goes, and the delete must name the same
    // alignment as the new.
    Property->DestroySingleValue(Memory);
    ::operator delete(Memory, std::align_val_t(static_cast<size_t>(Property->GetMinAlignment())));
}
