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
"""

import os
import queue
import shlex
import subprocess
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


def _decode_line(raw):
    """One output line without its line end ('\\n', and a '\\r' before it)."""
    if raw.endswith(b"\n"):
        raw = raw[:-1]
        if raw.endswith(b"\r"):
            raw = raw[:-1]
    return raw.decode("latin-1")


class Engine:
    """A running program with pipes on its standard input and output."""

    def __init__(self, argv=None, variable="ENGINE_COMMAND"):
        self.argv = list(argv) if argv is not None else command(variable)
        self.process = subprocess.Popen(
            self.argv,
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            env=_program_environment(),
            bufsize=0,
        )
        self.raw_output = b""
        self.error_output = b""
        self._lines = queue.Queue()
        self._output_done = threading.Event()
        self._reader = threading.Thread(target=self._read_output, daemon=True)
        self._reader.start()
        self._error_reader = threading.Thread(target=self._read_errors, daemon=True)
        self._error_reader.start()

    # -- output ----------------------------------------------------------------------------
    def _read_output(self):
        stream = self.process.stdout
        pending = b""
        while True:
            try:
                chunk = stream.read1(65536) if hasattr(stream, "read1") else stream.read(65536)
            except (OSError, ValueError):  # closed by __exit__ while still reading
                chunk = b""
            if not chunk:
                break
            self.raw_output += chunk
            pending += chunk
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                self._lines.put(_decode_line(line + b"\n"))
        if pending:
            self._lines.put(_decode_line(pending))
        self._lines.put(None)
        self._output_done.set()

    def _read_errors(self):
        while True:
            try:
                chunk = self.process.stderr.read(65536)
            except (OSError, ValueError):
                chunk = b""
            if not chunk:
                break
            self.error_output += chunk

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
    def send(self, *lines):
        """Writes each line (str: '\\n' appended; bytes: as is) in one write.

        Returns False when the program no longer reads its input."""
        data = memoryview(b"".join(_as_bytes(line) for line in lines))
        try:
            while data:
                written = self.process.stdin.write(data)
                data = data[written:]
            return True
        except (BrokenPipeError, OSError, ValueError):
            return False

    def send_in_background(self, *lines, close=True):
        """send() from a thread (for input larger than a pipe holds); closes stdin after it
        when close is true. Returns the thread."""
        def write():
            self.send(*lines)
            if close:
                self.close_stdin()
        writer = threading.Thread(target=write, daemon=True)
        writer.start()
        return writer

    def close_stdin(self):
        try:
            self.process.stdin.close()
        except (BrokenPipeError, OSError):
            pass

    # -- end -------------------------------------------------------------------------------
    def wait(self, timeout=DEFAULT_TIMEOUT):
        """The exit status; TimeoutError (after killing it) when the program does not end."""
        try:
            status = self.process.wait(timeout=timeout * timeout_scale())
        except subprocess.TimeoutExpired:
            self.kill()
            raise TimeoutError("%s did not end within %.1f s" % (self.argv, timeout))
        # Collect what is still in the pipes (wine's helpers may hold them open a moment).
        self._reader.join(timeout=5)
        self._error_reader.join(timeout=5)
        return status

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close_stdin()
        self.kill()
        for stream in (self.process.stdout, self.process.stderr):
            try:
                stream.close()
            except OSError:
                pass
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
