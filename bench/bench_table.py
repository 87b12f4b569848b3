#!/usr/bin/env python3
"""The benchmarks' table: reads the JSON output of the benchmark programs (run with repetitions),
takes the median of each figure, and prints one table of figure, value, goal and ratio; writes
the same as JSON. With --compare A.json B.json it prints two such files side by side with the
change from A to B.

    bench_table.py table --results DIR --out build/bench.json
    bench_table.py compare A.json B.json
"""

import argparse
import datetime
import json
import subprocess
import sys
from pathlib import Path

FRAME_BUDGET_US = 1e6 / 60.0


def load_medians(path):
    """{benchmark name: median run} of one program's JSON output. A benchmark run once (no
    aggregates) counts as its own median."""
    if not path.exists():
        return {}
    data = json.loads(path.read_text())
    medians = {}
    singles = {}
    for run in data.get("benchmarks", []):
        if run.get("error_occurred"):
            continue
        name = run.get("run_name", run["name"])
        if run.get("run_type") == "aggregate":
            if run.get("aggregate_name") == "median":
                medians[name] = run
        else:
            singles.setdefault(name, run)
    for name, run in singles.items():
        medians.setdefault(name, run)
    return medians


def in_unit(run, unit):
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    seconds = run["real_time"] * scale[run.get("time_unit", "ns")]
    return seconds / scale[unit]


class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, value, unit, goal=None, op="<=", note=""):
        """goal: the figure to meet with op ('<=' or '>='); ratio is value / goal (for a goal of 0,
        none)."""
        ratio = None
        met = None
        if value is not None and goal is not None:
            ratio = value / goal if goal != 0 else None
            met = value <= goal if op == "<=" else value >= goal
        self.rows.append({"figure": figure, "value": value, "unit": unit,
                          "goal": None if goal is None else f"{op} {fmt(goal)} {unit}".strip(),
                          "ratio": ratio, "met": met, "note": note})


def fmt(value):
    if value is None:
        return "-"
    if value == 0:
        return "0"
    magnitude = abs(value)
    if magnitude >= 1000:
        return f"{value:,.0f}"
    if magnitude >= 100:
        return f"{value:.0f}"
    if magnitude >= 10:
        return f"{value:.1f}"
    if magnitude >= 0.1:
        return f"{value:.2f}"
    return f"{value:.4f}"


def build_table(results):
    hotel = load_medians(results / "bench_hotel.json")
    store = load_medians(results / "bench_store.json")
    checksum = load_medians(results / "bench_checksum.json")
    t = Table()

    full = hotel.get("BM_FullHotelOneFrame/iterations:20000/real_time")
    if full:
        frame_us = in_unit(full, "us")
        t.add("hotel 1 full: logic per steady frame", frame_us, "us", 10.0)
        t.add("hotel 1 full: frames within the 16.7 ms budget", FRAME_BUDGET_US / frame_us, "x", 1600.0, ">=")
        t.add("hotel 1 full: heap allocations per steady frame", full["allocs_per_frame"], "", 0.0)
        t.add("hotel 1 full: customers in the hotel", full["customers"], "")
    uncollected = hotel.get("BM_FullHotelUncollected/iterations:20000/real_time")
    if uncollected:
        # Nobody collects: the piles grow by a note for every 20 cash, and each new note is new
        # memory. No goal; it shows the growth.
        t.add("hotel 1 full, nobody collecting: heap allocations per frame", uncollected["allocs_per_frame"], "",
              note=f"frame {fmt(in_unit(uncollected, 'us'))} us")

    crowds = {}
    for n, iterations in ((10, 6000), (100, 3000), (1000, 600)):
        run = hotel.get(f"BM_CustomersFrame/customers:{n}/iterations:{iterations}/real_time")
        if run:
            crowds[n] = (in_unit(run, "us"), run["customers"])
            t.add(f"{n:,} customers: frame per customer", run["per_customer_us"], "us",
                  note=f"frame {fmt(in_unit(run, 'us'))} us, {run['customers']:.0f} customers counted")
    for n, iterations in ((10, 6000), (100, 3000), (1000, 600)):
        run = hotel.get(f"BM_CustomersFrame/customers:{n}/iterations:{iterations}/real_time")
        if run and "allocs_per_frame" in run:
            t.add(f"{n:,} customers: heap allocations per frame", run["allocs_per_frame"], "")
    if 10 in crowds and 1000 in crowds:
        t.add("per customer at 1,000 against 10", (crowds[1000][0] / crowds[1000][1]) /
              (crowds[10][0] / crowds[10][1]), "x", 1.2)
    if all(n in crowds for n in (10, 100, 1000)):
        # What one more customer costs, from 100 to 1,000 against from 10 to 100: above 1 the
        # cost of a customer grows with the crowd.
        low = (crowds[100][0] - crowds[10][0]) / max(crowds[100][1] - crowds[10][1], 1)
        high = (crowds[1000][0] - crowds[100][0]) / max(crowds[1000][1] - crowds[100][1], 1)
        if low > 0:
            t.add("one more customer: 100..1,000 against 10..100", high / low, "x", 1.2,
                  note=f"{fmt(low)} us, then {fmt(high)} us")

    flush = store.get("StoreFlush/Normal/real_time")
    rewrite = store.get("FileRewrite/NoSync/real_time")
    if flush:
        t.add("save flush of one pay-in tick", in_unit(flush, "us"), "us", 30.0)
    if rewrite:
        t.add("rewrite the store file and rename it", in_unit(rewrite, "us"), "us")
    if flush and rewrite:
        t.add("rewrite against flush", in_unit(rewrite, "us") / in_unit(flush, "us"), "x", 5.0, ">=")
    flush_full = store.get("StoreFlush/Full/real_time")
    rewrite_sync = store.get("FileRewrite/Sync/real_time")
    if flush_full and rewrite_sync:
        t.add("with fsync: rewrite against flush", in_unit(rewrite_sync, "us") / in_unit(flush_full, "us"), "x",
              note=f"flush {fmt(in_unit(flush_full, 'us'))} us, rewrite {fmt(in_unit(rewrite_sync, 'us'))} us")

    load1 = hotel.get("BM_SceneLoadHotelOne/iterations:5/manual_time")
    if load1:
        t.add("hotel 1 scene load", in_unit(load1, "ms"), "ms", 50.0)
    load1000 = hotel.get("BM_SceneLoadStress1000/iterations:2/manual_time")
    if load1000:
        t.add("1,000-customer hotel scene load", in_unit(load1000, "ms"), "ms")

    check = checksum.get("BM_Checksum")
    if check:
        t.add("state checksum (hotel 1, 10 min of play)", in_unit(check, "us"), "us")

    autoplay = hotel.get("BM_AutoplayPlaythrough/iterations:1/real_time")
    if autoplay:
        t.add("autoplay of both default hotels: wall time", in_unit(autoplay, "s"), "s", 10.0,
              note=f"{autoplay['game_minutes']:.1f} min of game time")
    return t


def commit():
    try:
        return subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True, text=True,
                              check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return ""


def print_table(doc):
    print(f"benchmarks of {doc.get('commit') or 'this tree'} on {doc.get('date', '')}, "
          f"median of {doc.get('repetitions', '?')} repetitions")
    header = f"{'figure':<48} {'value':>12} {'goal':>16} {'ratio':>8}  met"
    print(header)
    print("-" * len(header))
    for row in doc["figures"]:
        value = f"{fmt(row['value'])} {row['unit']}".rstrip()
        met = "" if row["met"] is None else ("yes" if row["met"] else "NO")
        line = f"{row['figure']:<48} {value:>12} {row['goal'] or '':>16} {fmt(row['ratio']) if row['ratio'] is not None else '':>8}  {met:<3}"
        if row.get("note"):
            line += f"  ({row['note']})"
        print(line.rstrip())


def cmd_table(args):
    table = build_table(Path(args.results))
    doc = {"commit": commit(), "date": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"),
           "repetitions": args.repetitions, "figures": table.rows}
    print_table(doc)
    if args.out:
        Path(args.out).parent.mkdir(parents=True, exist_ok=True)
        Path(args.out).write_text(json.dumps(doc, indent=1) + "\n")
        print(f"\nwritten to {args.out}")
    missing = not table.rows
    return 1 if missing else 0


def read_table(path):
    try:
        doc = json.loads(Path(path).read_text())
        if not isinstance(doc.get("figures"), list):
            raise ValueError("no list of figures")
        return doc
    except (OSError, ValueError) as e:
        raise SystemExit(f"scripts/bench: cannot read the table {path}: {e}")


def cmd_compare(args):
    a = read_table(args.a)
    b = read_table(args.b)
    print(f"A: {args.a} ({a.get('commit', '')}, {a.get('date', '')})")
    print(f"B: {args.b} ({b.get('commit', '')}, {b.get('date', '')})")
    header = f"{'figure':<48} {'A':>12} {'B':>12} {'change':>9} {'goal':>16}  met in B"
    print(header)
    print("-" * len(header))
    rows_b = {row["figure"]: row for row in b["figures"]}
    seen = set()
    for row in a["figures"] + [r for r in b["figures"] if r["figure"] not in {x["figure"] for x in a["figures"]}]:
        name = row["figure"]
        if name in seen:
            continue
        seen.add(name)
        ra = next((r for r in a["figures"] if r["figure"] == name), None)
        rb = rows_b.get(name)
        va = ra["value"] if ra else None
        vb = rb["value"] if rb else None
        change = ""
        if va not in (None, 0) and vb is not None:
            change = f"{100.0 * (vb - va) / va:+.1f}%"
        unit = (rb or ra)["unit"]
        goal = (rb or ra)["goal"] or ""
        met = "" if rb is None or rb["met"] is None else ("yes" if rb["met"] else "NO")
        print(f"{name:<48} {(fmt(va) + ' ' + unit).rstrip():>12} {(fmt(vb) + ' ' + unit).rstrip():>12} "
              f"{change:>9} {goal:>16}  {met}".rstrip())
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    table = sub.add_parser("table")
    table.add_argument("--results", required=True, help="folder of the programs' JSON outputs")
    table.add_argument("--out", help="JSON file to write")
    table.add_argument("--repetitions", type=int, default=0)
    compare = sub.add_parser("compare")
    compare.add_argument("a")
    compare.add_argument("b")
    args = parser.parse_args()
    return cmd_table(args) if args.command == "table" else cmd_compare(args)


if __name__ == "__main__":
    sys.exit(main())
