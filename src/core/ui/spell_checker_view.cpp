#include "core/ui/spell_checker_view.h"
