#include "addons/addons.h"
