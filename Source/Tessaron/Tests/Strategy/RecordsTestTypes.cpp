/*
 * Turns calls on the campaign's objects into lines of one log shared by the whole process, and
 * answers the map and fiefdom queries from arrays that a test fills. Nothing here clears the log,
 * so lines pile up until a test empties it.
 */
#include "RecordsTestTypes.h"

std::vector<std::string>& RecordsTestLog()
{
    static std::vector<std::string> Log;
    return Log;
}

void ARecordsMapManager::OnZoomLevelChanged(int32 ZoomLevel)
{
    RecordsTestLog().push_back("Map.OnZoomLevelChanged " + std::to_string(ZoomLevel));
}

bool ARecordsMapManager::GetFiefdomsCallable(TArray<AFiefdom*>& OutLocations, bool CheckHasFamily)
{
    // CheckHasFamily has no effect: the whole array is handed out, and false means only that it is
    // empty.
    OutLocations = Fiefdoms;
    return !Fiefdoms.IsEmpty();
}

void ARecordsMapManager::GetLocationsCallable(TArray<ALocationBase*>& Locations)
{
    Locations.Empty();
    for (AFiefdom* Fiefdom : Fiefdoms)
    {
        Locations.Add(Fiefdom);
    }
}

void ARecordsFiefdom::OnLocationMenuOpened(ALocationBase* InLocation)
{
    RecordsTestLog().push_back(std::string(*GetName()) + ".OnLocationMenuOpened " + (InLocation ? *InLocation->GetName() : "None"));
}

void ARecordsFiefdom::SetActive(bool Active)
{
    RecordsTestLog().push_back(std::string(*GetName()) + (Active ? ".SetActive true" : ".SetActive false"));
}

bool ARecordsFiefdom::GetProfessionsCallable(TArray<UProfessionData*>& OutBuildings, bool OnlyUnlocked, bool OnlyBuilt, bool OnlyWithPopulation)
{
    // The three filters are ignored, so a test lists exactly the professions it wants returned.
    OutBuildings = Professions;
    return !Professions.IsEmpty();
}

void URecordsFamily::GenerateHeadOfFamilyRandomRelations()
{
    RecordsTestLog().push_back(std::string(*GetName()) + ".GenerateHeadOfFamilyRandomRelations");
}
