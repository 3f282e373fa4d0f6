"""SavedPlayerEvents.py SAVE: how many active events of a save wait for the player."""
import re
import sys

# An active event's record starts with its event asset, then whether it is the player's.
WAITING = r"\(Event=[A-Za-z_]+'[^']*',IsPlayerEvent=True,CallbackTarget=[^,]*,SelectedChoice=-1,"

if __name__ == "__main__":
    with open(sys.argv[1], encoding="utf-8", errors="replace") as save:
        print(len(re.findall(WAITING, save.read())))
