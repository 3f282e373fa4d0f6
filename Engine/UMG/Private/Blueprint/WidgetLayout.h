#pragma once

#include "CoreMinimal.h"

#include <nlohmann/json.hpp>

class UClass;
class UUserWidget;
class UWidgetTree;

// Widget layouts of class assets: the "Tree" key of a class asset is read once into a template
// tree kept for the class; every widget of the class (or of a class derived from it without a
// layout of its own) starts from a copy of it.
namespace FWidgetLayouts
{
// Reads a layout for a class; false with OutError for a bad tree.
bool ReadLayout(UClass* WidgetClass, const nlohmann::ordered_json& Tree, const FString& SourceName, FString& OutError);
// The template of the nearest class of the chain with a layout, or null.
UWidgetTree* FindTemplate(const UClass* WidgetClass);
// Gives the widget a copy of its class's layout and binds its named widgets to the widget's
// properties of their names; false (and an empty tree) when the class has no layout.
bool InstantiateLayout(UUserWidget* Widget);
// Sets each property of Widget's class that is named like a widget of its tree (and can
// hold it) to that widget.
void BindNamedWidgets(UUserWidget* Widget);
} // namespace FWidgetLayouts
