"""The exit while input still arrives: after "quit" (status 1) and at the end of input
(status 0) the program ends cleanly, however much input is still coming.

An exit racing the input shows only over many runs, several at once."""

import os
import random
import threading
import time
import unittest

from engine_driver import Engine

RUNS = 160
AT_ONCE = 8
FLOOD_SECONDS = 0.3
ANSWERED_LINES = 100


def crashed(engine):
    text = (engine.raw_output + engine.error_output).decode("latin-1")
    return "page fault" in text or "Unhandled" in text


def flood(engine):
    """isready lines, one write each, for FLOOD_SECONDS or until the pipe breaks. Never
    blocks: a program that hangs stops reading, and its pipe fills."""
    pipe = engine.process.stdin.fileno()
    os.set_blocking(pipe, False)
    deadline = time.monotonic() + FLOOD_SECONDS
    while time.monotonic() < deadline:
        try:
            os.write(pipe, b"isready\n")
        except BlockingIOError:
            time.sleep(0.001)
        except OSError:
            return


def flood_after_quit(_):
    """uci, then quit, then a flood of isready lines."""
    with Engine() as engine:
        engine.send("uci")
        engine.read_until("uciok ")
        engine.send("quit")
        flood(engine)
        engine.close_stdin()
        return engine.wait(), crashed(engine)


def one_write(seed):
    """uci, some isready, quit and more isready, all in one write."""
    rng = random.Random(seed)
    with Engine() as engine:
        engine.send(*(["uci"] + ["isready"] * rng.randrange(50) + ["quit"] +
                      ["isready"] * rng.randrange(50)))
        engine.close_stdin()
        return engine.wait(), crashed(engine)


def lines_then_end(_):
    """uci and isready lines, one write each, then the end of input: status 0, and every
    isready answered."""
    with Engine() as engine:
        engine.send("uci")
        engine.read_until("uciok ")
        for _ in range(ANSWERED_LINES):
            engine.send("isready")
        engine.close_stdin()
        status = engine.wait()
        if engine.remaining_lines().count("readyok ") != ANSWERED_LINES:
            return "not every isready answered", crashed(engine)
        return status, crashed(engine)


def run_many(session, runs):
    """(status, crashed) of every run, AT_ONCE runs at a time."""
    results = [None] * runs
    next_run = [0]
    lock = threading.Lock()

    def worker():
        while True:
            with lock:
                run = next_run[0]
                next_run[0] += 1
            if run >= runs:
                return
            try:
                results[run] = session(run)
            except (TimeoutError, EOFError) as error:
                results[run] = (repr(error), False)

    workers = [threading.Thread(target=worker) for _ in range(AT_ONCE)]
    for thread in workers:
        thread.start()
    for thread in workers:
        thread.join()
    return results


class ExitWhileInputArrives(unittest.TestCase):
    def check(self, session, status, runs=RUNS):
        results = run_many(session, runs)
        faults = [result for result in results if result != (status, False)]
        self.assertEqual(faults, [], "%d of %d runs" % (len(faults), runs))

    def test_quit_followed_by_a_flood_of_lines(self):
        self.check(flood_after_quit, 1)

    def test_quit_inside_one_write(self):
        self.check(one_write, 1, RUNS // 2)

    def test_end_of_input_while_lines_arrive(self):
        self.check(lines_then_end, 0, RUNS // 4)


if __name__ == "__main__":
    unittest.main()
