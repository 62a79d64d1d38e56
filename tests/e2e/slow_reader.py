"""Reads a pipe or fifo late or slowly, as a stalled or slow consumer would.

  slow_reader.py DELAY RATE OUT -- COMMAND...   runs COMMAND with standard
      output a 4 KiB pipe, read from DELAY seconds on at RATE bytes per
      second (0: as fast as it comes) into OUT; prints COMMAND's exit code.
  slow_reader.py DELAY RATE OUT FIFO   opens FIFO for reading, makes the file
      OUT.ready once it has, and copies the FIFO the same way into OUT up to
      the end of its data, which comes once the first writer to open it
      has closed it.
"""
import fcntl
import os
import subprocess
import sys
import time

F_SETPIPE_SZ = 1031


def copy(source, out, rate, mode="wb"):
    with open(out, mode) as target:
        while True:
            start = time.time()
            data = os.read(source, 1024)
            if not data:
                return
            target.write(data)
            if rate > 0:
                time.sleep(max(0.0, len(data) / rate - (time.time() - start)))


def main():
    delay, rate, out = float(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
    if sys.argv[4] == "--":
        read_end, write_end = os.pipe()
        fcntl.fcntl(write_end, F_SETPIPE_SZ, 4096)
        child = subprocess.Popen(sys.argv[5:], stdout=write_end)
        os.close(write_end)
        time.sleep(delay)
        copy(read_end, out, rate)
        print(child.wait())
    else:
        source = os.open(sys.argv[4], os.O_RDONLY | os.O_NONBLOCK)
        # A write end of its own until the first data, so that no end of
        # data comes before a writer has opened the fifo.
        hold = os.open(sys.argv[4], os.O_WRONLY)
        os.set_blocking(source, True)
        open(out + ".ready", "w").close()
        time.sleep(delay)
        first = os.read(source, 1)
        os.close(hold)
        with open(out, "wb") as target:
            target.write(first)
        copy(source, out, rate, "ab")


main()
