"""Input that ends or fails during a search.

A search that only a stop would end ("go infinite") ends there as if "stop" had come, and
the program then ends with status 0. Searches with a limit of their own run to it."""

import re
import time
import unittest

from engine_driver import Engine, is_windows

SEARCH_TIMEOUT = 120.0
ANSWER_WITHIN = 10.0
WALL = "qqqqqqqq/QQQQQQQQ/8/8/8/pppppppp/8/k7 w - -"
LINE_LIMIT = 65533  # characters a line may hold


def is_bestmove(line):
    return line.startswith("bestmove ")


def depth_line(depth):
    return lambda line: re.match(r"info  nps \d+ depth %d " % depth, line) is not None


class InfiniteSearch(unittest.TestCase):
    def start(self, engine, position, wait_for_depth=None, go="go infinite"):
        engine.send("uci", position, go)
        engine.read_until("uciok ")
        if wait_for_depth:
            engine.read_until(depth_line(wait_for_depth), timeout=SEARCH_TIMEOUT)
        else:
            time.sleep(0.5)

    def end_with_bestmove_and_status_0(self, engine, timeout=ANSWER_WITHIN):
        lines = engine.read_until(is_bestmove, timeout=timeout)
        self.assertFalse([line for line in lines if line.startswith("ERROR")], lines[-5:])
        self.assertEqual(engine.wait(timeout=ANSWER_WITHIN), 0)
        self.assertEqual(engine.remaining_lines(), [])

    def test_closed_input_stops_the_search(self):
        cases = [("position startpos", 5), ("position fen " + WALL, None)]
        for position, depth in cases:
            with self.subTest(position=position), Engine() as engine:
                self.start(engine, position, depth)
                engine.close_stdin()
                self.end_with_bestmove_and_status_0(engine)

    def test_a_search_without_a_limit_of_its_own_is_stopped_too(self):
        # Clock figures sent once a clock has run out may give no time budget at all.
        for go in ("go wtime -60000 btime 1", "go wtime -180000 btime 1", "go movetime -3000"):
            with self.subTest(go=go), Engine() as engine:
                self.start(engine, "position startpos", go=go)
                engine.close_stdin()
                self.end_with_bestmove_and_status_0(engine)

    def test_input_that_ended_before_the_search_stops_it_at_once(self):
        with Engine() as engine:
            engine.send("uci", "position startpos", "isready", "go infinite", "isready")
            engine.close_stdin()
            lines = engine.read_until(is_bestmove, timeout=SEARCH_TIMEOUT)
            # The first poll read the isready, the second met the end.
            self.assertEqual(lines.count("readyok "), 2, lines)
            self.assertEqual(engine.wait(timeout=ANSWER_WITHIN), 0)

    def test_failed_input_stops_the_search(self):
        too_long = b"x" * (LINE_LIMIT + 10) + b"\nstop\n"
        ctrl_z = b"\x1a\nstop\n"  # ends Windows text-mode input
        start, wall = ("position startpos", 5), ("position fen " + WALL, None)
        # Under wine a line is read a character at a time: the long line takes seconds.
        cases = [(too_long, start), (ctrl_z, start), (ctrl_z, wall)] if is_windows() else \
            [(too_long, start), (too_long, wall)]
        for failure, (position, depth) in cases:
            with self.subTest(failure=failure[:8], position=position), Engine() as engine:
                self.start(engine, position, depth)
                engine.send_in_background(failure, close=False)
                self.end_with_bestmove_and_status_0(engine, timeout=SEARCH_TIMEOUT)


class SearchWithALimit(unittest.TestCase):
    def test_search_runs_to_its_end_after_the_input_ends(self):
        # The search polls after the input has ended: it must still reach its own end,
        # write bestmove and end with status 0.
        cases = [("go depth 12", 12),
                 ("go movetime 300", 4)]  # never ends by time before depth 4
        for go, last_depth in cases:
            with self.subTest(go=go), Engine() as engine:
                engine.send("uci", "position startpos", go)
                engine.close_stdin()
                lines = engine.read_until(is_bestmove, timeout=SEARCH_TIMEOUT)
                self.assertTrue([line for line in lines if depth_line(last_depth)(line)],
                                lines[-5:])
                self.assertEqual(engine.wait(timeout=ANSWER_WITHIN), 0)


if __name__ == "__main__":
    unittest.main()
