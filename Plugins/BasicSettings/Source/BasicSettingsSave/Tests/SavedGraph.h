#pragma once

// Saving and restoring a graph of objects the way the save game does: the root record, then
// one record per sub-object in list order; a load re-creates the sub-objects first.

#include "SaveUtils.h"
#include "UObject/UObjectGlobals.h"

struct FSavedGraph
{
    FSaveData Root;
    TArray<FSaveData> Records;
    TArray<UObject*> Saved;
};

inline FSavedGraph SaveGraph(UObject* Root)
{
    FSavedGraph Graph;
    USaveUtils::SaveData(Root, Graph.Root, Graph.Saved, true, false);
    for (int32 i = 0; i < Graph.Saved.Num(); ++i)
    {
        FSaveData Record;
        USaveUtils::SaveData(Graph.Saved[i], Record, Graph.Saved, true, false);
        Graph.Records.Add(Record);
    }
    return Graph;
}

// Re-creates the sub-objects in list order, restores them, then the target.
inline TArray<UObject*> LoadGraph(const FSavedGraph& Graph, UObject* Target)
{
    TArray<UObject*> Restored;
    for (const FSaveData& Record : Graph.Records)
    {
        UClass* Class = Record.Class.LoadSynchronous();
        Restored.Add(Class ? NewObject<UObject>(GetTransientPackage(), Class) : nullptr);
    }
    for (int32 i = 0; i < Restored.Num(); ++i)
    {
        USaveUtils::LoadData(Restored[i], Graph.Records[i], Restored, false);
    }
    USaveUtils::LoadData(Target, Graph.Root, Restored, false);
    return Restored;
}

// Every text of every record as "<record> <container> <name>[<key>]=<text>" lines, so two
// saves compare line by line.
inline TArray<FString> RecordLines(const FSavedGraph& Graph)
{
    TArray<FString> Lines;
    auto Add = [&Lines](int32 Record, const FSaveData& Data) {
        for (const auto& [Name, Text] : Data.Single)
        {
            Lines.Add(FString::Printf("%d S %s=%s", Record, *Name.ToString(), *Text));
        }
        for (const auto& [Name, Array] : Data.Array)
        {
            for (int32 i = 0; i < Array.Data.Num(); ++i)
            {
                Lines.Add(FString::Printf("%d A %s[%d]=%s", Record, *Name.ToString(), i, *Array.Data[i]));
            }
        }
        for (const auto& [Name, Map] : Data.Map)
        {
            for (const auto& [Key, Text] : Map.Data)
            {
                Lines.Add(FString::Printf("%d M %s[%s]=%s", Record, *Name.ToString(), *Key, *Text));
            }
        }
    };
    Add(-1, Graph.Root);
    for (int32 i = 0; i < Graph.Records.Num(); ++i)
    {
        Add(i, Graph.Records[i]);
    }
    return Lines;
}

inline FString Marker(int32 Index)
{
    return FString::Printf("!SaveObject:%d", Index);
}
