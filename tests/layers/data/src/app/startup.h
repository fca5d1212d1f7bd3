#pragma once

#include "shell/panel.h"
#include "core/session.h"
