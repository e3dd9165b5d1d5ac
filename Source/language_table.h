// The languages of the Language Selection list, in its order: one row
// each. The program, the resource script, the build and the tests all take
// them from here. Plain #defines only: the resource compiler reads this
// file, and the build reads the rows (one a line, as below).
//
//   code      the string library is str_<code>.dll, built from
//             resources/strings/str_<code>.rc
//   flag      the flag picture's id (picture_ids.h)
//   picture   the flag picture, drawn from resources/pictures/<name>.svg
//   name      the language's own name, Windows-1252
//   lang_id   the primary language id, stored in "Language"; a first start
//             on a system of this language chooses the row
//   uk        stored in "Is UK English"
//   locale    a locale of this language, in which the tests make a first
//             start
#pragma once

#define LANGUAGE_TABLE(ROW) \
    ROW(eng, IDB_FLAG_UNITED_KINGDOM, "flag_united_kingdom.bmp", "English", LANG_ENGLISH, 1, "en_US") \
    ROW(ger, IDB_FLAG_GERMANY, "flag_germany.bmp", "Deutsch", LANG_GERMAN, 0, "de_DE") \
    ROW(fre, IDB_FLAG_FRANCE, "flag_france.bmp", "Fran\xE7" "ais", LANG_FRENCH, 0, "fr_FR") \
    ROW(ita, IDB_FLAG_ITALY, "flag_italy.bmp", "Italiano", LANG_ITALIAN, 0, "it_IT") \
    ROW(spa, IDB_FLAG_SPAIN, "flag_spain.bmp", "Espa\xF1" "ol", LANG_SPANISH, 0, "es_ES")

#define LANGUAGE_TABLE_COUNT_ROW(code, flag, picture, name, lang_id, uk, locale) + 1
// The number of rows.
#define LANGUAGE_TABLE_ROWS (0 LANGUAGE_TABLE(LANGUAGE_TABLE_COUNT_ROW))
