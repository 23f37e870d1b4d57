#include "fakepowerevents.h"
