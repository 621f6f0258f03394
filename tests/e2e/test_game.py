"""Playing through UCI: "go" in all its forms, whole games, the bestmove and info lines."""

import re
import unittest

from chess_rules import Position
from engine_driver import Engine, run_engine

ITERATION = re.compile(
    r"^info  nps (\d+) depth (\d+) seldepth (\d+) score (cp|mate) (-?\d+) nodes (-?\d+) pv "
    r"((?:[a-h][1-8][a-h][1-8][nbrq]? )*)$")
PROGRESS = re.compile(
    r"^info  depth \d+ seldepth \d+ score (?:cp|mate) -?\d+ nodes \d+ pv (?:[a-h][1-8][a-h][1-8][nbrq ]? )*$")
BESTMOVE = re.compile(r"^bestmove ([a-h][1-8][a-h][1-8][nbrq]?)$")
NO_LIMIT = "Tarsk: illegal go command. I am terminated."
MIDDLEGAME = "position fen r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7"
MATE_IN_ONE = "position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"


class Search:
    """What one "go" wrote: its iteration lines (as tuples) and the best move."""

    def __init__(self, iterations, bestmove):
        self.iterations = iterations
        self.bestmove = bestmove

    def depths(self):
        return [depth for depth, _, _, _, _ in self.iterations]


def check_search(test, position_line, lines):
    """Checks the lines of one "go" against the rules and returns a Search.

    Every line is an iteration line, a root progress line, an empty line or the final
    bestmove; iteration depths run 1, 2, 3, ...; each line's pv is a legal sequence of
    moves as long as its seldepth; only the last line may report a mate; the best move is
    a legal move of the position."""
    position = Position.from_command(position_line)
    iterations = []
    for line in lines[:-1]:
        match = ITERATION.match(line)
        if match:
            depth, seldepth, kind, score = int(match[2]), int(match[3]), match[4], int(match[5])
            pv = match[7].split()
            iterations.append((depth, seldepth, kind, score, pv))
            test.assertEqual(seldepth, len(pv), line)
            after = position
            for move in pv:
                test.assertIn(move, after.legal_moves(), "%s: %s" % (position_line, line))
                after = after.play(move)
        else:
            test.assertTrue(line == "" or PROGRESS.match(line), "unexpected line %r" % line)
    best = BESTMOVE.match(lines[-1])
    test.assertTrue(best, lines[-1])
    test.assertEqual([i[0] for i in iterations], list(range(1, len(iterations) + 1)), lines)
    for _, _, kind, _, _ in iterations[:-1]:
        test.assertEqual(kind, "cp", lines)
    test.assertIn(best[1], position.legal_moves(), "%s: %s" % (position_line, lines[-1]))
    if iterations and iterations[-1][4]:
        test.assertEqual(iterations[-1][4][0], best[1])
    return Search(iterations, best[1])


def start(engine, hash_megabytes=16):
    """Opens the session as a GUI does; "setoption" and "ucinewgame" write nothing."""
    engine.send("uci")
    engine.read_until("uciok ")
    engine.send("setoption name Hash value %d" % hash_megabytes, "ucinewgame", "isready")
    lines = engine.read_until("readyok ")
    lines.append(engine.read_line())
    assert lines == ["readyok ", ""], lines


def go(test, engine, position_line, go_line, timeout=120):
    engine.send(position_line, go_line)
    lines = engine.read_until(lambda line: line.startswith("bestmove"), timeout=timeout)
    return check_search(test, position_line, lines)


def with_moves(position_line, moves):
    """The position line with moves played after it."""
    if not moves:
        return position_line
    return position_line + (" " if " moves " in position_line else " moves ") + " ".join(moves)


class GuiSession(unittest.TestCase):
    def test_game_on_the_clock(self):
        with Engine() as engine:
            start(engine)
            engine.send("ucinewgame")
            moves = []
            clock = [10000, 10000]  # black, white; milliseconds as a GUI counts them
            for ply in range(16):
                position_line = with_moves("position startpos", moves)
                if not Position.from_command(position_line).legal_moves():
                    break
                search = go(self, engine, position_line,
                            "go wtime %d btime %d winc 100 binc 100" % (clock[1], clock[0]))
                # The budget never ends the search before depth 4 is done.
                self.assertGreaterEqual(len(search.iterations), 4)
                clock[(ply + 1) % 2] -= 200
                moves.append(search.bestmove)
            engine.send("isready")
            self.assertEqual(engine.read_until("readyok "), ["readyok "])
            engine.send("quit")
            self.assertEqual(engine.wait(), 1)


class GoRows(unittest.TestCase):
    def test_depth_limit(self):
        with Engine() as engine:
            start(engine)
            for go_line, depths in (("go depth 3", 3), ("go depth 1", 1), ("go depth 2 wtime 1 movetime 1", 2),
                                    ("go depth 5\r", 5)):
                with self.subTest(go=go_line):
                    search = go(self, engine, MIDDLEGAME, go_line)
                    self.assertEqual(search.depths(), list(range(1, depths + 1)))

    def test_rows_that_end_after_depth_four(self):
        # A budget of zero or below: the time rule ends the search once depth 4 is done.
        cases = [
            ("position startpos", "go movetime 0"),
            ("position startpos", "go wtime 0 btime 0"),
            ("position startpos", "go btime 60000"),  # white to move: its own time is absent
            ("position startpos moves e2e4", "go wtime 60000 winc 5000"),
            ("position startpos", "go movetime -5000"),
        ]
        with Engine() as engine:
            start(engine)
            for position_line, go_line in cases:
                with self.subTest(position=position_line, go=go_line):
                    search = go(self, engine, position_line, go_line)
                    self.assertEqual(search.depths(), [1, 2, 3, 4])

    def test_time_rows(self):
        cases = [
            "go movetime 300",
            "go wtime 3000 btime 3000",
            "go wtime 3000 btime 3000 winc 500 binc 500 movestogo 10",
            "go depth 255 movetime 150",  # depth 255 is no depth limit
            "go depth -1 wtime 2000 btime 2000",
        ]
        with Engine() as engine:
            start(engine)
            for go_line in cases:
                with self.subTest(go=go_line):
                    search = go(self, engine, MIDDLEGAME, go_line)
                    self.assertGreaterEqual(len(search.iterations), 4)
                    self.assertLessEqual(len(search.iterations), 50)

    def test_depth_zero_searches_nothing(self):
        # Before any search the best line holds the move word 0, written a1a1.
        for go_line in ("go depth 0", "go depth 256"):
            with self.subTest(go=go_line):
                result = run_engine(["uci", "position startpos", go_line])
                self.assertEqual(result.lines[4:], ["bestmove a1a1"], result)
                self.assertEqual(result.status, 0, result)

    def test_depth_zero_repeats_the_last_best_move(self):
        with Engine() as engine:
            start(engine)
            search = go(self, engine, "position startpos", "go depth 2")
            engine.send("position startpos moves e2e4", "go depth 0")
            self.assertEqual(engine.read_line(), "bestmove " + search.bestmove)

    def test_infinite_ends_by_itself_at_a_mate(self):
        with Engine() as engine:
            start(engine)
            search = go(self, engine, MATE_IN_ONE, "go infinite")
            self.assertEqual(search.bestmove, "a1a8")
            self.assertEqual(search.iterations[-1][2:4], ("mate", 1))

    def test_depth_fifty_ends_the_deepening(self):
        with Engine() as engine:
            start(engine)
            search = go(self, engine, "position fen 8/8/3k4/8/8/4K3/8/8 w - - 0 1", "go infinite",
                        timeout=300)
            self.assertEqual(search.depths(), list(range(1, 51)))


class Stop(unittest.TestCase):
    def test_infinite_then_stop(self):
        with Engine() as engine:
            start(engine)
            engine.send(MIDDLEGAME, "go infinite")
            lines = engine.read_until(lambda line: line.startswith("info  nps ") and " depth 4 " in line)
            engine.send("stop")
            lines += engine.read_until(lambda line: line.startswith("bestmove"), timeout=120)
            check_search(self, MIDDLEGAME, lines)
            engine.send("isready")
            self.assertEqual(engine.read_until("readyok "), ["readyok "])
            engine.close_stdin()
            self.assertEqual(engine.wait(), 0)

    def test_stop_after_a_short_search_is_an_unknown_command(self):
        # A depth-1 search never polls: the command loop reads "stop" after "bestmove".
        with Engine() as engine:
            start(engine)
            engine.send("position startpos", "go depth 1", "stop")
            lines = engine.read_until("WARNING ! Unknown command")
            check_search(self, "position startpos", lines[:-1])

    def test_quit_during_a_search(self):
        with Engine() as engine:
            start(engine)
            engine.send(MIDDLEGAME, "go infinite")
            engine.read_until(lambda line: line.startswith("info  nps ") and " depth 3 " in line)
            engine.send("quit")
            rest = engine.read_all()
            self.assertEqual(engine.wait(), 1)
            self.assertIn("Tarsk: quit command. I am terminated.", rest)
            self.assertFalse([line for line in rest if line.startswith("bestmove")], rest)


class NoLimit(unittest.TestCase):
    def test_go_without_a_limit_ends_the_engine(self):
        for go_line in ("go", "go ponder", "go nodes 5000 mate 2", "go wtime -1000 btime -1000",
                        "go movestogo 30", "go winc 1000 binc 1000", "gox"):
            with self.subTest(go=go_line):
                result = run_engine(["uci", "position startpos", go_line, "isready"])
                self.assertEqual(result.lines[4:], [NO_LIMIT], result)
                self.assertEqual(result.status, 1, result)

    def test_before_uci(self):
        result = run_engine(["go"])
        self.assertEqual(result.lines, [NO_LIMIT], result)
        self.assertEqual(result.status, 1, result)
        # Depth 0 runs no root search, so it needs no table.
        result = run_engine(["go depth 0", "isready"])
        self.assertEqual(result.lines, ["bestmove a1a1", "readyok ", ""], result)
        self.assertEqual(result.status, 0, result)
        # Any other search meets the missing table in its first root search.
        result = run_engine(["position startpos", "go depth 1", "isready"])
        self.assertEqual(result.status, 1, result)
        self.assertFalse([line for line in result.lines if line.startswith(("info", "bestmove", "readyok"))],
                         result)


class SelfPlay(unittest.TestCase):
    # Start positions: the first two open normally, the last two end in mate.
    GAMES = [
        "position startpos",
        "position startpos moves e2e4 c7c5",
        "position fen 8/8/8/4k3/8/8/8/R3K3 w - - 0 1",
        "position fen rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2",
    ]
    MOVE_CAP = 60  # plies

    def test_games_against_itself(self):
        with Engine() as black, Engine() as white:
            for engine in (black, white):
                start(engine, hash_megabytes=4)
            for game in self.GAMES:
                with self.subTest(game=game):
                    for engine in (black, white):
                        engine.send("ucinewgame")
                    moves = []
                    while len(moves) < self.MOVE_CAP:
                        position_line = with_moves(game, moves)
                        position = Position.from_command(position_line)
                        engine = white if position.side == "w" else black
                        if not position.legal_moves():
                            break
                        moves.append(go(self, engine, position_line, "go depth 3").bestmove)
                    if len(moves) < self.MOVE_CAP and position.in_check():
                        # The mated side's engine reports mate at distance 0 after depth 1.
                        engine.send(position_line, "go depth 5")
                        lines = engine.read_until(lambda line: line.startswith("bestmove"))
                        iterations = [line for line in lines if line.startswith("info  nps ")]
                        self.assertEqual(len(iterations), 1, lines)
                        self.assertRegex(iterations[0], r" depth 1 seldepth 0 score mate 0 nodes 0 pv $")
                    if game.startswith("position fen rnbqkbnr"):
                        self.assertEqual(moves, ["d8h4"])
            for engine in (black, white):
                engine.send("quit")
                self.assertEqual(engine.wait(), 1)


if __name__ == "__main__":
    unittest.main()
