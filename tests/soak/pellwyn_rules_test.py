#!/usr/bin/env python3
"""The soak's own rules on small tables: a move that changes the game is
found where one exists and none where the table is stuck, and a hint is
judged by whether its card can legally go somewhere."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pellwyn_rules as rules  # noqa: E402


def table(text):
    """'t: 13.0d 5.1u | c: 9.0u' -> [(kind, cards)]: piles split by '|'."""
    out = []
    for pile in text.split("|"):
        kind, _, cards = pile.strip().partition(":")
        out.append((kind, [(int(c.split(".")[0]), int(c.split(".")[1][:-1]), c[-1] == "u") for c in cards.split()]))
    return out


# (game, table, a move that changes the game exists)
PROGRESS = [
    # The centre pile's king goes under its own pile: a face-down card is left to turn.
    (rules.CLOCK, "r: 1.0u | r: 2.0d | r: 3.0d | r: 4.0d | r: 5.0d | r: 6.0d | r: 7.0d | r: 8.0d | r: 9.0d | r: 10.0d"
     " | r: 11.0d | r: 12.0d | r: 1.1d 1.2d 1.3d 13.2u", True),
    # The fourth king turned up with cards still face down: lost.
    (rules.CLOCK, "r: 2.1d | r: 2.0d | r: 3.0d | r: 4.0d | r: 5.0d | r: 6.0d | r: 7.0d | r: 8.0d | r: 9.0d | r: 10.0d"
     " | r: 11.0d | r: 12.0d | r: 13.0u 13.1u 13.2u 13.3u", False),
    # Full cells, no card fits a column and no ace on top.
    (rules.FREECELL, "f: | f: | f: | f: | t: 5.0u | t: 5.1u | t: 5.2u | t: 5.3u | t: 7.0u | t: 7.1u | t: 7.2u"
     " | t: 7.3u | c: 9.0u | c: 9.1u | c: 9.2u | c: 9.3u", False),
    # The same with a nine of one colour on a ten of the other.
    (rules.FREECELL, "f: | f: | f: | f: | t: 2.1u 9.2u | t: 10.1u | t: 5.2u | t: 5.3u | t: 7.0u | t: 7.1u | t: 7.2u"
     " | t: 7.3u | c: 9.0u | c: 9.1u | c: 12.2u | c: 9.3u", True),
    # A face-down column top is turned.
    (rules.KLONDIKE, "w: | f: | f: | f: | f: | t: 13.0d | s:", True),
    # A five that only shifts between two equal sixes changes nothing.
    (rules.KLONDIKE, "w: | f: | f: | f: | f: | t: 13.0d 6.1u 5.0u | t: 6.3u | s:", False),
    # A Spider run of its suit joins a longer one: 5..A off a 7..A run onto 8-7-6 makes 8..A.
    (rules.SPIDER, "f: | t: 13.1d 7.1u 6.1u 5.1u 4.1u 3.1u 2.1u 1.1u | t: 12.1d 8.1u 7.1u 6.1u | s:", True),
    # The same onto a lone six makes a shorter run than it leaves.
    (rules.SPIDER, "f: | t: 13.1d 7.1u 6.1u 5.1u 4.1u 3.1u 2.1u 1.1u | t: 12.1d 9.1u 6.1u | s:", False),
    # The search weighs the first column that takes a card only, as the game does.
    (rules.SPIDER, "f: | t: 13.1d 6.1u 5.1u | t: 12.1d 8.1u 7.1u 6.1u | t: 6.1u | s:", True),
    (rules.SPIDER, "f: | t: 13.1d 6.1u 5.1u | t: 6.1u | t: 12.1d 8.1u 7.1u 6.1u | s:", False),
    # Its waste top goes on a column.
    (rules.KLONDIKE, "w: 5.0u | f: | f: | f: | f: | t: 6.1u | s:", True),
    # Six and seven, both uncovered (the bottom row), make thirteen.
    (rules.PYRAMID, "w: | f: " + " | r:" * 21 + " | r: 6.0u | r: 7.1u" + " | r:" * 5 + " | s:", True),
    # A six covered by the seven it would pair with stays.
    (rules.PYRAMID, "w: | f: " + " | r:" * 15 + " | r: 6.0u" + " | r:" * 5 + " | r: 7.1u" + " | r:" * 6 + " | s:",
     False),
    # Nothing follows a king on the foundation.
    (rules.GOLF, "f: 13.0u | t: 12.1u | t: 1.2u | t: 5.3u | t: | t: | t: | t: | s:", False),
    (rules.GOLF, "f: 6.0u | t: 12.1u | t: 5.2u | t: 5.3u | t: | t: | t: | t: | s:", True),
    # A five with a nine of its suit on another column is discarded.
    (rules.IDIOT, "w: | t: 5.0u | t: 9.0u | t: 3.1u | t: 4.2u | s:", True),
    (rules.IDIOT, "w: | t: 5.0u | t: 9.1u | t: 3.2u | t: 4.3u | s:", False),
]

# (game, table, hint, the hint names a legal move)
HINTS = [
    # Yukon lifts any face-up card with the cards on it.
    (rules.YUKON, "f: | f: | f: | f: | t: 13.0d 9.2u 4.0u 2.3u | t: 10.1u", (4, 2), True),
    (rules.YUKON, "f: | f: | f: | f: | t: 13.0d 9.2u 4.0u 2.3u | t: 10.2u", (4, 2), False),
    # Klondike lifts only an ordered run.
    (rules.KLONDIKE, "w: | f: | f: | f: | f: | t: 10.0u 9.2u 4.0u | t: 10.1u | s:", (5, 2), False),
    (rules.KLONDIKE, "w: | f: | f: | f: | f: | t: 13.3d 9.2u 8.1u | t: 10.1u | s:", (5, 1), True),
    # An empty stock with an empty waste cannot act.
    (rules.KLONDIKE, "w: | f: | f: | f: | f: | t: 10.1u | s:", "stock", False),
    (rules.CANFIELD, "w: 3.0u | f: 7.1u | f: | f: | f: | t: 10.1u | t: | t: | t: | r: 2.2u | s:", "stock", True),
    # A king further down Pyramid's stock goes away alone once turned up.
    (rules.PYRAMID, "w: | f: " + " | r:" * 28 + " | s: 7.0d 13.3d 1.2d", (30, 1), True),
    (rules.PYRAMID, "w: | f: " + " | r:" * 28 + " | s: 7.0d 12.3d 1.2d", (30, 1), False),
    # An ace of the foundation's base rank starts an empty foundation.
    (rules.FREECELL, "f: | f: | f: | f: | t: 5.1u 1.2u | t: 7.1u", (4, 0), True),
]


class RulesTest(unittest.TestCase):
    def test_a_move_that_changes_the_game_is_found_where_one_exists(self):
        for game, text, expected in PROGRESS:
            with self.subTest(game=rules.NAMES[game - 1], table=text):
                move = rules.Game(game).progress_move(table(text))
                self.assertEqual(move is not None, expected, move)

    def test_a_hint_names_a_card_that_can_go_somewhere(self):
        for game, text, hint, legal in HINTS:
            with self.subTest(game=rules.NAMES[game - 1], table=text, hint=hint):
                fault = rules.Game(game).hint_fault(table(text), hint)
                self.assertEqual(fault is None, legal, fault)

    def test_face_down_cards_lie_only_where_the_game_allows(self):
        cases = [
            (rules.KLONDIKE, "t: 13.0d 5.1u | s: 4.0d", None),
            (rules.KLONDIKE, "t: 13.0d 5.1d", "pile 0"),
            (rules.CLOCK, "r: 1.0d 2.0d | r: 3.0d", None),
            (rules.FREECELL, "t: 13.0d 5.1u", "pile 0"),
            (rules.CANFIELD, "w: 3.0d", "pile 0"),
        ]
        for game, text, fault in cases:
            with self.subTest(game=rules.NAMES[game - 1], table=text):
                found = rules.Game(game).face_down_fault(table(text))
                if fault is None:
                    self.assertIsNone(found)
                else:
                    self.assertIn(fault, found or "")


if __name__ == "__main__":
    unittest.main()
