/*
 * A test node stores its unlock in the progress object passed as context, so separate progress
 * objects give separate answers for one node.
 */
#include "TechTreeTestTypes.h"

bool UTechTestNode::UnlockInternal(UObject* WorldContextObject)
{
    UTechTestProgress* Progress = Cast<UTechTestProgress>(WorldContextObject);
    if (!Progress)
    {
        return false;
    }
    // Unlocking twice leaves one entry.
    Progress->Unlocked.AddUnique(this);
    return true;
}

bool UTechTestNode::HasUnlockedInternal(UObject* WorldContextObject) const
{
    const UTechTestProgress* Progress = Cast<UTechTestProgress>(WorldContextObject);
    return Progress && Progress->Unlocked.Contains(const_cast<UTechTestNode*>(this));
}
