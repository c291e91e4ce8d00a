#!/usr/bin/env python3
"""Pellwyn played at a player's pace: seeded random keys, taps, double taps
and drags, 30 to 600 ms of virtual time apart, through the headless program,
in every game and on both screens, with the table checked after every step
from the dumped cards alone:
- every card of the game's decks lies on the table exactly once;
- on a still table a face-down card lies only where the game's rules allow;
- a hint names a legal move;
- "No moves left." shows only when the rules leave no move that changes the
  game, and it shows once the rules leave none and the table is at rest
  (unless the player chose to play on);
- a game over stops its clock, won or lost;
- each game is counted once in the statistics: a win as the game is won, a
  loss as the player leaves the lost game, never again while it stays;
- a won game shows a won table, and its clock stands still;
- the play screen, the game-over and the game-won form are open once at most;
- a tap one pixel off the focused toolbar's buttons runs none of them and
  leaves the toolbar the keys (an arrow then moves no cursor);
- a game left and started again is the same position;
- undo all the way back gives the deal (worked out from the deal number by
  the independent deal model), and redo all the way gives the position
  before the undos.
Stretches of one-touch play by the keys (Down and Select, again and again:
the focus rests only on cards that can play) take many games to their end;
the same keys on the game-over form choose Replay, and the loss must be
counted once. A run of one game on one screen is a
chain of program starts on one device folder: the first makes a player and deals, each further one resumes the
game, undoes and redoes it whole, plays random steps and leaves. A failure
prints the seed, the failed check, the steps that led to it and a replay
script.

  pellwyn_soak.py PROGRAM WORK [--seed N] [--games a,b] [--profiles a,b]
                  [--sessions N] [--steps N] [--minutes M] [--jobs N]
With --minutes the runs go on, seed after seed, until the time is up."""

import argparse
import os
import random
import shutil
import subprocess
import sys
import time
from collections import Counter
from concurrent.futures import ProcessPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "game", "golden"))
sys.path.insert(0, HERE)
import make_deals  # noqa: E402
import pellwyn_rules as rules  # noqa: E402

SCRIPT_LIB = os.path.join(HERE, "..", "golden", "pellwyn_script_lib.sh")
WIN_LINES = os.path.join(HERE, "..", "golden", "wins")
PROFILES = ["smartphone", "smartphone-landscape"]
GAME_FORM = "1010"
GAME_OVER_FORM = "1380"
GAME_WON_FORM = "1384"
KIND = {"waste": "w", "foundation": "f", "tableau": "t", "stock": "s", "reserve": "r", "cell": "c"}


class Failure(Exception):
    pass


# --- dumps -----------------------------------------------------------------------------------------


def parse_card(text):
    rank, rest = text.split(".")
    return (int(rank), int(rest[:-1]), rest[-1] == "u")


def parse_dump(path):
    """The facts of a state dump that the checks read."""
    d = {"forms": [], "labels": [], "piles": None, "hint": None}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            key, _, value = line.partition("=")
            if key == "forms":
                d["forms"] = value.split()
            elif key == "forms_closed":
                for form in value.split():  # closed, and gone at the next frame
                    d["forms"].reverse()
                    d["forms"].remove(form)
                    d["forms"].reverse()
            elif key == "gadget" and 'text="' in value:
                d["labels"].append((value.split(":")[0], value.split('text="', 1)[1].rstrip('"')))
            elif key == "game.pile":
                index, rest = value.split(" ", 1)
                kind, _, cards = rest.partition(":")
                if d["piles"] is None:
                    d["piles"] = []
                d["piles"].append((kind, [parse_card(c) for c in cards.split()]))
            elif key == "game.hint":
                d["hint"] = value if value in ("stock", "hand") else tuple(int(v) for v in value.split(","))
            elif key == "game.layout":
                d["layout"] = [tuple(int(v) for v in r.split(",")) for r in value.split()]
            elif key == "game.cursor":
                d["cursor"] = value
            elif key == "statistics.game":
                d["stats"] = tuple(int(v.split(":")[1]) for v in value.split())
            elif key == "game_type":
                d["game_type"] = int(value)
            elif key == "focus":
                d["focus"] = value
            elif key.startswith("game."):
                d[key[5:]] = int(value)
    return d


def model_deal(game, deal):
    """The deal worked out from the deal number by the independent model."""
    out = []
    for line in make_deals.GAMES[game - 1](deal).splitlines():
        _, rest = line.split(" ", 1)
        kind, _, cards = rest.partition(":")
        out.append((KIND[kind], [parse_card(c) for c in cards.split()]))
    return out


DECKS = {}


def deck(game):
    """Every card of the game's decks, sorted."""
    if game not in DECKS:
        DECKS[game] = sorted((r, s) for _, cards in model_deal(game, 1) for r, s, _ in cards)
    return DECKS[game]


def table_text(table):
    return "\n".join(f"  {i} {k}: " + " ".join(f"{r}.{s}{'u' if u else 'd'}" for r, s, u in cards)
                     for i, (k, cards) in enumerate(table))


def same_as_deal(table, deal):
    """Is table the deal, give or take the cards the first settle sent to
    the foundations (a fresh deal's automatic moves are not in the history)?"""
    if len(table) != len(deal):
        return False
    added, removed = [], []
    for (kind, cards), (dkind, dcards) in zip(table, deal):
        if kind != dkind:
            return False
        if kind == "f":
            if cards[:len(dcards)] != dcards:
                return False
            added += [(r, s) for r, s, _ in cards[len(dcards):]]
        elif cards != dcards:
            # Cards went from its top; the one they uncovered may have turned.
            if len(cards) >= len(dcards) or cards[:-1] != dcards[:len(cards) - 1] or \
                    (cards and cards[-1][:2] != dcards[len(cards) - 1][:2]):
                return False
            removed += [(r, s) for r, s, _ in dcards[len(cards):]]
    return sorted(added) == sorted(removed)


# --- the checks of one dump ---------------------------------------------------------------------------


def check_dump(d):
    """Raises Failure when the dumped table breaks a rule."""
    for form in (GAME_FORM, GAME_OVER_FORM, GAME_WON_FORM):
        if d["forms"].count(form) > 1:
            raise Failure(f"form {form} is open {d['forms'].count(form)} times: {' '.join(d['forms'])}")
    piles = d["piles"]
    if piles is None:
        return
    game = rules.Game(d["type"])
    deck_cards = deck(d["type"])
    on_table = sorted((r, s) for _, cards in piles for r, s, _ in cards)
    if d.get("won"):
        # The end of a won game throws the cards off the table one by one.
        doubled = Counter(on_table) - Counter(deck_cards)
        if doubled:
            raise Failure(f"a won table holds cards twice: {sorted(doubled.elements())[:8]}")
    elif d["hand"] == 0 and on_table != deck_cards:
        have, want = Counter(on_table), Counter(deck_cards)
        raise Failure(f"the table does not hold every card once ({len(on_table)} of {len(deck_cards)}):"
                      f" missing {sorted((want - have).elements())[:8]}, doubled {sorted((have - want).elements())[:8]}")
    elif d["hand"] and len(on_table) + d["hand"] != len(deck_cards):
        raise Failure(f"{len(on_table)} cards on the table and {d['hand']} in hand, not {len(deck_cards)}")
    if d.get("won") and d["hand"] == 0 and len(on_table) == len(deck_cards):
        # Won, and no card thrown off the table yet: the cards must show it.
        fault = game.won_fault(piles)
        if fault:
            raise Failure("the game says won, but " + fault)
    if not d.get("still"):
        return
    fault = game.face_down_fault(piles)
    if fault:
        raise Failure("face down on a still table: " + fault)
    if d["hint"] is not None and d["hint"] != "hand":
        fault = game.hint_fault(piles, d["hint"])
        if fault:
            raise Failure("a hint with no legal move: " + fault)
    if (GAME_OVER_FORM, "No moves left.") in d["labels"] and GAME_OVER_FORM in d["forms"]:
        move = game.progress_move(piles)
        if move:
            raise Failure(f'"No moves left." while {move}')
    # The redeals a stock has left are not dumped: taken to be left here.
    if not game.progress_move(piles, True) and not d.get("won") and not d.get("playing_on") and GAME_FORM in d["forms"] and \
            GAME_OVER_FORM not in d["forms"]:
        raise Failure('no move is left on a table at rest, but "No moves left." is not open')


def over(d):
    """The game is over: won, or lost with its form open."""
    return d["piles"] is not None and (d.get("won") or GAME_OVER_FORM in d["forms"])


def check_books(prev, d, booked):
    """Each game is counted once in the statistics: between two dumps of
    the same game type the games played grow by the wins and losses counted,
    one at most; a win only on a won table, and once while it stays won
    (booked: whether the won table showing has been counted); a loss never
    while the lost game stays as it was. Raises Failure; returns booked."""
    if not d.get("won"):
        booked = False
    if prev is None or "stats" not in prev or "stats" not in d or prev.get("game_type") != d.get("game_type"):
        return booked
    played, won, lost = (b - a for a, b in zip(prev["stats"], d["stats"]))
    if played != won + lost or min(won, lost) < 0 or played > 1:
        raise Failure(f"the statistics went from {prev['stats']} to {d['stats']} (played, won, lost) in one step")
    if won and (not d.get("won") or booked):
        raise Failure("a win was counted " + ("again" if booked else "for a game not won"))
    if lost and d["piles"] is not None and d["piles"] == prev["piles"] and GAME_OVER_FORM in d["forms"]:
        raise Failure("a loss was counted while the lost game stayed open")
    return booked or bool(won)


def check_clock(stopped, d):
    """The clock of an ended game stops once a form comes over the play screen
    and stays stopped while the game is there; stopped is the dump that
    stopped it (or None). Raises Failure when it ran on; returns the new
    stopped dump."""
    if not over(d):
        return None
    if stopped is None or any(stopped.get(k) != d.get(k) for k in ("type", "deal", "undo")):
        return d if d["forms"] and d["forms"][-1] != GAME_FORM else None
    if d["seconds"] != stopped["seconds"]:
        raise Failure(f"the clock of the ended game ran on from {stopped['seconds']} to {d['seconds']} seconds")
    return stopped


def check_toolbar_edge(before, tapped, arrow):
    """The toolbar's buttons end at their last pixel: a tap one pixel off
    them, with the toolbar focused, runs no button (the game and its forms
    are as they were) and leaves the toolbar focused, so that the arrow
    after it moves no cursor. Raises Failure; returns whether it checked."""
    if not playing(before):
        return False
    for key in ("forms", "piles", "undo", "redo", "hand"):
        if tapped.get(key) != before.get(key):
            raise Failure(f"a tap off the focused toolbar's buttons changed the game's {key}:"
                          f" {before.get(key)} before, {tapped.get(key)} after")
    if arrow.get("cursor") != tapped.get("cursor") or arrow.get("forms") != tapped.get("forms"):
        raise Failure(f"after a tap off the focused toolbar's buttons an arrow went to the game: the cursor"
                      f" moved from {tapped.get('cursor')} to {arrow.get('cursor')}")
    return True


def playing(d):
    """The game form is on top and the game can take undo and redo keys."""
    return (d["piles"] is not None and d["forms"] and d["forms"][-1] == GAME_FORM and d.get("still") == 1
            and not d.get("won") and d["hand"] == 0)


# --- scripts ------------------------------------------------------------------------------------------


def lib_lines(call):
    """Script lines made by the scripted tests' own helpers."""
    out = subprocess.run(["bash", "-c", f'source "{SCRIPT_LIB}"; {call}'], check=True, capture_output=True,
                         text=True).stdout
    return out.splitlines()


class Script:
    def __init__(self, number):
        self.number = number
        self.lines = []
        self.dumps = []  # (file, what, line count when written)

    def add(self, *lines):
        self.lines += lines

    def dump(self, what):
        name = f"s{self.number:02d}-{len(self.dumps):04d}.txt"
        self.lines.append(f"dump {name}")
        self.dumps.append((name, what, len(self.lines)))


# The toolbar's six buttons, the same on both screens: 22 pixels wide a step
# of 24 apart from x 4, and 20 high from the top (x 4 to 146, y 0 to 19);
# the table starts lower, at y 26.
TOOLBAR_RIGHT, TOOLBAR_BELOW = 147, 20
# The share of sessions with a stretch of one-touch play by the keys, and
# the name of the dumps after its steps.
KEY_PLAY_SHARE = 0.5
KEY_PLAY = "key down, Select"


def toolbar_edge(rnd, script):
    """The toolbar focused by its key and the pen lifted one pixel off its
    buttons (right of the last one or below one), then an arrow; its key
    again gives the keys back to the cards. Returns the index of the still
    dump before it."""
    if rnd.random() < 0.5:
        x, y = TOOLBAR_RIGHT, rnd.randrange(TOOLBAR_BELOW)
    else:
        x, y = rnd.randrange(4, TOOLBAR_RIGHT), TOOLBAR_BELOW
    script.add("wait 2500")
    script.dump("still")
    script.add("key press t", f"tap {x} {y}", "wait 300")
    script.dump(f"toolbar focused, tap {x} {y} off its buttons")
    script.add("key press right", "wait 300")
    script.dump("right with the toolbar focused")
    script.add("key press t")
    return len(script.dumps) - 3


def pace(rnd):
    return int(30 * (20 ** rnd.random()))  # 30 to 600 ms, the fast paces as likely as the slow


def spot(rnd, layout, screen):
    """A point on a pile: mostly on its top card, else anywhere down its fan."""
    x, y, w, h, tx, ty = rnd.choice(layout)
    if rnd.random() < 0.7:
        px, py = tx + rnd.randrange(max(w, 1)), ty + rnd.randrange(max(h, 1))
    else:
        px, py = x + rnd.randrange(max(w, 1)), y + rnd.randrange(max(h, 1)) + rnd.randrange(0, 120)
    return min(max(px, 0), screen[0] - 1), min(max(py, 0), screen[1] - 1)


def random_step(rnd, script, layout, screen):
    """One player's step (its script lines); the caller dumps after it."""
    roll = rnd.random()
    if roll < 0.25:
        key = rnd.choice(["left", "right", "up", "down"])
        script.add(f"key press {key}")
        return f"key {key}"
    if roll < 0.45:
        script.add("key press action")
        return "key action"
    if roll < 0.62:
        x, y = spot(rnd, layout, screen)
        script.add(f"tap {x} {y}")
        return f"tap {x} {y}"
    if roll < 0.74:
        x, y = spot(rnd, layout, screen)
        gap = rnd.randrange(30, 250)
        script.add(f"tap {x} {y}", f"wait {gap}", f"tap {x} {y}")
        return f"double tap {x} {y} ({gap} ms)"
    if roll < 0.84:
        x1, y1 = spot(rnd, layout, screen)
        x2, y2 = spot(rnd, layout, screen)
        script.add(f"drag {x1} {y1} {x2} {y2}")
        return f"drag {x1} {y1} {x2} {y2}"
    if roll < 0.97:
        key = rnd.choice(["u", "u", "r", "h", "h"])
        script.add(f"key press {key}")
        return {"u": "undo", "r": "redo", "h": "hint"}[key]
    key = rnd.choice(["n", "d"])  # a new deal or the deal again, confirmed at once
    script.add(f"key press {key}", f"wait {pace(rnd)}", "key press action")
    return {"n": "new deal", "d": "restart"}[key]


# --- one run: one game on one screen ------------------------------------------------------------------


class Run:
    def __init__(self, program, work, game, profile, seed, sessions, steps, deal, line=None):
        self.program, self.work, self.game, self.profile = program, work, game, profile
        self.seed, self.sessions, self.steps, self.deal, self.line = seed, sessions, steps, deal, line
        if line:
            with open(line) as f:
                self.deal = int(f.readline().split()[2].rstrip(":"))
        self.counts = {"dumps": 0, "still": 0, "hints": 0, "no moves": 0, "won": 0, "undo all": 0, "starts": 0,
                       "toolbar edges": 0, "losses replayed": 0}
        self.ended = set()  # how the run's games ended: "won", "lost"
        self.prev, self.booked = None, False
        self.rnd = random.Random(f"{seed}/{game}/{profile}")
        # The toolbar's steps draw on their own numbers, so that the steps
        # before them are those that the seed always made.
        self.toolbar_rnd = random.Random(f"{seed}/{game}/{profile}/toolbar")
        self.key_rnd = random.Random(f"{seed}/{game}/{profile}/keys")
        self.screen = (320, 240) if profile.endswith("landscape") else (240, 320)
        self.scripts = []
        self.notes = []  # per script: the step text written before each dump

    def play(self, script):
        path = os.path.join(self.work, f"session{script.number:02d}.txt")
        with open(path, "w") as f:
            f.write("\n".join(script.lines) + "\n")
        self.scripts.append(script)
        env = dict(os.environ, WINCE_INSTANCE_NAMESPACE=f"soak-{os.getpid()}-{self.game}-{self.profile}")
        result = subprocess.run([self.program, "--headless", "--root", "root", "--script", path, "--profile",
                                 self.profile], cwd=self.work, env=env, capture_output=True, text=True)
        if result.returncode != 0:
            raise Failure(f"the program ended with status {result.returncode}: {result.stderr.strip()[-500:]}")
        return [(parse_dump(os.path.join(self.work, name)), what, count) for name, what, count in script.dumps]

    def setup(self):
        deal = self.deal or self.rnd.randrange(1, 10000000)
        s = Script(1)
        s.add(*lib_lines("first_player_keys"), "wait 6000")
        s.add(*lib_lines(f"choose_deal_keys {self.game} {deal}"))
        s.add(*lib_lines("start_game_keys"))
        s.dump("dealt")
        (d, _, _), = self.check(s)
        if d["piles"] is None or d["type"] != self.game or d["deal"] != deal:
            raise Failure(f"game {self.game} deal {deal} was not dealt")
        if not same_as_deal(d["piles"], model_deal(self.game, deal)):
            raise Failure(f"the deal differs from the model:\n{table_text(d['piles'])}\nmodel:\n"
                          f"{table_text(model_deal(self.game, deal))}")
        self.layout = d["layout"]
        return d

    def check(self, script):
        self.failing = (script, None)
        dumps = self.play(script)
        self.counts["starts"] += 1
        stopped = None
        for d, what, count in dumps:
            self.failing = (script, count)
            check_dump(d)
            stopped = check_clock(stopped, d)
            self.booked = check_books(self.prev, d, self.booked)
            self.prev = d
            self.count(d)
        for i, (d, what, count) in enumerate(dumps):
            if what == KEY_PLAY and i >= 1:
                self.failing = (script, count)
                self.check_replayed(dumps[i - 1][0], d)
        return dumps

    def check_replayed(self, rest, left):
        """After Down and Select on the game-over form (Replay, then maybe a
        few moves of the deal again): the lost game is counted once and its
        deal is on the table again."""
        if not (rest.get("still") and rest["forms"] and rest["forms"][-1] == GAME_OVER_FORM and
                rest.get("focus", "").startswith(GAME_OVER_FORM + ":1385:")):
            return
        if left["piles"] is None or left["deal"] != rest["deal"] or GAME_OVER_FORM in left["forms"]:
            raise Failure(f"Replay on the game-over form did not deal {rest['deal']} again"
                          f" (forms {' '.join(left['forms'])})")
        if "stats" in rest and tuple(b - a for a, b in zip(rest["stats"], left["stats"])) != (1, 0, 1):
            raise Failure(f"leaving the lost game took the statistics from {rest['stats']} to {left['stats']},"
                          " not one game lost more")
        self.counts["losses replayed"] += 1

    def count(self, d):
        still = d["piles"] is not None and d.get("still")
        self.counts["dumps"] += 1
        self.counts["still"] += 1 if still else 0
        self.counts["hints"] += 1 if still and d["hint"] not in (None, "hand") else 0
        self.counts["no moves"] += 1 if still and (GAME_OVER_FORM, "No moves left.") in d["labels"] else 0
        self.counts["won"] += 1 if d["piles"] is not None and d.get("won") else 0
        if still and (GAME_OVER_FORM, "No moves left.") in d["labels"]:
            self.ended.add("lost")
        if d["piles"] is not None and d.get("won"):
            self.ended.add("won")

    def session(self, number, last):
        if last.get("layout"):
            self.layout = last["layout"]  # the steps aim at the cards as the last start left them
        s = Script(number)
        s.add("wait 1000")
        s.dump("resumed")
        undo = last["undo"] if playing(last) else 0
        if undo:
            for _ in range(undo):
                s.add("key press u", f"wait {pace(self.rnd) // 4}")
            s.add("wait 3000")
            s.dump("undone")
            for _ in range(undo):
                s.add("key press r", f"wait {pace(self.rnd) // 4}")
            s.add("wait 3000")
            s.dump("redone")
        if self.key_rnd.random() < KEY_PLAY_SHARE:
            self.random_steps(s, self.steps // 2)
            self.key_play(s)
        else:
            self.random_steps(s)
        toolbar = toolbar_edge(self.toolbar_rnd, s)
        s.add("wait 4000")
        s.dump("left")
        dumps = self.check(s)
        self.failing = (s, dumps[toolbar + 1][2])
        if check_toolbar_edge(*(d for d, _, _ in dumps[toolbar:toolbar + 3])):
            self.counts["toolbar edges"] += 1
        resumed = dumps[0][0]
        self.failing = (s, dumps[0][2])
        if last["piles"] is not None and resumed["piles"] != last["piles"] and last.get("still") and not last.get("won"):
            raise Failure(f"the game came back changed after a restart:\nleft:\n{table_text(last['piles'])}\n"
                          f"resumed:\n{table_text(resumed['piles'] or [])}")
        if undo:
            undone, redone = dumps[1], dumps[2]
            self.failing = (s, undone[2])
            u = undone[0]
            if u["piles"] is None or u["undo"] != 0 or not same_as_deal(u["piles"], model_deal(u["type"], u["deal"])):
                raise Failure(f"undo all the way did not give deal {u.get('deal')}:\n{table_text(u['piles'] or [])}"
                              f"\nthe deal:\n{table_text(model_deal(u['type'], u['deal']))}")
            self.counts["undo all"] += 1
            self.failing = (s, redone[2])
            if redone[0]["piles"] != resumed["piles"]:
                raise Failure(f"redo all the way did not give the position before the undos:\n"
                              f"{table_text(redone[0]['piles'] or [])}\nbefore:\n{table_text(resumed['piles'])}")
        return dumps[-1][0]

    def winning_session(self, number):
        """The game's winning line, a dump after each of its moves, then
        random steps at a player's pace into the end of the won game."""
        s = Script(number)
        s.add("wait 1000")
        s.dump("resumed")
        with open(self.line) as f:
            for line in f:
                line = line.strip()
                if line and not line.startswith("#"):
                    s.add(line)
                    if not line.startswith("wait"):
                        s.dump(line)
        self.random_steps(s)
        s.add("wait 150000")
        s.dump("after the end")
        self.random_steps(s)
        s.add("wait 4000")
        s.dump("left")
        return self.check(s)[-1][0]

    def random_steps(self, s, steps=None):
        for i in range(self.steps if steps is None else steps):
            what = random_step(self.rnd, s, self.layout, self.screen)
            s.add(f"wait {pace(self.rnd)}")
            s.dump(what)
            if self.rnd.random() < 0.08:
                s.add("wait 2500")
                s.dump("still")

    def key_play(self, s):
        """One-touch play by the keys: Down and Select, again and again (the
        focus rests only on cards that can play), a dump after every fifth;
        at rest a while, then Down and Select once more. On the game-over
        form the same keys choose Replay (below Undo, which has the focus)."""
        for i in range(self.steps):
            s.add("key press down", f"wait {pace(self.rnd) // 2}", "key press action", f"wait {pace(self.rnd)}")
            if i % 5 == 4:
                s.dump(KEY_PLAY)
        s.add("wait 2500")
        s.dump("still")
        s.add("wait 3000")
        s.dump("still, later")
        s.add("key press down", "wait 200", "key press action", "wait 2500")
        s.dump(KEY_PLAY)

    def go(self):
        os.makedirs(self.work, exist_ok=True)
        shutil.rmtree(os.path.join(self.work, "root"), ignore_errors=True)
        last = self.setup()
        first = 2
        if self.line:
            last = self.winning_session(2)
            first = 3
        for number in range(first, self.sessions + 1):
            last = self.session(number, last)
            if last["piles"] is None or last["type"] != self.game:
                break  # the steps left the game; the run ends here

    def report(self, error):
        script, count = self.failing
        dump = script.lines[count - 1].split()[-1] if count else "-"
        won = ", winning line" if self.line else ""
        head = f"FAILED: {rules.NAMES[self.game - 1]} on {self.profile}{won}, seed {self.seed}, {dump}: {error}"
        lines = [head, f"replay: bash {self.write_replay(script, count, head)}",
                 f"the steps of start {script.number} up to the failed check:"]
        upto = script.lines if count is None else script.lines[:count]
        lines += ["  " + line for line in upto[-60:]]
        return "\n".join(lines)

    def write_replay(self, script, count, head):
        """A shell script that plays the starts up to the failed dump again on a new device folder."""
        replay = os.path.join(self.work, "replay")
        os.makedirs(replay, exist_ok=True)
        cut = script.lines if count is None else script.lines[:count]
        with open(os.path.join(replay, f"session{script.number:02d}.txt"), "w") as f:
            f.write("\n".join(cut) + "\n")
        for s in self.scripts:
            if s.number < script.number:
                shutil.copy(os.path.join(self.work, f"session{s.number:02d}.txt"), replay)
        path = os.path.join(replay, "replay.sh")
        with open(path, "w") as f:
            f.write("".join(f"# {line}\n" for line in head.splitlines()))
            f.write("# The starts up to the failed check again, on a new device folder beside this script;\n"
                    "# the dumps they write show what the check saw.\n")
            f.write(f'cd "$(dirname "$0")" && rm -rf root\n')
            for n in range(1, script.number + 1):
                f.write(f"{self.program} --headless --root root --profile {self.profile} "
                        f"--script session{n:02d}.txt || exit\n")
        return path


def winning_lines(games, profiles):
    """(game, profile, line) of every winning line: a line played by keys
    on every screen, one played by stylus on the portrait screen it was
    found on."""
    for g in games:
        path = os.path.join(WIN_LINES, rules.NAMES[g - 1] + ".txt")
        with open(path) as f:
            by_keys = " by keys," in f.readline()
        for p in profiles:
            if by_keys or p == PROFILES[0]:
                yield g, p, path


def one_run(args):
    run = Run(*args)
    try:
        run.go()
        return None, dict(run.counts, **{"ended won": "won" in run.ended, "ended lost": "lost" in run.ended})
    except Failure as error:
        return run.report(str(error)), dict(run.counts, **{"ended won": "won" in run.ended,
                                                           "ended lost": "lost" in run.ended})


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("work")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--games", default=",".join(rules.NAMES))
    parser.add_argument("--profiles", default=",".join(PROFILES))
    parser.add_argument("--sessions", type=int, default=3)
    parser.add_argument("--steps", type=int, default=40)
    parser.add_argument("--minutes", type=float, default=0)
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--deal", type=int, default=0, help="this deal number instead of a random one")
    parser.add_argument("--keep", action="store_true", help="keep the folders of the runs that passed too")
    parser.add_argument("--wins", default="all", help="the games whose winning lines are played too (all or none)")
    a = parser.parse_args()
    program = os.path.abspath(a.program)
    games = [rules.NAMES.index(g) + 1 for g in a.games.split(",")]
    profiles = a.profiles.split(",")
    end = time.time() + a.minutes * 60
    seed, runs, failures, counts = a.seed, 0, 0, {}
    with ProcessPoolExecutor(max_workers=a.jobs) as pool:
        while True:
            work = os.path.abspath(a.work)
            jobs = [(program, os.path.join(work, f"{seed}-{g}-{p}"), g, p, seed, a.sessions, a.steps, a.deal)
                    for g in games for p in profiles if a.sessions > 0]
            won = games if a.wins == "all" else [] if a.wins == "none" else [rules.NAMES.index(g) + 1 for g in a.wins.split(",")]
            jobs += [(program, os.path.join(work, f"{seed}-{g}-{p}-won"), g, p, seed, a.sessions, a.steps, 0, line)
                     for g, p, line in winning_lines(won, profiles)]
            for job, (result, run_counts) in zip(jobs, pool.map(one_run, jobs)):
                runs += 1
                won_end, lost_end = run_counts.pop("ended won"), run_counts.pop("ended lost")
                for k, v in (("runs that reached an end", won_end or lost_end), ("of them won", won_end),
                             ("lost", lost_end)):
                    counts[k] = counts.get(k, 0) + int(v)
                for k, v in run_counts.items():
                    counts[k] = counts.get(k, 0) + v
                if result:
                    failures += 1
                    print(result, flush=True)
                elif not a.keep:
                    shutil.rmtree(job[1], ignore_errors=True)
            print(f"seed {seed}: {runs} runs so far, {failures} failed; checked: " +
                  ", ".join(f"{k} {v}" for k, v in counts.items()), flush=True)
            seed += 1
            if time.time() >= end:
                break
    print(f"{runs - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
