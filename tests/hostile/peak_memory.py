#!/usr/bin/env python3
"""peak_memory.py REPORT PROGRAM [WORD...]: runs PROGRAM with its standard streams and writes the
peak resident memory of it and the children it waited for (kilobytes) into the file REPORT. Ends
with PROGRAM's exit status, or 128 + the signal that ended it."""

import resource
import subprocess
import sys

status = subprocess.call(sys.argv[2:])
with open(sys.argv[1], "w") as report:
    report.write("%d\n" % resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
sys.exit(128 - status if status < 0 else status)
