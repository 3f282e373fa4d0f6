#include "Families/IncidentBase.h"

UIncidentData::UIncidentData() : IncidentClass(UIncidentBase::StaticClass())
{
}
