#!/usr/bin/env python3
"""Records how long each case of a sharded test program took, for CTest to deal
the cases out to the shards by time (tests/support/CostShards.h).

    GRAVOLUX_COSTS_OUT=/tmp/costs ctest --test-dir build -j8
    scripts/record-test-costs.py /tmp/costs test_reports_ui test_program_walk

reads the GoogleTest reports the run left in the folder (one per run of a
program, <program>.<process id>.json) and writes tests/costs/<program>.txt for
each program named; without names, for each program that has a record already.
A case that did not run keeps its recorded time.
"""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
COSTS = ROOT / "tests" / "costs"


def measured(folder):
    """{program: {case: seconds}} from the GoogleTest reports in `folder`."""
    found = {}
    for path in sorted(pathlib.Path(folder).glob("*.json")):
        program = path.name.split(".")[0]
        try:
            report = json.loads(path.read_text(encoding="utf-8"))
        except (OSError, ValueError) as error:
            sys.exit(f"{path}: not a GoogleTest report ({error})")
        cases = found.setdefault(program, {})
        for suite in report.get("testsuites", []):
            for case in suite.get("testsuite", []):
                if case.get("status") != "RUN":
                    continue
                seconds = float(str(case.get("time", "0s")).rstrip("s") or 0)
                # A case run twice (a walk run once more under X) counts its longer run.
                name = f"{suite['name']}.{case['name']}"
                cases[name] = max(seconds, cases.get(name, 0.0))
    return found


def read_record(path):
    record = {}
    if path.exists():
        for line in path.read_text(encoding="utf-8").splitlines():
            fields = line.split()
            if len(fields) == 2 and not line.startswith("#"):
                record[fields[1]] = float(fields[0])
    return record


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    runs = measured(sys.argv[1])
    programs = sys.argv[2:] or sorted(p.stem for p in COSTS.glob("*.txt"))
    for program in programs:
        if program not in runs:
            sys.exit(f"No report of {program} in {sys.argv[1]}")
        path = COSTS / f"{program}.txt"
        record = read_record(path)
        record.update(runs[program])
        COSTS.mkdir(parents=True, exist_ok=True)
        lines = [f"# Seconds each case of {program} took; scripts/record-test-costs.py writes it."]
        lines += [f"{seconds:.2f} {case}" for case, seconds in sorted(record.items())]
        path.write_text("\n".join(lines) + "\n", encoding="utf-8")
        print(f"{path.relative_to(ROOT)}: {len(record)} cases, {sum(record.values()):.0f} s")


if __name__ == "__main__":
    main()
