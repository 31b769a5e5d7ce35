#!/usr/bin/env python3
"""Runs one command and reports its wall time, the CPU time of the process itself and of the child
processes it waited for, and its own peak resident memory, as one line of key=value pairs.
  measure.py [--output FILE] COMMAND [ARG ...]
The command's standard output goes to FILE (default: nowhere)."""
import os
import subprocess
import sys
import time

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_times(pid):
    """(own cpu seconds, waited-for children's cpu seconds) of a process, live or not yet reaped."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # Fields after the name: state is index 0, utime 11, stime 12, cutime 13, cstime 14.
    return (int(fields[11]) + int(fields[12])) / TICKS, (int(fields[13]) + int(fields[14])) / TICKS


def peak_kib(pid):
    """The peak resident memory of a live process; None once it has exited."""
    try:
        with open(f"/proc/{pid}/status") as f:
            return next(int(line.split()[1]) for line in f if line.startswith("VmHWM:"))
    except (OSError, StopIteration):
        return None


def exited(pid):
    """Whether the process has exited; it is left unreaped, so that its final times can be read."""
    return os.waitid(os.P_PID, pid, os.WEXITED | os.WNOHANG | os.WNOWAIT) is not None


def main():
    arguments = sys.argv[1:]
    output = subprocess.DEVNULL
    if arguments[:1] == ["--output"]:
        output = open(arguments[1], "wb")
        arguments = arguments[2:]
    start = time.monotonic()
    process = subprocess.Popen(arguments, stdout=output, stdin=subprocess.DEVNULL)
    # The peak is sampled while the process lives (an exited process no longer has one); the high
    # water mark only rises, so the last sample misses at most the last few milliseconds.
    peak = 0
    while not exited(process.pid):
        peak = peak_kib(process.pid) or peak
        time.sleep(0.005)
    wall = time.monotonic() - start
    own, children = cpu_times(process.pid)
    process.wait()
    print(f"wall={wall:.3f} own_cpu={own:.3f} children_cpu={children:.3f} "
          f"peak_kib={peak} status={process.returncode}")


if __name__ == "__main__":
    main()
