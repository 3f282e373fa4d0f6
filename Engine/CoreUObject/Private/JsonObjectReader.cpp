/*
 * Fills reflected objects, structs and single values from parsed JSON, for both nlohmann::json and
 * nlohmann::ordered_json. The public functions at the end build a short-lived TJsonReader; its
 * ReadObject and ReadStruct find fields by name and pass each to ReadProperty and ReadValue, which
 * chooses a reader by property type and recurses for structs, containers and sub-objects. The
 * guards FScope and FDepth maintain the shared Path and Depth, and Fail uses Path to say where
 * reading stopped. Reading ends at the first failure, and values written before it stay written.
 */
#include "UObject/JsonObjectReader.h"

#include "UObject/UObjectGlobals.h"

namespace
{
// Sub-objects nest as deep as content likes; this keeps a hostile file from exhausting the stack.
constexpr int32 MaxDepth = 128;

// Keeps references to the source name and the error string, so both must outlive the reader. The
// wrappers below use it as a temporary within one expression, which satisfies that.
template <typename TJson> class TJsonReader
{
public:
    TJsonReader(const FString& InSource, FString& InError) : Source(InSource), Error(InError) {}

    // Only keys present in the JSON are written; the object's other properties keep their values.
    // An unknown key is an error rather than being ignored, so a misspelled name is reported.
    bool ReadObject(UObject* Object, const TJson& Json)
    {
        if (!Object)
        {
            return Fail("no object to read into");
        }
        if (!Json.is_object())
        {
            return Fail(FString::Printf("the properties of %s are a JSON object", *Object->GetClass()->GetName()));
        }
        const UClass* Class = Object->GetClass();
        for (auto It = Json.begin(); It != Json.end(); ++It)
        {
            const FName Name = FName::Find(It.key().c_str());
            const FProperty* Property = Name.IsNone() ? nullptr : Class->FindPropertyByName(Name);
            // A real property called Class takes precedence, because the key is skipped only when
            // the lookup found nothing. The comparison is exact, so "class" in lower case would be
            // reported as unknown.
            if (!Property && It.key() == "Class")
            {
                // The class key of a sub-object, already used to make it.
                continue;
            }
            // Opened before the unknown-key test, so that the message for a bad key also shows it
            // in the path.
            FScope Scope(*this, It.key().c_str());
            if (!Property)
            {
                return Fail(FString::Printf("%s has no property '%s'", *Class->GetName(), It.key().c_str()));
            }
            // Object is passed twice: as the container that holds the property, and as the owner
            // in which sub-objects are created.
            if (!ReadProperty(Property, Object, It.value(), Object))
            {
                return false;
            }
        }
        return true;
    }

    // Accepts three forms: a string in the struct's own text form, an array by position, or an
    // object by field name. Owner is passed on unchanged, because a struct cannot be an outer;
    // sub-objects inside it belong to the object around it.
    bool ReadStruct(const UScriptStruct* Struct, void* Data, const TJson& Json, UObject* Owner)
    {
        if (Json.is_string())
        {
            return ImportString(Struct, Data, Json, Owner);
        }
        if (Json.is_array())
        {
            // Positional: the fields in order, as for [x, y, z] vectors.
            const TArray<FProperty*>& Fields = Struct->GetPropertiesInSaveOrder();
            // Too many values is an error, but fewer are accepted: [1, 2] for a three-field vector
            // sets the first two fields and leaves the third as it was.
            if (static_cast<int32>(Json.size()) > Fields.Num())
            {
                return Fail(FString::Printf("%s has %d fields, %d values given", *Struct->GetName(), Fields.Num(), static_cast<int32>(Json.size())));
            }
            for (int32 i = 0; i < static_cast<int32>(Json.size()); ++i)
            {
                FScope Scope(*this, *Fields[i]->GetName());
                if (!ReadProperty(Fields[i], Data, Json[static_cast<size_t>(i)], Owner))
                {
                    return false;
                }
            }
            return true;
        }
        if (!Json.is_object())
        {
            return Fail(FString::Printf("a %s is a JSON object of its fields", *Struct->GetName()));
        }
        for (auto It = Json.begin(); It != Json.end(); ++It)
        {
            const FName Name = FName::Find(It.key().c_str());
            const FProperty* Field = Name.IsNone() ? nullptr : Struct->FindPropertyByName(Name);
            FScope Scope(*this, It.key().c_str());
            // Unlike ReadObject, no key is exempt here, so "Class" fails unless the struct has a
            // field of that name.
            if (!Field)
            {
                return Fail(FString::Printf("%s has no field '%s'", *Struct->GetName(), It.key().c_str()));
            }
            if (!ReadProperty(Field, Data, It.value(), Owner))
            {
                return false;
            }
        }
        return true;
    }

    // Every element of the property inside Container.
    bool ReadProperty(const FProperty* Property, void* Container, const TJson& Json, UObject* Owner)
    {
        // An ordinary property is read straight from the JSON value, with no array around it.
        if (Property->ArrayDim == 1)
        {
            return ReadValue(Property, Property->ContainerPtrToValuePtr(Container), Json, Owner);
        }
        if (!Json.is_array() || static_cast<int32>(Json.size()) > Property->ArrayDim)
        {
            return Fail(FString::Printf("expected an array of at most %d values", Property->ArrayDim));
        }
        // Elements beyond the end of the JSON array keep their old values. With ArrayDim 4, [7, 8]
        // sets elements 0 and 1 and leaves 2 and 3, while five values are refused above.
        for (int32 i = 0; i < static_cast<int32>(Json.size()); ++i)
        {
            FScope Scope(*this, i);
            if (!ReadValue(Property, Property->ContainerPtrToValuePtr(Container, i), Json[static_cast<size_t>(i)], Owner))
            {
                return false;
            }
        }
        return true;
    }

    // The central switch on property type. Order matters where one property could pass several
    // tests: a byte property with an Enum is taken before the numeric test, and FObjectProperty
    // before the wider FObjectPropertyBase.
    bool ReadValue(const FProperty* Property, void* Value, const TJson& Json, UObject* Owner)
    {
        // Counts nested ReadValue calls and goes down again on every return path. The 128th level
        // is still read and the 129th fails. Structs, container elements and sub-objects each cost
        // a level, since all of them come back through here.
        FDepth Guard(*this);
        if (Depth > MaxDepth)
        {
            return Fail("nested too deeply");
        }
        if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
        {
            // Strict on purpose of type: 0, 1 and "true" are refused, not converted.
            if (!Json.is_boolean())
            {
                return Fail("expected true or false");
            }
            Bool->SetPropertyValue(Value, Json.template get<bool>());
            return true;
        }
        if (Property->IsA<FEnumProperty>() || (Property->IsA<FByteProperty>() && static_cast<const FByteProperty*>(Property)->Enum))
        {
            return ReadEnum(Property, Value, Json);
        }
        if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
        {
            return ReadNumber(Numeric, Value, Json);
        }
        if (Property->IsA<FNameProperty>() || Property->IsA<FStrProperty>())
        {
            if (!Json.is_string())
            {
                return Fail("expected a string");
            }
            return ImportString(Property, Value, Json, Owner);
        }
        if (Property->IsA<FTextProperty>())
        {
            return ReadText(*static_cast<FText*>(Value), Json);
        }
        if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
        {
            return ReadStruct(Struct->Struct, Value, Json, Owner);
        }
        if (const FObjectProperty* Object = CastField<FObjectProperty>(Property))
        {
            return ReadObjectReference(Object, Value, Json, Owner);
        }
        // Reached by the object references that are not FObjectProperty. They take a path or null,
        // and cannot be given an inline object.
        if (Property->IsA<FObjectPropertyBase>())
        {
            if (Json.is_null())
            {
                // Null goes through the text importer as "None", so this case needs no setter for
                // each kind of reference.
                return ImportText(Property, Value, "None", Owner);
            }
            if (!Json.is_string())
            {
                return Fail("expected an object path or null");
            }
            return ImportString(Property, Value, Json, Owner);
        }
        if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
        {
            return ReadArray(Array, Value, Json, Owner);
        }
        if (const FSetProperty* Set = CastField<FSetProperty>(Property))
        {
            return ReadSet(Set, Value, Json, Owner);
        }
        if (const FMapProperty* Map = CastField<FMapProperty>(Property))
        {
            return ReadMap(Map, Value, Json, Owner);
        }
        if (Property->IsA<FDelegateProperty>())
        {
            if (!Json.is_string())
            {
                return Fail("a delegate is \"Path.Function\"");
            }
            return ImportString(Property, Value, Json, Owner);
        }
        if (Property->IsA<FMulticastDelegateProperty>())
        {
            if (!Json.is_array())
            {
                return Fail("a multicast delegate is [\"Path.Function\", ...]");
            }
            // Builds the list form that the importer is given: ["A.F", "B.G"] becomes "(A.F,B.G)",
            // and an empty array becomes "()". The length is 1 while only the bracket is there, so
            // the first binding gets no comma.
            FString Text = "(";
            for (const TJson& Binding : Json)
            {
                if (!Binding.is_string())
                {
                    return Fail("a multicast delegate is [\"Path.Function\", ...]");
                }
                Text += (Text.Len() > 1 ? "," : "") + FString(Binding.template get<std::string>());
            }
            return ImportText(Property, Value, Text + ")", Owner);
        }
        // Property types without a branch above end here with an error, so a new property type
        // must be added to this method before JSON can fill it.
        return Fail(FString::Printf("%s cannot be read from JSON", *Property->GetCPPType()));
    }

private:
    const FString& Source;
    FString& Error;
    // Each part carries its own separator, so Fail can join them with nothing between. A field in
    // an array element gives "Items", "[2]" and ".Count", which read as "Items[2].Count".
    TArray<FString> Path;
    int32 Depth = 0;

    // Adds one path part for as long as it lives. It must stay a local variable, so that parts are
    // removed in the reverse order of their adding and also on early returns.
    struct FScope
    {
        TJsonReader& Reader;
        FScope(TJsonReader& InReader, const char* Name) : Reader(InReader) { Reader.Path.Add(Reader.Path.IsEmpty() ? FString(Name) : "." + FString(Name)); }
        FScope(TJsonReader& InReader, int32 Index) : Reader(InReader) { Reader.Path.Add(FString::Printf("[%d]", Index)); }
        // For map keys, shown in brackets as in "Stats[Iron]". The unnamed bool carries no
        // information; it only selects this overload.
        FScope(TJsonReader& InReader, const FString& Key, bool) : Reader(InReader) { Reader.Path.Add("[" + Key + "]"); }
        ~FScope() { Reader.Path.Pop(); }
    };
    struct FDepth
    {
        TJsonReader& Reader;
        explicit FDepth(TJsonReader& InReader) : Reader(InReader) { ++Reader.Depth; }
        ~FDepth() { --Reader.Depth; }
    };

    // Returns false so that callers can report and leave in one statement. It must run while the
    // scopes are still open, since they hold the location. The result looks like "Source:
    // Items[2].Count: expected a number", or "Source: message" when the path is empty.
    bool Fail(const FString& Message)
    {
        const FString Where = FString::Join(Path, "");
        Error = Where.IsEmpty() ? Source + ": " + Message : Source + ": " + Where + ": " + Message;
        return false;
    }

    bool ImportText(const FProperty* Property, void* Value, const FString& Text, UObject* Owner)
    {
        FString Problem;
        if (!Property->ImportText(*Text, Value, PPF_None, &Problem, Owner))
        {
            return Fail(Problem);
        }
        return true;
    }

    bool ImportString(const FProperty* Property, void* Value, const TJson& Json, UObject* Owner)
    {
        return ImportText(Property, Value, FString(Json.template get<std::string>()), Owner);
    }

    // The struct version works without an FProperty, because ReadStruct can be entered from
    // outside with only a struct and its data.
    bool ImportString(const UScriptStruct* Struct, void* Data, const TJson& Json, UObject* Owner)
    {
        const FString Text(Json.template get<std::string>());
        FString Problem;
        const TCHAR* End = Struct->ImportText(*Text, Data, Owner, PPF_None, &Problem);
        // The importer returns the position where it stopped. Null means failure with its own
        // message; a position before the terminator means the value was read but text was left
        // over, which is refused as well.
        if (!End || *End)
        {
            return Fail(End ? FString("unexpected text after the value") : Problem);
        }
        return true;
    }

    bool ReadNumber(const FNumericProperty* Numeric, void* Value, const TJson& Json)
    {
        if (!Json.is_number())
        {
            return Fail("expected a number");
        }
        if (Numeric->IsFloatingPoint())
        {
            Numeric->SetFloatingPointPropertyValue(Value, Json.template get<double>());
            return true;
        }
        // Unsigned is tested first because nlohmann's is_number_integer is also true for unsigned
        // numbers, and values above the int64 range must stay uint64. So 5 takes the first branch
        // and -5 the second. 5.0 is stored as floating point and is accepted as 5, but 5.5 is
        // refused.
        bool bFits = false;
        if (Json.is_number_unsigned())
        {
            bFits = Numeric->SetUIntPropertyValue(Value, Json.template get<uint64>());
        }
        else if (Json.is_number_integer())
        {
            bFits = Numeric->SetIntPropertyValue(Value, Json.template get<int64>());
        }
        else
        {
            const double Number = Json.template get<double>();
            if (Number != static_cast<double>(static_cast<int64>(Number)) || Number < -9.2e18 || Number > 9.2e18)
            {
                return Fail("expected an integer");
            }
            bFits = Numeric->SetIntPropertyValue(Value, static_cast<int64>(Number));
        }
        // The setters report whether the value fits the property, so a number too large for a
        // narrow integer type becomes an error here.
        return bFits ? true : Fail(FString::Printf("the number does not fit %s", *Numeric->GetCPPType()));
    }

    // Numbers are turned into decimal text and go through the same importer as names, so one place
    // decides what is a valid enumerator. Unsigned again comes first, to keep large values intact.
    // No owner is passed for any of the forms.
    bool ReadEnum(const FProperty* Property, void* Value, const TJson& Json)
    {
        if (Json.is_string())
        {
            return ImportText(Property, Value, FString(Json.template get<std::string>()), nullptr);
        }
        if (Json.is_number_unsigned())
        {
            return ImportText(Property, Value, FString::Printf("%llu", static_cast<unsigned long long>(Json.template get<uint64>())), nullptr);
        }
        if (Json.is_number_integer())
        {
            return ImportText(Property, Value, FString::FromInt(Json.template get<int64>()), nullptr);
        }
        return Fail("an enumerator is written by name");
    }

    bool ReadText(FText& Text, const TJson& Json)
    {
        // A plain string becomes culture-invariant text. Text meant for translation needs the
        // object form with its key.
        if (Json.is_string())
        {
            Text = FText::AsCultureInvariant(FString(Json.template get<std::string>()));
            return true;
        }
        if (!Json.is_object())
        {
            return Fail("a text is a string or {\"Namespace\", \"Key\", \"SourceString\"} or {\"TableId\", \"Key\"}");
        }
        FString Fields[4];
        // Runs parallel to Fields: the index of the matched name selects the slot. "SourceString"
        // is at index 2, so its value lands in Fields[2]. Reordering one array means changing the
        // indices used below.
        const char* const Names[4] = {"Namespace", "Key", "SourceString", "TableId"};
        for (auto It = Json.begin(); It != Json.end(); ++It)
        {
            const auto Found = std::find_if(std::begin(Names), std::end(Names), [&](const char* Name) { return It.key() == Name; });
            if (Found == std::end(Names) || !It.value().is_string())
            {
                return Fail(FString::Printf("unexpected '%s' in a text", It.key().c_str()));
            }
            Fields[Found - std::begin(Names)] = FString(It.value().template get<std::string>());
        }
        // TableId decides between the two object forms. With it the text refers to a string table
        // and needs Key, while SourceString is refused because the table supplies the wording.
        if (Json.contains("TableId"))
        {
            if (!Json.contains("Key") || Json.contains("SourceString"))
            {
                return Fail("a string-table text has \"TableId\" and \"Key\"");
            }
            Text = FText::FromStringTable(FName(Fields[3]), Fields[1]);
            return true;
        }
        // Namespace may be left out; the text is then made with an empty one. Key and SourceString
        // are both required.
        if (!Json.contains("Key") || !Json.contains("SourceString"))
        {
            return Fail("a localized text has \"Key\" and \"SourceString\"");
        }
        Text = FText::AsLocalizable(Fields[0], Fields[1], Fields[2]);
        return true;
    }

    bool ReadObjectReference(const FObjectProperty* Property, void* Value, const TJson& Json, UObject* Owner)
    {
        // The forms are null to clear the reference, a string for an existing object or class, and
        // an object for a sub-object described in place.
        if (Json.is_null())
        {
            Property->SetObjectPropertyValue(Value, nullptr);
            return true;
        }
        if (Json.is_string())
        {
            const FString Text(Json.template get<std::string>());
            const FClassProperty* ClassProperty = CastField<FClassProperty>(Property);
            FString Problem;
            // A name with neither a slash nor a quote is looked up as a short class name, so
            // "Actor" goes to FindClassByName and "/Game/Thing" to the text importer. "None" is
            // excluded so that it is not searched for as a class.
            if (ClassProperty && !Text.Contains("/") && !Text.Contains("'") && Text != "None")
            {
                // A class by its short name.
                UClass* Class = FindClassByName(Text);
                // This path bypasses the importer, so the subclass rule of the property has to be
                // checked here.
                if (!Class || !Class->IsChildOf(ClassProperty->GetMetaClass()))
                {
                    return Fail(FString::Printf("'%s' is not a subclass of %s", *Text, *ClassProperty->GetMetaClass()->GetName()));
                }
                Property->SetObjectPropertyValue(Value, Class);
                return true;
            }
            return ImportText(Property, Value, Text, Owner);
        }
        // A class property refers to a class, which cannot be built from a list of properties, so
        // the object form is refused for it.
        if (!Json.is_object() || Property->IsA<FClassProperty>())
        {
            return Fail("expected an object path, null or {\"Class\": ..., properties}");
        }
        return ReadSubobject(Property, Value, Json, Owner);
    }

    // {"Class": "...", properties}: a new object of that class inside Owner. Without "Class",
    // the properties go to the sub-object the reference already holds, else to a new one of
    // the property's class.
    bool ReadSubobject(const FObjectProperty* Property, void* Value, const TJson& Json, UObject* Owner)
    {
        UClass* BaseClass = Property->GetPropertyClass();
        // Owner can be null when the caller reads a bare struct or value without one. New objects
        // then go into the transient package.
        UObject* Outer = Owner ? Owner : GetTransientPackage();
        UObject* Existing = Property->GetObjectPropertyValue(Value);
        UClass* Class = BaseClass;
        const auto ClassKey = Json.find("Class");
        // Naming a class means a new object is made, even if the reference already holds one of
        // that same class.
        if (ClassKey != Json.end())
        {
            if (!ClassKey->is_string())
            {
                return Fail("\"Class\" is a class path");
            }
            const FString ClassPath(ClassKey->template get<std::string>());
            // A leading slash means a full path, which may load the class; other text is a short
            // name. The Cast gives null if the path leads to something that is not a class, and
            // the test below catches both cases.
            Class = ClassPath.StartsWith("/") ? Cast<UClass>(StaticLoadObject(UClass::StaticClass(), nullptr, *ClassPath)) : FindClassByName(ClassPath);
            if (!Class)
            {
                return Fail(FString::Printf("unknown class '%s'", *ClassPath));
            }
        }
        else if (IsValid(Existing) && Existing->GetOuter() == Outer)
        {
            // Only an object that already sits in Outer is edited in place. One that belongs to
            // another outer may be shared, and writing to it would change it for its other users,
            // so that case goes on to make a new object.
            return ReadObject(Existing, Json);
        }
        // Both class checks come before construction, so a refused class leaves the old reference
        // untouched.
        if (!Class->IsChildOf(BaseClass))
        {
            return Fail(FString::Printf("%s is not a subclass of %s", *Class->GetName(), *BaseClass->GetName()));
        }
        if (Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Interface))
        {
            return Fail(FString::Printf("%s is abstract", *Class->GetName()));
        }
        UObject* Made = StaticConstructObject(Class, Outer);
        // The reference is stored before the properties are read, so the owner already points at
        // the object while nested values load or create others. If reading then fails, the partly
        // filled object stays in the property.
        Property->SetObjectPropertyValue(Value, Made);
        // Made becomes the owner for its own properties, so nested sub-objects are created inside
        // it and not beside it.
        return ReadObject(Made, Json);
    }

    bool ReadArray(const FArrayProperty* Array, void* Value, const TJson& Json, UObject* Owner)
    {
        if (!Json.is_array())
        {
            return Fail("expected an array");
        }
        FScriptArrayHelper Helper(Array, Value);
        // The JSON replaces the old contents: [] clears the array. A fixed-size property, read by
        // ReadProperty, keeps what is not given.
        Helper.EmptyValues();
        for (const TJson& Element : Json)
        {
            const int32 Index = Helper.AddValue();
            FScope Scope(*this, Index);
            // The element is read in place, and its address is taken after AddValue, since growing
            // the array may move its storage. A failure leaves the new element in the array.
            if (!ReadValue(Array->Inner, Helper.GetRawPtr(Index), Element, Owner))
            {
                return false;
            }
        }
        return true;
    }

    bool ReadSet(const FSetProperty* Set, void* Value, const TJson& Json, UObject* Owner)
    {
        if (!Json.is_array())
        {
            return Fail("expected an array");
        }
        // As with arrays, old elements are dropped first, and only after the JSON is known to be
        // an array, so a wrong type leaves the set as it was.
        FScriptSetHelper Helper(Set, Value);
        Helper.EmptyElements();
        // Counts positions in the JSON for the error path, which need not match the places
        // elements get in the set.
        int32 Index = 0;
        for (const TJson& Element : Json)
        {
            FScope Scope(*this, Index++);
            // An element is read completely in a temporary buffer before it is added, because a
            // set places an element by its value, which must not change afterwards. A repeated
            // element is not reported, unlike a repeated map key.
            FPropertyValueBuffer Buffer(Set->ElementProp);
            if (!ReadValue(Set->ElementProp, Buffer.Get(), Element, Owner))
            {
                return false;
            }
            Helper.AddElement(Buffer.Get());
        }
        return true;
    }

    // Keys that read as one ("Iron" and "iron" for names) would keep only the later record.
    bool AddUniquePair(FScriptMapHelper& Helper, const void* Key, const void* Value)
    {
        // Compares keys after they have been read, not their JSON spelling, since two different
        // spellings can give one key value.
        if (Helper.FindMapIndexWithKey(Key) != INDEX_NONE)
        {
            return Fail("the key is given twice");
        }
        Helper.AddPair(Key, Value);
        return true;
    }

    bool ReadMap(const FMapProperty* Map, void* Value, const TJson& Json, UObject* Owner)
    {
        FScriptMapHelper Helper(Map, Value);
        // Emptied before the form of the JSON is checked, so even a value that is neither an
        // object nor an array leaves the map empty.
        Helper.EmptyValues();
        // The object form takes its keys from text, which suits names and numbers. The array form
        // reads the key through ReadValue as well, so a key can also be a struct or another type
        // that has a JSON form.
        if (Json.is_object())
        {
            for (auto It = Json.begin(); It != Json.end(); ++It)
            {
                FScope Scope(*this, FString(It.key()), true);
                FPropertyValueBuffer Key(Map->KeyProp);
                FPropertyValueBuffer Pair(Map->ValueProp);
                // Evaluated left to right, stopping at the first failure: key, value, then
                // insertion. A pair therefore enters the map only when both halves were read. Pair
                // holds just the value half.
                if (!ReadKeyText(Map->KeyProp, Key.Get(), FString(It.key()), Owner) || !ReadValue(Map->ValueProp, Pair.Get(), It.value(), Owner) ||
                    !AddUniquePair(Helper, Key.Get(), Pair.Get()))
                {
                    return false;
                }
            }
            return true;
        }
        if (!Json.is_array())
        {
            return Fail("a map is {\"Key\": Value, ...} or [[Key, Value], ...]");
        }
        int32 Index = 0;
        for (const TJson& Entry : Json)
        {
            // Entries of this form show their position in the path, such as "[1]", because the key
            // has not been read yet.
            FScope Scope(*this, Index++);
            // The size test must come before the buffers are filled, since Entry[0] and Entry[1]
            // are read without any other check.
            if (!Entry.is_array() || Entry.size() != 2)
            {
                return Fail("a map entry is [Key, Value]");
            }
            FPropertyValueBuffer Key(Map->KeyProp);
            FPropertyValueBuffer Pair(Map->ValueProp);
            if (!ReadValue(Map->KeyProp, Key.Get(), Entry[0], Owner) || !ReadValue(Map->ValueProp, Pair.Get(), Entry[1], Owner) ||
                !AddUniquePair(Helper, Key.Get(), Pair.Get()))
            {
                return false;
            }
        }
        return true;
    }

    // A JSON object key is the key's text form (a name, a number, a path, an enumerator).
    bool ReadKeyText(const FProperty* KeyProp, void* Key, const FString& Text, UObject* Owner)
    {
        // Text keys skip the importer and take the string as it stands, which is also how ReadText
        // treats a plain string.
        if (KeyProp->IsA<FTextProperty>())
        {
            *static_cast<FText*>(Key) = FText::AsCultureInvariant(Text);
            return true;
        }
        return ImportText(KeyProp, Key, Text, Owner);
    }
};

template <typename TJson> bool ReadObject(UObject* Object, const TJson& Json, const FString& SourceName, FString& OutError)
{
    return TJsonReader<TJson>(SourceName, OutError).ReadObject(Object, Json);
}

template <typename TJson>
bool ReadStruct(const UScriptStruct* Struct, void* Data, const TJson& Json, const FString& SourceName, FString& OutError, UObject* Owner)
{
    // Checked here because the reader's ReadStruct uses both pointers directly, whereas its
    // ReadObject tests for null itself. There is no reader yet to format the message, so it is put
    // together by hand.
    if (!Struct || !Data)
    {
        OutError = SourceName + ": no struct to read into";
        return false;
    }
    return TJsonReader<TJson>(SourceName, OutError).ReadStruct(Struct, Data, Json, Owner);
}
} // namespace

// The overloads for the two JSON types let the template stay private to this file, with callers
// choosing a version by the type they hold.
bool ReadObjectFromJson(UObject* Object, const nlohmann::ordered_json& Json, const FString& SourceName, FString& OutError)
{
    return ReadObject(Object, Json, SourceName, OutError);
}

bool ReadObjectFromJson(UObject* Object, const nlohmann::json& Json, const FString& SourceName, FString& OutError)
{
    return ReadObject(Object, Json, SourceName, OutError);
}

bool ReadStructFromJson(const UScriptStruct* Struct, void* Data, const nlohmann::ordered_json& Json, const FString& SourceName, FString& OutError,
                        UObject* Owner)
{
    return ReadStruct(Struct, Data, Json, SourceName, OutError, Owner);
}

bool ReadStructFromJson(const UScriptStruct* Struct, void* Data, const nlohmann::json& Json, const FString& SourceName, FString& OutError, UObject* Owner)
{
    return ReadStruct(Struct, Data, Json, SourceName, OutError, Owner);
}

// Value points at the value itself, not at its container. Going straight to ReadValue means a
// fixed-size array property is treated as one element here. Property and Value must not be null,
// since nothing on this route checks them.
bool ReadPropertyValueFromJson(const FProperty* Property, void* Value, const nlohmann::ordered_json& Json, const FString& SourceName, FString& OutError,
                               UObject* Owner)
{
    return TJsonReader<nlohmann::ordered_json>(SourceName, OutError).ReadValue(Property, Value, Json, Owner);
}
