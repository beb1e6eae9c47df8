import json
from pathlib import Path

def load_config(path: Path) -> dict:
    with path.open() as handle:
        return json.load(handle)

config = load_config(Path("settings.json"))
print(config["name"])
