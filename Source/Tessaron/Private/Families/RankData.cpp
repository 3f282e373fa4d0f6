/*
 * Tells how many rank points a family earns for a given deed by reading one row of a data table.
 * The getters fetch the row through FindRow on each call, so a changed RankPoints handle counts
 * from the next call on. A missing table, row or map entry gives 0, which callers cannot tell from
 * a 0 entered in the data.
 */
#include "Families/RankData.h"

#include "Locations/ProfessionData.h"

const FPrimaryAssetType URankData::RankDataAssetType("RankData");

FPrimaryAssetId URankData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(RankDataAssetType, GetFName());
}

const FFamilyRankPoints* URankData::FindRow() const
{
    const UDataTable* Table = RankPoints.DataTable;
    // The struct is compared before the row is read, so a handle to a table of another row type
    // gives null, just like an unset handle.
    if (!Table || RankPoints.RowName.IsNone() || Table->GetRowStruct() != FFamilyRankPoints::StaticStruct())
    {
        return nullptr;
    }
    return Table->FindRow<FFamilyRankPoints>(RankPoints.RowName, TEXT("Rank points"), false);
}

FFamilyRankPoints URankData::GetRankPointsData() const
{
    const FFamilyRankPoints* Row = FindRow();
    // Hands out a copy, so the caller's values do not depend on the table staying loaded.
    return Row ? *Row : FFamilyRankPoints();
}

namespace
{
template <typename K> int32 Lookup(const TMap<K, int32>& Map, const K& Key)
{
    const int32* Found = Map.Find(Key);
    return Found ? *Found : 0;
}
} // namespace

int32 URankData::GetAppealPoints(EFeudalLevel FeudalLevel) const
{
    const FFamilyRankPoints* Row = FindRow();
    return Row ? Lookup(Row->Appeal, FeudalLevel) : 0;
}

int32 URankData::GetHeadOfHousePoints(USkillData* InSkill) const
{
    const FFamilyRankPoints* Row = FindRow();
    return Row ? Lookup(Row->FamilyHeadSkill, InSkill) : 0;
}

int32 URankData::GetProfessionPoints(UProfessionData* InProfession) const
{
    const FFamilyRankPoints* Row = FindRow();
    if (!Row || !InProfession)
    {
        return 0;
    }
    for (const FRankProfessionPoints& Entry : Row->ProfessionUpgrades)
    {
        UClass* Class = Entry.Profession.LoadSynchronous();
        // The match is on the exact class: an entry naming a parent of the profession's class does
        // not count. The first match returns, so a second entry for the same class adds nothing.
        if (Class && Class->IsChildOf(UProfessionData::StaticClass()) && Class == InProfession->GetClass())
        {
            return Entry.Points;
        }
    }
    return 0;
}

int32 URankData::GetIntriguePoints() const
{
    const FFamilyRankPoints* Row = FindRow();
    return Row ? Row->IntrigueAction : 0;
}

int32 URankData::GetStationedPoints() const
{
    const FFamilyRankPoints* Row = FindRow();
    return Row ? Row->CharacterStationedInOtherCourts : 0;
}

int32 URankData::GetRankOffensiveWarsParticipatePoints() const
{
    const FFamilyRankPoints* Row = FindRow();
    return Row ? Row->OffensiveWarsParticipate : 0;
}

int32 URankData::GetRankOffensiveWarsWinPoints() const
{
    const FFamilyRankPoints* Row = FindRow();
    return Row ? Row->OffensiveWarsWin : 0;
}

int32 URankData::GetRankDefensiveWarsParticipatePoints() const
{
    const FFamilyRankPoints* Row = FindRow();
    return Row ? Row->DefensiveWarsParticipate : 0;
}

int32 URankData::GetRankDefensiveWarsWinPoints() const
{
    const FFamilyRankPoints* Row = FindRow();
    return Row ? Row->DefensiveWarsWin : 0;
}
