// Ids of the texts in the string libraries (resources/strings/str_*.rc),
// read with load_language_string. One band per window or page; the
// libraries include this file too, so a text and its reader share a name.
// Plain #defines only: the resource compiler reads this file.
#pragma once

// Holds no text: reads as empty in every library
#define IDS_NONE                            0

// Main window: the tab labels in tab order, the "Run Game" button, the caption
#define IDS_TAB_DISPLAY                     103
#define IDS_TAB_AUDIO                       111
#define IDS_TAB_DETAIL                      119
#define IDS_TAB_CONTROLLERS                 150
#define IDS_TAB_LANGUAGE                    130
#define IDS_MAIN_RUN_GAME                   107
#define IDS_MAIN_CAPTION                    137

// Start-up: no display adapter can be listed
#define IDS_NO_ADAPTER                      148

// Display page
#define IDS_DISPLAY_ADAPTER                 104
#define IDS_DISPLAY_RESOLUTION              105
// Appended to a stored adapter or mode that is not offered now
#define IDS_DISPLAY_NOT_AVAILABLE           301

// Audio page
#define IDS_AUDIO_DEVICE                    112
#define IDS_AUDIO_ENABLE_SOUND              109
#define IDS_AUDIO_HARDWARE_ACCELERATION     161
#define IDS_AUDIO_ENVIRONMENT_EFFECTS       162
// The device list's greyed entry on a machine without a sound device
#define IDS_AUDIO_NO_DEVICE                 300

// Detail Level page
#define IDS_DETAIL_DYNAMIC_SHADOWS          121
#define IDS_DETAIL_ENVMAPPING               215
#define IDS_DETAIL_ENVMAPPING_NONE          216
#define IDS_DETAIL_ENVMAPPING_SIMPLE        217
#define IDS_DETAIL_ENVMAPPING_COMPLEX       218

// Action names
#define IDS_ACTION_ACCELERATE               163
#define IDS_ACTION_BRAKE                    164
#define IDS_ACTION_CHANGE_VIEW              165
#define IDS_ACTION_HANDBRAKE                166
#define IDS_ACTION_LOOK_BEHIND              167
#define IDS_ACTION_STEER_LEFT               168
#define IDS_ACTION_STEER_RIGHT              169
#define IDS_ACTION_SWITCH_CAR_FORWARDS      170
#define IDS_ACTION_SWITCH_CAR_BACKWARDS     171
#define IDS_ACTION_SELECT_VEHICLE_1         172
#define IDS_ACTION_SELECT_VEHICLE_2         173
#define IDS_ACTION_CANCEL_TEAM_ORDER        174
#define IDS_ACTION_PAUSE_MENU               175
#define IDS_ACTION_UI_UP                    176
#define IDS_ACTION_UI_DOWN                  177
#define IDS_ACTION_UI_LEFT                  178
#define IDS_ACTION_UI_RIGHT                 179
#define IDS_ACTION_UI_SELECT                180
#define IDS_ACTION_UI_BACK                  181

// Controllers page
#define IDS_CONTROLS_PLAYER                 151
#define IDS_CONTROLS_CONTROLLER             154
#define IDS_CONTROLS_CONTROLLER_TYPE        233
#define IDS_CONTROLS_CONFIGURE              157
#define IDS_CONTROLS_LOAD_DEFAULTS          158
#define IDS_CONTROLS_PLAYER_1               152
#define IDS_CONTROLS_PLAYER_2               153
#define IDS_CONTROLS_KEYBOARD               156
#define IDS_CONTROLS_JOYPAD                 234
#define IDS_CONTROLS_JOYSTICK               235
#define IDS_CONTROLS_STEERING_WHEEL         236
#define IDS_CONTROLS_DEFAULTS_LOADED        223

// Controller Configuration window
#define IDS_CTRL_CFG_SELECT_ACTION          149
#define IDS_CTRL_CFG_ACTION_COLUMN          159
#define IDS_CTRL_CFG_CONTROL_COLUMN         160
#define IDS_CTRL_CFG_ASSIGN                 221
#define IDS_CTRL_CFG_REMOVE                 238
#define IDS_CTRL_CFG_CONFLICT               237
// Joins the two actions of the conflict warning
#define IDS_CTRL_CFG_CONFLICT_AND           239

// Keys that both keyboard players use: the heading naming the other
// player (the first, the second), then the closing line
#define IDS_SHARED_KEYS_PLAYER_1            240
#define IDS_SHARED_KEYS_PLAYER_2            241
#define IDS_SHARED_KEYS_KEPT                242

// A game controller that both players use: the heading naming the other
// player (the first, the second), then the closing line
#define IDS_SHARED_PAD_PLAYER_1             243
#define IDS_SHARED_PAD_PLAYER_2             244
#define IDS_SHARED_PAD_KEPT                 245

// Boxes a player meets (the English texts are the program's own, in
// boxes.cpp): the controller data file, the game that does not start
#define IDS_BOX_NO_APP_DATA_FOLDER          310
#define IDS_BOX_DATA_FILE_PATH_TOO_LONG     311
#define IDS_BOX_WRITE_FAILED                312
#define IDS_BOX_BACKUP_FAILED               313
#define IDS_BOX_DATA_FILE_ERROR             314
#define IDS_BOX_DATA_FILE_ACTIONS           315
#define IDS_BOX_READ_FAILED                 316
#define IDS_BOX_RUN_GAME_FAILED             317

// Boxes of the settings store (English in boxes.h): settings that could not
// be written to the registry
#define IDS_BOX_SETTINGS_NOT_WRITTEN          330
#define IDS_BOX_SETTINGS_NOT_WRITTEN_AT_CLOSE 331

// The controller data file's boxes are made of these parts: what it means,
// what was kept where, what happens next
#define IDS_BOX_TRIED_AGAIN                 350
#define IDS_BOX_GAME_STARTS_WITHOUT         351
#define IDS_BOX_CLOSES_WITHOUT              352
#define IDS_BOX_LEFT_AS_IT_IS               353
#define IDS_BOX_UNREAD_KEPT                 354
#define IDS_BOX_CHANGED_KEPT                355
#define IDS_BOX_OLDEST_BACKUP               356
#define IDS_BOX_DAMAGED_KEPT                357
#define IDS_BOX_DEFAULTS_FOR_UNREAD         358
#define IDS_BOX_BINDINGS_KEPT               359
#define IDS_BOX_READ_AGAIN_START            360
#define IDS_BOX_READ_AGAIN_OPEN             361
#define IDS_BOX_KEEP_AGAIN                  362
#define IDS_BOX_READ_ONLY                   363

// Capture prompts
#define IDS_CAPTURE_KEYBOARD                219
#define IDS_CAPTURE_JOYSTICK                220

// Joystick control names; the button's number is appended
#define IDS_CONTROL_X_AXIS                  185
#define IDS_CONTROL_Y_AXIS                  186
#define IDS_CONTROL_Z_AXIS                  187
#define IDS_CONTROL_RX_AXIS                 188
#define IDS_CONTROL_RY_AXIS                 189
#define IDS_CONTROL_RZ_AXIS                 190
#define IDS_CONTROL_SLIDER_1                191
#define IDS_CONTROL_SLIDER_2                192
#define IDS_CONTROL_BUTTON                  193
#define IDS_CONTROL_POV_UP                  194
#define IDS_CONTROL_POV_DOWN                195
#define IDS_CONTROL_POV_LEFT                196
#define IDS_CONTROL_POV_RIGHT               197

// Key names
#define IDS_KEY_UP                          198
#define IDS_KEY_DOWN                        199
#define IDS_KEY_LEFT                        200
#define IDS_KEY_RIGHT                       201
#define IDS_KEY_BACK                        202
#define IDS_KEY_HOME                        203
#define IDS_KEY_END                         204
#define IDS_KEY_TAB                         205
#define IDS_KEY_PAGE_UP                     206
#define IDS_KEY_PAGE_DOWN                   207
#define IDS_KEY_RETURN                      208
#define IDS_KEY_SPACE                       209
#define IDS_KEY_LEFT_CONTROL                210
#define IDS_KEY_RIGHT_CONTROL               211
#define IDS_KEY_LEFT_SHIFT                  212
#define IDS_KEY_RIGHT_SHIFT                 213
#define IDS_KEY_ALT                         214
#define IDS_KEY_NUMLOCK                     224
#define IDS_KEY_DELETE                      226
#define IDS_KEY_ESCAPE                      229
#define IDS_KEY_INSERT                      230
