"""The command loop's line limit: 65533 characters are a line, one more ends the engine.

(Its own file so that ctest runs these slow sessions beside the others.)"""

import unittest

from engine_driver import run_engine

READY_REPLY = ["readyok ", ""]
LINE_LIMIT = 65533  # characters a line may hold


class LineLimit(unittest.TestCase):
    def test_longest_line_is_handled(self):
        longest = "isready" + "x" * (LINE_LIMIT - len("isready"))
        result = run_engine([longest, "isready"], timeout=120)
        self.assertEqual(result.lines, READY_REPLY + READY_REPLY, result)
        self.assertEqual(result.status, 0, result)

    def test_longer_line_ends_the_engine_with_status_0(self):
        too_long = "isready" + "x" * (LINE_LIMIT + 1 - len("isready"))
        result = run_engine(["isready", too_long, "isready", "quit"], timeout=120)
        self.assertEqual(result.lines, READY_REPLY, result)
        self.assertEqual(result.status, 0, result)


if __name__ == "__main__":
    unittest.main()
