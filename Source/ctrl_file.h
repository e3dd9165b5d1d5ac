// Text files of the controller data: reading a whole file with the game's
// line ends (shared with the default database reader), and the controller
// data file "ctrllers.dat", read into the store and written from it.
// Window-less.
#pragma once

#include <stddef.h>
#include "ctrl_db.h"

// "ctrllers.dat" in the per-user "Ostrelle" folder, which is created. 0
// when there is no such path that the file calls take with the backups'
// suffixes (buffer then holds "").
int get_controller_data_file_path(char *buffer, size_t buffer_size);

// What the calls below know of the file (held, due, last read or written)
// belongs to one store: after init_controller_database nothing is known.

// What read_controller_data_file found.
enum
{
    // Reading stopped on a fault; the store keeps what was read.
    CONTROLLER_FILE_DAMAGED = 0,
    // Absent, or read whole; or, after set_aside_controller_store, found
    // damaged and the store put back as it was.
    CONTROLLER_FILE_READ = 1,
    // There but not readable whole (locked, access denied, a read error),
    // or no path for it: nothing was read, the file is held, and a warning
    // is queued.
    CONTROLLER_FILE_UNREADABLE = 2,
};
// Every warning about the file is queued (boxes.h), for the caller to show
// once the store is settled. A ".new" that a launcher ended in the middle
// of a write left is removed. A damaged file is kept as a backup before
// anything can write over it: "ctrllers.dat.bak", or the next free name up
// to "ctrllers.dat.bak9", or in place of the oldest backup when all nine
// are taken; a file that a backup already holds is not kept twice. When it
// cannot be kept the file is held.
int read_controller_data_file(void);

// Where the last reading of a damaged file stopped: the map it was reading
// (a joystick map, or the player's keyboard map when joystick_map is NULL)
// and the first of its actions that the file did not provide; first_action
// is -1 when no map was cut short.
struct unread_map_actions
{
    int player_index;
    joystick_action_map *joystick_map;
    int first_action;
};
extern unread_map_actions controller_file_unread;

// Before a reading while the launcher is open: the store as it is now,
// which the next reading puts back when it finds the file damaged.
void set_aside_controller_store(void);

// Writes the store to the file, unless the file is held. Whatever is
// there that the launcher did not read or write (another program's change,
// a file it could not read) is kept as a backup first, and the file is not
// written when it cannot be kept; nor is a read-only file. A write that
// fails or is left out stays due. Failures are queued.
void write_controller_data_file(void);
// The same for a change that the player made, which also writes over a
// held file (kept first) and tells him of a read-only one, once; the
// warnings are shown. A held file stays as it is when the store has not
// changed since the launcher last left it.
void write_changed_controller_data_file(void);
// Before the game starts (game_starts) or the launcher ends: a write that
// is due is tried again, and the player told when it still fails. 1 when
// the file holds the store.
int write_due_controller_data_file(int game_starts);

// Whether the file changed (another program, the player restoring a
// backup) since the launcher last read or wrote it; for a held file, only
// whether one that could not be read can be read now while the player has
// changed nothing. The caller reads it again, after
// set_aside_controller_store.
int controller_data_file_changed(void);
// Only the latter: whether a file that could not be read can be read now
// (and nothing of the player's waits to be written).
int controller_data_file_readable_again(void);

// Room for a path of 255 characters and the terminator.
#define CONTROLLER_PATH_SIZE 256

// A text file read whole with its CR LF pairs made LF, so that every build
// sees the text as the game's text-mode reader does, whichever line ends
// the file has. Shared by the data file and the database readers.
struct text_file_data
{
    char *data;
    size_t size;
    size_t position;
    // last_file_error() of a failed load.
    int error;
};

// The file's bytes as they are (1 when it could be opened and read; free
// them with free_text_file), then its CR LF pairs made LF in place.
int load_file_bytes(const char *path, text_file_data *text);
void make_line_ends_lf(text_file_data *text);
void free_text_file(text_file_data *text);
// As fgets with a buffer of buffer_size characters; 0 at the end of the text.
int read_text_line(text_file_data *text, char *buffer, int buffer_size);
