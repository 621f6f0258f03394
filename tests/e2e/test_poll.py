"""Input read by the search itself: "stop", "quit" and "isready" during a search."""

import re
import time
import unittest

from chess_rules import Position
from engine_driver import Engine, engine_command, run_engine

QUIT_MESSAGE = "Tarsk: quit command. I am terminated."
WARNING = "WARNING ! Unknown command"
SEARCH_TIMEOUT = 120.0  # emulators are slow; a long search is cut short by the test itself


def start_long_search(engine, fen_line="position startpos"):
    """Starts an infinite search and waits until it is well under way (depth 6 done)."""
    engine.send("uci", fen_line, "go infinite")
    engine.read_until("uciok ")
    return engine.read_until(lambda line: re.match(r"info  nps \d+ depth 6 ", line) is not None,
                             timeout=SEARCH_TIMEOUT)


def first_pv_move(line):
    match = re.search(r" pv (\S+)", line)
    return match.group(1) if match else None


class StopDuringSearch(unittest.TestCase):
    def test_stop_ends_the_search_with_a_searched_move(self):
        with Engine() as engine:
            start_long_search(engine)
            engine.send("stop")
            lines = engine.read_until(lambda line: line.startswith("bestmove "),
                                      timeout=SEARCH_TIMEOUT)
            self.assertFalse([line for line in lines if line.startswith("ERROR")], lines)
            # Root moves searched after the stop write no line and never become best,
            # so the answer is the move of the last progress line.
            progress = [line for line in lines if line.startswith("info  depth ")]
            self.assertTrue(progress, lines)
            self.assertEqual(lines[-1], "bestmove " + first_pv_move(progress[-1]), lines[-10:])
            # The command loop reads on as before, and "stop" has been used up.
            engine.send("isready")
            self.assertEqual(engine.read_until("readyok "), ["readyok "])
            engine.close_stdin()
            rest = engine.read_all()
            self.assertNotIn(WARNING, rest)
            self.assertEqual(engine.wait(), 0)

    def test_stop_in_the_same_write_as_go_is_seen_by_the_first_poll(self):
        # The input stays open: only the stop can end this search.
        with Engine() as engine:
            engine.send("uci", "position startpos", "go infinite", "stop")
            lines = engine.read_until(lambda line: line.startswith("bestmove "),
                                      timeout=SEARCH_TIMEOUT)
            engine.close_stdin()
            lines += engine.read_all()
            self.assertEqual(engine.wait(), 0)
            self.assertEqual(len([line for line in lines if line.startswith("bestmove ")]), 1)
            self.assertNotIn(WARNING, lines)

    def test_a_search_too_short_to_poll_leaves_stop_to_the_command_loop(self):
        result = run_engine(["uci", "position startpos", "go depth 2", "stop"])
        self.assertEqual(result.status, 0, result)
        self.assertTrue(result.lines[-2].startswith("bestmove "), result)
        self.assertEqual(result.lines[-1], WARNING, result)

    def test_stop_behind_many_lines_is_heard_one_poll_per_line(self):
        with Engine() as engine:
            start_long_search(engine)
            engine.send(*(fillers(20) + ["stop"]))
            lines = engine.read_until(lambda line: line.startswith("bestmove "),
                                      timeout=SEARCH_TIMEOUT)
            self.assertEqual(lines.count("readyok "), 5, lines)

    def test_lines_that_only_resemble_stop_are_dropped(self):
        with Engine() as engine:
            start_long_search(engine)
            engine.send("stop ", "STOP", "stopp", "go depth 1", "position fen 8/8/8/8/8/8/8/K6k w")
            engine.send("stop")
            lines = engine.read_until(lambda line: line.startswith("bestmove "),
                                      timeout=SEARCH_TIMEOUT)
            # Still the start position: the dropped "position" line changed nothing.
            self.assertIn(lines[-1].split()[1][:2], {"a2", "b2", "c2", "d2", "e2", "f2", "g2",
                                                     "h2", "b1", "g1"}, lines[-3:])
            self.assertFalse([line for line in lines if line.startswith(("WARNING", "readyok"))],
                             lines)


class QuitDuringSearch(unittest.TestCase):
    def test_quit_ends_the_program_with_its_message_and_status_1(self):
        with Engine() as engine:
            start_long_search(engine)
            engine.send("quit")
            self.assertEqual(engine.wait(timeout=SEARCH_TIMEOUT), 1)
            rest = engine.read_all()
            self.assertEqual(rest[-1], QUIT_MESSAGE, rest[-5:])
            self.assertFalse([line for line in rest if line.startswith("bestmove")], rest)


class IsreadyDuringSearch(unittest.TestCase):
    def test_isready_is_answered_and_the_search_goes_on(self):
        with Engine() as engine:
            start_long_search(engine)
            engine.send("isready")
            lines = engine.read_until("readyok ", timeout=SEARCH_TIMEOUT)
            self.assertFalse([line for line in lines if line.startswith("bestmove")], lines)
            self.assertEqual(engine.read_line(), "")
            # The search is still running: it reports a further iteration, then stops on request.
            more = engine.read_until(lambda line: line.startswith("info  nps"),
                                     timeout=SEARCH_TIMEOUT)
            self.assertFalse([line for line in more if line.startswith("bestmove")], more)
            engine.send("stop")
            engine.read_until(lambda line: line.startswith("bestmove "), timeout=SEARCH_TIMEOUT)
            engine.close_stdin()
            self.assertEqual(engine.wait(), 0)


# Set-up positions whose quiescence search grows without bound: the search must still hear
# "stop", "isready", "quit" and its own time limit.
CAPTURE_WALLS = [
    "qqqqqqqq/QQQQQQQQ/8/8/8/pppppppp/8/k7 w - -",
    "qqqqqqqq/QQQQQQQQ/8/8/8/pppppppp/8/k6K w - -",
    "k7/PPPPPPPP/8/8/8/8/pppppppp/K7 w - -",
    "qqqqqqq1/QQQQQQQ1/8/8/8/ppppppp1/8/k6K b - -",
]
# A random legal set-up in which, as in the walls, only the quiescence search polls.
CAPTURE_STORM = "krq2b2/2Rp2K1/PPNNpBnP/pqQ1p3/R1PPRp1q/1bP1pqR1/pQ3pp1/Q1rqR3 w - -"
FILLERS = ["foo", "isready", "position startpos", "ucinewgame"]


def fillers(k):
    """k lines of every kind a GUI or a script may send, isready among them."""
    return [FILLERS[i % len(FILLERS)] for i in range(k)]
ANSWER_WITHIN = 5.0  # seconds; about 0.01 on the host, slower under the emulators


class CaptureWalls(unittest.TestCase):
    def start(self, engine, fen, go):
        engine.send("uci", "position fen " + fen, "isready")
        engine.read_until("readyok ")
        engine.read_line()
        engine.send(go)
        time.sleep(0.3)

    def check_best(self, fen, lines):
        self.assertFalse([line for line in lines if line.startswith("ERROR")], lines[-5:])
        best = lines[-1].split()[1]
        position = Position(fen)
        if "K" in fen and "k" in fen:
            self.assertIn(best, position.legal_moves(), (fen, lines[-5:]))

    def test_isready_and_stop_are_heard(self):
        for fen in CAPTURE_WALLS:
            with self.subTest(fen=fen), Engine() as engine:
                self.start(engine, fen, "go infinite")
                engine.send("isready")
                lines = engine.read_until("readyok ", timeout=ANSWER_WITHIN)
                self.assertFalse([line for line in lines if line.startswith("bestmove")], lines)
                engine.send("stop")
                lines = engine.read_until(lambda line: line.startswith("bestmove "),
                                          timeout=ANSWER_WITHIN)
                self.check_best(fen, lines)
                engine.close_stdin()
                self.assertEqual(engine.wait(), 0)

    def test_stop_behind_other_lines_is_heard(self):
        fen = CAPTURE_WALLS[1]
        with Engine() as engine:
            self.start(engine, fen, "go infinite")
            engine.send("ucinewgame", "position startpos", "setoption name Hash value 2", "stop")
            lines = engine.read_until(lambda line: line.startswith("bestmove "),
                                      timeout=ANSWER_WITHIN)
            self.check_best(fen, lines)
            # The lines before the stop were the search's to drop, as without this poll.
            engine.send("go movetime 10")
            lines = engine.read_until(lambda line: line.startswith("bestmove "),
                                      timeout=ANSWER_WITHIN)
            self.check_best(fen, lines)

    def test_time_limit_ends_the_search(self):
        for fen in CAPTURE_WALLS[:2]:
            with self.subTest(fen=fen), Engine() as engine:
                self.start(engine, fen, "go movetime 10")
                lines = engine.read_until(lambda line: line.startswith("bestmove "),
                                          timeout=ANSWER_WITHIN)
                self.check_best(fen, lines)

    def test_time_limit_holds_while_long_lines_arrive(self):
        # Unbuffered input is read a character at a time, slower still through a Windows
        # pipe: reading all that waits would hold the search far past its hard limit
        # (0.5 s for movetime 100).
        length = 6000 if any("pipe_host" in word for word in engine_command()) else 60000
        with Engine() as engine:
            self.start(engine, CAPTURE_WALLS[0], "go movetime 100")
            engine.send_in_background(*[b"x" * length + b"\n"] * 1500, close=False)
            lines = engine.read_until(lambda line: line.startswith("bestmove "),
                                      timeout=3 * ANSWER_WITHIN)
            self.check_best(CAPTURE_WALLS[0], lines)

    def test_stop_cuts_a_depth_search_short(self):
        with Engine() as engine:
            self.start(engine, CAPTURE_WALLS[2], "go depth 20")
            engine.send("stop")
            lines = engine.read_until(lambda line: line.startswith("bestmove "),
                                      timeout=ANSWER_WITHIN)
            self.check_best(CAPTURE_WALLS[2], lines)

    def test_stop_and_isready_are_heard_behind_any_number_of_lines(self):
        for fen in (CAPTURE_WALLS[0], CAPTURE_WALLS[2], CAPTURE_STORM):
            for k in (8, 9, 20):
                with self.subTest(fen=fen, k=k), Engine() as engine:
                    self.start(engine, fen, "go infinite")
                    lines = fillers(k)
                    engine.send(*(lines + ["stop"]))
                    out = engine.read_until(lambda line: line.startswith("bestmove "),
                                            timeout=ANSWER_WITHIN)
                    self.check_best(fen, out)
                    self.assertEqual(out.count("readyok "), lines.count("isready"), out[-5:])

    def test_a_gui_that_checks_with_isready_keeps_its_engine(self):
        # Far more than the lines the search keeps: each is answered, and stop still works.
        with Engine() as engine:
            self.start(engine, CAPTURE_WALLS[0], "go infinite")
            for _ in range(12):
                engine.send("isready")
                lines = engine.read_until("readyok ", timeout=ANSWER_WITHIN)
                self.assertFalse([line for line in lines if line.startswith("bestmove")], lines)
                time.sleep(0.05)
            engine.send("stop")
            lines = engine.read_until(lambda line: line.startswith("bestmove "),
                                      timeout=ANSWER_WITHIN)
            self.check_best(CAPTURE_WALLS[0], lines)

    def test_quit_is_heard_behind_other_lines(self):
        with Engine() as engine:
            self.start(engine, CAPTURE_WALLS[2], "go infinite")
            engine.send(*(fillers(20) + ["quit"]))
            self.assertEqual(engine.wait(timeout=ANSWER_WITHIN), 1)
            self.assertEqual(engine.read_all()[-1], QUIT_MESSAGE)

    def test_lines_read_during_the_search_are_handled_after_it_in_order(self):
        # The search ends on its hard limit (1 s); the lines it read meanwhile are the
        # command loop's, before anything sent later, and the isready lines among them are
        # not answered a second time.
        fen = CAPTURE_WALLS[0]
        kings = "8/8/8/8/8/8/8/K6k w - -"
        with Engine() as engine:
            self.start(engine, fen, "go movetime 200")
            engine.send("isready", "position fen " + kings, "isready")
            lines = engine.read_until(lambda line: line.startswith("bestmove "),
                                      timeout=ANSWER_WITHIN + 2)
            self.assertEqual(lines.count("readyok "), 2, lines[-5:])
            engine.send("go depth 1")
            lines += engine.read_until(lambda line: line.startswith("bestmove "),
                                       timeout=ANSWER_WITHIN)
            self.assertIn(lines[-1], ["bestmove a1a2", "bestmove a1b1", "bestmove a1b2"],
                          lines[-5:])
            engine.close_stdin()
            lines += engine.read_all()
            self.assertEqual(lines.count("readyok "), 2, lines[-5:])
            self.assertNotIn(WARNING, lines)
            self.assertEqual(engine.wait(), 0)

    def test_quit_is_heard(self):
        with Engine() as engine:
            self.start(engine, CAPTURE_WALLS[0], "go infinite")
            engine.send("quit")
            self.assertEqual(engine.wait(timeout=ANSWER_WITHIN), 1)
            self.assertEqual(engine.read_all()[-1], QUIT_MESSAGE)


if __name__ == "__main__":
    unittest.main()
