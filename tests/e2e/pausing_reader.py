"""Reads a pipe or fifo up to a text, then stops reading until told to go on.

  pausing_reader.py SOURCE OUT MARK [MOST]   copies SOURCE (standard input
      for "-", else a fifo, opened for reading) into OUT, a kilobyte at a
      time; once the copy holds MARK it makes the file OUT.paused and reads
      nothing more until the file OUT.go exists (or MOST seconds have
      passed, when given), then copies the rest up to the end of the data. A fifo is open once the file OUT.ready exists; its data end
      once the first writer to open it has closed it.
"""
import os
import sys
import time


def main():
    source_name, out, mark = sys.argv[1], sys.argv[2], sys.argv[3].encode()
    most = float(sys.argv[4]) if len(sys.argv) > 4 else None
    source = 0
    hold = None
    if source_name != "-":
        source = os.open(source_name, os.O_RDONLY | os.O_NONBLOCK)
        # A write end of its own until the first data, so that no end of
        # data comes before a writer has opened the fifo.
        hold = os.open(source_name, os.O_WRONLY)
        os.set_blocking(source, True)
        open(out + ".ready", "w").close()
    seen = b""
    paused = False
    with open(out, "wb") as target:
        while True:
            data = os.read(source, 1024)
            if not data:
                break
            if hold is not None:
                os.close(hold)
                hold = None
            target.write(data)
            target.flush()
            if not paused:
                seen = seen[-len(mark):] + data
                if mark in seen:
                    paused = True
                    open(out + ".paused", "w").close()
                    start = time.time()
                    while not os.path.exists(out + ".go"):
                        if most is not None and time.time() - start > most:
                            break
                        time.sleep(0.005)


main()
