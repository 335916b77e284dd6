"""Waivers: a figure that the real words cannot meet, named in the configuration.

    "waivers": [{"index": 2200, "size": 11, "want": 12, "reason": "...",
                 "moves": [{"path": "/table/words", "want": 5654, "ours": 5653}, ...]}]

`size` is the number of words the entry at `index` holds instead of `want` (its partly given
entry is completed to that size); each move names a figure of the configuration by its JSON
pointer, the figure as written (`want`, checked, so a stale waiver fails) and the figure the
table holds (`ours`). The builder and the validator apply the same moves and report them.
"""

import sys


def _walk(cfg, path):
    keys = [k.replace("~1", "/").replace("~0", "~") for k in path.lstrip("/").split("/")]
    node = cfg
    for k in keys[:-1]:
        node = node[int(k)] if isinstance(node, list) else node[k]
    last = keys[-1]
    return node, int(last) if isinstance(node, list) else last


def apply(cfg):
    """Applies every waiver's moves to cfg; returns one line per waiver for the report."""
    lines = []
    for w in cfg.get("waivers", []):
        t = w["index"]
        for m in w.get("moves", []):
            node, key = _walk(cfg, m["path"])
            if node[key] != m["want"]:
                sys.exit(f"waiver at {t}: {m['path']} is {node[key]}, the waiver says {m['want']}")
            node[key] = m["ours"]
        if "size" in w:
            given = [p for p in cfg.get("partly", []) if p["index"] == t]
            if not given or given[0]["size"] != w["want"]:
                sys.exit(f"waiver at {t}: no partly given entry of {w['want']} words there")
            given[0]["size"] = w["size"]
        moved = ", ".join(f"{m['path']} {m['want']} -> {m['ours']}" for m in w.get("moves", []))
        lines.append(f"waiver at {t}: {w.get('size', '')} words, want {w.get('want', '')} ({w['reason']}); moves {moved}")
    return lines
