#include "platform/spell/spell_checker.h"
