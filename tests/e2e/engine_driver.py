"""Drives a program of this build over pipes, for the end-to-end tests.

How the tests find the program
------------------------------
ctest runs every ``tests/e2e/test_*.py`` of the tree (``python3 -m unittest -v
<module>`` in this folder) once per build, and for a Windows build a second time
(``e2e_plain_pipe_*``) with the program started straight under wine, and sets:

  ENGINE_COMMAND   the full command that starts the engine, emulator included, e.g.
                   ``/usr/bin/qemu-arm-static /path/build/arm/engine``,
                   ``/usr/bin/wine /path/build/win64/pipe_host.exe Z:/path/build/win64/engine_win64.exe``
                   (a real Windows pipe, as on Windows) or
                   ``/usr/bin/wine /path/build/win64/engine_win64.exe`` (a Linux pipe, which
                   cannot be peeked: as a Linux GUI starts it)
  PROBE_COMMAND    the same for the platform-layer probe program (input_probe)
  ENGINE_PLATFORM  ``linux`` or ``windows``

A new test file is picked up when cmake configures again (``cmake -S . -B <build>``).
To run one file by hand against a host build::

  cd tests/e2e && ENGINE_COMMAND=/path/build/engine python3 -m unittest -v test_command_loop

(ENGINE_PLATFORM defaults to linux.) For a Windows build the wine variables must be set
too (see cmake/wine_session.sh); ctest does all of this.

Writing a test
--------------
::

    import unittest
    from engine_driver import Engine, run_engine

    class Go(unittest.TestCase):
        def test_isready(self):
            # Whole session: send all input, close stdin, collect every line and the status.
            result = run_engine(["isready"])
            self.assertEqual(result.lines, ["readyok ", ""])
            self.assertEqual(result.status, 0)

        def test_interactive(self):
            with Engine() as engine:
                engine.send("uci")
                lines = engine.read_until(lambda line: line == "uciok ")
                engine.send("isready")
                self.assertEqual(engine.read_line(), "readyok ")
                engine.close_stdin()
                self.assertEqual(engine.wait(), 0)

Output lines are text without the line end: the LF (Linux) or CR LF (Windows, text mode)
that ends each line is removed, nothing else; ``raw_output`` keeps the bytes. Input lines
given as str get "\\n" appended (pass bytes to send anything exactly). Reads raise
``TimeoutError`` when no line arrives in time; the process is killed when the Engine is
left. Timeouts are in seconds; set E2E_TIMEOUT_SCALE to stretch them all (slow machines).
Only the Python standard library is used.

Each pipe is closed by the thread that reads or writes it, after its last use: leaving an
Engine kills the program, waits a few seconds for its threads to end, and leaves the pipe
of a thread that is still busy to that thread, so that a later program can never be given
the same descriptor while an old thread still uses it. Sends are written whole, one after
the other; close_stdin() during a send closes the input right after it.

Under load wine now and then fails to start a program: its whole standard output is
"Application could not be started, ..." and "ShellExecuteEx failed: Internal error.", and
it ends. Such a program is started once more, with everything sent so far sent again (and
its input closed if it had been), and a note on the test's stderr; its two lines are never
passed on. No other failure is retried.
"""

import os
import queue
import shlex
import subprocess
import sys
import threading
import time

DEFAULT_TIMEOUT = 30.0


def timeout_scale():
    try:
        return max(float(os.environ.get("E2E_TIMEOUT_SCALE", "1")), 0.1)
    except ValueError:
        return 1.0


def platform():
    """'linux' or 'windows': the build whose programs are driven."""
    return os.environ.get("ENGINE_PLATFORM", "linux")


def is_windows():
    return platform() == "windows"


def command(variable="ENGINE_COMMAND"):
    """The command (list of arguments) held in an environment variable."""
    text = os.environ.get(variable, "").strip()
    if not text:
        raise RuntimeError(
            variable + " is not set: run the end-to-end tests through ctest, or set it "
            "to the command that starts the program (see engine_driver.py)")
    return shlex.split(text)


def engine_command():
    return command("ENGINE_COMMAND")


def probe_command():
    return command("PROBE_COMMAND")


def _program_environment():
    environment = dict(os.environ)
    if is_windows():
        environment.pop("DISPLAY", None)
        environment.pop("WAYLAND_DISPLAY", None)
        environment.setdefault("WINEDEBUG", "-all")
        environment.setdefault(
            "WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d")
    return environment


def _as_bytes(line):
    if isinstance(line, bytes):
        return line
    return (line + "\n").encode("latin-1")


def _without_line_ends(raw):
    return raw.replace(b"\r", b"").rstrip(b"\n")


def _decode_line(raw):
    """One output line without its line end ('\\n', and a '\\r' before it)."""
    if raw.endswith(b"\n"):
        raw = raw[:-1]
        if raw.endswith(b"\r"):
            raw = raw[:-1]
    return raw.decode("latin-1")


# What wine writes to standard output, and nothing else, when it fails to start a program
# (now and then, under load): such a program is started once more.
WINE_START_FAILURE = (b"Application could not be started, or no application associated with "
                      b"the specified file.\nShellExecuteEx failed: Internal error.")
END_JOIN_TIMEOUT = 5.0


class _Run:
    """One start of the program: its process and what its two output readers collected."""

    def __init__(self, argv):
        self.process = subprocess.Popen(
            argv,
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            env=_program_environment(),
            bufsize=0,
        )
        self.output = b""
        self.errors = b""
        self.settled = threading.Event()  # its first output came, or its output ended
        self.reader = None
        self.error_reader = None


class Engine:
    """A running program with pipes on its standard input and output."""

    def __init__(self, argv=None, variable="ENGINE_COMMAND"):
        self.argv = list(argv) if argv is not None else command(variable)
        self._lines = queue.Queue()
        self._lock = threading.Lock()         # guards the fields below; held briefly
        self._input = threading.Lock()        # held by the one thread writing stdin
        self._sent = []      # every input written while the program has not answered yet
        self._close_wanted = False
        self._leaving = False
        self._restarted = False
        self._threads = []
        self._run = None
        self._start()

    def _start(self):
        """Starts the program and its readers (with self._lock held, or before any thread)."""
        run = _Run(self.argv)
        self._run = run
        run.error_reader = self._thread(self._read_errors, run)
        run.reader = self._thread(self._read_output, run)
        return run

    def _thread(self, target, *args):
        thread = threading.Thread(target=target, args=args, daemon=True)
        self._threads.append(thread)
        thread.start()
        return thread

    @property
    def process(self):
        return self._run.process

    @property
    def raw_output(self):
        return self._run.output

    @property
    def error_output(self):
        return self._run.errors

    # -- output ----------------------------------------------------------------------------
    def _read_output(self, run):
        stream = run.process.stdout
        pending = b""
        held = True  # all output so far may be wine's start failure: not passed on yet
        while True:
            try:
                chunk = stream.read(65536)
            except OSError:
                chunk = b""
            if not chunk:
                break
            run.output += chunk
            pending += chunk
            if held:
                if WINE_START_FAILURE.startswith(_without_line_ends(run.output)):
                    continue
                held = False
                with self._lock:
                    self._sent = None  # the program runs: no restart any more
                run.settled.set()
            pending = self._put_lines(pending)
        stream.close()
        if held and _without_line_ends(run.output) == WINE_START_FAILURE and \
                self._restart_after_start_failure(run):
            run.settled.set()
            return
        pending = self._put_lines(pending)
        if pending:
            self._lines.put(_decode_line(pending))
        self._lines.put(None)
        run.settled.set()

    def _put_lines(self, pending):
        """Passes on the whole lines of pending; returns the unfinished rest."""
        while b"\n" in pending:
            line, pending = pending.split(b"\n", 1)
            self._lines.put(_decode_line(line + b"\n"))
        return pending

    def _read_errors(self, run):
        stream = run.process.stderr
        while True:
            try:
                chunk = stream.read(65536)
            except OSError:
                chunk = b""
            if not chunk:
                break
            run.errors += chunk
        stream.close()

    def _restart_after_start_failure(self, run):
        """Starts the program once more after wine failed to start it, and sends it all that
        was sent so far (closing its input if that was closed). True when restarted."""
        try:
            status = run.process.wait(timeout=END_JOIN_TIMEOUT)
        except subprocess.TimeoutExpired:
            return False
        self._input.acquire()  # no send in progress: all that was sent is in self._sent
        with self._lock:
            if self._restarted or self._leaving or self._sent is None:
                self._input.release()
                return False
            self._restarted = True
            sent = b"".join(self._sent)
            try:
                run.process.stdin.close()
            except OSError:
                pass
            new_run = self._start()
        sys.stderr.write(
            "engine_driver: wine could not start %s (status %r, output %r); starting it "
            "once more\n" % (self.argv, status, run.output.decode("latin-1")))
        sys.stderr.flush()
        self._write(new_run.process.stdin, sent)
        self._release_input()
        return True

    def read_line(self, timeout=DEFAULT_TIMEOUT):
        """The next output line; None once output has ended; TimeoutError when none comes."""
        try:
            line = self._lines.get(timeout=timeout * timeout_scale())
        except queue.Empty:
            raise TimeoutError("no output line within %.1f s from %s" % (timeout, self.argv))
        if line is None:
            self._lines.put(None)  # keep reporting the end
        return line

    def read_until(self, predicate, timeout=DEFAULT_TIMEOUT):
        """Lines up to and including the first for which predicate(line) is true.

        predicate may also be a string: the line that equals it ends the read.
        Raises TimeoutError (with the lines so far) or EOFError when output ends first."""
        if isinstance(predicate, str):
            expected = predicate
            predicate = lambda line: line == expected  # noqa: E731
        deadline = time.monotonic() + timeout * timeout_scale()
        lines = []
        while True:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise TimeoutError("timed out; lines so far: %r" % (lines,))
            try:
                line = self._lines.get(timeout=remaining)
            except queue.Empty:
                raise TimeoutError("timed out; lines so far: %r" % (lines,))
            if line is None:
                self._lines.put(None)
                raise EOFError("output ended; lines so far: %r" % (lines,))
            lines.append(line)
            if predicate(line):
                return lines

    def read_all(self, timeout=DEFAULT_TIMEOUT):
        """Every remaining output line until the output ends."""
        deadline = time.monotonic() + timeout * timeout_scale()
        lines = []
        while True:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise TimeoutError("output did not end; lines so far: %r" % (lines,))
            try:
                line = self._lines.get(timeout=remaining)
            except queue.Empty:
                raise TimeoutError("output did not end; lines so far: %r" % (lines,))
            if line is None:
                self._lines.put(None)
                return lines
            lines.append(line)

    def remaining_lines(self):
        """The lines received and not yet read, without waiting (for use after wait())."""
        lines = []
        while True:
            try:
                line = self._lines.get_nowait()
            except queue.Empty:
                return lines
            if line is None:
                self._lines.put(None)
                return lines
            lines.append(line)

    # -- input -----------------------------------------------------------------------------
    @staticmethod
    def _write(stream, data):
        data = memoryview(data)
        try:
            while data:
                written = stream.write(data)
                data = data[written:]
            return True
        except (OSError, ValueError):
            return False

    def _close_input(self):
        try:
            self._run.process.stdin.close()
        except OSError:
            pass

    def _release_input(self):
        """Ends a write: closes stdin now when close_stdin() came meanwhile."""
        with self._lock:
            if self._close_wanted:
                self._close_input()
            self._input.release()

    def send(self, *lines):
        """Writes each line (str: '\\n' appended; bytes: as is) in one write.

        Sends from several threads are written one after the other, each whole. Returns
        False when the program no longer reads its input, or stdin was closed."""
        data = b"".join(_as_bytes(line) for line in lines)
        self._input.acquire()
        with self._lock:
            closed = self._close_wanted
            if not closed and self._sent is not None:
                self._sent.append(data)
            run = self._run
        written = not closed and self._write(run.process.stdin, data)
        self._release_input()
        if written or closed:
            return written
        # A program that wine failed to start gets the input once it has been restarted.
        run.settled.wait(timeout=2 * END_JOIN_TIMEOUT)
        return self._run is not run

    def send_in_background(self, *lines, close=True):
        """send() from a thread (for input larger than a pipe holds); closes stdin after it
        when close is true. Returns the thread."""
        def write():
            self.send(*lines)
            if close:
                self.close_stdin()
        return self._thread(write)

    def close_stdin(self):
        """Ends the program's input; when a send is still being written, right after it."""
        with self._lock:
            self._close_wanted = True
            if self._input.acquire(blocking=False):
                self._close_input()
                self._input.release()

    # -- end -------------------------------------------------------------------------------
    def wait(self, timeout=DEFAULT_TIMEOUT):
        """The exit status; TimeoutError (after killing it) when the program does not end."""
        deadline = time.monotonic() + timeout * timeout_scale()
        while True:
            run = self._run
            try:
                status = run.process.wait(timeout=max(deadline - time.monotonic(), 0))
            except subprocess.TimeoutExpired:
                self.kill()
                raise TimeoutError("%s did not end within %.1f s" % (self.argv, timeout))
            # Collect what is still in the pipes (wine's helpers may hold them open a moment).
            run.reader.join(timeout=END_JOIN_TIMEOUT)
            run.error_reader.join(timeout=END_JOIN_TIMEOUT)
            if self._run is run:
                return status

    def kill(self):
        process = self._run.process
        if process.poll() is None:
            process.kill()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        with self._lock:
            self._leaving = True  # no restart from now on
        self.close_stdin()
        self.kill()
        # The pipes break: the threads end and close them. One that does not end in time
        # keeps its pipe open until it does.
        deadline = time.monotonic() + END_JOIN_TIMEOUT
        for thread in list(self._threads):
            thread.join(timeout=max(deadline - time.monotonic(), 0))
        return False


class Result:
    """What a whole session gave: output lines, raw output bytes, stderr and exit status."""

    def __init__(self, lines, raw_output, error_output, status):
        self.lines = lines
        self.raw_output = raw_output
        self.error_output = error_output
        self.status = status

    def __repr__(self):
        return "Result(status=%r, lines=%r, stderr=%r)" % (
            self.status, self.lines[:40], self.error_output[:2000])


def run_engine(lines, argv=None, variable="ENGINE_COMMAND", timeout=DEFAULT_TIMEOUT,
               close_input=True):
    """Sends every line in one write, closes standard input, returns a Result.

    lines: str lines ('\\n' appended) or bytes (sent exactly). With close_input False the
    input stays open until the program has ended on its own (e.g. after "quit")."""
    with Engine(argv, variable) as engine:
        engine.send_in_background(*lines, close=close_input)
        status = engine.wait(timeout)
        return Result(engine.remaining_lines(), engine.raw_output, engine.error_output, status)


def run_probe(lines, timeout=DEFAULT_TIMEOUT):
    """run_engine for the platform-layer probe program (PROBE_COMMAND)."""
    return run_engine(lines, variable="PROBE_COMMAND", timeout=timeout)
