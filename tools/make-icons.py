#!/usr/bin/env fontforge -lang=py -script
# Builds the interface's icon font (family "tikuIcons") from Fork Awesome, an
# openly licensed icon set (SIL Open Font License 1.1) that Debian ships in
# fonts-fork-awesome. Each icon name of src/components/ui/icons.js gets a
# fitting glyph at its code point; the few shapes the set lacks (column modes,
# infinity, voicemail, the tiny plus and minus) are drawn here.
#
# Usage: fontforge -lang=py -script make-icons.py OUT.ttf ICONS.js FORKAWESOME.ttf ICONS.yml
import os
import re
import sys

import fontforge
import psMat

OFL_NOTICE = ("Glyphs from Fork Awesome (https://forkawesome.github.io), a fork of Font Awesome 4.7 "
              "by Dave Gandy, licensed under the SIL Open Font License 1.1; further glyphs drawn for "
              "this program under the same licence.")
OFL_URL = "http://scripts.sil.org/OFL"

# Icon name -> Fork Awesome icon id, or a drawing below (a name that begins with "draw:").
SOURCES = {
    "checkedIcon": "check",
    "oneColumnModeIcon": "draw:columns1",
    "twoColumnsModeIcon": "draw:columns2",
    "threeColumnsModeIcon": "draw:columns3",
    "fourColumnsModeIcon": "draw:columns4",
    "fiveColumnsModeIcon": "draw:columns5",
    "dropIndicatorIcon": "caret-down",
    "lightningIcon": "bolt",
    "exclamationMarkIcon": "exclamation",
    "usersIcon": "users",
    "mailingIcon": "paper-plane",
    "voiceMailIcon": "draw:voicemail",
    "recordingsIcon": "file-audio-o",
    "clockIcon": "clock-o",
    "homeIcon": "home",
    "schedulerIcon": "calendar",
    "mailIcon": "envelope",
    "addressIcon": "map-marker",
    "infinityIcon": "draw:infinity",
    "micIcon": "microphone",
    "muteIcon": "microphone-slash",
    "playIcon": "play",
    "stopIcon": "stop",
    "phoneIcon1": "phone",
    "phoneIcon2": "phone-square",
    "phoneIcon3": "mobile",
    "phoneIcon4": "fax",
    "phoneIcon5": "volume-control-phone",
    "smsIcon": "commenting",
    "instagramIcon": "instagram",
    "facebookIcon": "facebook",
    "googleIcon": "google",
    "twitterIcon": "twitter",
    "removeIcon1": "times-circle",
    "removeIcon2": "times",
    "removeIcon3": "trash",
    "pictureIcon": "picture-o",
    "pencilIcon": "pencil",
    "automationIcon": "cogs",
    "okIcon1": "check-circle",
    "okIcon2": "check",
    "okIcon3": "check-square",
    "okIcon4": "check-circle-o",
    "bellIcon": "bell",
    "planeIcon": "plane",
    "duckIcon": "bath",
    "humanIcon": "male",
    "cupIcon": "coffee",
    "plusIcon": "plus",
    "tinySubIcon": "draw:tinyminus",
    "tinyAddIcon": "draw:tinyplus",
    "durationIcon": "hourglass-half",
    "tearOffIcon": "external-link",
    "commonContactIcon": "address-card",
    "connectionIcon": "address-card",
    "privateContactIcon": "user-secret",
    "eyeIcon": "eye",
    "keypadIcon": "th",
    "recordIcon": "dot-circle-o",
    "pauseIcon": "pause",
    "returnKeyIcon": "reply",
    "transferIcon": "share",
    "favouriteIcon": "star",
    "slimedListIcon": "bars",
    "detailedListIcon": "th-list",
    "heartIcon": "heart",
    "resizeHandler": "arrows-alt",
    "cameraIcon": "camera",
    "soundLevel2": "volume-up",
    "soundLevel1": "volume-down",
    "soundLevel0": "volume-off",
    "chatIcon": "comments",
    "queueIcon": "list-ol",
    "headphonesIcon": "headphones",
    "exitIcon": "sign-out",
    "enterQueueIcon": "sign-in",
    "downloadIcon": "arrow-circle-o-down",
    "starIcon": "star",
    "medalIcon": "trophy",
    "nextIcon": "chevron-right",
    "prevIcon": "chevron-left",
    "filterIcon": "filter",
    "monthsIcon": "calendar-o",
    "outgoingIcon": "arrow-up",
    "incomingIcon": "arrow-down",
    "missedCallIcon": "reply",
    "loadingIcon": "arrow-circle-o-down",
    "congestionOutIcon": "level-up",
    "congestionInIcon": "level-down",
    "arrowDown": "arrow-down",
    "unknownIcon": "question",
    "leftArrowIcon": "caret-left",
    "collapse": "compress",
    "pcIcon": "desktop",
    "rightArrowIcon": "caret-right",
    "downArrowIcon": "caret-down",
    "upArrowIcon": "caret-up",
    "collapseMembersIcon": "chevron-up",
    "expandMembersIcon": "chevron-down",
    "splitterIcon": "ellipsis-v",
    "refreshIcon": "refresh",
    "expandModule": "external-link",
    "expandFoldersIcon": "folder-open",
    "collapseFoldersIcon": "folder",
    "folderIcon": "folder-o",
    "contactsIcon": "address-book",
    "collapseContactsIcon": "minus-square-o",
    "pickupCallIcon": "hand-paper-o",
    "waitForIdleIcon": "hourglass-o",
    "waitIcon": "hourglass-start",
    "generalIcon": "sliders",
    "notificationsIcon": "bell-o",
    "keyboardIcon": "keyboard-o",
    "uploadIcon": "upload",
    "statisticsIcon": "bar-chart",
}

EM, ASCENT, DESCENT = 1792, 1536, 256
TOP = 1408  # the set's icons stand on the baseline and reach this height
LINE_ASCENT = 1536


def read_codes(path):
    text = open(path, encoding="utf-8").read()
    body = text[text.index("var codes"):text.index("};")]
    return {name: int(code, 16) for name, code in re.findall(r"(\w+):\s*0x([0-9A-Fa-f]+)", body)}


def read_set_codes(path):
    text = open(path, encoding="utf-8").read()
    return {icon: int(code, 16) for icon, code in re.findall(r"id:\s+(\S+)\s+unicode:\s+([0-9a-fA-F]+)", text)}


def rect(pen, x0, y0, x1, y1):
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()


def circle(pen, cx, cy, r, clockwise=True):
    k = 0.5523 * r
    # four quarter arcs, clockwise from the top
    arcs = [((cx + k, cy + r), (cx + r, cy + k), (cx + r, cy)),
            ((cx + r, cy - k), (cx + k, cy - r), (cx, cy - r)),
            ((cx - k, cy - r), (cx - r, cy - k), (cx - r, cy)),
            ((cx - r, cy + k), (cx - k, cy + r), (cx, cy + r))]
    if clockwise:
        pen.moveTo((cx, cy + r))
        for c1, c2, end in arcs:
            pen.curveTo(c1, c2, end)
    else:
        starts = [(cx, cy + r)] + [a[2] for a in arcs[:-1]]
        pen.moveTo((cx, cy + r))
        for (c1, c2, _), start in zip(reversed(arcs), reversed(starts)):
            pen.curveTo(c2, c1, start)
    pen.closePath()


def ring(pen, cx, cy, r, thickness):
    circle(pen, cx, cy, r, True)
    circle(pen, cx, cy, r - thickness, False)


def draw_columns(glyph, count):
    width = 1408
    gap = 128 if count > 1 else 0
    bar = (width - gap * (count - 1)) / count
    pen = glyph.glyphPen()
    for i in range(count):
        x0 = i * (bar + gap)
        rect(pen, x0, 0, x0 + bar, TOP)
    pen = None
    glyph.width = width


def draw_tiny(glyph, plus):
    # a small plus or minus that sits in the middle of the line
    arm, stroke, mid = 320, 128, TOP / 2
    cx = 448
    pen = glyph.glyphPen()
    rect(pen, cx - arm, mid - stroke / 2, cx + arm, mid + stroke / 2)
    if plus:
        rect(pen, cx - stroke / 2, mid - arm, cx + stroke / 2, mid + arm)
    pen = None
    glyph.removeOverlap()
    glyph.width = 896


def draw_voicemail(glyph):
    r, t, cy = 352, 128, 704
    left, right = 416, 1376
    pen = glyph.glyphPen()
    ring(pen, left, cy, r, t)
    ring(pen, right, cy, r, t)
    rect(pen, left, cy - r, right, cy - r + t)
    pen = None
    glyph.removeOverlap()
    glyph.width = 1792


def draw_infinity(glyph):
    import math
    a, cx, cy, steps = 760, 896, 704, 240
    pen = glyph.glyphPen()
    for i in range(steps):
        t = 2 * math.pi * i / steps
        d = 1 + math.sin(t) ** 2
        p = (cx + a * math.cos(t) / d, cy + a * math.sin(t) * math.cos(t) / d * 1.25)
        if i == 0:
            pen.moveTo(p)
        else:
            pen.lineTo(p)
    pen.closePath()
    pen = None
    glyph.stroke("circular", 150, "round", "round")
    glyph.removeOverlap()
    glyph.simplify()
    glyph.width = 1792


DRAWINGS = {
    "columns1": lambda g: draw_columns(g, 1),
    "columns2": lambda g: draw_columns(g, 2),
    "columns3": lambda g: draw_columns(g, 3),
    "columns4": lambda g: draw_columns(g, 4),
    "columns5": lambda g: draw_columns(g, 5),
    "tinyminus": lambda g: draw_tiny(g, False),
    "tinyplus": lambda g: draw_tiny(g, True),
    "voicemail": draw_voicemail,
    "infinity": draw_infinity,
}


def quietly(call, *args):
    # fontforge reports every glyph name of the set that differs from the
    # standard names; nothing of that concerns us
    saved = os.dup(2)
    devnull = os.open(os.devnull, os.O_WRONLY)
    os.dup2(devnull, 2)
    try:
        return call(*args)
    finally:
        os.dup2(saved, 2)
        os.close(devnull)
        os.close(saved)


def main():
    out, codes_path, set_font, set_list = sys.argv[1:5]
    codes = read_codes(codes_path)
    set_codes = read_set_codes(set_list)
    missing = sorted(n for n in codes if codes[n] != 0 and n not in SOURCES)
    unknown = sorted(n for n in SOURCES if n not in codes)
    if missing or unknown:
        sys.exit("icon names without a glyph: %s; glyphs without a name: %s" % (missing, unknown))

    source = quietly(fontforge.open, set_font)
    font = fontforge.font()
    font.encoding = "UnicodeFull"
    font.em = EM
    font.ascent, font.descent = ASCENT, DESCENT
    font.fontname = font.familyname = font.fullname = "tikuIcons"
    font.copyright = OFL_NOTICE
    font.version = "1.0"
    # line metrics that put the middle of an icon (0 to TOP) in the middle of
    # the line, so that a centred text item centres the glyph
    line_descent = LINE_ASCENT - TOP
    font.os2_winascent_add = font.os2_windescent_add = False
    font.hhea_ascent_add = font.hhea_descent_add = False
    font.os2_typoascent_add = font.os2_typodescent_add = False
    font.os2_winascent, font.os2_windescent = LINE_ASCENT, line_descent
    font.hhea_ascent, font.hhea_descent, font.hhea_linegap = LINE_ASCENT, -line_descent, 0
    font.os2_typoascent, font.os2_typodescent, font.os2_typolinegap = LINE_ASCENT, -line_descent, 0
    font.appendSFNTName("English (US)", "License", OFL_NOTICE)
    font.appendSFNTName("English (US)", "License URL", OFL_URL)

    done = {}
    for name in sorted(codes, key=lambda n: codes[n]):
        code = codes[name]
        if code == 0:
            continue
        origin = SOURCES[name]
        if code in done:
            if done[code] != origin:
                sys.exit("%s shares U+%04X but asks for %s instead of %s" % (name, code, origin, done[code]))
            continue
        glyph = font.createChar(code, "icon%04X" % code)
        if origin.startswith("draw:"):
            DRAWINGS[origin[5:]](glyph)
        else:
            if origin not in set_codes:
                sys.exit("%s: the icon set has no %s" % (name, origin))
            source.selection.select(set_codes[origin])
            source.copy()
            font.selection.select(code)
            font.paste()
            glyph = font[code]
            glyph.glyphname = "icon%04X" % code
        glyph.correctDirection()
        done[code] = origin

    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    quietly(font.generate, out)
    print("icon font: %d glyphs for %d names" % (len(done), len(codes)))


main()
