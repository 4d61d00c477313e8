#!/usr/bin/env python3
"""Writes the installer's bitmap and icon resources and the resource script naming them.

usage: make_bitmaps.py OUTPUT_DIR ZSTD

The bitmaps go into one picture bundle (resources/picture_bundle.py),
compressed with the zstd program ZSTD into the resource "KXPICTURES"
(those painted for 125, 150 and 200 % into "KXPICTURES125" ...); the
program loads them from it by their names. Each is also written as NAME.bmp,
for a person to look at. Every run writes the same bytes: the pictures are
computed from fixed shapes only, with the standard library, and zstd's
output depends on its version and level only.
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches

from artwork import app_icon, banners, caption_buttons, skin_controls  # noqa: E402
from artwork.icon_file import encode_ico  # noqa: E402
from picture_bundle import bundle  # noqa: E402

# Picture name -> painter. The names are the ones the program loads. More
# artwork (other scales, say) is more entries here: it lands in the bundle
# and loads by its name, and pictures that are much alike cost little there.
BITMAPS = {
    "BANNER_TOP_IT": lambda: banners.top_banner("INSTALLAZIONE"),
    "BANNER_BOTTOM_IT": lambda: banners.bottom_banner("UN PRODOTTO"),
    "BANNER_TOP_ESTERO_EN": lambda: banners.top_banner("SETUP"),
    "BANNER_TOP_EN": lambda: banners.top_banner("SETUP"),
    "BANNER_BOTTOM_EN": lambda: banners.bottom_banner("A PRODUCT OF"),
    "BANNER_TOP_DE": lambda: banners.top_banner("INSTALLATION"),
    "BANNER_BOTTOM_DE": lambda: banners.bottom_banner("EIN PRODUKT VON"),
    "BANNER_TOP_FR": lambda: banners.top_banner("INSTALLATION"),
    "BANNER_BOTTOM_FR": lambda: banners.bottom_banner("UN PRODUIT DE"),
    "BT_CLOSE_E": lambda: caption_buttons.close_button(True),
    "BT_CLOSE_D": lambda: caption_buttons.close_button(False),
    "BT_RESTORE_E": lambda: caption_buttons.restore_button(True),
    "BT_RESTORE_D": lambda: caption_buttons.restore_button(False),
    "BT_MAXIMIZE_E": lambda: caption_buttons.maximize_button(True),
    "BT_MAXIMIZE_D": lambda: caption_buttons.maximize_button(False),
    "BT_MINIMIZE_E": lambda: caption_buttons.minimize_button(True),
    "BT_MINIMIZE_D": lambda: caption_buttons.minimize_button(False),
    "BT_MARTELLETTO_E": caption_buttons.hammer_button,
    "CHECKBOX_EC": lambda: skin_controls.checkbox(True, True),
    "CHECKBOX_EU": lambda: skin_controls.checkbox(True, False),
    "CHECKBOX_DC": lambda: skin_controls.checkbox(False, True),
    "CHECKBOX_DU": lambda: skin_controls.checkbox(False, False),
    "RADIOBUTTON_EC": lambda: skin_controls.radio_button(True, True),
    "RADIOBUTTON_EU": lambda: skin_controls.radio_button(True, False),
    "RADIOBUTTON_DC": lambda: skin_controls.radio_button(False, True),
    "RADIOBUTTON_DU": lambda: skin_controls.radio_button(False, False),
    "COMBO_E": lambda: skin_controls.combo_arrow(True),
    "COMBO_D": lambda: skin_controls.combo_arrow(False),
}

# The banners the program shows (ui/banners.cpp: the Italian pair and the
# foreign pair) painted again for screens at 125, 150 and 200 %, named
# NAME@PERCENT; the program takes the one for its dpi (framework/dpi_scale.h).
SCALES = (125, 150, 200)
SCALED_BANNERS = {
    "BANNER_TOP_IT": lambda scale: banners.top_banner("INSTALLAZIONE", scale),
    "BANNER_BOTTOM_IT": lambda scale: banners.bottom_banner("UN PRODOTTO", scale),
    "BANNER_TOP_ESTERO_EN": lambda scale: banners.top_banner("SETUP", scale),
    "BANNER_BOTTOM_EN": lambda scale: banners.bottom_banner("A PRODUCT OF", scale),
}
# The caption buttons too: the frame's caption bar grows with the dpi.
SCALED_BANNERS.update({
    "BT_CLOSE_E": lambda scale: caption_buttons.close_button(True, scale),
    "BT_CLOSE_D": lambda scale: caption_buttons.close_button(False, scale),
    "BT_RESTORE_E": lambda scale: caption_buttons.restore_button(True, scale),
    "BT_RESTORE_D": lambda scale: caption_buttons.restore_button(False, scale),
    "BT_MAXIMIZE_E": lambda scale: caption_buttons.maximize_button(True, scale),
    "BT_MAXIMIZE_D": lambda scale: caption_buttons.maximize_button(False, scale),
    "BT_MINIMIZE_E": lambda scale: caption_buttons.minimize_button(True, scale),
    "BT_MINIMIZE_D": lambda scale: caption_buttons.minimize_button(False, scale),
    "BT_MARTELLETTO_E": caption_buttons.hammer_button,
})
# And the check box, radio button and combo-arrow pictures the skinned
# controls draw beside text of the window's size.
SCALED_BANNERS.update({
    "CHECKBOX_EC": lambda scale: skin_controls.checkbox(True, True, scale),
    "CHECKBOX_EU": lambda scale: skin_controls.checkbox(True, False, scale),
    "CHECKBOX_DC": lambda scale: skin_controls.checkbox(False, True, scale),
    "CHECKBOX_DU": lambda scale: skin_controls.checkbox(False, False, scale),
    "RADIOBUTTON_EC": lambda scale: skin_controls.radio_button(True, True, scale),
    "RADIOBUTTON_EU": lambda scale: skin_controls.radio_button(True, False, scale),
    "RADIOBUTTON_DC": lambda scale: skin_controls.radio_button(False, True, scale),
    "RADIOBUTTON_DU": lambda scale: skin_controls.radio_button(False, False, scale),
    "COMBO_E": lambda scale: skin_controls.combo_arrow(True, scale),
    "COMBO_D": lambda scale: skin_controls.combo_arrow(False, scale),
})
for _name, _paint in SCALED_BANNERS.items():
    for _percent in SCALES:
        BITMAPS["%s@%d" % (_name, _percent)] = (lambda paint, scale: lambda: paint(scale))(_paint, _percent / 100.0)

# The program's icon: the first icon group in the file, so it is the one
# the file, the window's caption and the taskbar show.
ICONS = {
    "MAINICON": lambda: {size: app_icon.rgba_rows(size) for size in app_icon.SIZES},
}

RC_FILE = "bitmaps.rc"
BUNDLE_FILE = "pictures.kxpb"
# The level of the bundle's compression: -19 is zstd's smallest short of the
# "ultra" levels, and decoding costs the same at any level.
ZSTD_OPTIONS = ["-19", "-q", "-f", "--no-progress"]


def write(path, data):
    with open(path, "wb") as out:
        out.write(data)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: make_bitmaps.py OUTPUT_DIR ZSTD\n")
        return 2
    out_dir, zstd = argv[1], argv[2]
    os.makedirs(out_dir, exist_ok=True)
    pictures = {}
    for name, paint in BITMAPS.items():
        pictures[name] = paint().to_bmp()
        write(os.path.join(out_dir, name + ".bmp"), pictures[name])
    # File names without a folder: the resource compiler is pointed at
    # out_dir, so the script reads the same wherever the build lives.
    lines = []
    # The design's pictures in "KXPICTURES"; those of another scale in a
    # bundle of their own, "KXPICTURES125" ..., which a program at 96 dpi
    # never decodes.
    for suffix in [""] + [str(percent) for percent in SCALES]:
        chosen = {name: bmp for name, bmp in pictures.items()
                  if name.partition("@")[2] == suffix}
        bundle_file = BUNDLE_FILE.replace(".", suffix + ".", 1)
        bundle_path = os.path.join(out_dir, bundle_file)
        write(bundle_path, bundle(chosen))
        subprocess.run([zstd, *ZSTD_OPTIONS, bundle_path, "-o", bundle_path + ".zst"], check=True)
        lines.append('KXPICTURES%s RCDATA "%s.zst"\n' % (suffix, bundle_file))
    for name, paint in ICONS.items():
        write(os.path.join(out_dir, name + ".ico"), encode_ico(paint()))
        lines.append('%s ICON "%s.ico"\n' % (name, name))
    write(os.path.join(out_dir, RC_FILE), "".join(lines).encode("ascii"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
