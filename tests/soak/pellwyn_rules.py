"""Pellwyn's twelve games with their default options, told from the rules
alone (never from the engine): which piles may hold a face-down card on a
still table, which moves are legal, whether any move that changes the game is
left, and whether a table is won. A table is a list of (kind, cards) in pile
order, kind one of 's' stock, 'w' waste, 'f' foundation, 't' tableau,
'c' cell, 'r' reserve; a card is (rank, suit, face_up), the top card last."""

KLONDIKE, FREECELL, SPIDER, CALC, GOLF, IDIOT, CANFIELD, CLOCK, CORNERS, YUKON, SULTAN, PYRAMID = range(1, 13)
NAMES = ["klondike", "freecell", "spider", "calculation", "golf", "idiot", "canfield", "clock", "fourcorners",
         "yukon", "sultan", "pyramid"]

SAME, OTHER_COLOUR, ANY = 0, 1, 2
UP, DOWN, EITHER = 0, 1, 2


def colour(suit):
    return 1 if suit in (1, 3) else 0


def suit_fits(rule, a, b):
    if rule == SAME:
        return a[1] == b[1]
    if rule == OTHER_COLOUR:
        return colour(a[1]) != colour(b[1])
    return True


class Tableau:
    """A column's rules: build (suit, direction, wrap, step; step 0 any
    rank), what an empty column takes (0 nothing, 1 any card, 2 a king), what
    may be lifted (0 the top card, 1 an ordered run, 2 any face-up card with
    the cards on it) and the suit rule inside a lifted run."""

    def __init__(self, build=True, suit=OTHER_COLOUR, direction=DOWN, wrap=False, step=1, empty=1, pick=1,
                 run_suit=OTHER_COLOUR):
        self.build, self.suit, self.direction, self.wrap, self.step = build, suit, direction, wrap, step
        self.empty, self.pick, self.run_suit = empty, pick, run_suit

    def follows(self, card, lower):
        """May card lie on lower (lower face up)?"""
        if not self.build or not suit_fits(self.suit, card, lower):
            return False
        if self.step == 0:
            return True
        r, s = lower[0], self.step
        if self.direction == UP:
            return card[0] == 1 if (self.wrap and r == 13) else card[0] == r + s
        if self.direction == DOWN:
            return card[0] == 13 if (self.wrap and r == 1) else card[0] == r - s
        return card[0] in (r + s, r - s)

    def in_run(self, upper, lower):
        """Inside a lifted run: may upper lie on lower?"""
        if not self.build or not lower[2] or not suit_fits(self.run_suit, upper, lower):
            return False
        if self.step == 0:
            return True
        if self.direction == DOWN:
            return lower[0] == 1 if (self.wrap and upper[0] == 13) else lower[0] == upper[0] + self.step
        if self.direction == UP:
            return lower[0] == 13 if (self.wrap and upper[0] == 1) else lower[0] == upper[0] - self.step
        return abs(lower[0] - upper[0]) == self.step

    def accepts(self, card, cards):
        if not cards:
            return self.empty == 1 or (self.empty == 2 and card[0] == 13)
        return cards[-1][2] and self.follows(card, cards[-1])


class Foundation:
    """A foundation's rules: the rank and suit (4 any) an empty one takes,
    the build (suit, direction, wrap, step), the capacity, and whether whole
    runs of the capacity come at once (Spider) instead of single cards."""

    def __init__(self, base=1, base_suit=4, suit=SAME, direction=UP, wrap=False, step=1, capacity=13, runs=False,
                 king_stops=False):
        self.base, self.base_suit, self.suit, self.direction, self.wrap = base, base_suit, suit, direction, wrap
        self.step, self.capacity, self.runs, self.king_stops = step, capacity, runs, king_stops

    def follows(self, card, top):
        if not suit_fits(self.suit, card, top):
            return False
        if self.king_stops and top[0] == 13:
            return False
        if self.step == 0:
            return True
        r, s = top[0], self.step
        if self.direction == UP:
            return card[0] == ((r + s) % 13 or 13)
        if self.direction == DOWN:
            d = r - s
            return d >= 0 and card[0] == (d % 13 or 13)
        up = ((r + s) % 13 or 13) if self.wrap else r + s
        down = ((r - s) % 13 or 13) if self.wrap else r - s
        return card[0] in (up, down)

    def accepts_card(self, card, cards):
        if self.runs or len(cards) >= self.capacity:
            return False
        if not cards:
            return card[0] == self.base and self.base_suit in (4, card[1])
        return self.follows(card, cards[-1])

    def accepts_run(self, run):
        """run: the lifted cards, deepest first (Spider's whole suits)."""
        if not self.runs or len(run) != self.capacity:
            return False
        top = run[-1]
        if top[0] != self.base or self.base_suit not in (4, top[1]):
            return False
        return all(self.follows(run[i], run[i + 1]) for i in range(len(run) - 1))


class Game:
    """One game's rules with its default options."""

    def __init__(self, game):
        self.game = game
        self.tableau = {
            KLONDIKE: Tableau(empty=2),
            FREECELL: Tableau(empty=1),
            SPIDER: Tableau(suit=ANY, empty=1, pick=1, run_suit=SAME),
            CALC: Tableau(suit=ANY, step=0, empty=1, pick=0, run_suit=ANY),
            GOLF: Tableau(build=False, pick=0, empty=0),
            IDIOT: Tableau(build=False, pick=0, empty=1),
            CANFIELD: Tableau(wrap=True, empty=1),
            CORNERS: Tableau(suit=ANY, wrap=True, empty=1, pick=0, run_suit=SAME),
            YUKON: Tableau(empty=2, pick=2, run_suit=ANY),
        }.get(game)
        self.turn_count = {KLONDIKE: 3, CANFIELD: 3}.get(game, 1)
        self.redeal_limit = {KLONDIKE: 3, SULTAN: 3, CANFIELD: 127}.get(game, 0)
        self.pair_sum = 13 if game == PYRAMID else 0

    def foundation(self, table, index):
        """The rules of the foundation at pile index."""
        g = self.game
        if g == SPIDER:
            return Foundation(runs=True)
        if g == CALC:
            step = 4 - index  # the first foundation builds by fours
            return Foundation(base=step, suit=ANY, step=step)
        if g == GOLF:
            return Foundation(base=0, suit=ANY, direction=EITHER, capacity=52, king_stops=True)
        if g == CANFIELD:
            # The first card dealt to a foundation sets every foundation's base.
            bases = [cards[0][0] for kind, cards in table if kind == 'f' and cards]
            return Foundation(base=bases[0] if bases else 1, wrap=True)
        if g == CORNERS:
            return Foundation(wrap=True)
        if g == SULTAN:
            k = index - 1  # F 1 is the bottom right of the block, F 9 the top left
            capacity = 1 if k == 4 else (12 if k == 7 else 13)
            return Foundation(base=0, capacity=capacity)
        if g == PYRAMID:
            return Foundation(base=-1, capacity=0)
        return Foundation()

    # --- face-down cards ------------------------------------------------------------------

    def face_down_fault(self, table):
        """Why a still table shows a face-down card where the rules allow
        none; None when every face-down card may lie where it lies."""
        for index, (kind, cards) in enumerate(table):
            for depth, card in enumerate(reversed(cards)):
                if card[2] or kind == 's':
                    continue
                if kind == 't' and self.game in (KLONDIKE, SPIDER, YUKON) and depth > 0:
                    continue
                if kind == 'r' and self.game == CLOCK:
                    continue
                return f"pile {index} ({kind}) holds the {card_name(card)} face down {depth} below its top"
        return None

    # --- moves --------------------------------------------------------------------------------

    def liftable(self, cards, depth):
        """May the card depth below the top be lifted with the cards on it?"""
        if depth >= len(cards) or not cards[-1 - depth][2]:
            return False
        if depth == 0:
            return True
        t = self.tableau
        if t is None or t.pick == 0:
            return False
        if t.pick == 2:
            return True
        group = cards[len(cards) - 1 - depth:]
        return all(t.in_run(group[i + 1], group[i]) for i in range(len(group) - 1))

    def max_movable(self, table, to_empty):
        cells = [cards for kind, cards in table if kind == 'c']
        if not cells:
            return 10 ** 6
        c = 1 + sum(1 for cards in cells if not cards)
        e = sum(1 for kind, cards in table if kind == 't' and not cards) if self.tableau.empty == 1 else 0
        if to_empty and e > 0:
            e -= 1
        return min(c * 2 ** e, 255)

    def reserve_accepts(self, table, target, card, source):
        kind, cards = table[target]
        if self.game == CLOCK:
            if card[0] != target + 1:
                return False
            complete = self.clock_complete(cards, target)
            if target == source:
                # The card goes under its own pile: a move when a card turns over, the pile's
                # next one or else the top of a later pile.
                later = any(c and not c[-1][2] for k, c in table[target + 1:] if k == 'r')
                return any(not c[2] for c in cards[:-1]) or later
            return not complete
        if self.game == PYRAMID:
            return bool(cards) and self.uncovered(table, target) and cards[-1][0] + card[0] == 13
        return not cards and self.game == SULTAN

    def clock_complete(self, cards, index):
        """An hour pile holding its four cards face up: none of them plays."""
        return len(cards) == 4 and all(c[2] and c[0] == index + 1 for c in cards)

    def uncovered(self, table, index):
        n = index - 2
        if n > 20:
            return True
        row = next(r for r, first in enumerate([0, 1, 3, 6, 10, 15, 21]) if n < first + r + 1)
        return not table[2 + n + row + 1][1] and not table[2 + n + row + 2][1]

    def idiot_discards(self, table, card, source):
        if card[0] == 1:
            return False
        for index, (kind, cards) in enumerate(table):
            if kind == 't' and index != source and cards:
                top = cards[-1]
                if top[1] == card[1] and (card[0] < top[0] or top[0] == 1):
                    return True
        return False

    def targets(self, table, source, depth):
        """Every (target, useful) a lifted group may go to; useful tells
        whether the move changes the game rather than shifting the group
        between equivalent places."""
        kind, cards = table[source]
        group = cards[len(cards) - 1 - depth:]
        card = group[0]
        below = cards[-2 - depth] if len(cards) > depth + 1 else None
        out = []
        first_column_seen = False
        for t, (tk, tcards) in enumerate(table):
            if t == source and not (self.game == CLOCK and tk == 'r'):
                continue
            if tk == 'f':
                f = self.foundation(table, t)
                ok = f.accepts_run(group) if f.runs else (len(group) == 1 and f.accepts_card(card, tcards))
                if ok:
                    out.append((t, True))
            elif tk == 't' and self.tableau and self.tableau.build or (tk == 't' and self.game == IDIOT):
                if self.game == IDIOT:
                    if not tcards and len(group) == 1 and kind == 't' and len(cards) > 1:
                        out.append((t, True))
                    continue
                if not self.tableau.accepts(card, tcards):
                    continue
                if kind == 't' and not tcards and len(group) == len(cards):
                    continue  # a whole column onto an empty one
                if self.game == CALC and kind != 's':
                    continue  # the wastepiles take cards from the stock only
                if self.game == FREECELL and len(group) > self.max_movable(table, not tcards):
                    continue
                # The search weighs the first column that takes the group
                # only: the moves to the others count for nothing.
                useful = not first_column_seen and self.column_move_useful(table, source, depth, t)
                first_column_seen = True
                out.append((t, useful))
            elif tk == 'c':
                if not tcards and len(group) == 1:
                    out.append((t, True))
            elif tk == 'r':
                if len(group) == 1 and self.reserve_accepts(table, t, card, source):
                    # A reserve card moved to an empty reserve changes nothing that matters.
                    out.append((t, not (kind == 'r' and not tcards)))
            elif tk == 'w':
                if len(group) == 1 and self.game == IDIOT and kind == 't' and self.idiot_discards(table, card, source):
                    out.append((t, True))
                if self.game == PYRAMID and tcards and tcards[-1][0] + card[0] == 13 and kind != 'w':
                    out.append((t, True))
        return out

    def run_length(self, cards):
        """The run at the top of a column: the cards that may be lifted together."""
        n = 1 if cards else 0
        while n < len(cards) and cards[-n][2] and self.tableau.in_run(cards[-n], cards[-n - 1]):
            n += 1
        return n

    def column_move_useful(self, table, source, depth, target):
        """Whether a group moved onto the column target changes the game: it
        leaves no face-up card it continues a run on, or the card it leaves
        goes to a foundation alone, or it joins its own suit away from another
        suit, or (Spider) it makes a longer run of its suit than it leaves."""
        kind, cards = table[source]
        group = cards[len(cards) - 1 - depth:]
        card = group[0]
        below = cards[-2 - depth] if len(cards) > depth + 1 else None
        if kind != 't' or below is None or not below[2] or not self.tableau.in_run(card, below):
            return True
        if self.game != PYRAMID and any(k == 'f' and self.foundation(table, i).accepts_card(below, c)
                                        for i, (k, c) in enumerate(table)):
            return True
        tcards = table[target][1]
        top = tcards[-1] if tcards else None
        if top is not None and top[1] == card[1] and below[1] != card[1]:
            return True
        if self.game == SPIDER and top is not None and top[1] == card[1]:
            rest = cards[:len(cards) - len(group)]
            return self.run_length(tcards) + len(group) > len(group) + self.run_length(rest)
        return False

    def playable_alone(self, table, source):
        """Pyramid: a king on an uncovered place, or on the waste, goes away alone."""
        kind, cards = table[source]
        return self.pair_sum and cards and cards[-1][0] == self.pair_sum and cards[-1][2]

    def sources(self, table):
        """Every (pile, depth) the player may lift."""
        for index, (kind, cards) in enumerate(table):
            if not cards:
                continue
            if kind == 's':
                if self.game == CALC:
                    yield index, 0
                continue
            if kind == 'f':
                continue
            if kind == 'r' and self.game == PYRAMID and not self.uncovered(table, index):
                continue
            if kind == 'r' and self.game == CLOCK and (not cards[-1][2] or self.clock_complete(cards, index)):
                continue
            if kind == 'w' and self.game == IDIOT:
                continue
            for depth in range(len(cards) if kind == 't' else 1):
                if self.liftable(cards, depth):
                    yield index, depth

    def stock_can_act(self, table, redeal_known):
        stock = [cards for kind, cards in table if kind == 's']
        if not stock:
            return False
        if stock[0]:
            return True
        waste = [cards for kind, cards in table if kind == 'w']
        return bool(waste and waste[0]) and (self.redeal_limit == 127 or (redeal_known and self.redeal_limit > 0))

    def walk_plays(self, table):
        """A card of the waste that a redeal brings up again plays (the cards
        that show after each turn, from the waste's top down)."""
        w = next((i for i, (kind, _) in enumerate(table) if kind == 'w'), None)
        if w is None:
            return False
        waste = table[w][1]
        for k, card in enumerate(reversed(waste)):
            if (k + 1) % self.turn_count and k + 1 != len(waste):
                continue
            shown = [(kind, cards if i != w else [card[:2] + (True,)]) for i, (kind, cards) in enumerate(table)]
            if self.playable_alone(shown, w) or self.targets(shown, w, 0):
                return True
        return False

    def progress_move(self, table, redeal_known=False):
        """A move that changes the game, as text; None when there is none. A
        stock that holds cards deals; an emptied one dealt again counts when a
        card it brings up plays (redeal_known: the redeals left are taken to
        allow it)."""
        stock = [cards for kind, cards in table if kind == 's']
        if stock and stock[0]:
            return "the stock can deal"
        if self.stock_can_act(table, redeal_known) and self.walk_plays(table):
            return "the stock can deal again and bring up a card that plays"
        for index, (kind, cards) in enumerate(table):
            if kind == 't' and cards and not cards[-1][2]:
                return f"the top card of pile {index} can be turned"
        for index, depth in self.sources(table):
            if self.playable_alone(table, index):
                return f"the {card_name(table[index][1][-1])} of pile {index} goes away alone"
            for target, useful in self.targets(table, index, depth):
                if useful:
                    card = table[index][1][-1 - depth]
                    return f"the {card_name(card)} of pile {index} (depth {depth}) can go to pile {target}"
        return None

    def hint_fault(self, table, hint):
        """Why the hint (pile, depth, or 'stock') names no legal move; None when it does."""
        if hint == 'stock':
            return None if self.stock_can_act(table, True) else "the hint shows a stock that cannot act"
        index, depth = hint
        kind, cards = table[index]
        if depth >= len(cards):
            return f"the hint shows depth {depth} of pile {index}, which holds {len(cards)} cards"
        card = cards[-1 - depth]
        if kind == 's' and depth == 0:
            return None  # a stock that holds cards can deal
        if kind in 'sw' and depth > 0:
            # A card further in the stock or the waste that will play once turned up.
            alone = [(k, c if i != index else [card[:2] + (True,)]) for i, (k, c) in enumerate(table)]
            if self.playable_alone(alone, index) or self.targets(alone, index, 0):
                return None
            return f"the hinted {card_name(card)} in pile {index} plays nowhere"
        if kind == 't' and depth == 0 and not card[2]:
            return None
        if (index, depth) not in set(self.sources(table)):
            return f"the hinted {card_name(card)} (pile {index}, depth {depth}) cannot be lifted"
        if self.playable_alone(table, index) or self.targets(table, index, depth):
            return None
        return f"the hinted {card_name(card)} (pile {index}, depth {depth}) has no legal target"

    # --- the end ----------------------------------------------------------------------------

    def won_fault(self, table):
        """Why the cards do not show a won game; None when they do."""
        count = {}
        for kind, cards in table:
            count[kind] = count.get(kind, 0) + len(cards)
        total = sum(count.values())
        if self.game == GOLF:
            return None if count.get('t', 0) == 0 else f"{count['t']} cards left on the columns"
        if self.game == PYRAMID:
            return None if count.get('r', 0) == 0 else f"{count['r']} cards left in the pyramid"
        if self.game == CLOCK:
            for index, (kind, cards) in enumerate(table):
                if len(cards) != 4 or any(c[0] != index + 1 or not c[2] for c in cards):
                    return f"hour pile {index} does not hold its four cards face up"
            return None
        if self.game == IDIOT:
            columns = [cards for kind, cards in table if kind == 't']
            if count.get('s', 0) or any(len(c) != 1 or c[0][0] != 1 for c in columns):
                return "the stock is not empty or a column holds more than its ace"
            return None
        return None if count.get('f', 0) == total else f"{total - count.get('f', 0)} cards are not on the foundations"


def card_name(card):
    ranks = {1: "A", 11: "J", 12: "Q", 13: "K"}
    return f"{ranks.get(card[0], str(card[0]))}{'SHDC'[card[1]] if 0 <= card[1] < 4 else '?'}"
