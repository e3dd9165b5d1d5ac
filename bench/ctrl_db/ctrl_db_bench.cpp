// Prints the time to fill 34 maps (both keyboards and 16 attached devices
// for each player) from a generated 5,000-block database, beside the time
// that one load takes with nothing parsed yet, and a plain line-by-line
// read of the file for scale; and the first and a later map of a model
// that only the shipped community database (SDL's, converted) knows.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

#include "ctrl_db.h"
#include "ctrl_def.h"
#include "native_platform.h"

static const int NUM_BLOCKS = 5000;
static const int NUM_DEVICES = 16;
// Best of this many; "ctrl_db_bench smoke" makes one, as CI runs it.
static int RUNS = 15;

static const char *const JOYSTICK_LINES[] =
{
    "UI_UP:POV_UP", "UI_DOWN:POV_DOWN", "UI_LEFT:POV_LEFT", "UI_RIGHT:POV_RIGHT", "UI_SELECT:BUTTON0",
    "UI_BACK:BUTTON1", "ACCELERATE:AXIS_Z-", "BRAKE:AXIS_Z+", "STEER_LEFT:AXIS_X-", "STEER_RIGHT:AXIS_X+",
    "CHANGE_VIEW:BUTTON3", "HANDBRAKE:BUTTON0", "LOOK_BEHIND:BUTTON2", "SWITCH_FORWARDS:BUTTON5",
    "SWITCH_BACKWARDS:BUTTON4", "SELECT_VEHICLE_1_AND_TEAM_BLOCK:POV_LEFT",
    "SELECT_VEHICLE_2_AND_TEAM_DRAFT:POV_RIGHT", "CANCEL_TEAM_ORDER:POV_DOWN", "PAUSE_MENU:BUTTON7",
};

static GUID product_guid(int model)
{
    GUID guid = {};
    guid.Data1 = (uint32_t) (0x10000 + model) << 16 | 0x046D;
    const uint8_t tail[8] = { 0, 0, 'P', 'I', 'D', 'V', 'I', 'D' };
    memcpy(guid.Data4, tail, 8);
    return guid;
}

static std::string make_folder(const std::string &root, const char *name)
{
    std::string folder = root + "/" + name;
    for (const char *sub : { "", "/config", "/data", "/data/data", "/data/data/ascii", "/data/data/ascii/ctrllers" })
        mkdir((folder + sub).c_str(), 0777);
    return folder;
}

// Joystick blocks for NUM_BLOCKS - 2 models, the attached models spread
// through the file, and the two keyboard blocks at the end.
static void write_database(const std::string &path)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        exit(1);
    fprintf(file, "// Generated database of %d blocks\r\n\r\n", NUM_BLOCKS);
    for (int model = 0; model < NUM_BLOCKS - 2; model++)
    {
        GUID guid = product_guid(model);
        fprintf(file, "BEGIN:%ld-0-0-0,0,80,73,68,86,73,68:%d\t\t// model %d\r\n",
                (long) (int32_t) guid.Data1, model % 3, model);
        for (const char *line : JOYSTICK_LINES)
            fprintf(file, "\t%s\t\t// default\r\n", line);
        fprintf(file, "END\r\n\r\n");
    }
    for (int player = 0; player < 2; player++)
        fprintf(file, "BEGIN:0-0-0-0,0,0,0,0,0,0,%d:-1\r\n\tACCELERATE:DIK_UP\r\n\tBRAKE:DIK_DOWN\r\nEND\r\n\r\n", player);
    fclose(file);
}

static int all_axes(const GUID *, joystick_objects *objects)
{
    objects->xinput = 0;
    objects->axes = 0xFF;
    return 1;
}

static double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

static int fill_maps(void)
{
    int loads = 0;
    for (int player = 0; player < 2; player++)
    {
        load_default_mapping(get_keyboard_action_map(player, NULL), NULL, player);
        loads++;
        for (int device = 0; device < NUM_DEVICES; device++)
        {
            // Spread over the file, so that a reader must pass most of it.
            GUID product = product_guid(device * (NUM_BLOCKS / NUM_DEVICES) + 7);
            GUID instance = product;
            instance.Data2 = (uint16_t) (player + 1);
            action_mapping *map = get_joystick_action_map(&instance, &product, "Device", 0, player, NULL, 0);
            load_default_mapping(map, &product, player);
            loads++;
        }
    }
    return loads;
}

int main(int argc, char **argv)
{
    if (argc > 1 && strcmp(argv[1], "smoke") == 0)
        RUNS = 1;
    char pattern[] = "/tmp/ctrl_db_bench_XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    std::string root = pattern;
    // Two copies in two launcher folders: the single load always reads the
    // first and the fill the second, so each starts with nothing parsed.
    std::string folders[2] = { make_folder(root, "a"), make_folder(root, "b") };
    for (const std::string &folder : folders)
        write_database(folder + "/data/data/ascii/ctrllers/ctrllers.cdb");
    struct stat status;
    stat((folders[0] + "/data/data/ascii/ctrllers/ctrllers.cdb").c_str(), &status);

    // Two launcher folders with the shipped files, used in turn, so that
    // each run's first map finds the community file not yet read.
    std::string community_folders[2] = { make_folder(root, "c"), make_folder(root, "d") };
    for (const std::string &folder : community_folders)
    {
        std::string command = "cp '" COMMUNITY_DATABASE "' '" + folder + "/data/data/ascii/ctrllers/sdl_ctrllers.cdb' && cp '" SHIPPED_DATABASE "' '" + folder +
                              "/data/data/ascii/ctrllers/ctrllers.cdb'";
        if (system(command.c_str()) != 0)
            return 1;
    }
    set_joystick_objects_function(all_axes);

    double best_line_read = 1e9, best_single = 1e9, best_fill = 1e9, best_community_first = 1e9,
           best_community_later = 1e9;
    int loads = 0;
    for (int run = 0; run < RUNS; run++)
    {
        auto start = std::chrono::steady_clock::now();
        FILE *file = fopen((folders[0] + "/data/data/ascii/ctrllers/ctrllers.cdb").c_str(), "rb");
        char line[256];
        int lines = 0;
        while (fgets(line, sizeof line, file))
            lines++;
        fclose(file);
        double line_read = seconds_since(start);
        if (lines == 0)
            return 1;
        if (line_read < best_line_read)
            best_line_read = line_read;

        native_platform::reset();
        native_platform::launcher_folder = folders[0] + "/config";
        clear_attached_joysticks();
        init_controller_database();
        action_mapping map[NUM_JOYSTICK_ACTIONS];
        memcpy(map, joystick_actions, sizeof map);
        GUID product = product_guid(NUM_BLOCKS / 2);
        start = std::chrono::steady_clock::now();
        load_default_mapping(map, &product, 0);
        double single = seconds_since(start);
        if (single < best_single)
            best_single = single;

        native_platform::reset();
        native_platform::launcher_folder = folders[1] + "/config";
        init_controller_database();
        start = std::chrono::steady_clock::now();
        loads = fill_maps();
        double fill = seconds_since(start);
        if (fill < best_fill)
            best_fill = fill;
        native_platform::reset();
        native_platform::launcher_folder = community_folders[run % 2] + "/config";
        init_controller_database();
        // 8BitDo 64, 2DC8:3019, and Hori's Fighting Commander Octa, 0F0D:0164.
        GUID first = { 0x30192DC8, 0, 0, { 0, 0, 'P', 'I', 'D', 'V', 'I', 'D' } };
        GUID later = { 0x01640F0D, 0, 0, { 0, 0, 'P', 'I', 'D', 'V', 'I', 'D' } };
        GUID unit = first;
        memcpy(map, joystick_actions, sizeof map);
        start = std::chrono::steady_clock::now();
        load_joystick_default_mapping(map, &unit, &first, 0);
        double community_first = seconds_since(start);
        if (map[JOYSTICK_ACCELERATE].mapping_code != BUTTON)
        {
            fprintf(stderr, "ctrl_db_bench: the community database gave no block\n");
            return 1;
        }
        memcpy(map, joystick_actions, sizeof map);
        start = std::chrono::steady_clock::now();
        load_joystick_default_mapping(map, &unit, &later, 0);
        double community_later = seconds_since(start);
        if (community_first < best_community_first)
            best_community_first = community_first;
        if (community_later < best_community_later)
            best_community_later = community_later;

        if (!native_platform::warnings.empty())
        {
            fprintf(stderr, "ctrl_db_bench: the database gave a warning: %s\n", native_platform::warnings[0].c_str());
            return 1;
        }
    }
    printf("database: %d blocks, %ld bytes\n", NUM_BLOCKS, (long) status.st_size);
    printf("read the file line by line:       %8.2f ms\n", best_line_read * 1e3);
    printf("one load, nothing parsed yet:     %8.2f ms\n", best_single * 1e3);
    printf("fill %d maps:                     %8.2f ms\n", loads, best_fill * 1e3);
    printf("fill / one load:                  %8.2f\n", best_fill / best_single);
    printf("fill / line-by-line read:         %8.2f\n", best_fill / best_line_read);
    printf("community database, first map:    %8.2f ms (reads it)\n", best_community_first * 1e3);
    printf("community database, a later map:  %8.2f ms\n", best_community_later * 1e3);
    std::string command = "rm -rf '" + root + "'";
    return system(command.c_str()) == 0 ? 0 : 1;
}
