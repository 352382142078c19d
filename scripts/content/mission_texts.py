"""The campaign's mission texts: the objective, the one-line summary of the mission
selection and the description, written from the roles and waves a mission holds.
"""
from enemy_roles import ROLES


def count_text(counts):
    parts = [f"{c} {ROLES[r]['label'][0 if c == 1 else 1]}" for r, c in counts.items() if c]
    return parts[0] if len(parts) == 1 else ", ".join(parts[:-1]) + " and " + parts[-1]


def texts(mission, group_name, mix, reinforcements, place):
    counts = {r: 0 for r in ROLES}
    for wave in mix:
        for role in wave:
            counts[role] += 1
    hunters = {r: c for r, c in counts.items() if ROLES[r]["hunter"]}
    armed = {r: c for r, c in counts.items() if not ROLES[r]["hunter"]}
    waves = len(mix)
    wave_word = "one wave" if waves == 1 else f"{waves} waves"
    climb = "climbs" if sum(hunters.values()) == 1 else "climb"
    objective = f"Hold the {place['post'].lower()}: {count_text(hunters)} {climb} for your roof"
    if any(armed.values()):
        fire = "fires" if sum(armed.values()) == 1 else "fire"
        objective += f", {count_text(armed)} {fire} from cover and rooftops"
    objective += f". Stop them all in {wave_word}."
    if reinforcements:
        objective += f" {reinforcements} more walkers come as reinforcements in the last wave."
    waves_text = []
    for i, w in enumerate(mix):
        line = f"Wave {i + 1}: {count_text({r: w.count(r) for r in ROLES if r in w})}"
        if reinforcements and i == waves - 1:
            line += f", then {reinforcements} walkers as reinforcements"
        waves_text.append(line + ".")
    description = f"{group_name} {mission['Id'] + 1}: {wave_word} from the {place['post'].lower()}. " + " ".join(waves_text)
    return objective, description, summary_text(hunters, armed, reinforcements, wave_word)


# The mission selection's one-line objective: who comes, in how many waves.
def summary_text(hunters, armed, reinforcements, wave_word):
    zombies = sum(hunters.values()) + reinforcements
    gunmen = sum(armed.values())
    parts = [f"{zombies} zombie{'s' if zombies != 1 else ''}"] if zombies else []
    if gunmen:
        parts.append(f"{gunmen} gunm{'e' if gunmen != 1 else 'a'}n")
    return f"{' and '.join(parts)} in {wave_word}"
