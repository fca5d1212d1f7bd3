#include "shipping/starship_export.h"
