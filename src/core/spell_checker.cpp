#include "core/spell_checker.h"
