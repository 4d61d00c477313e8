"""What the installer shows and writes, as the end-to-end cases compare it:
the Italian build's catalogue texts, its own button caption, and the pack
markers."""

TITLE = "Installazione KX6"
CAPTION_WARNING = "ATTENZIONE"
CAPTION_ERROR = "ERRORE"
CAPTION_DECOMPRESSION = "Errore nella decompressione dell'archivio"
NOTE_THE_PATH = "Si prega di annotare il seguente path"
OWN_OK = "&Ok"

# How each failure report's text begins.
TEXT_DAMAGED = "Attenzione l'archivio risulta danneggiato."
TEXT_FILE_DAMAGED = "Attenzione il file risulta danneggiato."
TEXT_NO_SETUP = "Impossibile avviare il programma di installazione."
TEXT_NO_SPACE = "Spazio su disco insufficiente su "
TEXT_FOLDER = "Si \u00e8 verificato un'errore nell'accesso alla directory d'installazione."
# A file that cannot be made: the folder headline, then the detail.
TEXT_CANNOT_CREATE = TEXT_FOLDER + "\r\n\r\nCannot create file"
TEXT_CANNOT_WRITE = TEXT_FOLDER + "\r\n\r\nCannot write file"
TEXT_CANNOT_OPEN = TEXT_FOLDER + "\r\n\r\nCannot open file"

# Joined here, so that no script carries the start marker whole.
START_MARKER = b"PCK" + b"_START"
END_MARKER = b"PCK" + b"_END"

# The installer's exit codes (the README's table): 0 once setup.exe has
# started, setup.exe's own after "--wait", and each failure its own, with
# bit 29 set.
EXIT_SOURCE_UNREADABLE = 536870913
EXIT_DAMAGED = 536870914
EXIT_NO_SPACE = 536870915
EXIT_TEMP_FOLDER = 536870916
EXIT_WORK_DIR_NOT_MADE = 536870917
EXIT_WORK_DIR_NOT_ENTERED = 536870918
EXIT_FILE_ERROR = 536870919
EXIT_SETUP_MISSING = 536870920
EXIT_SETUP_NOT_STARTABLE = 536870921
EXIT_SETUP_BLOCKED = 536870922
EXIT_SETUP_NOT_AWAITED = 536870923
EXIT_UNEXPECTED = 536870924
EXIT_WORK_FOLDER = 536870925
