"""The "position" command: set-up, replay of move texts, rejected and hostile input."""

import unittest

from engine_driver import Engine, is_windows

MOVES_ERROR = "WARNING ! moves error"

# A real game, 33 half-moves with long castling and a mate on the last move.
OPERA_GAME = ("e2e4 e7e5 g1f3 d7d6 d2d4 c8g4 d4e5 g4f3 d1f3 d6e5 f1c4 g8f6 f3b3 d8e7 b1c3 c7c6 "
              "c1g5 b7b5 c3b5 c6b5 c4b5 b8d7 e1c1 a8d8 d1d7 d8d7 h1d1 e7e6 b5d7 f6d7 b3b8 d7b8 d1d8")
OPERA_BEFORE_MATE = OPERA_GAME[:-len(" d1d8")]


def warnings_of(engine, *lines):
    """Sends the lines and an "isready"; the number of move warnings before the reply."""
    engine.send(*lines, "isready")
    output = engine.read_until("readyok ", timeout=60)
    before = output[:-1]
    for line in before:
        if line != MOVES_ERROR:
            raise AssertionError("unexpected line %r in %r" % (line, before))
    engine.read_line()  # the empty line after "readyok "
    return len(before)


def best_move(engine, position_line, depth=3):
    engine.send(position_line, "go depth %d" % depth)
    line = engine.read_until(lambda text: text.startswith("bestmove"), timeout=120)[-1]
    return line.split()[1]


class Replay(unittest.TestCase):
    def test_moves_are_played_without_warnings(self):
        lines = [
            "position startpos",
            "position startpos moves " + OPERA_GAME,
            "position fen 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 12 40 moves a1b1 g8h8",
            # The knight promotion makes e8f6 a knight move.
            "position fen 7k/4P3/8/8/8/8/8/K7 w - - 0 1 moves e7e8n h8g7 e8f6",
            "position fen 4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1 moves e5d6 e8f7 d6d7",
            "position startpos moves",
            "position startpos moves ",
            "position startpos moves e2e4 e7",  # a short tail is ignored
        ]
        with Engine() as engine:
            for line in lines:
                with self.subTest(line=line):
                    self.assertEqual(warnings_of(engine, line), 0)

    def test_the_replayed_position_is_searched(self):
        cases = [
            ("position startpos moves " + OPERA_BEFORE_MATE, "d1d8"),
            ("position fen 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 12 40 moves a1b1 g8h8", "b1b8"),
            # Texts after rejected ones are still played: the scholar's mate comes about.
            ("position startpos moves e2e4 e7e5 f1c4 zzzz b8c6 d1h5 e7e9 g8f6", "h5f7"),
        ]
        with Engine() as engine:
            engine.send("uci")
            engine.read_until("uciok ")
            for line, expected in cases:
                with self.subTest(line=line):
                    self.assertEqual(best_move(engine, line), expected)
            engine.send("quit")
            self.assertEqual(engine.wait(), 1)


class RejectedTexts(unittest.TestCase):
    def test_each_rejected_text_warns_once(self):
        cases = [
            ("position startpos moves e2e5", 1),
            ("position startpos moves zzzz e2e9 i1i2 e2e4", 3),
            ("position startpos moves e2e4 e7e9 g1f3", 2),  # black still to move
            ("position startpos moves e2e4  e7e5", 1),  # two blanks
            ("position startpos moves e2e4r", 1),  # a letter after a move that is no promotion
            ("position startpos moves e2e4Q e2e4", 1),
            ("position fen 7k/4P3/8/8/8/8/8/K7 w - - 0 1 moves e7e8q h8g7 e8f6", 1),
            ("position fen 7k/8/8/8/8/8/8/8 w - - 0 1 moves a1a2 h8h7", 2),  # white has no moves
            # En passant took the pawn on d5, so black cannot push it.
            ("position fen 4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1 moves e5d6 d5d4", 1),
        ]
        with Engine() as engine:
            for line, expected in cases:
                with self.subTest(line=line):
                    self.assertEqual(warnings_of(engine, line), expected)

    def test_carriage_return_joins_the_last_text_on_linux(self):
        with Engine() as engine:
            engine.send(b"position startpos moves e2e4 e7e5\r\n")
            self.assertEqual(warnings_of(engine), 0 if is_windows() else 1)


class HostileLines(unittest.TestCase):
    def test_engine_keeps_serving(self):
        garbage = "".join(chr(33 + (i * 7919) % 94) for i in range(5000))
        knight_dance = " ".join(["g1f3 g8f6 f3g1 f6g8"] * 250)  # 1000 moves, 5000 characters
        lines = [
            "position startpos moves " + garbage,
            "position startpos moves " + knight_dance,
            "position startpos moves " + "a1a1 " * 1000,
            "position startpos moves " + "e7e8q" * 1000,
            "position startpos movesmovesmoves",
            "position fen",
            "position fen 8/8/8/8/8/8/8/4K2k w - - moves e1",
            "position " + "moves " * 2000,
        ]
        with Engine() as engine:
            for line in lines:
                with self.subTest(line=line[:60]):
                    warnings_of(engine, line)
            self.assertEqual(warnings_of(engine, "position startpos moves " + knight_dance), 0)
            self.assertEqual(warnings_of(engine, "position startpos moves " + "a1a1 " * 1000), 1000)
            engine.send("uci")
            engine.read_until("uciok ")
            self.assertEqual(best_move(engine, "position startpos moves " + OPERA_BEFORE_MATE),
                             "d1d8")
            engine.close_stdin()
            self.assertEqual(engine.wait(), 0)


if __name__ == "__main__":
    unittest.main()
