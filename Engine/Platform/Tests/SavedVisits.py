"""SavedVisits.py SAVE NAME: the record, the node and the distance its caravan has gone on its road
of the running visit led by the character whose object name starts with NAME, read from a save's
object list; nothing when he leads none."""
import re
import sys

# In the record text every quote is escaped: \"Name\".
QUOTED = r'\\"([^\\"]*)\\"'
FIELD = r'\(' + QUOTED + ',' + QUOTED + r'\)'
RECORD = r'\(' + QUOTED + r',\(Class=' + QUOTED + r',Single=\(((?:' + FIELD + r',?)*)'


def saved_object(fields, key, records):
    marker = fields.get(key, "")
    index = int(marker.split(":")[1]) if marker.startswith("!SaveObject:") else -1
    return records[index] if 0 <= index < len(records) else None


def running_visits(text, name):
    objects = next(line for line in text.split("\n") if line.startswith('\t"Objects"'))
    # Every object's record in list order: "!SaveObject:N" is the Nth.
    records = [(match.group(1), dict(re.findall(FIELD, match.group(3)))) for match in re.finditer(RECORD, objects)]
    for record, fields in records:
        if not re.fullmatch(r"DA_Delegation_Visit_ID\d+", record) or fields.get("Stopped") == "True":
            continue
        leader = saved_object(fields, "CharacterBase", records)
        if leader and leader[0].startswith(name + "_"):
            caravan = saved_object(fields, "Caravan", records)
            yield record, fields.get("CurrentNode", ""), caravan[1].get("DistanceTravelled", "0") if caravan else "0"


if __name__ == "__main__":
    with open(sys.argv[1], encoding="utf-8", errors="replace") as save:
        for record, node, distance in running_visits(save.read(), sys.argv[2]):
            print(record, node, distance)
