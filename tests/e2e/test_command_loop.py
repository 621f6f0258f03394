"""The command loop: replies, prefix matching, unknown lines, exit status, line ends."""

import unittest

from engine_driver import Engine, is_windows, run_engine

UCI_REPLY = [
    "id name Tarsk_m1_6_Beta_9_may_2012_QZ",
    "id author Velmoran Tobrin",
    "option name Hash type spin default 1 min 1 max 1024",
    "uciok ",
]
READY_REPLY = ["readyok ", ""]
WARNING = ["WARNING ! Unknown command"]


class Replies(unittest.TestCase):
    def test_uci_gives_exactly_four_lines(self):
        result = run_engine(["uci"])
        self.assertEqual(result.lines, UCI_REPLY, result)
        self.assertEqual(result.status, 0, result)

    def test_isready_gives_readyok_and_an_empty_line(self):
        result = run_engine(["isready"])
        self.assertEqual(result.lines, READY_REPLY, result)
        self.assertEqual(result.status, 0, result)

    def test_single_lines(self):
        cases = [
            # line, output, exit status
            ("uci2", UCI_REPLY, 0),
            ("ucinewgame", [], 0),
            ("ucinewgamex", [], 0),
            ("isready now", READY_REPLY, 0),
            ("setoption name Hash value 0", [], 0),
            ("quit", [], 1),
            ("quitting", [], 1),
            ("stop", WARNING, 0),
            ("uc", WARNING, 0),
            ("UCI", WARNING, 0),
            (" uci", WARNING, 0),
            ("", WARNING, 0),
            ("ponderhit", WARNING, 0),
            ("debug on", WARNING, 0),
        ]
        for line, output, status in cases:
            with self.subTest(line=line):
                result = run_engine([line])
                self.assertEqual(result.lines, output, result)
                self.assertEqual(result.status, status, result)

    def test_session_of_several_commands(self):
        result = run_engine(["uci", "isready", "ucinewgame", "stop", "uci", "isready"])
        self.assertEqual(result.lines, UCI_REPLY + READY_REPLY + WARNING + UCI_REPLY + READY_REPLY,
                         result)
        self.assertEqual(result.status, 0, result)

    def test_each_reply_arrives_before_the_next_command(self):
        with Engine() as engine:
            for _ in range(2):
                engine.send("isready")
                self.assertEqual([engine.read_line(), engine.read_line()], READY_REPLY)
            engine.send("uci")
            self.assertEqual(engine.read_until("uciok "), UCI_REPLY)
            engine.send("quit")
            self.assertEqual(engine.wait(), 1)
            self.assertEqual(engine.read_all(), [])


class Ends(unittest.TestCase):
    def test_table_size_before_uci_is_fatal(self):
        result = run_engine(["setoption name Hash value 64", "isready"])
        self.assertEqual(len(result.lines), 1, result)
        self.assertEqual(result.status, 1, result)
        result = run_engine(["uci", "setoption name Hash value 64", "isready"])
        self.assertEqual(result.lines, UCI_REPLY + READY_REPLY, result)
        self.assertEqual(result.status, 0, result)

    def test_quit_ends_at_once_with_status_1(self):
        result = run_engine(["quit", "isready"], close_input=False)
        self.assertEqual(result.lines, [], result)
        self.assertEqual(result.status, 1, result)

    def test_end_of_input_gives_status_0(self):
        self.assertEqual(run_engine([]).status, 0)

    def test_last_line_without_line_feed_is_handled(self):
        result = run_engine([b"uci\nisready"])
        self.assertEqual(result.lines, UCI_REPLY + READY_REPLY, result)
        self.assertEqual(result.status, 0, result)
        result = run_engine([b"isready\nquit"])
        self.assertEqual(result.lines, READY_REPLY, result)
        self.assertEqual(result.status, 1, result)


class LineEnds(unittest.TestCase):
    def test_crlf_lines_still_match(self):
        # Linux keeps the CR in the line, Windows text mode drops it: the words match either way.
        result = run_engine([b"uci\r\nisready\r\nquit\r\n"])
        self.assertEqual(result.lines, UCI_REPLY + READY_REPLY, result)
        self.assertEqual(result.status, 1, result)

    def test_a_lone_cr_is_not_a_command(self):
        result = run_engine([b"\r\n"])
        self.assertEqual(result.lines, WARNING, result)

    def test_output_line_end_of_the_build(self):
        raw = run_engine(["isready"]).raw_output
        self.assertEqual(raw, b"readyok \r\n\r\n" if is_windows() else b"readyok \n\n")


if __name__ == "__main__":
    unittest.main()
