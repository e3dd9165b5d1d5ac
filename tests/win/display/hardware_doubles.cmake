# use_hardware_doubles(test): the test runs with the d3d8.dll and dsound.dll
# doubles instead of Wine's. The value holds a semicolon, which the ENV
# option of gamecfg_win_test would split.
function(use_hardware_doubles name)
    add_dependencies(${name} d3d8_double dsound_double)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "WINEDLLOVERRIDES=mscoree,mshtml=\;d3d8,dsound=n")
endfunction()
