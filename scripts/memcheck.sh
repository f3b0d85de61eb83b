#!/usr/bin/env bash
# Runs every test program once under valgrind's memcheck and prints, per
# program, the errors found in it (uninitialised values, invalid reads and
# writes, bad frees). Exits non-zero when any program has an error.
#
#   scripts/memcheck.sh [--build] [--jobs N] [--timeout S] [--filter REGEX] [BUILD_DIR]
#
# BUILD_DIR (default build-vg) must be a build without sanitizers: valgrind
# cannot run a sanitized program. --build configures and builds it first.
# Each program runs as ctest runs it (its command and environment), but all
# its shards in one process. Children that a test starts by exec are traced
# when they are programs of the build (the serial port test runs itself
# again as a second process); system tools (shells, converters, window
# managers) are not. Forked children without exec stay under memcheck.
# Logs go to BUILD_DIR/memcheck/, one per process.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=""
do_build=0
jobs=4
timeout=3600
filter=""
while [ $# -gt 0 ]; do
  case $1 in
    --build) do_build=1 ;;
    --jobs) jobs=$2; shift ;;
    --timeout) timeout=$2; shift ;;
    --filter) filter=$2; shift ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) build=$1 ;;
  esac
  shift
done
build=${build:-$root/build-vg}
command -v valgrind >/dev/null || { echo "memcheck: valgrind is not installed (apt-get install valgrind)" >&2; exit 2; }

if [ "$do_build" = 1 ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DYUNT_SANITIZE=OFF -DYUNT_FUZZ=OFF \
    -DYUNT_BENCH=OFF -DYUNT_PCH=ON -DBUILD_SHARED_LIBS=ON
  cmake --build "$build" -j "$jobs"
fi
if grep -q '^YUNT_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "memcheck: $build is a sanitizer build; give a build without sanitizers or --build" >&2
  exit 2
fi

export MEMCHECK_ROOT=$root MEMCHECK_BUILD=$build MEMCHECK_JOBS=$jobs MEMCHECK_TIMEOUT=$timeout MEMCHECK_FILTER=$filter
exec python3 - <<'EOF'
import collections, concurrent.futures, glob, json, os, re, shutil, subprocess, sys, time

root = os.environ["MEMCHECK_ROOT"]
build = os.path.abspath(os.environ["MEMCHECK_BUILD"])
jobs = int(os.environ["MEMCHECK_JOBS"])
timeout = int(os.environ["MEMCHECK_TIMEOUT"])
pick = re.compile(os.environ["MEMCHECK_FILTER"]) if os.environ["MEMCHECK_FILTER"] else None
logs = os.path.join(build, "memcheck")
shutil.rmtree(logs, ignore_errors=True)
os.makedirs(logs)

listing = json.loads(subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], check=True,
                                    capture_output=True, text=True).stdout)
# One run per program: the shards of a program differ only in the shard
# variables, which are left out so that one process runs all its tests.
programs = collections.OrderedDict()
missing = []
for t in listing["tests"]:
    cmd = t.get("command")
    if not cmd:
        missing.append(t["name"])
        continue
    props = {p["name"]: p["value"] for p in t.get("properties", [])}
    env = dict(os.environ)
    env["QT_QPA_PLATFORM"] = "offscreen"
    for item in props.get("ENVIRONMENT", []):
        k, _, v = item.partition("=")
        env[k] = v
    for item in props.get("ENVIRONMENT_MODIFICATION", []):
        k, _, rest = item.partition("=")
        op, _, v = rest.partition(":")
        if op == "set":
            env[k] = v
        elif op in ("unset", "reset"):
            env.pop(k, None)
    for k in ("GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX"):
        env.pop(k, None)
    # Tests that end a hanging reader after some seconds give it this many
    # times longer: under memcheck everything runs some fifty times slower.
    env["YUNT_TEST_SLOWDOWN"] = "50"
    name = t["name"].split("/")[0]
    if pick and not pick.search(name):
        continue
    programs.setdefault(name, (cmd, env, props.get("WORKING_DIRECTORY", build)))
if missing:
    print("memcheck: not built, not run: " + " ".join(missing), file=sys.stderr)

supp = os.path.join(root, "tests", "valgrind.supp")
ERROR_CODE = 97
def valgrind(name):
    return ["valgrind", "--tool=memcheck", "--track-origins=yes", "--leak-check=no", "--num-callers=40",
            "--error-exitcode=%d" % ERROR_CODE, "--suppressions=" + supp, "--gen-suppressions=all",
            "--trace-children=yes", "--trace-children-skip=/bin/*,/sbin/*,/usr/*,/opt/*,*/sh,*/bash",
            "--fullpath-after=" + root + "/", "--log-file=" + os.path.join(logs, name + ".%p.log")]

def run(name):
    cmd, env, cwd = programs[name]
    start = time.time()
    with open(os.path.join(logs, name + ".out"), "w") as out:
        try:
            rc = subprocess.run(valgrind(name) + cmd, env=env, cwd=cwd, stdout=out, stderr=subprocess.STDOUT,
                                stdin=subprocess.DEVNULL, timeout=timeout).returncode
        except subprocess.TimeoutExpired:
            rc = "timeout"
    return name, rc, time.time() - start

# Each error by its kind and its first frame in the project's sources (paths
# are printed from the source root on, see --fullpath-after).
place = re.compile(r"\(([^():]+):(\d+)\)$")
OURS = ("app", "controls", "grid", "meter", "platform", "serial", "tests")
def ours(line):
    m = place.search(line.rstrip())
    if not m:
        return None
    path = os.path.normpath(m.group(1))
    return "%s:%s" % (path, m.group(2)) if path.split("/")[0] in OURS else None
heading = re.compile(r"==\d+== (Conditional jump|Use of uninitialised|Syscall param|Invalid |Mismatched|"
                     r"Source and destination|Argument |Jump to|Process terminating)")
summary = re.compile(r"ERROR SUMMARY: (\d+) errors")
def errors_of(name):
    count, kinds = 0, collections.Counter()
    for log in glob.glob(os.path.join(logs, name + ".*.log")):
        kind = None
        for line in open(log, errors="replace"):
            m = summary.search(line)
            if m:
                count += int(m.group(1))
            elif heading.match(line):
                kind = line.split("== ", 1)[1].strip()
            elif kind:
                where = ours(line)
                if where:
                    kinds["%s at %s" % (kind, where)] += 1
                    kind = None
                elif not re.match(r"==\d+==\s+(at|by) ", line):
                    kinds["%s (no frame of ours)" % kind] += 1
                    kind = None
    return count, kinds

t0 = time.time()
results = []
with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
    for done in concurrent.futures.as_completed([pool.submit(run, p) for p in programs]):
        name, rc, secs = done.result()
        count, kinds = errors_of(name)
        results.append((name, rc, secs, count, kinds))
        state = "errors" if count else ("ok" if rc == 0 else "tests failed" if rc != "timeout" else "timeout")
        print("%-48s %4d errors  %-12s %6.0f s" % (name, count, state, secs), flush=True)
        for k, n in kinds.most_common():
            print("    %3d x %s" % (n, k), flush=True)

bad = [r for r in results if r[3]]
failed = [r for r in results if not r[3] and r[1] != 0]
print("\n%d programs run in %.0f s: %d with memcheck errors, %d whose tests failed or timed out without one"
      % (len(results), time.time() - t0, len(bad), len(failed)))
for name, rc, _, _, _ in failed:
    fails = sorted(set(re.findall(r"^\[  FAILED  \] (\S+)", open(os.path.join(logs, name + ".out"), errors="replace").read(), re.M)))
    print("  %s: %s %s" % (name, "timed out" if rc == "timeout" else "exit %s" % rc, " ".join(fails)))
for name, *_ in bad:
    print("  errors: %s (logs: %s)" % (name, os.path.join(logs, name + ".*.log")))
sys.exit(1 if bad else 0)
EOF
