#!/usr/bin/env python3
"""Runs one command and reports its wall time, the CPU time of the process itself and of the child
processes it waited for, and its own peak resident memory, as one line of key=value pairs."""
import os
import subprocess
import sys
import time

TICKS = os.sysconf("SC_CLK_TCK")


def sample(pid):
    """(own cpu seconds, children's cpu seconds, peak rss kib) of a live process, or None."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        with open(f"/proc/{pid}/status") as f:
            peak = next(int(line.split()[1]) for line in f if line.startswith("VmHWM:"))
    except (OSError, StopIteration):
        return None
    # Fields after the name: state is index 0, utime 11, stime 12, cutime 13, cstime 14.
    own = (int(fields[11]) + int(fields[12])) / TICKS
    children = (int(fields[13]) + int(fields[14])) / TICKS
    return own, children, peak


def main():
    start = time.monotonic()
    process = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    last = (0.0, 0.0, 0)
    while process.poll() is None:
        now = sample(process.pid)
        if now:
            last = now
        time.sleep(0.005)
    wall = time.monotonic() - start
    # The process has been reaped: its final totals (itself plus every waited-for child) are ours.
    usage = os.times()
    total = usage.children_user + usage.children_system
    own = last[0]
    print(f"wall={wall:.3f} own_cpu={own:.3f} children_cpu={max(total - own, 0.0):.3f} "
          f"peak_kib={last[2]} status={process.returncode}")


if __name__ == "__main__":
    main()
