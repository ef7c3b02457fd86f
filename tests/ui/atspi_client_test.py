#!/usr/bin/python3
# A screen reader's side of the game: reads the running game through AT-SPI,
# checks the roles and names of the board's cells and of the side
# indicators, plays a move with the keys and hears the moves announced; a
# take-back and a replay, Insert held with another key, a menu left with
# Escape, the advanced options opened by the keyboard.
# Run by atspi_client_test.sh on a private display and session bus.
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

WAIT = 20  # seconds for anything to come


def fail(text):
    print("FAIL:", text, flush=True)
    sys.exit(1)


def pump(seconds, done):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        if done():
            return True
        time.sleep(0.02)
    return done()


heard = []


names_set = []  # (source, new name) of every name change, in order


def hear(event):
    try:
        heard.append((event.type, event.detail1, event.source.getRoleName(), event.source.name))
        if event.type.startswith("object:property-change:accessible-name"):
            names_set.append((event.source.path, event.source.getRoleName(), event.source.name))
    except Exception as error:  # the source may be gone already
        heard.append((event.type, event.detail1, None, str(error)))


def counter_names_told(start, end=None):
    """How many times each disc counter's name was told since `start`."""
    told = {}
    for (source, role, name) in names_set[start:end]:
        if role == "label" and name.startswith("Pions "):
            told[source] = told.get(source, 0) + 1
    return told


def find_game():
    found = []

    def look():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "virelle":
                found.append(app)
                return True
        return False

    if not pump(WAIT, look):
        fail("the game does not show on the accessibility bus")
    return found[0]


def descendant(root, role, name=None):
    return pyatspi.findDescendant(
        root, lambda o: o.getRole() == role and (name is None or o.name == name))


def announcements():
    return [name for (kind, detail, role, name) in heard
            if kind == "object:state-changed:showing" and detail == 1 and role == "notification"]


def focused_cells():
    return [name for (kind, detail, role, name) in heard
            if kind.startswith("object:state-changed:focused") and detail == 1 and role == "table cell"]


def key(window, name):
    subprocess.run(["xdotool", "key", "--window", window, "--clearmodifiers", name], check=True, timeout=WAIT)


def keys(*words):
    """xdotool's own words: keydown, key, keyup, ... to the window with the focus."""
    subprocess.run(["xdotool"] + list(words), check=True, timeout=WAIT)


def showing(game, role, name):
    """Whether an object of that role and name is on the screen now."""
    found = descendant(game, role, name)
    return found is not None and found.getState().contains(pyatspi.STATE_SHOWING)


def open_menu(game, window, keys_name, item):
    """Opens a menu by its Alt key until its item shows: under a heavy load
    the accessibility layer may lose a key it hands on late."""
    for _ in range(3):
        key(window, keys_name)
        if pump(WAIT / 3, lambda: showing(game, pyatspi.ROLE_MENU_ITEM, item)):
            return
    fail("%s did not open the menu of %r" % (keys_name, item))


def focused(name):
    return any(kind.startswith("object:state-changed:focused") and detail == 1 and found == name
               for (kind, detail, role, found) in heard)


def after_take_back(game, window, table, board):
    """A take-back and its replay told, Insert held with another key replaying
    nothing, the board's keys back after a menu left with Escape, and the
    advanced options opened by the keyboard."""
    told = len(announcements())
    key(window, "Delete")
    if not pump(WAIT, lambda: len(announcements()) > told):
        fail("the take-back was not told: %r" % announcements())
    undone = announcements()[-1]
    if not (undone.startswith("Coup annulé : les Blancs ") and undone.endswith(", les Noirs D3. Les Noirs ont le trait.")):
        fail("the take-back was told as %r" % undone)
    description = "Noirs 2 pions, Blancs 2 pions, les Noirs ont le trait"
    if not pump(WAIT, lambda: board.description == description):
        fail("after the take-back the board's description is %r" % board.description)

    # Insert held while another key is pressed (a screen reader's command)
    # replays nothing; pressed and released alone, it replays.
    told = len(announcements())
    keys("keydown", "Insert", "key", "F11", "keyup", "Insert")
    # Time for a replay to be told, were there one, even on a loaded machine.
    pump(3, lambda: False)
    if table.getAccessibleAt(2, 3).name != "D3, vide, coup possible" or len(announcements()) != told:
        fail("Insert held with F11 replayed: D3 is %r, told %r" % (table.getAccessibleAt(2, 3).name,
                                                                    announcements()[told:]))
    replay_start = len(names_set)
    key(window, "Insert")
    if not pump(WAIT, lambda: len(announcements()) > told):
        fail("Insert alone did not replay")
    # The counters' name changes may reach us after the announcement on a
    # loaded machine: wait for both, then a little longer for any repeat.
    pump(WAIT, lambda: sorted(counter_names_told(replay_start).values()) >= [2, 2])
    pump(0.5, lambda: False)
    replay_end = len(names_set)
    if not announcements()[-1].startswith("Coup rejoué : les Noirs D3, les Blancs "):
        fail("the replay was told as %r" % announcements()[-1])

    # A menu left with Escape: the board has the keys again at once.
    cells = len(focused_cells())
    open_menu(game, window, "alt+j", "Nouvelle partie")
    key(window, "Escape")
    if not pump(WAIT, lambda: not showing(game, pyatspi.ROLE_MENU_ITEM, "Nouvelle partie")):
        fail("Escape did not close the menu")
    key(window, "Right")
    if not pump(WAIT, lambda: len(focused_cells()) > cells):
        fail("after the menu left with Escape the board did not take the keys back")

    # The About box by its menu, Tab to its picture, Ctrl+Enter: the options.
    open_menu(game, window, "alt+question", "A propos...")
    key(window, "a")
    if not pump(WAIT, lambda: descendant(game, pyatspi.ROLE_DIALOG, "A propos de Virelle Windows") is not None):
        fail("the About box did not open")
    about = descendant(game, pyatspi.ROLE_DIALOG, "A propos de Virelle Windows")
    texts = [o.name for o in pyatspi.findAllDescendants(about, lambda o: o.getRole() == pyatspi.ROLE_LABEL
                                                         and o.getState().contains(pyatspi.STATE_SHOWING))]
    if texts != ["Virelle Windows, Version V1.2 32 Bits, L'équipe Virelle, Parution 2026"]:
        fail("the About box reads %r" % texts)
    if not pump(WAIT, lambda: focused("OK")):
        fail("the About box did not open with OK")
    keys("key", "Tab")
    if not pump(WAIT, lambda: focused("Image de Virelle Windows")):
        fail("Tab did not reach the About box's picture")
    keys("key", "ctrl+Return")
    if not pump(WAIT, lambda: descendant(game, pyatspi.ROLE_DIALOG, "Options avancées") is not None):
        fail("Ctrl+Enter on the About box's picture did not open the advanced options")
    keys("key", "Escape")
    pump(0.5, lambda: False)
    keys("key", "Escape")

    # No name is told again unchanged: the replay of two records changes
    # each counter twice, and each change is told once.
    told_names = counter_names_told(replay_start, replay_end)
    if sorted(told_names.values()) != [2, 2]:
        fail("the counters' names were told %r times during the replay" % told_names)


def main():
    pyatspi.Registry.registerEventListener(
        hear, "object:state-changed:showing", "object:state-changed:focused", "focus:",
        "object:property-change:accessible-name")
    game = find_game()

    board = descendant(game, pyatspi.ROLE_TABLE, "Plateau")
    if board is None:
        fail("no table named Plateau")
    table = board.queryTable()
    if (table.nRows, table.nColumns) != (8, 8):
        fail("the board is %d x %d" % (table.nRows, table.nColumns))
    for (row, column, name) in [(2, 3, "D3, vide, coup possible"), (3, 4, "E4, noir"),
                                (3, 3, "D4, blanc"), (0, 0, "A1, vide")]:
        cell = table.getAccessibleAt(row, column)
        if cell.getRole() != pyatspi.ROLE_TABLE_CELL or cell.name != name:
            fail("cell %d,%d is %s %r, not a table cell %r" % (row, column, cell.getRoleName(), cell.name, name))
    for name in ["Noirs, 2 pions, au trait", "Blancs, 2 pions"]:
        if descendant(game, pyatspi.ROLE_PUSH_BUTTON, name) is None:
            fail("no button named %r" % name)
    if descendant(game, pyatspi.ROLE_NOTIFICATION) is None:
        fail("no notification")

    window = subprocess.run(["xdotool", "search", "--sync", "--name", "^Virelle Windows$"], check=True,
                            capture_output=True, text=True, timeout=WAIT).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=WAIT)
    if not pump(WAIT, lambda: "D3, vide, coup possible" in focused_cells()):
        fail("the window's focus did not reach the cursor's cell: %r" % heard)
    key(window, "Right")
    if not pump(WAIT, lambda: "E3, vide" in focused_cells()):
        fail("the focus did not follow the cursor to E3: %r" % heard)
    key(window, "Left")
    key(window, "Return")
    if not pump(WAIT, lambda: len(announcements()) >= 2):
        fail("the moves were not announced: %r" % announcements())
    first, reply = announcements()[:2]
    if first != "Les Noirs jouent D3.":
        fail("the first announcement is %r" % first)
    if not reply.startswith("Les Blancs jouent ") or len(reply) != len("Les Blancs jouent C3."):
        fail("the reply was announced as %r" % reply)
    square = reply[len("Les Blancs jouent "):-1]
    cell = table.getAccessibleAt(int(square[1]) - 1, ord(square[0]) - ord("A"))
    if cell.name != square + ", blanc":
        fail("after the reply %s is named %r" % (square, cell.name))
    black = pyatspi.findDescendant(game, lambda o: o.getRole() == pyatspi.ROLE_PUSH_BUTTON
                                   and o.name.startswith("Noirs, "))
    if black is None or not black.name.endswith(" pions, au trait"):
        fail("Black's indicator is %r once Black is to move again" % (black and black.name))

    # The aids by the keys: the last move named on its cell, and the list of
    # moves, a list whose items are the moves.
    open_menu(game, window, "alt+i", "Marquer le dernier coup")
    key(window, "m")
    if not pump(WAIT, lambda: cell.name == square + ", blanc, dernier coup"):
        fail("with its mark the last move %s is named %r" % (square, cell.name))
    # A hint by its key: the words on a label and told by the notification.
    key(window, "F2")
    hints = []

    def look_for_hint():
        label = pyatspi.findDescendant(game, lambda o: o.getRole() == pyatspi.ROLE_LABEL
                                       and o.name.startswith("Conseil\n") and "recherche" not in o.name)
        if label is not None:
            hints.append(label.name)
            return True
        return False

    if not pump(WAIT, look_for_hint):
        fail("no hint could be read")
    words = hints[0][len("Conseil\n"):]
    if " : estimation du niveau 12, suite attendue " not in words:
        fail("the hint reads %r" % words)
    if not pump(WAIT, lambda: words in announcements()):
        fail("the hint %r was not told: %r" % (words, announcements()))
    open_menu(game, window, "alt+i", "Liste des coups")
    key(window, "l")
    found = []

    def look_for_list():
        moves = descendant(game, pyatspi.ROLE_LIST, "Coups de la partie")
        if moves is not None and moves.childCount == 3:
            found.append(moves)
            return True
        return False

    if not pump(WAIT, look_for_list):
        fail("no list of moves with three items")
    items = [found[0].getChildAtIndex(i) for i in range(3)]
    names = [item.name for item in items]
    if names != ["Début de partie", "1. Noirs : D3", "2. Blancs : " + square]:
        fail("the list of moves reads %r" % names)
    if any(item.getRole() != pyatspi.ROLE_LIST_ITEM for item in items):
        fail("the moves are not list items: %r" % [item.getRoleName() for item in items])
    after_take_back(game, window, table, board)
    print("heard from the notification:", [(kind, detail, name) for (kind, detail, role, name) in heard
                                           if role == "notification"], flush=True)
    print("PASS", flush=True)


main()
