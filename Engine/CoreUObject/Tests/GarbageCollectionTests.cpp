/*
 * Checks what a garbage collection keeps, clears and destroys. The tests build small object
 * graphs, root the head through FTestRoots where something must survive, and call CollectGarbage.
 * Weak pointers are taken beforehand, because raw pointers to collected objects dangle afterwards.
 * References are then read back from the surviving head, and emptying FTestRoots::Roots before
 * another collection lets the graph go.
 */
#include "TestObjects.h"

#include "CoreUObject.h"

#include <gtest/gtest.h>

namespace
{
// Keeps its object alive through the root registry while it exists.
class FTestRoots
{
public:
    TArray<UObject*> Roots;
    // The provider captures this and reads Roots anew on each call, so later changes to the array
    // count without registering again. The object must stay where it was built: a copy would share
    // the handle and remove the provider twice.
    FTestRoots() : Handle(FGCRootRegistry::AddProvider([this](TArray<UObject*>& Out) { Out.Append(Roots); })) {}
    ~FTestRoots() { FGCRootRegistry::RemoveProvider(Handle); }

private:
    int32 Handle;
};
} // namespace

TEST(GarbageCollection, KeepsWhatIsReachableAndCollectsTheRest)
{
    FTestRoots Roots;
    UTestEverything* Root = NewObject<UTestEverything>();
    Roots.Roots.Add(Root);
    // The objects below hang on different kinds of reference, so a failed check points at the kind
    // the collector got wrong.
    UTestResource* Direct = NewObject<UTestResource>();
    UTestResource* InStruct = NewObject<UTestResource>();
    UTestResource* InArray = NewObject<UTestResource>();
    UTestResource* InMapValue = NewObject<UTestResource>();
    UTestResource* InMapKey = NewObject<UTestResource>();
    UTestResource* InSet = NewObject<UTestResource>();
    UTestResource* OnlyWeak = NewObject<UTestResource>();
    UTestResource* OnlySoft = NewObject<UTestResource>();
    UTestResource* Unreferenced = NewObject<UTestResource>();
    UTestResource* Rooted = NewObject<UTestResource>();
    UTestResource* Standalone = NewObject<UTestResource>(nullptr, NAME_None, RF_Standalone);
    UTestOwner* Inner = NewObject<UTestOwner>(Root);
    Rooted->AddToRoot();
    Root->ResourceRef = Direct;
    Root->ResourceValue.Resource = InStruct;
    Root->Resources.Add(InArray);
    Root->Stock.Add("Iron", FTestResourceValue{InMapValue, 1.f, {}});
    Root->ResourceCounts.Add(InMapKey, 3);
    Root->ResourceSet.Add(InSet);
    Root->WeakResource = OnlyWeak;
    Root->SoftResource = OnlySoft;
    Root->ObjectRef = Inner;

    const TWeakObjectPtr<UTestResource> WeakUnreferenced(Unreferenced);
    const TWeakObjectPtr<UTestResource> WeakOnlyWeak(OnlyWeak);
    const TWeakObjectPtr<UTestResource> WeakDirect(Direct);
    const TWeakObjectPtr<UTestResource> WeakComponent(Inner->Component);
    CollectGarbage();

    EXPECT_FALSE(WeakUnreferenced.IsValid());
    // Stale means the pointer once named an object that is now gone, unlike a pointer that was
    // never set.
    EXPECT_TRUE(WeakUnreferenced.IsStale());
    EXPECT_FALSE(WeakOnlyWeak.IsValid()) << "weak references do not keep objects alive";
    EXPECT_EQ(Root->WeakResource.Get(), nullptr);
    EXPECT_EQ(Root->SoftResource.Get(), nullptr) << "nor do soft ones";
    EXPECT_FALSE(Root->SoftResource.IsNull()) << "the path stays";
    EXPECT_TRUE(WeakDirect.IsValid());
    EXPECT_TRUE(WeakComponent.IsValid()) << "default subobjects live with their owner";
    EXPECT_EQ(Root->ResourceValue.Resource, InStruct);
    EXPECT_EQ(Root->Resources[0], InArray);
    EXPECT_EQ(Root->Stock.Find("Iron")->Resource, InMapValue);
    EXPECT_TRUE(Root->ResourceCounts.Contains(InMapKey));
    EXPECT_TRUE(Root->ResourceSet.Contains(InSet));
    EXPECT_TRUE(IsValid(Rooted));
    EXPECT_TRUE(IsValid(Standalone));
    EXPECT_TRUE(IsValid(GetDefault<UTestResource>()));

    Rooted->RemoveFromRoot();
    Standalone->ClearFlags(RF_Standalone);
    const TWeakObjectPtr<UTestResource> WeakRooted(Rooted);
    // With the root mark, the standalone flag and now this list dropped, nothing holds the graph.
    // Direct goes too, since Root was its one holder.
    Roots.Roots.Reset();
    const TWeakObjectPtr<UTestEverything> WeakRoot(Root);
    CollectGarbage();
    EXPECT_FALSE(WeakRooted.IsValid());
    EXPECT_FALSE(WeakRoot.IsValid());
    EXPECT_FALSE(WeakDirect.IsValid());
}

TEST(GarbageCollection, NullsReferencesToPendingKillObjects)
{
    FTestRoots Roots;
    UTestEverything* Root = NewObject<UTestEverything>();
    Roots.Roots.Add(Root);
    UTestResource* Doomed = NewObject<UTestResource>();
    UTestResource* Kept = NewObject<UTestResource>();
    Root->ResourceRef = Doomed;
    Root->ResourcePtr = Doomed;
    Root->ResourceValue.Resource = Doomed;
    // Doomed stands on both sides of Kept so the later check can tell nulling in place from
    // removal: the array must stay three long, as null, Kept, null.
    Root->Resources = {Doomed, Kept, Doomed};
    Root->Stock.Add("Iron", FTestResourceValue{Doomed, 1.f, {}});
    // Map keys and set elements fare differently from array slots. The pair keyed by Doomed goes
    // whole, leaving one pair, Kept with 2, and the set shrinks to Kept.
    Root->ResourceCounts.Add(Doomed, 1);
    Root->ResourceCounts.Add(Kept, 2);
    Root->ResourceSet.Add(Doomed);
    Root->ResourceSet.Add(Kept);
    Doomed->AddToRoot();
    Doomed->MarkPendingKill();
    EXPECT_FALSE(Doomed->IsRooted()) << "pending kill wins over the root mark";
    const TWeakObjectPtr<UTestResource> Weak(Doomed);
    EXPECT_FALSE(Weak.IsValid()) << "pending kill reads as gone at once";
    // Passing true lets Get return a pending-kill object, which still exists until the next
    // collection. After that even this form gives null.
    EXPECT_EQ(Weak.Get(true), Doomed);

    CollectGarbage();
    EXPECT_EQ(Root->ResourceRef, nullptr);
    EXPECT_EQ(Root->ResourcePtr, nullptr);
    EXPECT_EQ(Root->ResourceValue.Resource, nullptr);
    EXPECT_EQ(Root->Resources, (TArray<UTestResource*>{nullptr, Kept, nullptr}));
    EXPECT_EQ(Root->Stock.Find("Iron")->Resource, nullptr);
    EXPECT_EQ(Root->ResourceCounts.Num(), 1);
    EXPECT_EQ(Root->ResourceCounts.FindRef(Kept), 2);
    EXPECT_EQ(Root->ResourceSet.Array(), TArray<UTestResource*>{Kept});
    EXPECT_EQ(Weak.Get(true), nullptr);
}

TEST(GarbageCollection, NativeHoldersAndDestructionOrder)
{
    FTestRoots Roots;
    UTestOwner* Owner = NewObject<UTestOwner>();
    Roots.Roots.Add(Owner);
    UTestResource* Held = NewObject<UTestResource>();
    // This member is the one reference the test gives Held, so the first collection must follow it
    // and the second must null it.
    Owner->NativelyHeld = Held;
    const TWeakObjectPtr<UTestResource> WeakHeld(Held);
    CollectGarbage();
    EXPECT_TRUE(WeakHeld.IsValid());
    Held->MarkPendingKill();
    CollectGarbage();
    EXPECT_EQ(Owner->NativelyHeld, nullptr);

    // The counter is static and may already have moved in earlier tests, so the check compares
    // against this value.
    const int32 Before = UTestOwner::DestroyedCount;
    int32 Destroyed = 0;
    // The lambda holds locals by reference, so the listener must be removed before the test
    // returns. It compares addresses and leaves out other objects that go in the same collection.
    const int32 Listener = AddObjectDestroyedListener([&](UObject* Object) {
        if (Object == Owner)
        {
            ++Destroyed;
        }
    });
    Roots.Roots.Reset();
    CollectGarbage();
    RemoveObjectDestroyedListener(Listener);
    EXPECT_EQ(Destroyed, 1);
    EXPECT_EQ(UTestOwner::DestroyedCount, Before + 1);
}

TEST(GarbageCollection, AClassGoesInTheSameCollectionAsItsObjects)
{
    UPackage* Package = CreatePackage("/Game/Tests/Classes/BP_Gone");
    UClass* Class = UClass::CreateDerivedClass(UTestResource::StaticClass(), Package, "BP_Gone_C");
    UObject* Defaults = Class->GetDefaultObject();
    UObject* Instance = NewObject<UObject>(GetTransientPackage(), Class);
    const TWeakObjectPtr<UObject> WeakClass(Class), WeakDefaults(Defaults), WeakInstance(Instance);
    // Made before its objects, the class comes first in index order; they still read it while going.
    Class->MarkPendingKill();
    // Instance is left unmarked; it goes because nothing refers to it.
    Defaults->MarkPendingKill();
    CollectGarbage();
    EXPECT_FALSE(WeakInstance.IsValid());
    EXPECT_FALSE(WeakDefaults.IsValid());
    EXPECT_FALSE(WeakClass.IsValid());
    EXPECT_EQ(FindClassByName("BP_Gone_C"), nullptr);
}
