#!/usr/bin/env python3
"""Makes a stress hotel: a copy of the default content whose build list is the start scene and
one generated hotel, sized so that about CUSTOMERS customers are in it at once.

The hotel is one area (the lobby of hotel 1, its walls taken out) on one large floor:
  - the reception with several desks and a line of 3/4 of the customers, folded in rows of 20
    south of the desks;
  - a grid of rooms (1/4 of the customers) east of the line, toilet blocks west of it, the supply
    room, cleaners and paper carriers;
  - customer pools large enough for all of them.
Nothing is on sale from the start but room 0; the places are bought through the save: the
generator writes `settings.txt` beside the content, one KEY=VALUE a line, the keys to write into
the store before the start scene loads (hotel-sim --set KEY=VALUE, or the benchmarks' own
reader). With those keys every place is bought, the reception is at its last level with a
receptionist for every desk, and the hotel stays at level 1 (no progress is left on sale).

    make_stress_hotel.py --customers 1000 --out build/default/bench/stress1000
    hotel-sim --check --content build/default/bench/stress1000
"""

import argparse
import json
import math
import re
import shutil
import sys
from pathlib import Path


def strip_comments(text):
    """Drops // and /* */ comments outside strings."""
    out = []
    i = 0
    n = len(text)
    in_string = False
    while i < n:
        c = text[i]
        if in_string:
            out.append(c)
            if c == "\\" and i + 1 < n:
                out.append(text[i + 1])
                i += 2
                continue
            if c == '"':
                in_string = False
            i += 1
        elif c == '"':
            in_string = True
            out.append(c)
            i += 1
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_json(path):
    return json.loads(strip_comments(path.read_text()))


def write_json(path, value):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(value, indent=1) + "\n")


def child(obj, name):
    for c in obj.get("children", []):
        if c.get("name") == name:
            return c
    raise SystemExit(f"make_stress_hotel: no object '{name}' under '{obj.get('name')}'")


def look_overrides(size, colour):
    return [{"path": f"Look{k}", "components": [{"type": "Shape", "fields": {"Size": size, "Colour": colour}}]}
            for k in (1, 2, 3)]


class Sizes:
    def __init__(self, customers):
        self.customers = customers
        self.line = max(4, customers * 3 // 4)
        self.rooms = max(2, customers // 4)
        self.desks = max(2, min(20, customers // 50))
        self.cleaners = max(1, self.rooms // 5)
        self.toilets = max(1, self.rooms // 10)
        self.loaders = max(1, self.toilets // 5)
        # Line places, rooms, two cabins and a line of three per toilet block, and those walking.
        self.pool = min(1000, math.ceil((self.line + self.rooms + 5 * self.toilets) * 1.2 / 3) + 4)


# Layout, in world units: the reception at (0, 0, RECEPTION_Z) facing north (desks on +z, line
# on -z); the line's rows go south from it; rooms east, toilets west; the player starts at the
# origin, north of the desks.
RECEPTION_Z = -8.0
ROW_PLACES = 20
PLACE_SPACING = 1.0
# Rooms (4.4 square, open to the south) stand side by side in rows with a corridor in front of
# each row; toilet blocks likewise, with room in front for their zone and line.
ROOM_SPACING = 5.6
ROOM_ROW_SPACING = 7.2
ROOM_COLUMNS = 20
TOILET_SPACING = 7.0
TOILET_ROW_SPACING = 8.0
TOILET_COLUMNS = 5


def line_points(count):
    # The prefab's line has four places at local z -1..-4; the rest follow in rows, snaking.
    points = []
    for i in range(count - 4):
        row, col = divmod(i, ROW_PLACES)
        if row % 2 == 1:
            col = ROW_PLACES - 1 - col
        x = (col - (ROW_PLACES - 1) / 2) * PLACE_SPACING
        z = -5.0 - row * PLACE_SPACING
        points.append({"name": f"Place{4 + i}", "transform": {"position": [round(x, 3), 0, z]}})
    return points


def reception(sizes):
    overrides = []
    desk_ids = ["desk0", "desk1"]
    extra = []
    for d in range(2, sizes.desks):
        k = d // 2 + 1
        x = (2 * k - 1) * (1 if d % 2 == 0 else -1)
        desk_ids.append(f"desk{d}")
        extra.append({
            "name": f"Desk{d}", "id": f"desk{d}", "transform": {"position": [x, 0, 1.0]},
            "components": [{"type": "ItemFillBarView", "fields": {"_type": "ReceptionDesk", "_fillBar": f"desk{d}Bar"}}],
            "children": [{"prefab": "SpotFillBar", "id": f"desk{d}Bar"}],
        })
    overrides.append({"components": [{"type": "ReceptionView",
                                       "fields": {"_config": "StressReceptionConfig", "_items": desk_ids}}],
                      "children": extra})
    # The prefab's own two desks, given ids of this scene so the view's list can name them.
    overrides += [{"path": "Desk0", "id": "desk0"}, {"path": "Desk1", "id": "desk1"}]
    overrides.append({"path": "Line", "children": line_points(sizes.line)})
    # Its upgrade zone and label sit right of the desks, its pile to the left.
    wide = sizes.desks + 1.5
    overrides.append({"path": "Zone", "transform": {"position": [wide, 0, 1.4]}})
    overrides.append({"path": "Hud", "transform": {"position": [wide, 0, 1.4]}})
    return {"prefab": "Reception", "name": "Reception", "id": "reception",
            "transform": {"position": [0, 0, RECEPTION_Z]}, "overrides": overrides}


def line_south_end(sizes):
    rows = math.ceil(max(0, sizes.line - 4) / ROW_PLACES)
    return RECEPTION_Z - 5.0 - rows * PLACE_SPACING


def places(sizes):
    result = [reception(sizes)]
    for r in range(sizes.rooms):
        row, col = divmod(r, ROOM_COLUMNS)
        x = 14.0 + col * ROOM_SPACING
        z = 8.0 - row * ROOM_ROW_SPACING
        result.append({"prefab": "Room", "name": f"Room{r}", "transform": {"position": [x, 0, z]},
                       "overrides": [{"components": [{"type": "RoomView",
                                                      "fields": {"_config": f"StressRoomConfig{r}"}}]}]})
    for t in range(sizes.toilets):
        row, col = divmod(t, TOILET_COLUMNS)
        x = -16.0 - col * TOILET_SPACING
        z = 8.0 - row * TOILET_ROW_SPACING
        result.append({"prefab": "Toilets", "name": f"Toilets{t + 1}", "transform": {"position": [x, 0, z]},
                       "overrides": [{"components": [{"type": "ToiletView",
                                                      "fields": {"_config": f"StressToiletConfig{t + 1}"}}]}]})
    result.append({"prefab": "Utility", "name": "Utility", "transform": {"position": [-13.0, 0, 12.0]}})
    for c in range(sizes.cleaners):
        result.append({"prefab": "Cleaner", "name": f"Cleaner{c + 1}",
                       "transform": {"position": [12.0 + (c % 20) * 1.5, 0, 12.0 + (c // 20) * 3.0]},
                       "overrides": [{"components": [{"type": "CleanerView",
                                                      "fields": {"_config": f"StressCleanerConfig{c + 1}"}}]}]})
    for c in range(sizes.loaders):
        result.append({"prefab": "Loader", "name": f"Loader{c + 1}",
                       "transform": {"position": [-8.0 - c * 2.0, 0, 14.0]},
                       "overrides": [{"components": [{"type": "LoaderView",
                                                      "fields": {"_config": f"StressLoaderConfig{c + 1}"}}]}]})
    return result


def floor_bounds(sizes):
    room_rows = math.ceil(sizes.rooms / ROOM_COLUMNS)
    toilet_rows = math.ceil(sizes.toilets / TOILET_COLUMNS)
    east = 14.0 + min(sizes.rooms, ROOM_COLUMNS) * ROOM_SPACING + 2.0
    west = -16.0 - min(sizes.toilets, TOILET_COLUMNS) * TOILET_SPACING - 2.0
    north = 20.0
    south = min(line_south_end(sizes) - 6.0, 8.0 - room_rows * ROOM_ROW_SPACING - 4.0,
                8.0 - toilet_rows * TOILET_ROW_SPACING - 4.0, -20.0)
    return west, east, south, north


def scene(content, sizes):
    hotel = read_json(content / "scenes" / "Hotel1.json")
    root = hotel["objects"][0]
    for component in root["components"]:
        if component["type"] == "LevelView":
            # One area: the hotel has two levels, each with its track.
            component["fields"]["_audioClip"] = component["fields"]["_audioClip"][:2]
    west, east, south, north = floor_bounds(sizes)
    for name in ("Spawn", "Remove"):
        child(root, name)["transform"]["position"][2] = south + 2.0 - (0.2 if name == "Remove" else 0.0)
    pools = child(root, "Pools")
    for pool in pools["children"]:
        fields = pool["components"][0]["fields"]
        if pool["name"].startswith("Customers"):
            fields["_count"] = sizes.pool
        elif pool["name"] == "Receptionists":
            fields["_count"] = sizes.desks
        elif pool["name"] == "PaperRolls":
            fields["_count"] = max(6, 2 * sizes.loaders + 4)
    lobby = child(root, "Lobby")
    child(lobby, "Zone")["transform"]["position"] = [0.0, 0, south + 4.0]
    child(lobby, "Hud")["transform"]["position"] = [0.0, 0, south + 4.0]
    size = [round(east - west, 2), 0.2, round(north - south, 2)]
    centre = [round((east + west) / 2, 2), 0, round((north + south) / 2, 2)]
    child(lobby, "Floors")["children"] = [{"prefab": "AreaFloor", "name": "Floor", "transform": {"position": centre},
                                           "overrides": look_overrides(size, "#efe6d6")}]
    child(lobby, "Walls")["children"] = []
    child(lobby, "OuterWalls")["children"] = []
    child(lobby, "Places")["children"] = places(sizes)
    root["children"] = [c for c in root["children"]
                        if c.get("name") in ("Spawn", "Remove", "Pools", "CustomerFlowStarter",
                                             "CustomerFlowTrigger", "Lobby")]
    return {"objects": [root]}


def assets(sizes):
    lvls = [{"PriceUpdate": 0, "TargetUpdateProgress": 0, "CleaningTime": 1.5, "EntranceFee": 5, "StayFee": 10}]
    records = {}
    for r in range(sizes.rooms):
        records[f"StressRoomConfig{r}"] = {
            "Number": r, "Area": 1, "PricePurchase": 0 if r == 0 else 50, "TargetPurchaseProgress": 0,
            "PurchaseProgressReward": 0, "UpdateProgressReward": 0, "StayDuration": 6.0, "Lvls": lvls}
    for t in range(sizes.toilets):
        records[f"StressToiletConfig{t + 1}"] = {
            "Number": t + 1, "Area": 1, "PricePurchase": 60, "TargetPurchaseProgress": 0,
            "PurchaseProgressReward": 0, "StayFee": 5, "StayDuration": 3.0}
    staff_lvls = [{"TargetUpdateProgress": 0, "Price": 0, "Speed": 4.0}]
    for c in range(sizes.cleaners):
        records[f"StressCleanerConfig{c + 1}"] = {
            "Number": c + 1, "Area": 1, "PricePurchase": 250, "TargetPurchaseProgress": 0, "Lvls": staff_lvls}
    for c in range(sizes.loaders):
        records[f"StressLoaderConfig{c + 1}"] = {
            "Number": c + 1, "Area": 1, "PricePurchase": 300, "TargetPurchaseProgress": 0, "Lvls": staff_lvls}
    records["StressReceptionConfig"] = {"Lvls": [
        {"TargetUpdateProgress": 0, "ReceptionistCount": 0, "Price": 0},
        {"TargetUpdateProgress": 0, "ReceptionistCount": sizes.desks, "Price": 400}]}
    return records


def settings(sizes):
    keys = [("LvlHotel1Reception0", 1), ("IsPurchasedHotel1Utility0", 1)]
    keys += [(f"IsPurchasedHotel1Room{r}", 1) for r in range(sizes.rooms)]
    keys += [(f"IsPurchasedHotel1WC{t + 1}", 1) for t in range(sizes.toilets)]
    keys += [(f"IsPurchasedHotel1Cleaner{c + 1}", 1) for c in range(sizes.cleaners)]
    keys += [(f"IsPurchasedHotel1Loader{c + 1}", 1) for c in range(sizes.loaders)]
    return keys


def only_first_hotel(path):
    """The hotel choice offers only the stress hotel: the build list has no second hotel to load."""
    text = path.read_text()
    kept, count = re.subn(r',\s*\{\s*"SceneIndex":\s*2\b[^}]*\}', "", text)
    if count != 1:
        raise SystemExit(f"{path}: expected one hotel entry with SceneIndex 2 to drop, found {count}")
    path.write_text(kept)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--customers", type=int, required=True, help="customers in the hotel at once (4 to 1000)")
    parser.add_argument("--out", type=Path, required=True, help="content folder to write (replaced)")
    parser.add_argument("--content", type=Path, default=Path(__file__).resolve().parents[2] / "content",
                        help="the default content to copy")
    args = parser.parse_args()
    if not 4 <= args.customers <= 1000:
        parser.error("--customers must be 4 to 1000")
    sizes = Sizes(args.customers)
    if args.out.exists():
        shutil.rmtree(args.out)
    shutil.copytree(args.content, args.out)
    write_json(args.out / "scenes" / "Stress.json", scene(args.content, sizes))
    write_json(args.out / "build.json", {"scenes": ["scenes/Start.json", "scenes/Stress.json"]})
    only_first_hotel(args.out / "assets" / "GameConfig.json")
    for name, record in assets(sizes).items():
        write_json(args.out / "assets" / "stress" / f"{name}.json", record)
    (args.out / "settings.txt").write_text("".join(f"{k}={v}\n" for k, v in settings(sizes)))
    print(f"{args.out}: line {sizes.line}, desks {sizes.desks}, rooms {sizes.rooms}, toilet blocks "
          f"{sizes.toilets}, cleaners {sizes.cleaners}, loaders {sizes.loaders}, pools 3 x {sizes.pool}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
