/*
 * Turns the JSON "Tree" of a class asset into a template widget tree and gives new user widgets
 * copies of it. A loader extension registered at static initialization leads to ReadLayout, where
 * FLayoutReader builds the tree recursively and the finished result goes into a store keyed by
 * class. At run time InstantiateLayout finds the nearest template and duplicates it, and
 * BindNamedWidgets then points the widget's properties at the copies. Templates stay alive because
 * the store reports them to the garbage collector as roots.
 */
#include "WidgetLayout.h"

#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/PanelWidget.h"
#include "ContentLoader.h"
#include "UObject/GarbageCollection.h"
#include "UObject/JsonObjectReader.h"

#include <map>

namespace
{
// Limits the recursion of ReadNode, so a deeply nested document ends in an error rather than a
// stack overflow.
constexpr int32 MaxLayoutDepth = 128;

struct FLayoutStore
{
    // The collector does not see these raw pointers by itself; the provider registered in Store()
    // reports them.
    std::map<const UClass*, UWidgetTree*> Templates;
    int32 RootHandle = INDEX_NONE;
};

FLayoutStore& Store()
{
    static FLayoutStore Instance;
    // The root provider is registered on first access, and the handle marks that as done. The
    // callback fetches the store anew and so sees templates added after registration.
    if (Instance.RootHandle == INDEX_NONE)
    {
        Instance.RootHandle = FGCRootRegistry::AddProvider([](TArray<UObject*>& OutRoots) {
            for (auto& Entry : Store().Templates)
            {
                if (Entry.second)
                {
                    OutRoots.Add(Entry.second);
                }
            }
        });
    }
    return Instance;
}

class FLayoutReader
{
public:
    FLayoutReader(UWidgetTree* InTree, const FString& InSource) : Tree(InTree), Source(InSource) {}

    // Works depth first: it checks the node, makes the widget, reads its properties, attaches it,
    // reads its slot, then descends into the children. The first error ends the whole read and
    // leaves a partial tree for ReadLayout to discard.
    bool ReadNode(const nlohmann::ordered_json& Node, UPanelWidget* Parent, const FString& Path, int32 Depth, FString& OutError)
    {
        if (Depth > MaxLayoutDepth)
        {
            return Fail(Path, FString::Printf("the tree is deeper than %d widgets", MaxLayoutDepth), OutError);
        }
        if (!Node.is_object())
        {
            return Fail(Path, "a widget must be a JSON object", OutError);
        }
        // Unknown keys are errors, so a misspelling such as "Childs" is reported instead of
        // silently losing part of the layout.
        for (auto It = Node.begin(); It != Node.end(); ++It)
        {
            const std::string& Key = It.key();
            if (Key != "Class" && Key != "Name" && Key != "Properties" && Key != "Slot" && Key != "Children")
            {
                return Fail(Path, FString::Printf("unknown key \"%s\"", Key.c_str()), OutError);
            }
        }
        const auto ClassIt = Node.find("Class");
        if (ClassIt == Node.end() || !ClassIt->is_string())
        {
            return Fail(Path, "\"Class\" must name a widget class", OutError);
        }
        const FString ClassPath(ClassIt->get<std::string>());
        FString ClassError;
        UClass* Class = FContentLoader::ResolveClass(ClassPath, ClassError);
        if (!Class)
        {
            return Fail(Path, FString::Printf("class \"%s\": %s", *ClassPath, *ClassError), OutError);
        }
        if (!Class->IsChildOf(UWidget::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
        {
            return Fail(Path, FString::Printf("\"%s\" is not a widget class that can be made", *ClassPath), OutError);
        }

        FName Name;
        if (const auto NameIt = Node.find("Name"); NameIt != Node.end())
        {
            FString Reason;
            // A value that is not a string becomes empty text and so takes the same error path as
            // an empty name.
            const FString NameText = NameIt->is_string() ? FString(NameIt->get<std::string>()) : FString();
            if (NameText.IsEmpty() || !IsValidObjectName(NameText, false, &Reason))
            {
                return Fail(Path, FString::Printf("\"Name\" must be a valid object name%s%s", Reason.IsEmpty() ? "" : ": ", *Reason),
                            OutError);
            }
            Name = FName(NameText);
            // Names must be unique across the whole tree, not just among siblings, because every
            // widget is created with Tree as its outer.
            if (Names.Contains(Name))
            {
                return Fail(Path, FString::Printf("the name \"%s\" is used twice", *NameText), OutError);
            }
            Names.Add(Name);
        }
        // Error paths grow with the descent, for example Tree(Root).Children[1](Title); unnamed
        // widgets add no parentheses.
        const FString NodePath = Name.IsNone() ? Path : Path + "(" + Name.ToString() + ")";

        UWidget* Widget = NewObject<UWidget>(Tree, Class, Name);
        if (const auto PropsIt = Node.find("Properties"); PropsIt != Node.end())
        {
            FString ReadError;
            if (!PropsIt->is_object() || !ReadObjectFromJson(Widget, *PropsIt, Source + ": " + NodePath, ReadError))
            {
                // The reader was given the source and path already, so its message is passed on
                // without adding them again.
                return Fail(NodePath, ReadError.IsEmpty() ? FString("\"Properties\" must be an object") : ReadError, OutError, false);
            }
        }
        if (!Parent)
        {
            Tree->RootWidget = Widget;
        }
        else
        {
            if (!Parent->CanAddMoreChildren())
            {
                return Fail(NodePath, FString::Printf("%s takes one child", *Parent->GetClass()->GetName()), OutError);
            }
            // Attaching has to come before "Slot" is read, because the slot object exists only
            // once a panel holds the widget.
            Parent->AddChild(Widget);
        }
        if (const auto SlotIt = Node.find("Slot"); SlotIt != Node.end())
        {
            if (!Parent)
            {
                return Fail(NodePath, "the root widget has no slot", OutError);
            }
            FString ReadError;
            if (!SlotIt->is_object() || !ReadObjectFromJson(Widget->Slot, *SlotIt, Source + ": " + NodePath + ".Slot", ReadError))
            {
                return Fail(NodePath, ReadError.IsEmpty() ? FString("\"Slot\" must be an object") : ReadError, OutError, false);
            }
        }
        if (const auto ChildrenIt = Node.find("Children"); ChildrenIt != Node.end())
        {
            UPanelWidget* Panel = Cast<UPanelWidget>(Widget);
            if (!ChildrenIt->is_array())
            {
                return Fail(NodePath, "\"Children\" must be an array", OutError);
            }
            // An empty array is accepted on a widget that is not a panel. The loop then has no
            // rounds, so a null Panel is not passed down, where it would make the child the root.
            if (!Panel && !ChildrenIt->empty())
            {
                return Fail(NodePath, FString::Printf("%s is not a panel and has no children", *Class->GetName()), OutError);
            }
            int32 Index = 0;
            for (const auto& Child : *ChildrenIt)
            {
                if (!ReadNode(Child, Panel, NodePath + ".Children[" + FString::FromInt(Index++) + "]", Depth + 1, OutError))
                {
                    return false;
                }
            }
        }
        return true;
    }

private:
    bool Fail(const FString& Path, const FString& Problem, FString& OutError, bool bAddPrefix = true)
    {
        OutError = bAddPrefix ? Source + ": " + Path + ": " + Problem : Problem;
        return false;
    }

    UWidgetTree* Tree;
    FString Source;
    TSet<FName> Names;
};

[[maybe_unused]] const bool RegisteredTreeKey = [] {
    FContentLoader::RegisterClassAssetExtension(
        "Tree", [](UClass* GeneratedClass, const nlohmann::ordered_json& Value, const FString& SourceName, FString& OutError) {
            return FWidgetLayouts::ReadLayout(GeneratedClass, Value, SourceName, OutError);
        });
    return true;
}();
} // namespace

bool FWidgetLayouts::ReadLayout(UClass* WidgetClass, const nlohmann::ordered_json& Tree, const FString& SourceName, FString& OutError)
{
    if (!WidgetClass || !WidgetClass->IsChildOf(UUserWidget::StaticClass()))
    {
        OutError = SourceName + ": \"Tree\" needs a parent class derived from /Script/UMG.UserWidget";
        return false;
    }
    // Only a complete tree reaches the store: a failed read marks the new template for collection
    // and keeps the class's earlier one. A later successful read replaces the entry.
    UWidgetTree* Template = NewObject<UWidgetTree>(WidgetClass);
    FLayoutReader Reader(Template, SourceName);
    if (!Reader.ReadNode(Tree, nullptr, "Tree", 0, OutError))
    {
        Template->MarkPendingKill();
        return false;
    }
    Store().Templates[WidgetClass] = Template;
    return true;
}

UWidgetTree* FWidgetLayouts::FindTemplate(const UClass* WidgetClass)
{
    FLayoutStore& Layouts = Store();
    // If C derives from B and only B has a layout, C gets B's template. An entry whose template is
    // no longer valid is passed over and the search goes on upward.
    for (const UClass* Class = WidgetClass; Class; Class = Class->GetSuperClass())
    {
        const auto Found = Layouts.Templates.find(Class);
        if (Found != Layouts.Templates.end() && IsValid(Found->second))
        {
            return Found->second;
        }
    }
    return nullptr;
}

bool FWidgetLayouts::InstantiateLayout(UUserWidget* Widget)
{
    UWidgetTree* Template = FindTemplate(Widget->GetClass());
    if (!Template)
    {
        return false;
    }
    // Each widget works on its own copy, so run-time changes to its tree do not reach the
    // template.
    Widget->WidgetTree = DuplicateObject<UWidgetTree>(Template, Widget, FName("WidgetTree"));
    // Nested user widgets get their own trees.
    TArray<UWidget*> All;
    Widget->WidgetTree->GetAllWidgets(All);
    for (UWidget* Child : All)
    {
        if (UUserWidget* Nested = Cast<UUserWidget>(Child))
        {
            // Initialize comes back to InstantiateLayout for the nested widget's own class, so
            // deeper levels are filled by recursion.
            Nested->Initialize();
        }
    }
    return true;
}

void FWidgetLayouts::BindNamedWidgets(UUserWidget* Widget)
{
    if (!Widget->WidgetTree)
    {
        return;
    }
    UClass* Class = Widget->GetClass();
    Widget->WidgetTree->ForEachWidget([&](UWidget* Child) {
        FProperty* Property = Class->FindPropertyByName(Child->GetFName());
        FObjectPropertyBase* ObjectProperty = Property ? CastField<FObjectPropertyBase>(Property) : nullptr;
        // A class property is an object property too, but it holds a class rather than an
        // instance. The type test keeps a widget out of a property declared for an unrelated
        // widget class.
        if (!ObjectProperty || Property->IsA<FClassProperty>() || !Child->IsA(ObjectProperty->GetPropertyClass()))
        {
            return;
        }
        ObjectProperty->SetObjectPropertyValue(ObjectProperty->ContainerPtrToValuePtr(Widget), Child);
    });
}
