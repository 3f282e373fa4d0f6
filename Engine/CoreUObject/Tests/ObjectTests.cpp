/*
 * Checks the object system itself: names and paths, lookup, renaming, fatal errors, class and
 * property reflection, enums, iteration and how new objects get their starting values. The tests
 * share one global object table, so most use a package path of their own to keep names from
 * clashing. Objects are left for a later collection, and a test that changes a shared default
 * object puts it back.
 */
#include "TestObjects.h"

#include "CoreUObject.h"

#include <gtest/gtest.h>

TEST(Objects, NamesAreUniquePerOuterAndPathsFollowTheEngineForm)
{
    UPackage* Package = CreatePackage("/Game/Tests/Naming/Asset");
    EXPECT_EQ(Package->GetPathName(), FString("/Game/Tests/Naming/Asset"));
    UTestResource* Asset = NewObject<UTestResource>(Package, "Asset");
    UTestResource* Sub = NewObject<UTestResource>(Asset, "Sub");
    UTestResource* Deep = NewObject<UTestResource>(Sub, "Object");
    EXPECT_EQ(Asset->GetPathName(), FString("/Game/Tests/Naming/Asset.Asset"));
    // A dot follows the package, a colon follows the asset, and deeper levels use dots again,
    // which gives Asset.Asset:Sub.Object for Deep.
    EXPECT_EQ(Sub->GetPathName(), FString("/Game/Tests/Naming/Asset.Asset:Sub"));
    EXPECT_EQ(Deep->GetPathName(), FString("/Game/Tests/Naming/Asset.Asset:Sub.Object"));
    EXPECT_EQ(Deep->GetFullName(), FString("TestResource /Game/Tests/Naming/Asset.Asset:Sub.Object"));
    // Given an outer to stop at, the path leaves out that outer and the separator after it.
    EXPECT_EQ(Deep->GetPathName(Package), FString("Asset:Sub.Object"));
    EXPECT_EQ(Deep->GetOutermost(), Package);
    EXPECT_EQ(Deep->GetTypedOuter<UPackage>(), Package);
    EXPECT_TRUE(Deep->IsIn(Asset));
    EXPECT_FALSE(Asset->IsIn(Deep));

    // Without a name: "ClassName_N", unique within the outer.
    UTestResource* First = NewObject<UTestResource>(Sub);
    // Both automatic names are made under the same outer, where two equal names could not stand
    // side by side.
    UTestResource* Second = NewObject<UTestResource>(Sub);
    EXPECT_TRUE(First->GetName().StartsWith("TestResource_"));
    EXPECT_NE(First->GetFName(), Second->GetFName());
    EXPECT_EQ(NewObject<UTestResource>()->GetOuter(), GetTransientPackage());
    // Class names drop the C++ prefix letter, and the module's script package takes the place of
    // an asset package.
    EXPECT_EQ(UTestResource::StaticClass()->GetPathName(), FString("/Script/CoreUObjectTests.TestResource"));
    EXPECT_EQ(UObject::StaticClass()->GetPathName(), FString("/Script/CoreUObject.Object"));
}

TEST(Objects, FindsByNameAndPath)
{
    UPackage* Package = CreatePackage("/Game/Tests/Find/Thing");
    UTestResource* Asset = NewObject<UTestResource>(Package, "Thing");
    UTestOwner* Inner = NewObject<UTestOwner>(Asset, "Inner");
    EXPECT_EQ(FindObject<UTestResource>(nullptr, "/Game/Tests/Find/Thing.Thing"), Asset);
    EXPECT_EQ(StaticFindObject(UObject::StaticClass(), nullptr, "/Game/Tests/Find/Thing.Thing:Inner"), Inner);
    // With an outer given, the name is a path relative to it; with none, as above, it must start
    // at the package.
    EXPECT_EQ(FindObject<UTestOwner>(Package, "Thing:Inner"), Inner);
    EXPECT_EQ(FindObject<UTestOwner>(Asset, "Inner"), Inner);
    // Component exists, but it is a UTestResource. The class asked for is part of the match, so
    // the next line finds it and this one does not.
    EXPECT_EQ(FindObject<UTestOwner>(nullptr, "/Game/Tests/Find/Thing.Thing:Inner.Component"), nullptr);
    EXPECT_EQ(FindObject<UTestResource>(nullptr, "/Game/Tests/Find/Thing.Thing:Inner.Component"), Inner->Component);
    // Class mismatch, unknown names and odd paths are simply not found.
    EXPECT_EQ(FindObject<UTestOwner>(nullptr, "/Game/Tests/Find/Thing.Thing"), nullptr);
    // Empty, doubled or lone separators are probed as well as plain unknown names, because lookup
    // must answer null instead of raising a fatal error.
    for (const char* Missing : {"", "None", "/Game/Tests/Find/Thing.Nothing", "/Nowhere.Thing", "..", "/Game/Tests/Find/Thing..Thing", ":"})
    {
        EXPECT_EQ(StaticFindObject(UObject::StaticClass(), nullptr, Missing), nullptr) << Missing;
    }
    EXPECT_EQ(FindClassByName("TestResource"), UTestResource::StaticClass());
    // The C++ spelling with its U is accepted as well as the bare name and the full path.
    EXPECT_EQ(FindClassByName("UTestResource"), UTestResource::StaticClass());
    EXPECT_EQ(FindClassByName("/Script/CoreUObjectTests.TestResource"), UTestResource::StaticClass());
    EXPECT_EQ(FindStructByName("TestInner"), FTestInner::StaticStruct());
    EXPECT_EQ(FindEnumByName("ETestRank"), StaticEnum<ETestRank>());
    EXPECT_EQ(FindClassByName("NoSuchClass"), nullptr);
}

TEST(Objects, RenameMovesTheNameAndRefusesTakenOnes)
{
    UPackage* Package = CreatePackage("/Game/Tests/Rename");
    UTestResource* A = NewObject<UTestResource>(Package, "A");
    UTestResource* B = NewObject<UTestResource>(Package, "B");
    EXPECT_FALSE(A->Rename("B"));
    EXPECT_TRUE(A->Rename("C"));
    EXPECT_EQ(FindObject<UTestResource>(Package, "C"), A);
    EXPECT_EQ(FindObject<UTestResource>(Package, "A"), nullptr);
    // A null name keeps the present name and changes just the outer, so B moves under A, which is
    // now called C.
    EXPECT_TRUE(B->Rename(nullptr, A));
    EXPECT_EQ(B->GetPathName(), FString("/Game/Tests/Rename.C:B"));
    // B already sits inside A, so this move would close a loop in the chain of outers.
    EXPECT_FALSE(A->Rename(nullptr, B)) << "an object cannot move inside itself";
    // A dot separates path parts and so cannot be in a name.
    EXPECT_FALSE(A->Rename("Bad.Name"));
}

TEST(Objects, FatalErrorsNameTheProblem)
{
    // While the catcher is in scope, a fatal error arrives as FFatalErrorException, which lets one
    // test run through several of them.
    FScopedFatalErrorCatcher Catcher;
    UPackage* Package = CreatePackage("/Game/Tests/Fatal");
    NewObject<UTestResource>(Package, "Taken");
    EXPECT_THROW(NewObject<UTestResource>(Package, "Taken"), FFatalErrorException);
    EXPECT_THROW(NewObject<UTestResource>(Package, "Has Space"), FFatalErrorException);
    EXPECT_THROW(NewObject<UTestFamilyBase>(), FFatalErrorException) << "abstract";
    EXPECT_THROW(NewObject<UTestResource>(nullptr, UTestOwner::StaticClass()), FFatalErrorException) << "not a subclass";
    // A default subobject needs an object under construction to belong to, and there is none here.
    EXPECT_THROW(CreateDefaultSubobject<UTestResource>("Outside"), FFatalErrorException);
    // The same error is raised again to read its message, which must give the full path of the
    // taken name.
    try
    {
        NewObject<UTestResource>(Package, "Taken");
    }
    catch (const FFatalErrorException& Error)
    {
        EXPECT_TRUE(Error.Message.Contains("/Game/Tests/Fatal.Taken")) << *Error.Message;
    }
    // A pending-kill holder gives up its name.
    UTestResource* Dying = FindObject<UTestResource>(Package, "Taken");
    // The mark alone frees the name for NewObject, with no collection in between. Dying is
    // therefore still allocated and can be compared with Fresh, and lookup then returns the new
    // holder.
    Dying->MarkPendingKill();
    UTestResource* Fresh = NewObject<UTestResource>(Package, "Taken");
    EXPECT_NE(Fresh, Dying);
    EXPECT_EQ(FindObject<UTestResource>(Package, "Taken"), Fresh);
}

TEST(Objects, ClassesKnowTheirChainFlagsAndDefaults)
{
    UClass* Base = UTestFamilyBase::StaticClass();
    UClass* Content = UTestContentFamily::StaticClass();
    EXPECT_TRUE(Content->IsChildOf(Base));
    EXPECT_TRUE(Content->IsChildOf<UObject>());
    EXPECT_FALSE(Base->IsChildOf(Content));
    EXPECT_TRUE(Base->HasAnyClassFlags(CLASS_Abstract));
    // Flags such as abstract belong to the class that declares them; otherwise no concrete class
    // could derive from an abstract one.
    EXPECT_FALSE(Content->HasAnyClassFlags(CLASS_Abstract)) << "abstract is not inherited";
    EXPECT_TRUE(Content->IsNative());
    EXPECT_EQ(UTestEverything::StaticClass()->GetConfigName(), FString("Game"));
    EXPECT_TRUE(Content->ImplementsInterface(UTestSaveInterface::StaticClass()));
    EXPECT_FALSE(UTestResource::StaticClass()->ImplementsInterface(UTestSaveInterface::StaticClass()));

    const UTestContentFamily* Defaults = GetDefault<UTestContentFamily>();
    ASSERT_NE(Defaults, nullptr);
    EXPECT_TRUE(Defaults->HasAnyFlags(RF_ClassDefaultObject));
    EXPECT_EQ(Defaults->Gold, 10);
    EXPECT_EQ(Defaults->GetName(), FString("Default__TestContentFamily"));
    // GetDefault and the class lead to the same single object, named with Default__ before the
    // class name.
    EXPECT_EQ(Defaults, Content->GetDefaultObject());
    // The abstract base still has defaults.
    EXPECT_NE(Base->GetDefaultObject(), nullptr);

    UTestContentFamily* Family = NewObject<UTestContentFamily>();
    EXPECT_TRUE(Family->Implements<UTestSaveInterface>());
    ITestSaveInterface* Interface = Cast<ITestSaveInterface>(Family);
    ASSERT_NE(Interface, nullptr);
    // An interface pointer may differ in address from its object, so this call leads back to the
    // object, and Cast works in both directions.
    EXPECT_EQ(Interface->_getUObject(), Family);
    EXPECT_EQ(Cast<UTestContentFamily>(Interface), Family);
    EXPECT_EQ(Cast<UTestResource>(Family), nullptr);
    EXPECT_EQ(Cast<ITestSaveInterface>(NewObject<UTestResource>()), nullptr);
    // ExactCast wants the very class and refuses a base, where Cast would accept it.
    EXPECT_EQ(ExactCast<UTestFamilyBase>(Family), nullptr);
    EXPECT_EQ(ExactCast<UTestContentFamily>(Family), Family);
}

TEST(Objects, PropertiesIterateOwnFirstThenEachSuper)
{
    TArray<FString> Names;
    for (TFieldIterator<FProperty> It(UTestContentFamily::StaticClass()); It; ++It)
    {
        Names.Add(It->GetName());
    }
    // Gold belongs to UTestFamilyBase, as checked below, so it comes after the properties
    // UTestContentFamily declares itself. Within one type the order is that of declaration.
    const TArray<FString> Expected = {"OnPing", "Next", "Gold", "Members"};
    EXPECT_EQ(Names, Expected);
    TArray<FString> StructNames;
    for (TFieldIterator<FProperty> It(FTestDerivedValue::StaticStruct()); It; ++It)
    {
        StructNames.Add(It->GetName());
    }
    const TArray<FString> ExpectedStruct = {"Weight", "Value", "Label", "Tags"};
    EXPECT_EQ(StructNames, ExpectedStruct);
    int32 Objects = 0;
    // The iterator filters by property class and includes subclasses of it, so class, weak and
    // soft references count too. Adding such a property to UTestEverything changes the total.
    for (TFieldIterator<FObjectPropertyBase> It(UTestEverything::StaticClass()); It; ++It)
    {
        ++Objects;
    }
    EXPECT_EQ(Objects, 9) << "object, class, weak and soft references";

    const FProperty* Gold = UTestContentFamily::StaticClass()->FindPropertyByName("Gold");
    ASSERT_NE(Gold, nullptr);
    // HasAllPropertyFlags needs both flags to be set, while HasAnyPropertyFlags would be content
    // with one.
    EXPECT_TRUE(Gold->HasAllPropertyFlags(CPF_SaveGame | CPF_BlueprintVisible));
    EXPECT_TRUE(Gold->IsA<FIntProperty>());
    EXPECT_TRUE(Gold->IsA<FNumericProperty>());
    EXPECT_FALSE(Gold->IsA<FFloatProperty>());
    EXPECT_EQ(Gold->GetOwnerClass(), UTestFamilyBase::StaticClass());
    const FProperty* Fixed = UTestEverything::StaticClass()->FindPropertyByName("Fixed");
    EXPECT_EQ(Fixed->ArrayDim, 4);
    // ElementSize is the size of one element, so the fixed array takes 4 times 4, or 16 bytes in
    // all.
    EXPECT_EQ(Fixed->ElementSize, 4);
    EXPECT_TRUE(UTestEverything::StaticClass()->FindPropertyByName("FloatValue")->HasAnyPropertyFlags(CPF_Config));
    const FMapProperty* Stock = CastField<FMapProperty>(UTestEverything::StaticClass()->FindPropertyByName("Stock"));
    ASSERT_NE(Stock, nullptr);
    // A map property describes its values through an inner property of its own, and that one leads
    // on to the struct.
    EXPECT_EQ(CastField<FStructProperty>(Stock->ValueProp)->Struct, FTestResourceValue::StaticStruct());
    EXPECT_EQ(Stock->GetCPPType(), FString("TMap<FName, FTestResourceValue>"));
    const FObjectPropertyBase* Resource = CastField<FObjectPropertyBase>(FTestResourceValue::StaticStruct()->FindPropertyByName("Resource"));
    EXPECT_EQ(Resource->GetPropertyClass(), UTestResource::StaticClass());
    // The meta class is the base that stored classes must derive from, which is what lets the JSON
    // reader refuse TestOwner here.
    EXPECT_EQ(CastField<FClassProperty>(UTestEverything::StaticClass()->FindPropertyByName("ResourceClass"))->GetMetaClass(), UTestResource::StaticClass());
}

TEST(Objects, EnumsKnowNamesValuesAndDisplayNames)
{
    const UEnum* Enum = StaticEnum<ETestRank>();
    ASSERT_EQ(Enum->NumEnums(), 3);
    // Index and value are different things: index 1 holds the value 3, which is Count.
    EXPECT_EQ(Enum->GetValueByIndex(1), 3);
    EXPECT_EQ(Enum->GetNameStringByValue(4), FString("Duke"));
    EXPECT_EQ(Enum->GetValueByNameString("ETestRank::Count"), 3);
    // Names match without regard to letter case, and with or without the enum's own name in front.
    EXPECT_EQ(Enum->GetValueByNameString("count"), 3);
    EXPECT_EQ(Enum->GetValueByNameString("Earl"), INDEX_NONE);
    EXPECT_EQ(Enum->GetDisplayNameStringByIndex(2), FString("Grand Duke"));
    EXPECT_EQ(Enum->GetDisplayNameStringByIndex(0), FString("Baron"));
    EXPECT_EQ(Enum->GetMaxEnumValue(), 4);
    // Negative values are legal. INDEX_NONE is -1, so an enumerator with that value could not be
    // told from a failed lookup.
    EXPECT_EQ(StaticEnum<ETestPlainEnum>()->GetValueByNameString("TestPlainA"), -2);

    // "None" is the null name, yet an enumerator may carry it; an unknown word still matches nothing.
    const UEnum* Phase = StaticEnum<ETestPhase>();
    EXPECT_EQ(Phase->GetValueByNameString("None"), 0);
    EXPECT_EQ(Phase->GetValueByNameString("ETestPhase::none"), 0);
    EXPECT_EQ(Phase->GetValueByNameString("NoSuchPhase"), INDEX_NONE);
    EXPECT_EQ(Phase->GetValueByNameString(""), INDEX_NONE);
    // The word None gets no special treatment: it matches where an enumerator carries it, as in
    // ETestPhase, and fails in ETestRank, which has none.
    EXPECT_EQ(Enum->GetValueByNameString("None"), INDEX_NONE);
}

TEST(Objects, IteratesLiveObjectsOfAClass)
{
    UPackage* Package = CreatePackage("/Game/Tests/Iterate");
    UTestOwner* A = NewObject<UTestOwner>(Package, "A");
    UTestOwner* B = NewObject<UTestOwner>(Package, "B");
    B->MarkPendingKill();
    TArray<UTestOwner*> Seen;
    for (TObjectIterator<UTestOwner> It; It; ++It)
    {
        // Objects from other tests may still be alive, so the list is narrowed to this package.
        if (It->IsIn(Package))
        {
            Seen.Add(*It);
        }
        EXPECT_FALSE(It->HasAnyFlags(RF_ClassDefaultObject));
    }
    // B is skipped on the strength of its mark, although no collection has removed it yet.
    EXPECT_EQ(Seen, TArray<UTestOwner*>{A});
    EXPECT_FALSE(IsValid(B));
    EXPECT_FALSE(IsValid(nullptr));
    EXPECT_TRUE(IsValid(A));
}

TEST(Objects, IndicesAreNeverReused)
{
    UTestResource* First = NewObject<UTestResource>();
    // The index is copied out now because First must not be touched after the collection.
    const int32 Index = First->GetUniqueID();
    First->MarkPendingKill();
    CollectGarbage();
    UTestResource* Second = NewObject<UTestResource>();
    // A strictly higher index means that an old one cannot come to name a different object later.
    EXPECT_GT(Second->GetUniqueID(), Index);
}

TEST(Objects, DefaultSubobjectsAreMadeByTheConstructor)
{
    UTestOwner* Owner = NewObject<UTestOwner>();
    ASSERT_NE(Owner->Component, nullptr);
    EXPECT_EQ(Owner->Component->GetOuter(), Owner);
    EXPECT_EQ(Owner->Component->GetFName(), FName("Component"));
    EXPECT_TRUE(Owner->Component->IsDefaultSubobject());
    const UTestOwner* Defaults = GetDefault<UTestOwner>();
    // The default object owns a component too, flagged as an archetype and separate from the one
    // each instance gets.
    EXPECT_TRUE(Defaults->Component->HasAnyFlags(RF_ArchetypeObject));
    EXPECT_NE(Defaults->Component, Owner->Component);
}

TEST(Objects, ClassesMadeAtRunTimeStartFromTheirDefaults)
{
    UPackage* Package = CreatePackage("/Game/Tests/Classes/BP_Owner");
    UClass* Derived = UClass::CreateDerivedClass(UTestOwner::StaticClass(), Package, "BP_Owner_C");
    EXPECT_FALSE(Derived->IsNative());
    EXPECT_EQ(Derived->GetNativeClass(), UTestOwner::StaticClass());
    EXPECT_TRUE(Derived->IsChildOf(UTestOwner::StaticClass()));
    UTestOwner* Defaults = Derived->GetDefaultObject<UTestOwner>();
    // The defaults are tuned before an instance is made, since an instance takes its values at
    // creation.
    Defaults->Component->ResourceId = "Tuned";
    // The outer is what matters: because the template sits inside Defaults, instances get their
    // own copy instead of a shared pointer.
    Defaults->Loose = NewObject<UTestResource>(Defaults, "LooseTemplate");
    Defaults->Loose->ResourceId = "Inner";

    UTestOwner* Instance = NewObject<UTestOwner>(nullptr, Derived);
    EXPECT_EQ(Instance->GetClass(), Derived);
    EXPECT_EQ(Instance->Component->ResourceId, FName("Tuned"));
    EXPECT_EQ(Instance->Component->GetOuter(), Instance) << "the instance keeps its own subobject";
    ASSERT_NE(Instance->Loose, nullptr);
    EXPECT_NE(Instance->Loose, Defaults->Loose) << "subobjects of the defaults are copied, not shared";
    EXPECT_EQ(Instance->Loose->GetOuter(), Instance);
    EXPECT_EQ(Instance->Loose->ResourceId, FName("Inner"));
    EXPECT_EQ(FindClassByName("BP_Owner_C"), Derived);

    // Duplicating repeats this for an instance: objects inside it are copied along and their
    // outers lead to the new copy.
    UTestOwner* Copy = DuplicateObject(Instance, Package);
    EXPECT_EQ(Copy->Component->ResourceId, FName("Tuned"));
    EXPECT_EQ(Copy->Loose->GetOuter(), Copy);
    EXPECT_NE(Copy->Loose, Instance->Loose);
}

TEST(Objects, NativeInstancesTakeConfigValuesFromTheDefaults)
{
    // This changes the default object shared by the whole process. FloatValue is a config property
    // and IntValue is not, so a new native instance takes 2.5 for the first and keeps 0 for the
    // second.
    GetMutableDefault<UTestEverything>()->FloatValue = 2.5f;
    GetMutableDefault<UTestEverything>()->IntValue = 9;
    UTestEverything* Object = NewObject<UTestEverything>();
    EXPECT_EQ(Object->FloatValue, 2.5f);
    EXPECT_EQ(Object->IntValue, 0) << "only config properties come from the defaults of native classes";
    // Puts the shared defaults back for later tests. The checks above are EXPECTs, which carry on
    // after a failure, so these lines still run.
    GetMutableDefault<UTestEverything>()->FloatValue = 0.f;
    GetMutableDefault<UTestEverything>()->IntValue = 0;
}
