// Window-less controller data (lands with the data layer).
#include "ctrl_db.h"
