"""The platform layer as the engine uses it: input test, line ends, clock unit.

Runs the probe program (input_probe), which prepares standard input as the engine does."""

import unittest
from concurrent.futures import ThreadPoolExecutor

from engine_driver import Engine, is_windows, run_probe


class InputWaiting(unittest.TestCase):
    def probe(self):
        return Engine(variable="PROBE_COMMAND")

    def test_nothing_waiting(self):
        with self.probe() as probe:
            probe.send("poll")
            self.assertEqual(probe.read_line(), "waiting 0")
            probe.send("poll")
            self.assertEqual(probe.read_line(), "waiting 0")

    def test_line_behind_the_one_read_is_waiting(self):
        # Both lines in one write: the second must still be in the pipe, not in a C buffer.
        with self.probe() as probe:
            probe.send("poll", "abcdefgh")
            self.assertEqual(probe.read_line(), "waiting 1")
            self.assertEqual(probe.read_line(), "length 8")
            probe.send("poll")
            self.assertEqual(probe.read_line(), "waiting 0")

    def test_lines_of_one_write_wait_together(self):
        # A poll right after the first line is read sees the second, which came with it.
        # Where a reader thread hands lines over, a race shows only in some fresh starts,
        # more often several at once.
        with ThreadPoolExecutor(max_workers=8) as pool:
            results = list(pool.map(lambda _: run_probe(["poll", "abcdefgh"]), range(80)))
        faults = [result for result in results if result.lines != ["waiting 1", "length 8"]]
        self.assertEqual(faults, [], "%d of %d runs" % (len(faults), len(results)))

    def test_end_of_input_counts_as_waiting(self):
        with self.probe() as probe:
            probe.send("pollwait")
            probe.close_stdin()
            self.assertEqual(probe.read_line(), "waiting 1")
            self.assertEqual(probe.wait(), 0)


class Platform(unittest.TestCase):
    def test_crlf_per_build(self):
        result = run_probe([b"abc\r\n", b"abc\n"])
        expected = 3 if is_windows() else 4  # Windows text mode removes the CR
        self.assertEqual(result.lines, ["length %d" % expected, "length 3"], result)

    def test_clock_unit_per_build(self):
        result = run_probe(["clock"])
        self.assertEqual(result.lines[0],
                         "clocks_per_second %d" % (1000 if is_windows() else 1000000), result)
        self.assertRegex(result.lines[1], r"^clock -?\d+$")


if __name__ == "__main__":
    unittest.main()
