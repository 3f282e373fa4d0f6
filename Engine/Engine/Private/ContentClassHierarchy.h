#pragma once

#include "CoreMinimal.h"

class UClass;

// Class questions the asset registry and the asset manager answer without loading content.
namespace ContentClassHierarchy
{
// Short names of the native classes that are ClassName or below it.
TArray<FName> GetNativeDerivedClassNames(FName ClassName);
// "/Script/Engine.Actor" for a class whose super is AActor.
FString GetNativeSuperClassPath(UClass* (*GetClass)());
// The native class an asset of ClassPath is made of: a reflected class, a C++ content class,
// or the native class at the root of a chain of class assets (read from the registry).
UClass* FindNativeClass(const FString& ClassPath);
// "Class'/Path.Name'" -> "/Path.Name"; other text is returned as it is.
FString StripExportText(const FString& Text);
} // namespace ContentClassHierarchy
