"""SavedVisits.py SAVE NAME: the record and the node of the running visit led by the character
whose object name starts with NAME, read from a save's object list; nothing when he leads none."""
import re
import sys

# In the record text every quote is escaped: \"Name\".
QUOTED = r'\\"([^\\"]*)\\"'
FIELD = r'\(' + QUOTED + ',' + QUOTED + r'\)'


def running_visits(text, name):
    objects = next(line for line in text.split("\n") if line.startswith('\t"Objects"'))
    names = re.findall(r'\(' + QUOTED + r',\(Class=', objects)
    visit = r'\(\\"(DA_Delegation_Visit_ID\d+)\\",\(Class=' + QUOTED + r',Single=\(((?:' + FIELD + r',?)*)'
    for match in re.finditer(visit, objects):
        fields = dict(re.findall(FIELD, match.group(3)))
        leader = fields.get("CharacterBase", "")
        index = int(leader.split(":")[1]) if leader.startswith("!SaveObject:") else -1
        if 0 <= index < len(names) and names[index].startswith(name + "_") and fields.get("Stopped") != "True":
            yield match.group(1), fields.get("CurrentNode", "")


if __name__ == "__main__":
    with open(sys.argv[1], encoding="utf-8", errors="replace") as save:
        for record, node in running_visits(save.read(), sys.argv[2]):
            print(record, node)
