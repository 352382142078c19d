"""Writes the game's manual page (section 6) from its own --help text, so the two never
disagree. The build runs it:

    python3 scripts/make_manpage.py build/sniper build/sniper.6
"""
import re
import subprocess
import sys

FILES = [
    ("$XDG_DATA_HOME/sniper/prefs.json",
     "Saved progress and settings (else ~/.local/share/sniper; --data-dir changes the folder)."),
    ("$XDG_DATA_HOME/sniper/sniper.log",
     "The log of the last run; sniper.1.log to sniper.4.log hold the runs before it."),
    ("$XDG_CONFIG_HOME/sniper/options.json",
     "The player's options: controls, picture, sound, window (else ~/.config/sniper; "
     "with --data-dir, in that folder)."),
]


def roff(text):
    return text.replace("\\", "\\\\").replace("-", "\\-").replace("'", "\\(aq")


def main():
    binary, out = sys.argv[1], sys.argv[2]
    help_text = subprocess.run([binary, "--help"], check=True, capture_output=True, text=True).stdout
    version = subprocess.run([binary, "--version"], check=True, capture_output=True, text=True).stdout.split()[-1]
    summary = help_text.splitlines()[0]
    options, codes, section = [], [], None
    for line in help_text.splitlines()[1:]:
        if line.startswith("Options:"):
            section = options
        elif line.startswith("Exit codes:"):
            section = codes
        elif section is not None and line.strip():
            section.append(line)
    page = [
        f'.TH SNIPER 6 "" "sniper {version}" "Games"',
        ".SH NAME",
        "sniper \\- " + roff(summary),
        ".SH SYNOPSIS",
        ".B sniper",
        "[\\fIOPTIONS\\fR]",
        ".SH DESCRIPTION",
        roff("Started with no options it opens the game's window; without a display it says so and "
             "exits with code 6. --headless, --frames, --seconds, --script and --autoplay run without "
             "a window when there is no display."),
        ".SH OPTIONS",
    ]
    for line in options:
        match = re.match(r"\s+(\S+(?: \S+)?)\s{2,}(.*)", line)
        if match:
            page += [".TP", "\\fB" + roff(match.group(1)) + "\\fR", roff(match.group(2))]
        elif page[-1] != ".TP":
            page[-1] += " " + roff(line.strip())
    page.append(".SH EXIT STATUS")
    for line in codes:
        code, _, meaning = line.strip().partition(" ")
        page += [".TP", "\\fB" + code + "\\fR", roff(meaning.strip())]
    page.append(".SH FILES")
    for path, meaning in FILES:
        page += [".TP", "\\fI" + roff(path) + "\\fR", roff(meaning)]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(page) + "\n")


if __name__ == "__main__":
    main()
